#pragma once
// The SQLite binding of the database layer: one open database file with its
// lock, its journal mode, the password check, the schema the translator asks
// for, transactions, statements and the file copies that must carry every
// committed row. Statements come in as Jet SQL (UTF-8) and go through the
// dialect translator; errors leave as CDaoException. The rules it keeps are
// the numbered notes at the top of DbConnection.cpp.

#include "platform/dao/DbCursor.h"
#include "platform/dao/FileLock.h"
#include "platform/dao/JetTranslator.h"

#include <sys/types.h>

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace vx::dao {

struct TableSummary {
    std::string name;  // UTF-8
    bool system = false;
};

// Who uses a file (DbConnection.cpp, note 4). The opener says so; a file it
// says nothing about is shared, the safe side.
enum class FileUse {
    Shared,   // several workstations may open it: year files, the operation log, data folders
    OwnUser,  // only this user's program opens it: settings, the parameter database
};

// A write translated once and run many times, each time with its values bound in
// the places of its literals (TranslateBoundWrite, DbConnection.cpp note 15). The
// object names the statement; the connection keeps its translation and its
// prepared statement, found again through this object without reading the text.
class DbBoundWrite {
public:
    explicit DbBoundWrite(std::string jetSql) : m_jetSql(std::move(jetSql)) {}
    const std::string& Sql() const { return m_jetSql; }

private:
    friend class DbConnection;
    std::string m_jetSql;  // UTF-8
    void* m_entry = nullptr;             // the connection's entry for it, while m_generation holds
    unsigned long long m_generation = 0;  // 0: none yet
};

// A row of a query read straight from the engine's statement (DbConnection::
// QueryEach, note 16): its values are valid only inside the call that hands it.
class DbStatementRow {
public:
    bool IsNull(int column) const;
    long long Integer(int column) const;
    // A number beyond the range of a double is the overflow error, as a cursor reads it.
    double Real(int column) const;
    // The text (UTF-8) without the blanks that end it; empty for a Null, which sets
    // *isNull when given.
    std::string_view Text(int column, bool* isNull = nullptr) const;

private:
    friend class DbConnection;
    explicit DbStatementRow(sqlite3_stmt* st, bool utf8) : m_stmt(st), m_utf8(utf8) {}
    sqlite3_stmt* m_stmt;
    bool m_utf8;
};

class DbConnection : public SchemaSource {
public:
    // `password` null: none given (a file with a password then refuses the open).
    // A file that cannot be written (or whose folder cannot) opens read-only.
    static std::unique_ptr<DbConnection> Open(const std::string& path, bool exclusive, bool readOnly,
                                              const std::string* password, int busyTimeoutMs,
                                              FileUse use = FileUse::Shared);
    static std::unique_ptr<DbConnection> Create(const std::string& path, const std::string& locale, int busyTimeoutMs,
                                                FileUse use = FileUse::Shared);
    // A database in memory, without file, lock or password (tests and fuzzing).
    static std::unique_ptr<DbConnection> CreateInMemory();
    ~DbConnection() override;

    const std::string& Path() const { return m_path; }
    bool IsExclusive() const { return m_exclusive; }
    bool IsReadOnly() const { return m_readOnly; }
    FileUse Use() const { return m_use; }
    // Whether the connection runs in write-ahead-log mode (note 4).
    bool IsWal() const { return m_wal; }
    sqlite3* Handle() const { return m_db; }
    // The file's identity (device and inode), for sharing one connection.
    bool SameFile(dev_t dev, ino_t ino) const { return m_dev == dev && m_ino == ino; }

    // Runs one Jet statement that is not a query; the number of rows it changed.
    // Without `failOnError` a row that a key, the width of a text column or the
    // range of a number column refuses is skipped (a one-row insert changes nothing).
    long long Execute(std::string_view jetSql, bool failOnError);
    // Runs a bound write with `values` in its places, in the order of its literals: a
    // number's place takes Integer, Real or Null, a text's place Text or Null. Each value
    // is fitted to its column as its literal would be, and the statement fails whole on
    // any error (fail on error); the number of rows it changed.
    long long ExecuteBound(DbBoundWrite& write, std::span<const SqlParam> values);
    // Opens one Jet query as a dynaset (see DbCursor.h).
    std::unique_ptr<DbCursor> Query(std::string_view jetSql, bool forwardOnly = false);
    // Runs one Jet query and hands its rows in order to `each`, straight from the
    // engine's statement (note 16). `each` must not use this connection.
    void QueryEach(std::string_view jetSql, const std::function<void(const DbStatementRow&)>& each);

    // Runs engine statements as written, for what the Jet dialect has no words
    // for (triggers), inside the transaction open on this connection, if any.
    // The schema is taken as changed.
    void ExecuteNative(const std::string& sql);
    // Whether the file holds a trigger of that name (engine names, case ignored).
    bool HasTrigger(const std::string& name);

    // How long a statement waits for another writer's lock (the query timeout).
    void SetBusyTimeout(int ms);

    void BeginTrans();
    void CommitTrans();
    void Rollback();
    // Reads that must answer from one committed state (note 17): while it lives, every
    // statement of the connection reads the file as one commit left it. Nothing when a
    // transaction of the connection is begun (its reads are one state already). In
    // rollback mode it holds the file's read lock, which keeps other workstations'
    // commits waiting: only around a few statements, never across a wait for the user.
    class ReadTransaction {
    public:
        explicit ReadTransaction(DbConnection& connection);
        ~ReadTransaction();
        ReadTransaction(const ReadTransaction&) = delete;
        ReadTransaction& operator=(const ReadTransaction&) = delete;

    private:
        DbConnection* m_connection = nullptr;  // null: none opened here
    };
    int TransactionDepth() const { return m_depth; }
    // Whether any connection of the process holds a write transaction (note 13).
    static bool AnyWriteTransactionOpen();

    // Raises 3031 unless `password` opens the file (null: none given).
    void CheckPassword(const std::string* password);
    bool HasPassword();
    // False when the old password is wrong; the file keeps its password then.
    bool ChangePassword(const std::string& oldPassword, const std::string& newPassword);

    std::vector<TableSummary> Tables();
    const TableInfo* FindTable(std::string_view name) override;
    // The table as the file has it now (FindTable answers from what this connection last saw).
    const TableInfo* DescribeTable(std::string_view name);

    // The engine's integrity check (quick: without the indexes' contents);
    // empty when the file is sound, else the findings, one a line. An engine
    // error of the check itself (a file too damaged to read) is a finding too.
    std::string CheckIntegrity(bool quick);

    // What this connection sees of the file's contents (note 14): two equal
    // stamps taken outside a transaction mean that no row, table or index
    // changed in between, here or in any other connection or process. Stamps
    // of different connections differ. What is read inside a transaction of
    // this connection may still be rolled back: keep nothing read then.
    struct ChangeStamp {
        unsigned long long connection = 0;
        long long dataVersion = 0;
        long long changes = 0;
        long long schema = 0;
        bool inTransaction = false;  // not compared
        unsigned long long forgotten = 0;  // not compared: the times this connection forgot its schema
        bool operator==(const ChangeStamp& o) const {
            return connection == o.connection && dataVersion == o.dataVersion && changes == o.changes &&
                   schema == o.schema;
        }
    };
    ChangeStamp CurrentChangeStamp();
    // An earlier stamp of this connection brought up to date without asking the
    // file (note 14): the same stamp while this connection has changed no row
    // nor schema since and holds no transaction, else the current one. A commit
    // of another connection or process since is not seen: for questions asked
    // together, whose first took the current stamp.
    ChangeStamp OwnChangeStamp(const ChangeStamp& earlier);
    // A count that moves with every write this connection runs against one of the
    // tables (names in upper case), rolled back or not, and with every change of
    // schema it makes (note 14): equal counts, with equal stamps read from the file,
    // mean that those tables are as they were, here and elsewhere.
    unsigned long long WritesOf(std::initializer_list<std::string_view> tables) const;
    // This connection among the process's (the connection part of its stamps).
    unsigned long long Serial() const { return m_serial; }
    // The file's version as this connection last read it (note 14), without asking the
    // file: it moves with every commit to the file, this connection's or another's, once a
    // statement of this connection has read the file since. Taken right after a statement,
    // it is the version that statement read; two equal ones, with equal WritesOf of a
    // table, mean that table read the same in both.
    unsigned SeenFileVersion() const;

    // Moves the write-ahead log into the file.
    void Checkpoint();
    // Writes a compacted copy of the database to `target` (which must not exist).
    void CopyCompacted(const std::string& target);

    // Writes a copy of the database file `source`, with every row committed to it
    // (also those still in its write-ahead log, also one left by a process that
    // died), to `target`: written beside the target and renamed over it. The
    // source may be open anywhere. Raises on failure; the target then stays as it was.
    static void CopyDatabaseFile(const std::string& source, const std::string& target);

    static bool IsNetworkFileSystem(const std::string& path);
    // Test hook: files in `folder` (and below it) count as files on a network file
    // system for the rest of this process. Not a setting: only tests call it.
    static void CountFolderAsNetworkForTest(const std::string& folder);
    static constexpr const char* kMetaTable = "MSysVxMeta";

    // Raises the engine's last error on this connection; `subject` names what it is about.
    [[noreturn]] void RaiseEngineError(int rc, const std::string& subject = std::string());

private:
    friend class DbCursor;
    DbConnection() = default;
    void OpenEngine(bool create, bool immutable);
    // `alone`: no other connection has the file open (note 4: a shared file in
    // write-ahead-log mode may be switched to rollback mode only then).
    void Configure(int busyTimeoutMs, bool create, bool alone = false);
    // Puts the file in the journal mode note 4 gives it; raises when it must not be used from here.
    void ChooseJournal(bool alone);
    std::string ReadJournalMode();
    void ExecRaw(const std::string& sql);
    // The statements of a read transaction and of the data version (notes 14, 17), once.
    void PrepareReadStatements();
    // Ends the read transaction open on the connection, if any.
    void EndRead();
    std::optional<std::string> ReadMeta(const std::string& key);
    void WriteMeta(const std::string& key, const std::optional<std::string>& value);
    const Translation& Translate(std::string_view jetSql, bool ignoreRowErrors);
    // Before a write is translated: opens the transaction levels it belongs to (which may
    // find the schema changed and forget the translations). True when it commits alone.
    bool BeginWrite();
    // Steps a write's statement with `params` bound (note 6); none when the cursors
    // stood in its way and were drained: the caller runs it again.
    std::optional<long long> StepWrite(const Translation& tr, const std::vector<SqlParam>& params, bool alone);
    struct BoundEntry;
    BoundEntry& Bound(DbBoundWrite& write);
    // Reads the file's schema version; true (and everything schema-bound forgotten) when it changed.
    bool RefreshSchemaVersion();
    // Forgets everything schema-bound, and the version, so that the next check starts afresh.
    void SchemaMayHaveChanged();
    // The translation without the schema check that Translate makes first.
    const Translation& TranslateQuery(std::string_view jetSql, bool ignoreRowErrors = false);
    // A query's statement, taken and bound, for Query and QueryEach (note 11): the schema is
    // read first when something must be prepared and `checked` is false (it is then set).
    struct PreparedQuery {
        sqlite3_stmt* st = nullptr;
        unsigned long long serial = 0;
        DbColumnNames names;
        DbTables tables;
    };
    // `inPlace`: the statement goes back before the translation can change (QueryEach), so
    // its texts are bound where they lie; else they are copied (a cursor outlives it).
    PreparedQuery PrepareQuery(std::string_view jetSql, bool& checked, bool inPlace);
    // Before a write: every running cursor reads the rest of its rows (DbCursor.h, note 2);
    // with `written`, only those that read one of these tables.
    void DrainCursors(const std::vector<std::string>* written = nullptr);
    // Opens the transaction levels that BeginTrans asked for and no statement has needed yet.
    void EnsureTransaction();
    void RequireWritable() const;
    // Counts this connection in or out of the open write transactions (note 13).
    void NoteWriteTransaction(bool holds);
    // The statement of a translation, idle or prepared now; `names`, when given, receives the
    // column names kept with an idle one (null when there are none yet).
    // `tables`, when given, receives the tables the statement reads and writes.
    sqlite3_stmt* TakeStatement(const Translation& tr, DbColumnNames* names = nullptr, DbTables* tables = nullptr);
    void GiveStatement(sqlite3_stmt* st, unsigned long long serial, DbColumnNames names = nullptr,
                       DbTables tables = nullptr);
    bool HasIdleStatement(unsigned long long serial) const;
    void CursorDone(DbCursor* cursor, sqlite3_stmt* st, unsigned long long serial, DbColumnNames names,
                    DbTables tables);
    void ForgetSchema();

    sqlite3* m_db = nullptr;
    std::string m_path;
    dev_t m_dev = 0;
    ino_t m_ino = 0;
    bool m_exclusive = false;
    bool m_readOnly = false;
    bool m_wal = false;
    FileUse m_use = FileUse::Shared;
    bool m_utf8 = true;  // the file keeps its texts in UTF-8 (not UTF-16)
    DbStatementTables* m_noting = nullptr;  // where the prepare under way notes its tables
    int m_busyTimeoutMs = 0;
    int m_depth = 0;   // transaction levels begun
    int m_opened = 0;  // of those, levels the engine holds (BEGIN, then savepoints)
    bool m_counted = false;  // counted among the open write transactions
    FileLock m_lock;
    sqlite3_stmt* m_schemaVersion = nullptr;
    sqlite3_stmt* m_dataVersion = nullptr;  // prepared at the first change stamp
    sqlite3_stmt* m_stampBegin = nullptr;   // the read transaction of a stamp (note 14), prepared with it
    sqlite3_stmt* m_stampEnd = nullptr;
    unsigned long long m_serial = 0;         // this connection among the process's (note 14)
    // Prepared statements not in use, by the serial of their translation (stmt null: its
    // statement is in use; the place is kept for its return), with the column names
    // their cursors share (DbCursor.h, note 5).
    struct IdleStatement {
        sqlite3_stmt* stmt;
        DbColumnNames names;
        DbTables tables;
    };
    std::unordered_map<unsigned long long, IdleStatement> m_idle;
    // Lent to each cursor and given back when it goes (DbCursor.h, note 5).
    std::unique_ptr<char[]> m_spareBlock;
    std::vector<const char*> m_spareRows;
    std::vector<std::unique_ptr<char[]>> m_spareBlocks;  // full-size row blocks
    std::vector<DbCursor*> m_cursors;  // cursors whose statement still runs
    long long m_knownSchemaVersion = -1;
    unsigned long long m_forgotten = 0;  // ForgetSchema calls, for OwnChangeStamp
    std::map<std::string, unsigned long long, std::less<>> m_tableWrites;  // for WritesOf
    std::map<std::string, std::unique_ptr<TableInfo>> m_tables;  // upper-case name -> table (null: none)
    std::vector<TableSummary> m_tableList;
    bool m_tableListValid = false;
    JetTranslationCache m_translations;
    // Bound writes (note 15) by their statement, forgotten with the schema; the generation
    // moves whenever they are, and is unique in the process.
    std::unordered_map<std::string, std::unique_ptr<BoundEntry>> m_bound;
    static unsigned long long NextBoundGeneration();
    unsigned long long m_boundGeneration = NextBoundGeneration();
    unsigned long long m_boundSerials = 0;
};

// Engine error number for an SQLite result code and message.
int JetErrorCode(int rc, const std::string& message);
// Raises the engine error of an SQLite result code and message, described in Chinese
// (DaoException.h): `subject` names what it is about, else the name the engine's
// message holds (a table, a column, an index); the engine's English text is not shown.
[[noreturn]] void RaiseEngineMessage(int rc, const std::string& message, const std::string& subject = std::string());

}  // namespace vx::dao
