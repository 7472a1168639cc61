/*
 * Keeps preferences in a table of an SQLite file. Opening checks the whole file and creates the
 * table if needed, reading returns every row as a map, and writing applies a set of changes in one
 * transaction, so either all of them are stored or none. Failures throw, with a type of their own
 * for a damaged file, and such a file can be moved out of the way under a new name.
 */
#include <cmath>
#include <system_error>
#include <utility>

#include <fmt/format.h>
#include <sqlite3.h>

#include "platform/core/scope_exit.h"
#include "platform/storage/preference_file.h"

namespace fs = std::filesystem;

namespace {

/// How long to wait for another process that has the same file open.
constexpr int BUSY_MILLISECONDS = 2000;

using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

int Bind(sqlite3_stmt* statement, int index, int value) {
    return sqlite3_bind_int(statement, index, value);
}

int Bind(sqlite3_stmt* statement, int index, float value) {
    return sqlite3_bind_double(statement, index, value);
}

int Bind(sqlite3_stmt* statement, int index, const std::string& value) {
    // SQLITE_STATIC means that the text is not copied: it must stay unchanged until the statement
    // has run, which Run ensures by stepping before it returns.
    return sqlite3_bind_text64(statement, index, value.data(), value.size(), SQLITE_STATIC, SQLITE_UTF8);
}

std::string TextIn(const Statement& row, int column) {
    // The text is fetched before its length, because fetching may convert the value and so change
    // the length.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row.get(), column));
    return text ? std::string(text, sqlite3_column_bytes(row.get(), column)) : "";
}

Preference PreferenceIn(const Statement& row, int column) {
    // The stored type decides which kind of preference comes back, so it is asked for before
    // anything converts the value.
    switch (sqlite3_column_type(row.get(), column)) {
        case SQLITE_INTEGER: return sqlite3_column_int(row.get(), column);
        case SQLITE_FLOAT: return static_cast<float>(sqlite3_column_double(row.get(), column));
        case SQLITE_NULL: return NAN;  // How SQLite stores a NaN.
        default: return TextIn(row, column);
    }
}

}  // namespace

/// A connection whose failures throw.
class PreferenceFile::Database {
public:
    explicit Database(fs::path path) : m_path(std::move(path)) {
        sqlite3* connection = nullptr;
        const int result = sqlite3_open(m_path.c_str(), &connection);
        // A failed opening can still yield a connection, which has to be closed and holds the
        // error text, so it is taken over before the check.
        m_connection.reset(connection);
        Check(result);
        sqlite3_busy_timeout(connection, BUSY_MILLISECONDS);
    }

    void Run(const char* sql) { Check(sqlite3_exec(m_connection.get(), sql, nullptr, nullptr, nullptr)); }

    Statement Prepare(const char* sql) {
        sqlite3_stmt* statement = nullptr;
        Check(sqlite3_prepare_v2(m_connection.get(), sql, -1, &statement, nullptr));
        return {statement, &sqlite3_finalize};
    }

    /// True when a row has come.
    bool Step(const Statement& statement) {
        const int result = sqlite3_step(statement.get());
        // Both results mean success but differ from SQLITE_OK, so Check would throw on them.
        if (result != SQLITE_ROW && result != SQLITE_DONE) Check(result);
        return result == SQLITE_ROW;
    }

    template <class... Parameters>
    void Run(const Statement& statement, const Parameters&... parameters) {
        // SQLite counts parameters from 1, and the fold binds from left to right: a key gets 1 and
        // a value 2.
        int index = 0;
        (Check(Bind(statement.get(), ++index, parameters)), ...);
        Step(statement);
        // Makes the statement ready for the next change, which binds over the old values.
        sqlite3_reset(statement.get());
    }

    void RollBackIfUnfinished() {
        sqlite3* connection = m_connection.get();
        // Autocommit is off only inside a transaction, so nothing happens after a commit or a
        // failed BEGIN. The result is ignored, since this may run while an exception is on its
        // way.
        if (!sqlite3_get_autocommit(connection)) sqlite3_exec(connection, "ROLLBACK", nullptr, nullptr, nullptr);
    }

