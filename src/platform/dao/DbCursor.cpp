#include "platform/dao/DbCursor.h"
#include "platform/dao/VectorState.h"

#include "platform/dao/DaoException.h"
#include "platform/dao/DbConnection.h"
#include "platform/dao/JetValues.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace vx::dao {
namespace {

enum Tag : char { kNull = 0, kInteger = 1, kReal = 2, kText = 3, kShortText = 4 };
constexpr size_t kFirstBlockBytes = 4 * 1024;
constexpr size_t kBlockBytes = 64 * 1024;
constexpr size_t kLentRows = 128 * 1024;             // the longest list of row starts a connection keeps to lend
constexpr size_t kSpareBlockBytes = 16 * 1024 * 1024;  // full-size blocks a connection keeps to lend (note 5)
// A text whose length and blanks are both below this takes one byte for each.
constexpr unsigned int kShortCount = 256;

// The number of blanks that end the text (a blank is never part of a longer UTF-8 character).
unsigned int TrailingBlanks(const unsigned char* text, unsigned int len) {
    return len - static_cast<unsigned int>(WithoutTrailingBlanks(reinterpret_cast<const char*>(text), len));
}

// Note 6: an unlinked file under TMPDIR (else /tmp) for the rows a drain keeps; -1 when none can be made.
int OpenSpillFile() {
    const char* tmp = std::getenv("TMPDIR");
    const std::string folder = tmp && *tmp ? tmp : "/tmp";
    int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) return fd;
    // A file system without unnamed files: a named one, unlinked at once.
    std::string name = folder + "/vexlor-rows-XXXXXX";
    fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd >= 0) ::unlink(name.c_str());
    return fd;
}

// The byte after a packed row of `columns` values (note 1; a row of no column takes one byte).
const char* SkipRow(const char* p, int columns) {
    if (columns == 0) return p + 1;
    for (int i = 0; i < columns; ++i) {
        switch (*p++) {
        case kNull: break;
        case kInteger:
        case kReal: p += 8; break;
        case kShortText: p += 2 + static_cast<unsigned char>(p[0]); break;
        default: {
            unsigned int len;
            std::memcpy(&len, p, 4);
            p += 8 + len;
        }
        }
    }
    return p;
}

}  // namespace

DbCursor::DbCursor(DbConnection* conn, sqlite3_stmt* stmt, unsigned long long serial, bool forwardOnly,
                   DbColumnNames names, DbTables tables)
    : m_conn(conn), m_stmt(stmt), m_serial(serial), m_forwardOnly(forwardOnly),
      m_prepares(sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_REPREPARE, 0)), m_utf8(conn->m_utf8),
      m_names(std::move(names)), m_tables(std::move(tables)) {
    if (!m_names) ReadNames();
    m_columns = static_cast<int>(m_names->size());
    // Note 5: the list of row starts is the connection's, lent.
    m_rows.swap(conn->m_spareRows);
    if (m_rows.capacity() == 0) m_rows.reserve(16);  // most sets are a few rows
}

void DbCursor::ReadNames() {
    auto read = std::make_shared<std::vector<std::string>>();
    int n = sqlite3_column_count(m_stmt);
    read->reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const char* name = sqlite3_column_name(m_stmt, i);
        read->emplace_back(name ? name : "");
    }
    m_names = std::move(read);
    m_columns = n;
}

DbCursor::~DbCursor() {
    Release();
    if (m_spillFd >= 0) ::close(m_spillFd);
    if (!m_conn) return;
    // Note 5: what the connection lent goes back, emptied; a list grown longer than it keeps does not.
    if (m_rows.capacity() <= kLentRows && m_conn->m_spareRows.capacity() < m_rows.capacity()) {
        m_rows.clear();
        m_conn->m_spareRows.swap(m_rows);
    }
    if (m_smallFirst && !m_conn->m_spareBlock) m_conn->m_spareBlock = std::move(m_blocks.front());
    ReturnBlocks();
}

std::unique_ptr<char[]> DbCursor::TakeBlock() {
    if (m_conn && !m_conn->m_spareBlocks.empty()) {
        std::unique_ptr<char[]> block = std::move(m_conn->m_spareBlocks.back());
        m_conn->m_spareBlocks.pop_back();
        return block;
    }
    return std::unique_ptr<char[]>(new char[kBlockBytes]);
}

