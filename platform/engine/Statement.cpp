/*
 * Owns one sqlite3_stmt and finalizes it before re-preparing, before taking another by move, and
 * on destruction, so no handle is leaked.
 */
#include "platform/engine/Statement.h"

#include <sqlite3.h>

namespace kvt {

Statement::~Statement() { finalize(); }

Statement& Statement::operator=(Statement&& o) noexcept
{
    if (this != &o) {
        finalize();
        stmt_ = o.stmt_;
        o.stmt_ = nullptr;
    }
    return *this;
}

int Statement::prepare(sqlite3* db, const std::string& sql)
{
    finalize();
    // SQLITE_PREPARE_PERSISTENT tells SQLite the statement will be kept and reused.
    return sqlite3_prepare_v3(db, sql.c_str(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr);
}

void Statement::reset()
{
    if (!stmt_) return;
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

void Statement::finalize()
{
    if (stmt_) sqlite3_finalize(stmt_);
    stmt_ = nullptr;
}

} // namespace kvt
