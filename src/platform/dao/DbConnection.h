#pragma once
// The SQLite binding of the database layer: one open database file with its
// lock, its journal mode, the password check, the schema the translator asks
// for, transactions and statements. Statements come in as Jet SQL (UTF-8) and
// go through the dialect translator; errors leave as CDaoException.

#include "platform/dao/FileLock.h"
#include "platform/dao/JetTranslator.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace vx::dao {

// One value of a result row.
struct DbValue {
    enum Kind { Null, Integer, Real, Text } kind = Null;
    long long i = 0;
    double d = 0;
    std::string text;  // UTF-8
};

// A running query: rows are fetched one at a time.
class DbCursor {
public:
    explicit DbCursor(sqlite3_stmt* stmt) : m_stmt(stmt) {}
    ~DbCursor();
    DbCursor(const DbCursor&) = delete;
    DbCursor& operator=(const DbCursor&) = delete;

    int ColumnCount() const;
    std::string ColumnName(int i) const;  // UTF-8
    // Fetches the next row into `row`; false at the end. Raises on an engine error.
    bool Next(std::vector<DbValue>& row);
    void Restart();

private:
    sqlite3_stmt* m_stmt;
};

struct TableSummary {
    std::string name;  // UTF-8
    bool system = false;
};

class DbConnection : public SchemaSource {
public:
    // `password` null: none given (a file with a password then refuses the open).
    static std::unique_ptr<DbConnection> Open(const std::string& path, bool exclusive, bool readOnly,
                                              const std::string* password, int busyTimeoutMs);
    static std::unique_ptr<DbConnection> Create(const std::string& path, const std::string& locale, int busyTimeoutMs);
    ~DbConnection() override;

    const std::string& Path() const { return m_path; }
    bool IsExclusive() const { return m_exclusive; }
    bool IsReadOnly() const { return m_readOnly; }
    sqlite3* Handle() const { return m_db; }

    // Runs one Jet statement that is not a query; the number of rows it changed.
    long long Execute(std::string_view jetSql, bool failOnError);
    // Starts one Jet query.
    std::unique_ptr<DbCursor> Query(std::string_view jetSql);

    void BeginTrans();
    void CommitTrans();
    void Rollback();
    int TransactionDepth() const { return m_depth; }

    bool HasPassword();
    // False when the old password is wrong; the file keeps its password then.
    bool ChangePassword(const std::string& oldPassword, const std::string& newPassword);

    std::vector<TableSummary> Tables();
    const TableInfo* FindTable(std::string_view name) override;

    // Moves the write-ahead log into the file (before a copy of the file).
    void Checkpoint();
    // Writes a compacted copy of the database to `target` (which must not exist).
    void CopyCompacted(const std::string& target);

    static bool IsNetworkFileSystem(const std::string& path);
    static constexpr const char* kMetaTable = "MSysVxMeta";

    [[noreturn]] void RaiseEngineError(int rc, const std::string& context = std::string());

private:
    DbConnection() = default;
    void Configure(int busyTimeoutMs, bool create);
    void ExecRaw(const std::string& sql);
    std::optional<std::string> ReadMeta(const std::string& key);
    void WriteMeta(const std::string& key, const std::optional<std::string>& value);
    const Translation& Translate(std::string_view jetSql, bool ignoreRowErrors);
    void RefreshSchemaVersion();

    sqlite3* m_db = nullptr;
    std::string m_path;
    bool m_exclusive = false;
    bool m_readOnly = false;
    int m_depth = 0;
    FileLock m_lock;
    sqlite3_stmt* m_schemaVersion = nullptr;
    // Prepared statements of Execute by their SQLite text, most recent last.
    std::vector<std::pair<std::string, sqlite3_stmt*>> m_statements;
    sqlite3_stmt* PreparedFor(const std::string& sql);
    long long m_knownSchemaVersion = -1;
    std::map<std::string, std::unique_ptr<TableInfo>> m_tables;  // upper-case name -> table (null: none)
    std::vector<TableSummary> m_tableList;
    bool m_tableListValid = false;
    JetTranslationCache m_translations;
    void ForgetSchema() {
        m_translations.Clear();
        m_tables.clear();
        m_tableListValid = false;
    }
};

// Engine error number for an SQLite result code and message.
int JetErrorCode(int rc, const std::string& message);

}  // namespace vx::dao
