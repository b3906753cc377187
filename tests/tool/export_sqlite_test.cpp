/*
 * Runs the export command with the sqlite format on small data files in a test folder, then reads
 * the finished database back with SQL. The expected rows carry both value and storage type, so a
 * number stored as text fails even where it prints the same. Each test that makes a database runs
 * the tool first and calls query afterwards, which opens its own read-only connection by path. One
 * test also feeds the output of the sql format into such a database, and the last calls
 * table_name_for directly.
 */
#include "tool/export_sqlite.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "tool/export_sql.h"
#include "tool_run.h"

namespace tallybox::testing {
namespace {

// The rows of a query on a database file, each column as text ("NULL" for
// none) followed by its type in brackets.
std::vector<std::string> query(const std::string& path, const std::string& sql) {
    // SQLite can hand back a connection even when opening fails, so the failure path closes it
    // too; closing a null handle does nothing.
    sqlite3* db = nullptr;
    std::vector<std::string> rows;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        ADD_FAILURE() << "cannot open " << path;
        return rows;
    }
    sqlite3_stmt* stmt = nullptr;
    // A failed prepare leaves stmt null, so the loop is skipped and the caller gets no rows
    // besides the recorded failure.
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) ADD_FAILURE() << sqlite3_errmsg(db);
    while (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
        std::string row;
        for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
            // Indexed by SQLite's type codes, which run from 1 for INTEGER to 5 for NULL; slot 0
            // only fills the gap.
            const char* types[] = {"", "INTEGER", "REAL", "TEXT", "BLOB", "NULL"};
            const unsigned char* text = sqlite3_column_text(stmt, c);
            // The text belongs to the statement and lasts only until the next step, so it is
            // copied into the row here. A row of 42 and an empty text becomes 42[INTEGER]|[TEXT].
            row += std::string(c ? "|" : "") + (text ? reinterpret_cast<const char*>(text) : "NULL") + "[" +
                   types[sqlite3_column_type(stmt, c)] + "]";
        }
        rows.push_back(row);
    }
    // The statement must go before the connection: sqlite3_close refuses to close one that still
    // has a statement open.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows;
}

using Rows = std::vector<std::string>;

