#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace history {

// A prepared statement that finalizes itself; binds by position from 1.
class Statement {
public:
    Statement(sqlite3* db, const char* sql)
    {
        rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
        if (rc_ != SQLITE_OK) error_ = sqlite3_errmsg(db); // the next statement's preparing replaces it
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Prepared() const { return rc_ == SQLITE_OK && stmt_; }
    int PrepareCode() const { return rc_; }
    // SQLite's message when the statement could not be prepared.
    const std::string& PrepareError() const { return error_; }

    void Bind(int index, std::int64_t value) { sqlite3_bind_int64(stmt_, index, value); }
    void Bind(int index, int value) { sqlite3_bind_int(stmt_, index, value); }
    void Bind(int index, double value) { sqlite3_bind_double(stmt_, index, value); }
    void Bind(int index, std::string_view text)
    {
        // An empty view may have no data at all, which SQLite would bind as NULL rather than as ''.
        sqlite3_bind_text(stmt_, index, text.data() ? text.data() : "", static_cast<int>(text.size()),
                          SQLITE_TRANSIENT);
    }

    // SQLITE_ROW, SQLITE_DONE or an error code.
    int Step() { return Prepared() ? sqlite3_step(stmt_) : rc_; }
    void Reset()
    {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    // Runs a statement that gives no rows and makes it ready for its next bindings: SQLITE_DONE or
    // an error code.
    int Execute()
    {
        const int rc = Step();
        Reset();
        return rc;
    }

    std::int64_t Int64(int column) const { return sqlite3_column_int64(stmt_, column); }
    // Whether the column holds a number (an integer or a real), not text, a blob or NULL.
    bool IsNumber(int column) const
    {
        const int type = sqlite3_column_type(stmt_, column);
        return type == SQLITE_INTEGER || type == SQLITE_FLOAT;
    }
    int Int(int column) const { return sqlite3_column_int(stmt_, column); }
    double Double(int column) const { return sqlite3_column_double(stmt_, column); }
    std::string Text(int column) const
    {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = SQLITE_OK;
    std::string error_;
};

} // namespace history