void DbCursor::ReturnBlocks() {
    if (!m_conn) return;
    auto& spare = m_conn->m_spareBlocks;
    for (size_t i = m_smallFirst ? 1 : 0; i < m_blocks.size() && spare.size() * kBlockBytes < kSpareBlockBytes; ++i)
        if (m_blocks[i]) spare.push_back(std::move(m_blocks[i]));
}

void DbCursor::Release() {
    if (!m_stmt) return;
    sqlite3_stmt* st = m_stmt;
    m_stmt = nullptr;
    if (m_conn) m_conn->CursorDone(this, st, m_serial, m_names, m_tables);
    else sqlite3_finalize(st);
}

void DbCursor::Detach() {
    if (m_stmt) sqlite3_finalize(m_stmt);
    m_stmt = nullptr;
    m_conn = nullptr;
}

char* DbCursor::NewBlock(size_t bytes) {
    if (bytes > kBlockBytes) {
        // A row of its own size, beside the blocks: the block being filled stays the same.
        m_bigBlocks.emplace_back(new char[bytes]);
        m_bigBytes += bytes;
        return m_bigBlocks.back().get();
    }
    if (m_blocks.empty() && bytes <= kFirstBlockBytes) {
        // A small first block: most sets are a few rows. The connection lends one it has (note 5).
        if (m_conn && m_conn->m_spareBlock) m_blocks.push_back(std::move(m_conn->m_spareBlock));
        else m_blocks.emplace_back(new char[kFirstBlockBytes]);
        m_blockSize = kFirstBlockBytes;
        m_smallFirst = true;
    } else {
        m_blockSize = kBlockBytes;
        m_blocks.push_back(TakeBlock());
    }
    m_blockUsed = bytes;
    return m_blocks.back().get();
}

size_t DbCursor::Pack() {
    const int n = m_columns;
    // One pass over the columns for their kinds, texts and the row's size, so that it lands in one block.
    // Each column's value is asked for once and read directly: the connection is opened without
    // a mutex and used by one thread, so the value needs no protection of its own.
    struct Column {
        sqlite3_value* value;
        int type;
        const unsigned char* text;
        unsigned int len;     // without the blanks that end it
        unsigned int blanks;  // note 1
    };
    constexpr int kOnStack = 32;
    Column onStack[kOnStack];
    std::unique_ptr<Column[]> onHeap;
    Column* columns = onStack;
    if (n > kOnStack) {
        onHeap.reset(new Column[static_cast<size_t>(n)]);
        columns = onHeap.get();
    }
    size_t bytes = 0;
    for (int i = 0; i < n; ++i) {
        Column& c = columns[i];
        c.value = sqlite3_column_value(m_stmt, i);
        c.type = sqlite3_value_type(c.value);
        switch (c.type) {
        case SQLITE_NULL: bytes += 1; break;
        case SQLITE_INTEGER: bytes += 9; break;
        case SQLITE_FLOAT:
            // Arithmetic beyond the range of a double (1e300*1e300) is the overflow error, as in Jet.
            if (!std::isfinite(sqlite3_value_double(c.value))) ThrowDaoError(kJetOverflow);
            bytes += 9;
            break;
        default:
            // A text of a UTF-8 file is read where it lies (asked as text, the engine would copy it
            // to add a terminating zero); anything else as text, before its length is asked.
            c.text = c.type == SQLITE_TEXT && m_utf8 ? static_cast<const unsigned char*>(sqlite3_value_blob(c.value))
                                                     : sqlite3_value_text(c.value);
            c.len = static_cast<unsigned int>(sqlite3_value_bytes(c.value));
            c.blanks = c.len ? TrailingBlanks(c.text, c.len) : 0;
            c.len -= c.blanks;
            bytes += (c.len < kShortCount && c.blanks < kShortCount ? 3 : 9) + c.len;
        }
    }
    if (bytes == 0) bytes = 1;
    char* p;
    if (m_spilling) {
        p = SpillReserve(bytes);
        ++m_spillRows;
        ++m_spillBufferRows;
    } else {
        p = Reserve(bytes);
        m_rows.push_back(p);
    }
    const size_t packed = bytes;
    for (int i = 0; i < n; ++i) {
        const Column& c = columns[i];
        switch (c.type) {
        case SQLITE_NULL: *p++ = kNull; break;
        case SQLITE_INTEGER: {
            *p++ = kInteger;
            long long v = sqlite3_value_int64(c.value);
            std::memcpy(p, &v, 8);
            p += 8;
            break;
        }
        case SQLITE_FLOAT: {
            *p++ = kReal;
            double v = sqlite3_value_double(c.value);
            std::memcpy(p, &v, 8);
            p += 8;
            break;
        }
        default:
            if (c.len < kShortCount && c.blanks < kShortCount) {
                *p++ = kShortText;
                *p++ = static_cast<char>(c.len);
                *p++ = static_cast<char>(c.blanks);
            } else {
                *p++ = kText;
                std::memcpy(p, &c.len, 4);
                std::memcpy(p + 4, &c.blanks, 4);
                p += 8;
            }
            if (c.len) std::memcpy(p, c.text, c.len);
            p += c.len;
        }
    }
    return packed;
}

