/*
 * Builds a SQLite database in memory through the SQLite C API and passes on its bytes to be
 * written in one go. export_sqlite calls database_bytes, which creates and fills the tables
 * through Database and its Statement class and then serialises the result. Failures these classes
 * detect are thrown as SqliteError, which export_sqlite turns into the command's fault.
 * write_output runs only after the build has succeeded, so a failed build leaves out_path as it
 * was.
 */
#include "tool/export_sqlite.h"

#include <sqlite3.h>

#include "tool/export_sql.h"

#include <memory>
#include <stdexcept>

namespace tallybox::tool {

namespace {

// A type of its own, so that export_sqlite catches database failures alone and lets others, such
// as std::bad_alloc, pass.
struct SqliteError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Owns the connection. Copying is off, since two owners would close the same handle twice.
class Database {
public:
    Database() {
        if (sqlite3_open(":memory:", &db_) != SQLITE_OK) fail();
    }
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    ~Database() { sqlite3_close(db_); }

    void execute(const std::string& sql) {
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) fail();
    }

    // Runs one statement with its values bound.
    class Statement {
    public:
        Statement(Database& db, const std::string& sql) : db_(db) {
            if (sqlite3_prepare_v2(db.db_, sql.c_str(), -1, &stmt_, nullptr) != SQLITE_OK) db.fail();
        }
        Statement(const Statement&) = delete;
        Statement& operator=(const Statement&) = delete;
        ~Statement() { sqlite3_finalize(stmt_); }

        void bind(int n, const std::string& text) {
            // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's string need not live
            // until run.
            check(sqlite3_bind_text(stmt_, n, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
        }
        void bind_null(int n) { check(sqlite3_bind_null(stmt_, n)); }
        void run() {
            if (sqlite3_step(stmt_) != SQLITE_DONE) db_.fail();
            // A statement must be reset before new values can be bound. The reset keeps the old
            // bindings, so a parameter left unbound would repeat the previous row's value; this is
            // why nulls are bound explicitly.
            check(sqlite3_reset(stmt_));
        }

    private:
        void check(int rc) {
            if (rc != SQLITE_OK) db_.fail();
        }
        Database& db_;
        sqlite3_stmt* stmt_ = nullptr;
    };

    // The database file's bytes.
    std::string bytes() {
        sqlite3_int64 size = 0;
        // With flags 0 SQLite returns a copy that the caller owns and must release with
        // sqlite3_free.
        std::unique_ptr<unsigned char, decltype(&sqlite3_free)> data(sqlite3_serialize(db_, "main", &size, 0),
                                                                     &sqlite3_free);
        if (!data) throw SqliteError("the database could not be serialised");
        return std::string(reinterpret_cast<const char*>(data.get()), static_cast<std::size_t>(size));
    }

private:
    // The exception copies the message, which must outlive the connection it comes from. db_ is
    // null when SQLite could not allocate the handle.
    [[noreturn]] void fail() { throw SqliteError(db_ ? sqlite3_errmsg(db_) : "out of memory"); }
    sqlite3* db_ = nullptr;
};

std::string database_bytes(const Table& table, const std::string& table_name) {
    // Declared before the statements and so destroyed after them: sqlite3_close does not close a
    // connection that still has unfinalised statements.
    Database db;
    db.execute("BEGIN");
    // SQLite keeps names of any length.
    const SqlNames names = sql_names(table, table_name, {}, std::string::npos);
    // Both statements grow in step, one placeholder per column. For a table STOCK with a text
    // column NAME and a numeric column PRICE they become CREATE TABLE "STOCK" ("NAME" TEXT,
    // "PRICE" NUMERIC) and INSERT INTO "STOCK" VALUES (?, ?).
    std::string create = "CREATE TABLE " + sql_identifier(table_name) + " (";
    std::string insert = "INSERT INTO " + sql_identifier(table_name) + " VALUES (";
    for (std::size_t j = 0; j < names.columns.size(); ++j) {
        create += (j ? ", " : "") + sql_identifier(names.columns[j]) + " " + std::string(sql_type(table.columns[j]));
        insert += j ? ", ?" : "?";
    }
    db.execute(create + ")");
    Database::Statement rows(db, insert + ")");
    for (const auto& row : table.rows) {
        // The text of a number is bound as it stands: the column's NUMERIC
        // affinity stores it as the INTEGER or REAL it reads as, as it
        // does for the SQL text loaded by sqlite3.
        for (std::size_t j = 0; j < row.size(); ++j) {
            // SQLite counts parameters from 1, so cell 0 goes to parameter 1.
            const int n = static_cast<int>(j) + 1;
            if (row[j].kind == ValueKind::Null)
                rows.bind_null(n);
            else
                rows.bind(n, row[j].text);
        }
        rows.run();
    }

    db.execute(metadata_table_sql());
    // Prepared only now, because SQLite compiles a statement against the tables that exist.
    Database::Statement meta(db, "INSERT INTO " + sql_identifier(kMetadataTable) + " VALUES (?, ?, ?)");
    for (const auto& [key, value] : metadata(table, table_name, names)) {
        meta.bind(1, table_name);
        meta.bind(2, key);
        meta.bind(3, value);
        meta.run();
    }
    db.execute("COMMIT");
    return db.bytes();
}

}  // namespace

void export_sqlite(const Table& table, const std::string& table_name, const std::string& out_path, bool force,
                   Context& io) {
    std::string bytes;
    try {
        bytes = database_bytes(table, table_name);
    } catch (const SqliteError& e) {
        throw command_fault(kCannotRun, "export", out_path + ": " + e.what());
    }
    write_output(io, out_path, bytes, force);
}

}  // namespace tallybox::tool
