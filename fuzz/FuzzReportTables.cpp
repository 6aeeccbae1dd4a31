// Fuzz target of the report tables: reports come from other firms' year
// files, so any rows in bbInfo .. bbInfo7 must load as a report (or as none)
// without a crash, without an allocation beyond the grid limits, and with the
// arrays the grid promises; a loaded report must save back or fail with the
// engine's error.
//
// Spans (bbInfo4 flags 4 and 5 beside the alignment, flag 3) are checked to
// lie in the grid around their cells once loaded.
//
// The input is a sequence of rows. The first byte chooses the load: bit 0
// texts only, bits 1-2 the child number ("", "1", "1/2", "2"). Then each row
// is a byte naming the table (its value modulo 8) and the report (bit 3: 1 or
// 2), followed by the table's columns in order: a Long as four bytes
// little-endian, a text as a length byte and that many bytes (cut at the end
// of the input). Rows the engine refuses (a text longer than its column) are
// passed over.
//
// The scratch year file is made once in a private folder under TMPDIR,
// removed when the fuzzer exits; every input starts from empty tables.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/db/DbFiles.h"
#include "platform/base/FileSystem.h"
#include "platform/base/MessageBoxPort.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoException.h"
#include "platform/dao/SqlText.h"
#include "report/grid/QxbbData.h"

namespace {

std::string g_folder;

void RemoveFolder() {
    std::error_code ignored;
    if (!g_folder.empty()) std::filesystem::remove_all(g_folder, ignored);
}

int Answer(const CString&, UINT) { return vx::kIdOk; }

struct Scratch {
    Scratch() {
        const CString made = vx::MakePrivateTempFolder("vexlor-fuzz-report");
        if (made.IsEmpty()) std::abort();
        g_folder = vx::NativePath(made);
        std::atexit(&RemoveFolder);
        vx::SetMessageBoxHandler(&Answer);
        if (!CreateDatabase(&db, made + "/2024.cwd")) std::abort();
        db.Execute("CREATE TABLE QXVAR(nSoft Long,nNo Long,SVAR CHAR(10),SEXP CHAR(200),SNOTE CHAR(60),NTYPE LONG)");
        CQxbbData::CreateTables(&db);
    }
    CDaoDatabase db;
};

Scratch& TheScratch() {
    static Scratch scratch;
    return scratch;
}

// Reads the fuzz input column by column.
class Reader {
public:
    Reader(const uint8_t* data, size_t size) : m_p(data), m_end(data + size) {}
    bool AtEnd() const { return m_p >= m_end; }
    uint8_t Byte() { return AtEnd() ? 0 : *m_p++; }
    long Long() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(Byte()) << (8 * i);
        return static_cast<int32_t>(v);
    }
    CString Text() {
        size_t n = Byte();
        if (n > static_cast<size_t>(m_end - m_p)) n = static_cast<size_t>(m_end - m_p);
        CString text(std::string(reinterpret_cast<const char*>(m_p), n).c_str());
        m_p += n;
        return text;
    }

private:
    const uint8_t* m_p;
    const uint8_t* m_end;
};

const char* const kTables[] = {"bbInfo", "bbInfo1", "bbInfo2", "bbInfo3", "bbInfo4", "bbInfo5", "bbInfo6", "bbInfo7"};
// Per table the kind of each column after nNo: L a Long, T a text.
const char* const kColumns[] = {"TTTTLL", "TTTLLL", "TT", "TLL", "TLLT", "TLLT", "TLLT", "TTT"};

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    CDaoDatabase& db = TheScratch().db;
    for (const char* t : kTables) db.Execute((CString("Delete From ") + t).GetString());
    db.Execute("Delete From QXVAR");

    Reader in(data, size);
    const uint8_t mode = in.Byte();
    const BOOL textsOnly = mode & 1;
    const char* const children[] = {"", "1", "1/2", "2"};
    const CString childNo = children[(mode >> 1) & 3];
    while (!in.AtEnd()) {
        const uint8_t tag = in.Byte();
        const int table = tag % 8;
        CString sql = CString("Insert Into ") + kTables[table] + " Values(" + ((tag & 8) ? "2" : "1");
        for (const char* c = kColumns[table]; *c; ++c) {
            sql += ",";
            if (*c == 'L') {
                CString number;
                number.Format("%ld", in.Long());
                sql += number;
            } else {
                sql += SqlQuote(in.Text());
            }
        }
        sql += ")";
        try {
            db.Execute(sql.GetString());
        } catch (CDaoException&) {
        }
    }

    CQxbbData grid;
    if (!grid.LoadFromDatabase(1, childNo, textsOnly, &db)) return 0;
    // What a loaded report promises: within the limits, every array sized to the grid.
    Check(grid.nRowNum >= 0 && grid.nRowNum <= CQxbbData::kMaxRows);
    Check(grid.nColNum >= 0 && grid.nColNum <= CQxbbData::kMaxColumns);
    const INT_PTR cells = static_cast<INT_PTR>(grid.nRowNum) * grid.nColNum;
    const INT_PTR points = static_cast<INT_PTR>(grid.nRowNum + 1) * (grid.nColNum + 1);
    if (!textsOnly) {
        Check(grid.arCellText.GetSize() == cells);
        Check(grid.arBackColor.GetSize() == cells && grid.arAlign.GetSize() == cells);
        Check(grid.arSpanStart.GetSize() == cells && grid.arSpanEnd.GetSize() == cells);
        Check(grid.arNumFormat.GetSize() == cells);
        Check(grid.arLineStyle.GetSize() == points && grid.arLineColor.GetSize() == points);
        Check(grid.arRowHeight.GetSize() == grid.nRowNum && grid.arColWidth.GetSize() == grid.nColNum);
        // Every span in use lies in the grid around its cell, whatever the
        // rows said: the view walks from a span's start to its end.
        for (INT_PTR i = 0; i < cells; ++i) {
            const int column = static_cast<int>(i % grid.nColNum), row = static_cast<int>(i / grid.nColNum);
            const CQxbbData::Pair align = grid.arAlign[i], start = grid.arSpanStart[i], end = grid.arSpanEnd[i];
            if (align.first > 3)
                Check(0 <= start.first && start.first <= column && column <= end.first && end.first < grid.nColNum);
            if (align.second > 3)
                Check(0 <= start.second && start.second <= row && row <= end.second && end.second < grid.nRowNum);
        }
    } else if (!childNo.IsEmpty()) {
        Check(grid.arCellText.GetSize() == cells);
    }
    // Saved back as another report: whole, or refused by the engine and rolled back.
    try {
        grid.SaveToDatabase(3, childNo, textsOnly, &db);
    } catch (CDaoException&) {
    }
    return 0;
}