char* DbCursor::SpillReserve(size_t bytes) {
    if (m_spillUsed > 0 && m_spillUsed + bytes > m_spillCapacity) FlushSpill();
    if (bytes > m_spillCapacity) {
        // A row larger than a block is a part of its own.
        m_spillCapacity = std::max(bytes, kBlockBytes);
        m_spillBuffer.reset(new char[m_spillCapacity]);
    }
    char* p = m_spillBuffer.get() + m_spillUsed;
    m_spillUsed += bytes;
    return p;
}

void DbCursor::FlushSpill() {
    if (m_spillUsed == 0) return;
    const char* p = m_spillBuffer.get();
    size_t left = m_spillUsed;
    long long at = m_spillEnd;
    while (left > 0) {
        ssize_t n = ::pwrite(m_spillFd, p, left, static_cast<off_t>(at));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Note 6: the set ends with the rows written so far.
            m_spillRows -= m_spillBufferRows;
            m_spillUsed = 0;
            m_spillBufferRows = 0;
            ThrowDaoError(kJetDiskFull);
        }
        p += n;
        left -= static_cast<size_t>(n);
        at += n;
    }
    m_spillParts.push_back(SpillPart{m_spillFirst + m_spillRows - m_spillBufferRows, m_spillBufferRows, m_spillEnd,
                                     m_spillUsed});
    m_spillEnd = at;
    m_spillUsed = 0;
    m_spillBufferRows = 0;
}

void DbCursor::Keep() {
    size_t kept = 0;
    while (m_stmt && kept < kKeptInMemory) {
        if (!StepOne()) return;
        kept += m_lastRowBytes + sizeof(const char*);
    }
    if (!m_stmt) return;
    if (m_spillFd < 0) m_spillFd = OpenSpillFile();
    if (m_spillFd < 0) {
        FetchAll();  // no file: in memory, as every row
        return;
    }
    m_spillFirst = KnownRows();
    m_spilling = true;
    try {
        while (StepOne()) {
        }
        m_spilling = false;
        FlushSpill();
    } catch (...) {
        m_spilling = false;
        Release();  // the set ends at the error
        try {
            FlushSpill();
        } catch (...) {
        }
        throw;
    }
}

const char* DbCursor::RowStart(long row) const {
    const long inBlocks = row - m_base;
    if (inBlocks < static_cast<long>(m_rows.size())) return m_rows[static_cast<size_t>(inBlocks)];
    // Note 6: the part of the file that holds it, read into the buffer unless it is there.
    auto part = std::upper_bound(m_spillParts.begin(), m_spillParts.end(), row,
                                 [](long r, const SpillPart& p) { return r < p.first; }) - 1;
    const long index = part - m_spillParts.begin();
    if (index != m_loadedPart) {
        if (part->bytes > m_spillCapacity) {
            m_spillCapacity = part->bytes;
            m_spillBuffer.reset(new char[m_spillCapacity]);
        }
        size_t done = 0;
        while (done < part->bytes) {
            ssize_t n = ::pread(m_spillFd, m_spillBuffer.get() + done, part->bytes - done,
                                static_cast<off_t>(part->at + static_cast<long long>(done)));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                m_loadedPart = -1;
                ThrowDaoError(kJetCannotOpen);
            }
            done += static_cast<size_t>(n);
        }
        m_loadedRows.clear();
        const char* p = m_spillBuffer.get();
        for (long r = 0; r < part->rows; ++r) {
            m_loadedRows.push_back(p);
            p = SkipRow(p, m_columns);
        }
        m_loadedPart = index;
    }
    return m_loadedRows[static_cast<size_t>(row - part->first)];
}

void DbCursor::DropBlockRows() {
    m_base += static_cast<long>(m_rows.size());
    m_rows.clear();
    m_bigBlocks.clear();
    m_bigBytes = 0;
    if (m_smallFirst && m_conn && !m_conn->m_spareBlock) m_conn->m_spareBlock = std::move(m_blocks.front());
    ReturnBlocks();
    m_blocks.clear();
    m_smallFirst = false;
    m_blockSize = 0;
    m_blockUsed = 0;
}

