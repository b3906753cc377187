#include "tool/export_sql.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sql_servers.h"
#include "storage/data_file_reading.h"
#include "tool_run.h"

namespace tallybox::testing {
namespace {

// A file whose names and values try every way SQL text can go wrong:
// quotes of both kinds, backslashes, comment and statement marks, a field
// named as the record-number column, numbers that must keep their text,
// a blank number that is NULL.
const std::string kOddName = "O'NEIL \"X\"; --.TBX";
const std::string kOddFile =
    "F.TBX,IT'S \\ \"A\"\r\n 3  5  15 \r\n"
    "\"NAME           ,A~ZIP            ,N~AGE            ,N~PAY            ,N~tallybox_record,A~\"\r\n"
    "\"O'NEIL; DROP--~04101~42~25.50~\\~\"\r\n"
    "\"\\'\\\\ $$x$$ \x81~80201~-3~-0.25~%s~\"\r\n"
    "\"~~7~ ~NULL~\"\r\n\x1a";

// What every query should give back: the record number, then each field's
// value, tab-separated, in record order, with 25.50 as the database shows
// it.
std::vector<std::string> odd_rows(const std::string& pay) {
    return {
        "1\tO'NEIL; DROP--\t04101\t42\t" + pay + "\t\\",
        "2\t\\'\\\\ $$x$$ \u00FC\t80201\t-3\t-0.25\t%s",
        "3\t\t\t7\t\tNULL",
    };
}
// Numbers sort as numbers, a NULL is no number, and the sum adds them.
const std::string kSelectNumbers =
    "SELECT \"AGE\" FROM \"O'NEIL \"\"X\"\"; --\" ORDER BY \"AGE\" DESC;\n"
    "SELECT count(\"PAY\"), sum(\"PAY\") FROM \"O'NEIL \"\"X\"\"; --\";\n";
const std::vector<std::string> kNumbers = {"42", "7", "-3", "2\t25.25"};
const std::string kSelect = "SELECT * FROM \"O'NEIL \"\"X\"\"; --\" ORDER BY tallybox_record;\n";
// Two lists go into one database, each with its rows of the metadata.
const std::string kSelectMetadata = "SELECT \"table\", key, value FROM tallybox_metadata ORDER BY 1, 2;\n";
const std::vector<std::string> kMetadataRows = {
    "FRIENDS\tstored_name\tFRIENDS.TBX", "FRIENDS\ttable\tFRIENDS", "FRIENDS\ttitle\tMY FRIENDS",
    "O'NEIL \"X\"; --\tstored_name\tF.TBX", "O'NEIL \"X\"; --\ttable\tO'NEIL \"X\"; --",
    "O'NEIL \"X\"; --\ttitle\tIT'S \\ \"A\""};
const std::vector<std::string> kFriendsRows = {"1\tSMITH\t42", "2\tJONES\t37"};


// The SQL text tbxtool writes for the odd file and then for FRIENDS.TBX,
// in files of the folder, to be loaded in that order into one database.
std::vector<std::string> dumps_into(ToolFolder& folder) {
    folder.dir.put(kOddName, kOddFile);
    folder.dir.put("FRIENDS.TBX", kFriendsFile);
    std::vector<std::string> dumps;
    for (const std::string& name : {kOddName, std::string("FRIENDS.TBX")}) {
        ToolResult r = folder.run({"export", name, "--format", "sql"});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        const std::string dump = "dump" + std::to_string(dumps.size() + 1) + ".sql";
        folder.dir.put(dump, r.out);
        dumps.push_back(folder.dir.file(dump));
    }
    return dumps;
}

TEST(ExportSql, OneTransactionOfQuotedIdentifiersAndQuotedValues) {
    ToolFolder folder;
    folder.dir.put("FRIENDS.TBX", kFriendsFile);
    ToolResult r = folder.run({"export", "FRIENDS.TBX", "--format", "sql"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out,
              "BEGIN;\n"
              "CREATE TABLE \"FRIENDS\" (\"tallybox_record\" BIGINT PRIMARY KEY, \"NAME\" TEXT, \"AGE\" NUMERIC);\n"
              "INSERT INTO \"FRIENDS\" VALUES ('1', 'SMITH', '42');\n"
              "INSERT INTO \"FRIENDS\" VALUES ('2', 'JONES', '37');\n"
              "CREATE TABLE IF NOT EXISTS \"tallybox_metadata\" (\"table\" TEXT, \"key\" TEXT, \"value\" TEXT, "
              "PRIMARY KEY (\"table\", \"key\"));\n"
              "INSERT INTO \"tallybox_metadata\" VALUES ('FRIENDS', 'title', 'MY FRIENDS');\n"
              "INSERT INTO \"tallybox_metadata\" VALUES ('FRIENDS', 'stored_name', 'FRIENDS.TBX');\n"
              "INSERT INTO \"tallybox_metadata\" VALUES ('FRIENDS', 'table', 'FRIENDS');\n"
              "COMMIT;\n");
}

// The table is named after the file; a name with bytes that are no UTF-8
// gives a name the database takes all the same.
TEST(ExportSql, ATableNamedAfterAFileOfNoUtf8NameIsUtf8) {
    ToolFolder folder;
    folder.dir.put("caf\xC3\xA9\xFF.TBX", kFriendsFile);
    ToolResult r = folder.run({"export", "caf\xC3\xA9\xFF.TBX", "--format", "sql"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("CREATE TABLE \"caf\xC3\xA9?\""), std::string::npos) << r.out;
}

TEST(ExportSql, FieldsWithoutANameAreNumberedAsInTheOtherExports) {
    ToolFolder folder;
    folder.dir.put("E.TBX", "E.TBX,T\r\n 1  3  10 \r\n\"          ,A~B         ,A~          ,A~\"\r\n\"1~2~3~\"\r\n\x1a");
    ToolResult r = folder.run({"export", "E.TBX", "--format", "sql"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("(\"tallybox_record\" BIGINT PRIMARY KEY, \"FIELD1\" TEXT, \"B\" TEXT, \"FIELD3\" TEXT)"),
              std::string::npos)
        << r.out;
    ToolResult json = folder.run({"export", "E.TBX", "--format", "json"});
    EXPECT_NE(json.out.find("\"FIELD1\""), std::string::npos) << json.out;
    EXPECT_NE(json.out.find("\"FIELD3\""), std::string::npos) << json.out;
}

TEST(ExportSql, Sqlite3LoadsItAndGivesBackEveryValue) {
    if (!installed("sqlite3")) GTEST_SKIP() << "sqlite3 is not installed: the SQL text is not loaded into SQLite";
    ToolFolder folder;
    const std::string db = shell_word(folder.dir.file("odd.db"));
    for (const std::string& dump : dumps_into(folder)) {
        CommandRun load = run("sqlite3 -bail " + db + " < " + shell_word(dump));
        ASSERT_EQ(load.status, 0) << load.out;
        EXPECT_EQ(load.out, "");
    }
    // Queries go in files, so that no shell stands between them and sqlite3.
    auto rows = [&](const std::string& query) {
        folder.dir.put("query.sql", query);
        return lines_of(run("sqlite3 -tabs " + db + " < " + shell_word(folder.dir.file("query.sql"))).out);
    };
    EXPECT_EQ(rows(kSelect), odd_rows("25.5")) << "SQLite keeps a decimal as a REAL";
    EXPECT_EQ(rows(kSelectNumbers), kNumbers);
    EXPECT_EQ(rows("SELECT * FROM FRIENDS ORDER BY tallybox_record;\n"), kFriendsRows);
    EXPECT_EQ(rows(kSelectMetadata), kMetadataRows);
    EXPECT_EQ(rows("SELECT typeof(ZIP), typeof(AGE), typeof(PAY) FROM \"O'NEIL \"\"X\"\"; --\";"),
              (std::vector<std::string>{"text\tinteger\treal", "text\tinteger\treal", "text\tinteger\tnull"}));
}


TEST(ExportSql, PostgresqlLoadsItAndGivesBackEveryValue) {
    ToolFolder folder;
    const std::vector<std::string> dumps = dumps_into(folder);
    PrivateServer server(folder.dir.path());
    if (!server.running() && server.problem().empty())
        GTEST_SKIP() << "PostgreSQL (initdb, pg_ctl, psql) or, as root, runuser and the user nobody are missing: "
                        "the SQL text is not loaded into PostgreSQL";
    ASSERT_TRUE(server.running()) << server.problem();
    for (const std::string& dump : dumps) {
        CommandRun load = server.psql("-f " + shell_word(dump));
        ASSERT_EQ(load.status, 0) << load.out;
        EXPECT_EQ(load.out, "");
    }
    auto rows = [&](const std::string& query) {
        folder.dir.put("query.sql", "\\pset format unaligned\n\\pset tuples_only on\n\\pset fieldsep '\\t'\n" + query);
        return lines_of(server.psql("-f " + shell_word(folder.dir.file("query.sql"))).out);
    };
    EXPECT_EQ(rows(kSelect), odd_rows("25.50")) << "a NUMERIC keeps its scale";
    EXPECT_EQ(rows(kSelectNumbers), kNumbers);
    EXPECT_EQ(rows("SELECT * FROM \"FRIENDS\" ORDER BY tallybox_record;\n"), kFriendsRows);
    EXPECT_EQ(rows(kSelectMetadata), kMetadataRows);
    EXPECT_EQ(rows("SELECT pg_typeof(\"ZIP\"), pg_typeof(\"AGE\"), pg_typeof(\"PAY\") FROM \"O'NEIL \"\"X\"\"; --\" LIMIT 1;"),
              (std::vector<std::string>{"text\tnumeric\tnumeric"}));
}

// Two field names that differ only past byte 63, one of characters of two
// bytes each, in a file whose name is longer than 63 bytes too.
const std::string kLongName = std::string(70, 'L') + ".TBX";
const std::string kLongFile = "L.TBX,LONG\r\n 1  3  67 \r\n\"" + std::string(63, 'N') + "_ONE,N~" + std::string(63, 'N') +
                              "_TWO,N~" + std::string(33, '\x9a') + std::string(34, ' ') + ",A~\"\r\n\"1~2~3~\"\r\n\x1a";
const std::string kUmlauts = [] {
    std::string u;
    for (int i = 0; i < 33; ++i) u += "\u00DC";
    return u;
}();

// Past 63 bytes a name is cut where a character begins, and a name that
// meets one before is cut further for its number.
TEST(ExportSql, NamesLongerThan63BytesAreShortenedApartAndKeptWhole) {
    DataFileReading reading = read_data_file(kLongFile);
    ASSERT_EQ(reading.problem, "");
    const tool::Table table = tool::table_of(std::move(reading.store), reading.stored_name);
    const tool::SqlNames names =
        tool::sql_names(table, tool::table_name_for(kLongName), {"tallybox_record"}, tool::kLongestIdentifier);
    EXPECT_EQ(names.table, std::string(63, 'L'));
    const std::string umlauts31 = kUmlauts.substr(0, 62);
    EXPECT_EQ(names.columns, (std::vector<std::string>{std::string(63, 'N'), std::string(61, 'N') + "_2", umlauts31}));
    EXPECT_EQ(names.shortened, (std::vector<std::pair<std::string, std::string>>{
                                   {std::string(63, 'N'), std::string(63, 'N') + "_ONE"},
                                   {std::string(61, 'N') + "_2", std::string(63, 'N') + "_TWO"},
                                   {umlauts31, kUmlauts}}));
    // A name of 63 bytes stays whole; one that meets a taken name is cut for
    // its number.
    const tool::Table exact{"", "", {{std::string(63, 'x')}, {"TALLYBOX_RECORD"}, {std::string(63, 'x')}}, {}};
    const tool::SqlNames cut = tool::sql_names(exact, "T", {"tallybox_record"}, tool::kLongestIdentifier);
    EXPECT_EQ(cut.columns,
              (std::vector<std::string>{std::string(63, 'x'), "TALLYBOX_RECORD_2", std::string(61, 'x') + "_2"}));
    // A name cut to make room for its number is kept whole too; one with a
    // number after the whole of it is not cut.
    EXPECT_EQ(cut.shortened,
              (std::vector<std::pair<std::string, std::string>>{{std::string(61, 'x') + "_2", std::string(63, 'x')}}));
    EXPECT_TRUE(tool::sql_names(exact, "T", {}, std::string::npos).shortened.empty()) << "SQLite keeps every name";
}

TEST(ExportSql, ThePostgresqlDialectSaysItsEncodingAndTheDialectIsForSqlAlone) {
    ToolFolder folder;
    folder.dir.put("FRIENDS.TBX", kFriendsFile);
    ToolResult r = folder.run({"export", "FRIENDS.TBX", "--format", "sql", "--dialect", "postgresql"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "SET client_encoding = 'UTF8';\n" +
                         folder.run({"export", "FRIENDS.TBX", "--format", "sql", "--dialect=portable"}).out);
    const std::pair<tool::Words, std::string> wrong[] = {
        {{"export", "FRIENDS.TBX", "--format", "sql", "--dialect", "mysql"},
         "tbxtool export: unknown dialect mysql (portable or postgresql); see tbxtool export --help\n"},
        {{"export", "FRIENDS.TBX", "--dialect", "postgresql"},
         "tbxtool export: --dialect is for the sql format only; see tbxtool export --help\n"},
    };
    for (const auto& [words, err] : wrong) {
        ToolResult w = folder.run(words);
        EXPECT_EQ(w.status, 2);
        EXPECT_EQ(w.err, err);
        EXPECT_EQ(w.out, "");
    }
}

// A client that speaks LATIN1, as on a terminal of that encoding, loads the
// PostgreSQL dialect into a LATIN1 database as the same letters; a letter
// LATIN1 lacks is an error, not another letter. Names past 63 bytes load
// apart.
TEST(ExportSql, PostgresqlTakesTheDialectIntoALatin1DatabaseAndLongNamesApart) {
    ToolFolder folder;
    folder.dir.put("M.TBX", "M.TBX,T\r\n 1  1  10 \r\n\"NAME      ,A~\"\r\n\"M\x9aLLER \xab~\"\r\n\x1a");
    folder.dir.put("B.TBX", "B.TBX,T\r\n 1  1  10 \r\n\"NAME      ,A~\"\r\n\"\xb0~\"\r\n\x1a");
    folder.dir.put(kLongName, kLongFile);
    auto dump = [&](const std::string& name, const std::string& dialect) {
        ToolResult r = folder.run({"export", name, "--format", "sql", "--dialect", dialect});
        EXPECT_EQ(r.status, 0) << r.err;
        folder.dir.put(name + ".sql", r.out);
        return shell_word(folder.dir.file(name + ".sql"));
    };
    const std::string muller = dump("M.TBX", "postgresql"), box = dump("B.TBX", "postgresql"),
                      long_names = dump(kLongName, "portable");
    PrivateServer server(folder.dir.path());
    if (!server.running() && server.problem().empty())
        GTEST_SKIP() << "PostgreSQL (initdb, pg_ctl, psql) or, as root, runuser and the user nobody are missing: "
                        "the SQL text is not loaded into PostgreSQL";
    ASSERT_TRUE(server.running()) << server.problem();
    auto rows = [&](const std::string& query, const std::string& database) {
        folder.dir.put("query.sql", "\\pset format unaligned\n\\pset tuples_only on\n\\pset fieldsep '\\t'\n"
                                    "SET client_encoding = 'UTF8';\n" + query);
        return lines_of(server.psql("-f " + shell_word(folder.dir.file("query.sql")), database).out);
    };

    CommandRun made = server.psql("-c \"CREATE DATABASE latin ENCODING 'LATIN1' TEMPLATE template0\"");
    ASSERT_EQ(made.status, 0) << made.out;
    CommandRun load = server.psql("-f " + muller, "latin", "PGCLIENTENCODING=LATIN1");
    ASSERT_EQ(load.status, 0) << load.out;
    EXPECT_EQ(rows("SELECT \"NAME\", length(\"NAME\") FROM \"M\";\n", "latin"),
              (std::vector<std::string>{"M\u00DCLLER \u00BD\t8"}));
    load = server.psql("-f " + box, "latin", "PGCLIENTENCODING=LATIN1");
    EXPECT_NE(load.status, 0) << "\u2591 has no LATIN1 letter";
    EXPECT_NE(load.out.find("has no equivalent in encoding \"LATIN1\""), std::string::npos) << load.out;

    load = server.psql("-f " + long_names);
    ASSERT_EQ(load.status, 0) << load.out;
    const std::string table = std::string(63, 'L');
    EXPECT_EQ(rows("SELECT column_name FROM information_schema.columns WHERE table_name = '" + table +
                       "' ORDER BY ordinal_position;\n",
                   "postgres"),
              (std::vector<std::string>{"tallybox_record", std::string(63, 'N'), std::string(61, 'N') + "_2",
                                        kUmlauts.substr(0, 62)}));
    EXPECT_EQ(rows("SELECT key, value FROM tallybox_metadata WHERE \"table\" = '" + table + "' ORDER BY key;\n",
                   "postgres"),
              (std::vector<std::string>{"column:" + std::string(63, 'N') + "\t" + std::string(63, 'N') + "_ONE",
                                        "column:" + std::string(61, 'N') + "_2\t" + std::string(63, 'N') + "_TWO",
                                        "column:" + kUmlauts.substr(0, 62) + "\t" + kUmlauts,
                                        "stored_name\tL.TBX", "table\t" + std::string(70, 'L'), "title\tLONG"}));
}

}  // namespace
}  // namespace tallybox::testing
