#pragma once
// The rows of one query as a dynaset: the set of rows is fixed when the query
// opens, and a recordset moves over it in any direction.
//
//  1. The rows come from the statement lazily, one step per row the recordset
//     asks for, and are packed once into blocks that never move (a value:
//     one tag byte, then 8 bytes of number, or for a text its length, the
//     number of blanks that end it and its UTF-8 bytes without them; the two
//     counts take one byte each when both are below 256, else four). A value
//     seen through Value() stays valid as long as its row is held. The blanks
//     that end a text (the padding of a CHAR column) are thus never copied: a
//     DbValue gives the text without them and their number (DbValue::blanks).
//     A double beyond its range (an infinity that arithmetic reached) is the
//     overflow error (6), as in Jet, and the set ends there.
//  2. While the statement still runs it holds the connection's read snapshot,
//     so the rows are those of the moment of the open. Before the connection
//     writes, begins a transaction or changes its schema it drains the
//     running cursors (DbConnection::DrainCursors): the rest of each set is
//     read into its blocks and the statement let go. The write then sees no
//     snapshot of its own connection, cannot fail with a stale one, and
//     cannot change the rows a loop is about to read (a loop that updates the
//     code it reads visits each original row once). Only the rows that must
//     be kept are read: inside a write transaction (whose snapshot is the
//     write's own, so none can be stale), a write drains only the cursors
//     that read a table it writes; a cursor over other tables keeps stepping
//     its statement, and the rest of its set stays in the file. The same holds
//     for a write outside any transaction (it commits alone): it first tries
//     with the other cursors still stepping, and only when the engine refuses
//     it because their read snapshot is no longer the file's latest (another
//     process committed since) or another writer holds the lock are they all
//     drained and the write run again, with nothing of this connection
//     pinning a snapshot. A write that went through with them still stepping
//     changed no table they read, so the rest of each set is still that of
//     its open. The tables a statement reads and writes are those the engine
//     names while preparing it (DbStatementTables).
//  3. A forward-only cursor keeps no row before the one asked for last, so a
//     long read in one direction holds one row (plus what a drain read; the
//     rows a drain kept in memory go once a row of its file is asked for).
//  4. A cursor whose connection closes keeps the rows it holds; asking for
//     more raises "Object invalid or no longer set." (3420).
//  5. What a query opened again can reuse. The column names are read from the
//     statement once and shared, unchangeable, by every cursor of that
//     prepared statement: they are kept with it while it waits idle and go
//     when it is finalized (whenever the schema may have changed); a statement
//     the engine prepares again for its first step has them read afresh. The first, small
//     block of rows and the list of row starts are lent by the connection and
//     given back, emptied, when the cursor goes (a cursor that outlives its
//     connection frees its own). So are the full-size blocks of a big set, up
//     to kSpareBlockBytes in all, and list of row starts up to kLentRows: the
//     next big set is written into memory that is already the program's.
//  6. Rows a drain must keep cost little memory. A drain keeps the first
//     kKeptInMemory bytes of the rows it reads in the blocks, as every row;
//     the rest goes, packed the same way, into a temporary file of the
//     cursor's own (opened unlinked under TMPDIR, so nothing stays behind),
//     in parts of one block. A row read back from there is read with its
//     part into one buffer; its values stay valid until a row of another
//     part is read (Value() and Row() of rows in the blocks keep note 1).
//     Memory then grows by the first bytes kept and one part, whatever the
//     size of the set. A file that cannot be made keeps the rows in memory;
//     a file that cannot be written (a full disk) is 3035 and ends the set
//     there. HeldBytes() counts what the cursor holds in memory.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3_stmt;

namespace vx::dao {

class DbConnection;

// The names of a statement's result columns (UTF-8), shared by its cursors (note 5).
using DbColumnNames = std::shared_ptr<const std::vector<std::string>>;

// The tables a statement reads and writes (names in upper case), as the engine
// names them while it prepares the statement; kept with the statement (note 2).
struct DbStatementTables {
    std::vector<std::string> read;
    std::vector<std::string> written;
};
using DbTables = std::shared_ptr<const DbStatementTables>;

// One value of a row.

struct DbValue {
    enum Kind { Null, Integer, Real, Text } kind = Null;
    long long i = 0;
    double d = 0;
    // A text value is `text` followed by `blanks` blanks (note 1).
    std::string_view text;  // UTF-8, held by the cursor
    unsigned int blanks = 0;
};

class DbCursor {
public:
    ~DbCursor();
    DbCursor(const DbCursor&) = delete;
    DbCursor& operator=(const DbCursor&) = delete;

    int ColumnCount() const { return m_columns; }
    const std::string& ColumnName(int i) const { return (*m_names)[static_cast<size_t>(i)]; }  // UTF-8
    const std::vector<std::string>& ColumnNames() const { return *m_names; }