    void CheckSoundness() {
        // Stops at the first problem; a sound file gives the single row "ok", and no row at all
        // also counts as damage.
        const Statement check = Prepare("PRAGMA integrity_check(1)");
        const std::string finding = Step(check) ? TextIn(check, 0) : "";
        if (finding != "ok") FailAsDamaged(finding);
    }

private:
    [[noreturn]] void FailAsDamaged(std::string_view reason) const {
        throw Damaged(fmt::format("The preferences in {} are damaged: {}", m_path.string(), reason));
    }

    void Check(int result) const {
        if (result == SQLITE_OK) return;
        std::string reason = sqlite3_errmsg(m_connection.get());
        // The statements are fixed, so a plain error means that the table is not ours.
        if (result == SQLITE_CORRUPT || result == SQLITE_NOTADB || result == SQLITE_ERROR) FailAsDamaged(reason);
        if (const int cause = sqlite3_system_errno(m_connection.get())) {
            reason += fmt::format(" ({})", std::generic_category().message(cause));
        }
        throw std::runtime_error(fmt::format("Cannot keep the preferences in {}: {}", m_path.string(), reason));
    }

    fs::path m_path;
    // sqlite3_close refuses while statements remain, so those must be gone before the Database is.
    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> m_connection{nullptr, &sqlite3_close};
};

PreferenceFile::PreferenceFile(fs::path path) : m_database(std::make_unique<Database>(std::move(path))) {
    // The default rollback journal, unlike a write-ahead log, lets the file be read on a full or read-only disk.
    m_database->Run("PRAGMA synchronous = EXTRA");
    // Comes before the table is created, so a damaged file is not written to.
    m_database->CheckSoundness();
    // The value column has no type, so SQLite keeps each value's own: the number 1 and the text
    // "1" stay different.
    m_database->Run("CREATE TABLE IF NOT EXISTS preferences (key TEXT PRIMARY KEY, value) WITHOUT ROWID");
}

PreferenceFile::~PreferenceFile() = default;

PreferenceMap PreferenceFile::ReadAll() {
    PreferenceMap values;
    const Statement rows = m_database->Prepare("SELECT key, value FROM preferences");
    while (m_database->Step(rows)) {
        values.emplace(TextIn(rows, 0), PreferenceIn(rows, 1));
    }
    return values;
}

void PreferenceFile::Write(const PreferenceChanges& changes) {
    Database& database = *m_database;
    // Declared before the statements and so destroyed after them: they are finalized first, then
    // an open transaction is rolled back. It also covers a COMMIT that fails.
    const ScopeExit undoFailure([&] { database.RollBackIfUnfinished(); });
    // Takes the write lock at once, so waiting for another process happens here and not between
    // changes.
    database.Run("BEGIN IMMEDIATE");
    const Statement store = database.Prepare("INSERT OR REPLACE INTO preferences (key, value) VALUES (?, ?)");
    const Statement remove = database.Prepare("DELETE FROM preferences WHERE key = ?");
    for (const auto& change : changes) {
        // A change without a value removes its key.
        if (change.second) {
            std::visit([&](const auto& value) { database.Run(store, change.first, value); }, *change.second);
        } else {
            database.Run(remove, change.first);
        }
    }
    database.Run("COMMIT");
}

fs::path PreferenceFile::SetAside(const fs::path& path) {
    std::string aside;
    // Takes the first free number: with ".damaged-1" present, the name ends in ".damaged-2".
    for (int number = 1; aside.empty() || fs::exists(aside); ++number) {
        aside = fmt::format("{}.damaged-{}", path.string(), number);
    }
    const std::string journal = path.string() + "-journal";
    // SQLite finds a rollback journal by the file's name. It moves first and under the matching
    // name, so a new file at the old path does not meet a journal that belongs to this one.
    if (fs::exists(journal)) fs::rename(journal, aside + "-journal");
    fs::rename(path, aside);
    return aside;
}