size_t DbCursor::HeldBytes() const {
    size_t bytes = m_rows.capacity() * sizeof(const char*) + m_spillCapacity +
                   m_loadedRows.capacity() * sizeof(const char*) + m_spillParts.capacity() * sizeof(SpillPart);
    for (size_t i = 0; i < m_blocks.size(); ++i)
        if (m_blocks[i]) bytes += i == 0 && m_smallFirst ? kFirstBlockBytes : kBlockBytes;
    return bytes + m_bigBytes;
}

bool DbCursor::StepOne() {
    if (!m_stmt) {
        if (!m_conn) ThrowDaoError(kJetObjectInvalid);
        return false;
    }
    ClearUpperVectorState();
    int rc = sqlite3_step(m_stmt);
    if (m_base == 0 && m_rows.empty()) {
        m_reprepared = sqlite3_stmt_status(m_stmt, SQLITE_STMTSTATUS_REPREPARE, 0) != m_prepares;
        if (m_reprepared) ReadNames();  // the names kept with the statement may be those of before
    }
    if (rc == SQLITE_ROW) {
        try {
            m_lastRowBytes = Pack();
        } catch (CDaoException&) {
            Release();  // the set ends at the error: no drain meets it again
            throw;
        }
        return true;
    }
    if (rc == SQLITE_DONE) {
        Release();
        return false;
    }
    std::string msg = sqlite3_errmsg(sqlite3_db_handle(m_stmt));
    Release();
    RaiseEngineMessage(rc, msg);
}

bool DbCursor::Fetch(long index) {
    if (index < m_base) ThrowDaoError(kJetInvalidOperation);
    // Note 3: past the rows of the blocks into those of the file, the blocks' rows go.
    if (m_forwardOnly && m_spillRows && index >= m_spillFirst && !m_rows.empty()) DropBlockRows();
    if (m_forwardOnly && index >= KnownRows() && !m_rows.empty() && !m_spillRows) {
        // Nothing before the row asked for is kept: start the blocks afresh.
        m_base = KnownRows();
        m_rows.clear();
        m_bigBlocks.clear();
        m_bigBytes = 0;
        if (m_blocks.size() > 1) {
            // The blocks left behind are written again: the connection keeps them for that (note 5).
            std::unique_ptr<char[]> last = std::move(m_blocks.back());
            m_blocks.pop_back();
            ReturnBlocks();
            m_blocks.clear();
            m_blocks.push_back(std::move(last));
            m_smallFirst = false;
        }
        m_blockUsed = 0;
    }
    while (index >= KnownRows())
        if (!StepOne()) return false;
    return true;
}

bool DbCursor::Reads(const std::vector<std::string>& tables) const {
    // A statement prepared again for its first step may read what it did not before.
    if (!m_tables || m_reprepared) return true;
    for (const std::string& t : tables)
        for (const std::string& r : m_tables->read)
            if (t == r) return true;
    return false;
}

void DbCursor::FetchAll() {
    while (StepOne()) {
    }
}

void DbCursor::Row(long row, std::vector<DbValue>& out) const {
    const size_t n = static_cast<size_t>(m_columns);
    out.resize(n);
    const char* p = RowStart(row);
    for (size_t i = 0; i < n; ++i) {
        DbValue& v = out[i];
        v.blanks = 0;
        switch (*p++) {
        case kNull: v.kind = DbValue::Null; break;
        case kInteger:
            v.kind = DbValue::Integer;
            std::memcpy(&v.i, p, 8);
            p += 8;
            break;
        case kReal:
            v.kind = DbValue::Real;
            std::memcpy(&v.d, p, 8);
            p += 8;
            break;
        case kShortText:
            v.kind = DbValue::Text;
            v.blanks = static_cast<unsigned char>(p[1]);
            v.text = std::string_view(p + 2, static_cast<unsigned char>(p[0]));
            p += 2 + v.text.size();
            break;
        default: {
            unsigned int len;
            std::memcpy(&len, p, 4);
            std::memcpy(&v.blanks, p + 4, 4);
            p += 8;
            v.kind = DbValue::Text;
            v.text = std::string_view(p, len);
            p += len;
        }
        }
    }
}

DbValue DbCursor::Value(long row, int column) const {
    thread_local std::vector<DbValue> values;
    Row(row, values);
    return values[static_cast<size_t>(column)];
}

}  // namespace vx::dao