// Both AGE and ZIP are declared N. AGE holds only plain decimals and becomes NUMERIC, while 02134
// and N/A keep ZIP as TEXT with its leading zero. The second AGE is renamed AGE_2, since a table
// cannot hold two columns of one name. Byte 81 is the code page's u with diaeresis and must arrive
// as UTF-8.
TEST(ExportSqlite, OneTableNamedAfterTheFileWithARowPerRecordAndTheTitle) {
    ToolFolder folder;
    folder.dir.put("FRIENDS.TBX",
                   "FRIENDS.TBX,MY FRIENDS\r\n 3  4  10 \r\n"
                   "\"NAME      ,A~AGE       ,N~ZIP       ,N~AGE       ,A~\"\r\n"
                   "\"SM\x81TH~42~02134~X~\"\r\n\"JONES~37.5~N/A~~\"\r\n\"BROWN~-1~9~Y~\"\r\n\x1a");
    ToolResult r = folder.run({"export", "FRIENDS.TBX", "--format", "sqlite", "-o", "friends.db"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string db = folder.dir.file("friends.db");
    EXPECT_EQ(query(db, "SELECT sql FROM sqlite_master WHERE name = 'FRIENDS'"),
              Rows{"CREATE TABLE \"FRIENDS\" (\"NAME\" TEXT, \"AGE\" NUMERIC, \"ZIP\" TEXT, \"AGE_2\" TEXT)[TEXT]"});
    EXPECT_EQ(query(db, "SELECT * FROM FRIENDS ORDER BY rowid"),
              (Rows{"SM\u00FCTH[TEXT]|42[INTEGER]|02134[TEXT]|X[TEXT]", "JONES[TEXT]|37.5[REAL]|N/A[TEXT]|[TEXT]",
                    "BROWN[TEXT]|-1[INTEGER]|9[TEXT]|Y[TEXT]"}));
    // 42 + 37.5 - 1 = 78.5, which comes out REAL because one of the values is REAL.
    EXPECT_EQ(query(db, "SELECT SUM(AGE) FROM FRIENDS"), Rows{"78.5[REAL]"});
    EXPECT_EQ(query(db, "SELECT key, value FROM tallybox_metadata ORDER BY key"),
              (Rows{"stored_name[TEXT]|FRIENDS.TBX[TEXT]", "table[TEXT]|FRIENDS[TEXT]", "title[TEXT]|MY FRIENDS[TEXT]"}));
}

// The SQL text of another list loads into a database the SQLite export
// made: both exports keep their metadata in one table, a row per table and key.
TEST(ExportSqlite, TheSqlTextOfAnotherListLoadsIntoTheSameDatabase) {
    // Both lists have the metadata keys stored_name, table and title, so the rows can stand side
    // by side only if the table name tells them apart.
    ToolFolder folder;
    folder.dir.put("A.TBX", "A.TBX,LIST A\r\n 1  1  10 \r\n\"NAME      ,A~\"\r\n\"SMITH~\"\r\n\x1a");
    folder.dir.put("B.TBX", "B.TBX,LIST B\r\n 1  1  10 \r\n\"NAME      ,A~\"\r\n\"JONES~\"\r\n\x1a");
    ToolResult made = folder.run({"export", "A.TBX", "--format", "sqlite", "-o", "both.db"});
    ASSERT_EQ(made.status, 0) << made.err;
    ToolResult sql = folder.run({"export", "B.TBX", "--format", "sql"});
    ASSERT_EQ(sql.status, 0) << sql.err;
    const std::string path = folder.dir.file("both.db");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int loaded = sqlite3_exec(db, sql.out.c_str(), nullptr, nullptr, &error);
    // The message is copied before sqlite3_free releases it, and the connection is closed before
    // the ASSERT, which returns from the test when it fails.
    const std::string why = error != nullptr ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(loaded, SQLITE_OK) << why;
    // The column name table is an SQL keyword and has to be quoted.
    EXPECT_EQ(query(path, "SELECT \"table\", key, value FROM tallybox_metadata ORDER BY 1, 2"),
              (Rows{"A[TEXT]|stored_name[TEXT]|A.TBX[TEXT]", "A[TEXT]|table[TEXT]|A[TEXT]",
                    "A[TEXT]|title[TEXT]|LIST A[TEXT]", "B[TEXT]|stored_name[TEXT]|B.TBX[TEXT]",
                    "B[TEXT]|table[TEXT]|B[TEXT]", "B[TEXT]|title[TEXT]|LIST B[TEXT]"}));
    EXPECT_EQ(query(path, "SELECT NAME FROM A UNION ALL SELECT NAME FROM B"), (Rows{"SMITH[TEXT]", "JONES[TEXT]"}));
}

// A numeric column keeps whole numbers as INTEGER and decimals as REAL, so
// that they sort and add as numbers; one value that is no plain decimal
// keeps the whole column TEXT.
TEST(ExportSqlite, NumericColumnsHoldNumbersAndNullsAndOthersKeepTheirText) {
    // 04101 keeps ZIP as TEXT and ,5 keeps PAY as TEXT, so 2.0 stays 2.0 there. In DUES the blank
    // becomes NULL, and twenty nines are too large for a 64-bit integer and turn into the REAL
    // 1.0e+20.
    ToolFolder folder;
    folder.dir.put("Z.TBX", "Z.TBX,T\r\n 5  3  4 \r\n\"ZIP ,N~DUES,N~PAY ,N~\"\r\n"
                            "\"04101~25.50~1.5~\"\r\n\"99~100~2.0~\"\r\n\"7~8~,5~\"\r\n\"8~ ~1~\"\r\n"
                            "\"9~99999999999999999999~2~\"\r\n\x1a");
    ASSERT_EQ(folder.run({"export", "Z.TBX", "--format", "sqlite", "-o", "z.db"}).status, 0);
    const std::string db = folder.dir.file("z.db");
    EXPECT_EQ(query(db, "SELECT sql FROM sqlite_master WHERE name = 'Z'"),
              Rows{"CREATE TABLE \"Z\" (\"ZIP\" TEXT, \"DUES\" NUMERIC, \"PAY\" TEXT)[TEXT]"});
    // Sorted as numbers, 100 stands above 25.5 and 8; as text it would fall below both. SQLite
    // counts NULL as smallest, so it comes last when descending.
    EXPECT_EQ(query(db, "SELECT ZIP, DUES FROM Z ORDER BY DUES DESC"),
              (Rows{"9[TEXT]|1.0e+20[REAL]", "99[TEXT]|100[INTEGER]", "04101[TEXT]|25.5[REAL]", "7[TEXT]|8[INTEGER]",
                    "8[TEXT]|NULL[NULL]"}));
    EXPECT_EQ(query(db, "SELECT PAY FROM Z ORDER BY rowid"),
              (Rows{"1.5[TEXT]", "2.0[TEXT]", ",5[TEXT]", "1[TEXT]", "2[TEXT]"}));
}

// The file name, a field name, the title and a value each hold quotes or SQL that would break a
// statement if pasted in raw. In an identifier a double quote is written twice, as the query below
// does for "X"; the title and the value must come back character for character.
TEST(ExportSqlite, NamesFromTheFileAreQuotedAndValuesBound) {
    ToolFolder folder;
    const std::string name = "O'BRIEN \"X\"; DROP TABLE t.TBX";
    folder.dir.put(name, "F.TBX,T'); DROP TABLE x; --\r\n 1  2  10 \r\n\"A]B'C --  ,A~SELECT    ,N~\"\r\n"
                         "\"'); DELETE FROM x; --~1~\"\r\n\x1a");
    ToolResult r = folder.run({"export", name, "--format", "sqlite", "-o", "odd.db"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string db = folder.dir.file("odd.db");
    EXPECT_EQ(query(db, "SELECT \"A]B'C --\", \"SELECT\" FROM \"O'BRIEN \"\"X\"\"; DROP TABLE t\""),
              Rows{"'); DELETE FROM x; --[TEXT]|1[INTEGER]"});
    EXPECT_EQ(query(db, "SELECT value FROM tallybox_metadata WHERE key = 'title'"), Rows{"T'); DROP TABLE x; --[TEXT]"});
}

TEST(ExportSqlite, AnExistingDatabaseIsReplacedOnlyWithForce) {
    ToolFolder folder;
    folder.dir.put("FRIENDS.TBX", kFriendsFile);
    // The old content is no database at all, so the forced run can succeed only by replacing the
    // file, not by adding tables to it.
    folder.dir.put("old.db", "precious");
    ToolResult r = folder.run({"export", "FRIENDS.TBX", "--format", "sqlite", "-o", "old.db"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "tbxtool: old.db: File exists (give --force to replace it)\n");
    EXPECT_EQ(folder.dir.get("old.db"), "precious");

    r = folder.run({"export", "FRIENDS.TBX", "--format", "sqlite", "-o", "old.db", "--force"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(query(folder.dir.file("old.db"), "SELECT COUNT(*) FROM FRIENDS"), Rows{"2[INTEGER]"});
}

// Only the last extension goes: old.friends.TBX gives old.friends, and a name without a dot stays
// whole.
TEST(ExportSqlite, TheTableNameIsTheFileNameWithoutFolderAndExtension) {
    EXPECT_EQ(tool::table_name_for("FRIENDS.TBX"), "FRIENDS");
    EXPECT_EQ(tool::table_name_for("data/old.friends.TBX"), "old.friends");
    EXPECT_EQ(tool::table_name_for("/tmp/PLAIN"), "PLAIN");
}

}  // namespace
}  // namespace tallybox::testing