    // Makes row `index` (from 0) available; false when the set has no such row.
    // A forward-only cursor refuses a row before those it holds (3219).
    bool Fetch(long index);
    // Reads every remaining row and lets the statement go.
    void FetchAll();
    // The same for a write that must not change what the rest of the set reads: the rows
    // beyond the first kKeptInMemory bytes go to the cursor's file (note 6).
    void Keep();
    // Rows held or passed so far; the size of the set once Complete().
    long KnownRows() const {
        return m_spillRows ? m_spillFirst + m_spillRows : m_base + static_cast<long>(m_rows.size());
    }
    // The bytes of memory the cursor's rows take (blocks, row starts, the file's buffer).
    size_t HeldBytes() const;
    // Rows kept in the cursor's file (note 6).
    long SpilledRows() const { return m_spillRows; }
    // What a drain keeps in memory before it writes the rows to the file (note 6).
    static constexpr size_t kKeptInMemory = 4 * 1024 * 1024;
    bool Complete() const { return m_stmt == nullptr; }
    // Whether the engine prepared the statement again for its first step (the schema had changed).
    bool Reprepared() const { return m_reprepared; }
    // Whether a write of these tables can change what the rest of the set reads (note 2):
    // true when the statement reads one of them, or when its tables are not known.
    bool Reads(const std::vector<std::string>& tables) const;

    // Column `column` of a held row (Fetch first).
    DbValue Value(long row, int column) const;
    // Every column of a held row into `out`, in one pass.
    void Row(long row, std::vector<DbValue>& out) const;

private:
    friend class DbConnection;
    // `names`: the statement's column names when known (null: read from it).
    DbCursor(DbConnection* conn, sqlite3_stmt* stmt, unsigned long long serial, bool forwardOnly, DbColumnNames names,
             DbTables tables);
    void ReadNames();  // from the statement
    bool StepOne();
    // Packs the statement's current row; its size in bytes.
    size_t Pack();
    // Note 6: room for a row in the file's buffer, and the buffer written out as one part.
    char* SpillReserve(size_t bytes);
    void FlushSpill();
    // The start of a held row, read back from the file when it lies there.
    const char* RowStart(long row) const;
    // Frees the rows held in the blocks (a forward-only cursor past them).
    void DropBlockRows();
    char* Reserve(size_t bytes) {
        if (m_blockUsed + bytes > m_blockSize) return NewBlock(bytes);
        char* p = m_blocks.back().get() + m_blockUsed;
        m_blockUsed += bytes;
        return p;
    }
    char* NewBlock(size_t bytes);
    // A full-size block to write into: one the connection kept, or a new one.
    std::unique_ptr<char[]> TakeBlock();
    // Gives the full-size blocks back to the connection, as far as it keeps them.
    void ReturnBlocks();
    void Release();  // gives the statement back to the connection
    void Detach();   // the connection is closing

    DbConnection* m_conn;
    sqlite3_stmt* m_stmt;
    unsigned long long m_serial;
    bool m_forwardOnly;
    bool m_reprepared = false;
    int m_prepares;  // the engine's count of preparations of the statement before the first step
    bool m_utf8;     // the file's texts are UTF-8: read as they lie
    DbColumnNames m_names;
    DbTables m_tables;  // what the statement reads (null: not known)
    int m_columns = 0;
    std::vector<std::unique_ptr<char[]>> m_blocks;
    size_t m_blockUsed = 0;
    size_t m_blockSize = 0;  // of the last block (0: none yet)
    bool m_smallFirst = false;  // m_blocks.front() is a first block of the small size, to lend again
    std::vector<std::unique_ptr<char[]>> m_bigBlocks;  // one row each that a full-size block cannot hold
    size_t m_bigBytes = 0;  // their sizes
    size_t m_lastRowBytes = 0;  // of the row packed last
    std::vector<const char*> m_rows;  // start of each held row
    long m_base = 0;                  // the number of the first held row
    // Note 6: the rows a drain wrote to the cursor's file follow those of the blocks.
    struct SpillPart {
        long first;   // the number of its first row
        long rows;
        long long at;  // where it lies in the file
        size_t bytes;
    };
    int m_spillFd = -1;
    bool m_spilling = false;             // rows being packed go to the file
    long m_spillFirst = 0;               // the number of the first row in the file
    long m_spillRows = 0;                // rows in the file (and its buffer, while it is written)
    long long m_spillEnd = 0;            // bytes written
    std::vector<SpillPart> m_spillParts;
    // The part being written; once the set is complete, the part read back last.
    mutable std::unique_ptr<char[]> m_spillBuffer;
    mutable size_t m_spillCapacity = 0;
    size_t m_spillUsed = 0;
    long m_spillBufferRows = 0;
    mutable long m_loadedPart = -1;
    mutable std::vector<const char*> m_loadedRows;  // start of each row of the part read back
};

}  // namespace vx::dao
