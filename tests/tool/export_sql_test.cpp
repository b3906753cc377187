#include "tool/export_sql.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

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

struct CommandRun {
    int status = -1;
    std::string out;
};

// A shell command of the test's own making (paths of its own folder only).
CommandRun run(const std::string& command) {
    CommandRun r;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return r;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) r.out.append(buffer, n);
    r.status = ::pclose(pipe);
    return r;
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t end = std::min(text.find('\n', pos), text.size());
        lines.push_back(text.substr(pos, end - pos));
        pos = end + 1;
    }
    return lines;
}

// A path of the test's own folder as one shell word (it holds no single quote).
std::string shell_word(const std::string& word) { return "'" + word + "'"; }

bool installed(const std::string& program) { return run("command -v " + program + " >/dev/null").status == 0; }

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

// A PostgreSQL server of the test's own: a cluster in the test's folder,
// listening on a socket there only, run by an ordinary user (the server
// refuses the superuser), stopped when the test ends.
class PrivateServer {
public:
    explicit PrivateServer(const std::filesystem::path& dir) : dir_(dir.string()) {
        // Debian keeps the server's programs in a folder per major version;
        // the newest is taken, else whatever the PATH finds.
        std::error_code ignored;
        int newest = 0;
        for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", ignored)) {
            int version = std::atoi(entry.path().filename().c_str());
            if (version > newest && std::filesystem::exists(entry.path() / "bin/initdb")) {
                newest = version;
                bin_ = (entry.path() / "bin/").string();
            }
        }
        if (bin_.empty() && !installed("initdb")) return;
        if (::geteuid() == 0) {
            if (!installed("runuser") || ::getpwnam("nobody") == nullptr) return;
            as_user_ = "runuser -u nobody -- ";
            if (run("chown -R nobody " + shell_word(dir_)).status != 0) return;
        }
        CommandRun init = as("initdb --no-sync --auth=trust --username=tallybox --encoding=UTF8 --no-locale -D " +
                             shell_word(dir_ + "/data"));
        if (init.status != 0) {
            problem_ = "initdb failed: " + init.out;
            return;
        }
        CommandRun start = as("pg_ctl -w -D " + shell_word(dir_ + "/data") + " -l " + shell_word(dir_ + "/log") +
                              " -o \"-k " + dir_ + " -c listen_addresses= -F\" start");
        if (start.status != 0) {
            problem_ = "pg_ctl start failed: " + start.out;
            return;
        }
        running_ = true;
    }
    ~PrivateServer() {
        if (running_) as("pg_ctl -w -m immediate -D " + shell_word(dir_ + "/data") + " stop");
    }
    PrivateServer(const PrivateServer&) = delete;
    PrivateServer& operator=(const PrivateServer&) = delete;

    bool running() const { return running_; }
    const std::string& problem() const { return problem_; }

    CommandRun psql(const std::string& arguments) {
        // Notices (a metadata table that a list loaded before made already)
        // are no errors; warnings and errors are still shown.
        return as("psql -X -q -v ON_ERROR_STOP=1 -h " + shell_word(dir_) +
                  " -U tallybox -d postgres -c 'SET client_min_messages = warning' " + arguments);
    }

private:
    CommandRun as(const std::string& command) { return run(as_user_ + bin_ + command); }

    std::string dir_;
    std::string bin_;
    std::string as_user_;
    std::string problem_;
    bool running_ = false;
};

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

}  // namespace
}  // namespace tallybox::testing
