/*
 * Holds the cell texts of one report with its size, name and context values, and fills, edits and
 * sums them. SetCells and Load both replace the cells, reset the position and mark the snapshot
 * loaded. The cell array is shared between copies, so SetCell and AddCells detach this snapshot
 * before they write. GetCells stands in an empty array when there is none, which lets the readers
 * work without a null test.
 */
#include "formula/ReportSnapshot.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "core/util/NumberFormat.h"
#include "core/util/PathHelpers.h"
#include "core/util/TextHelpers.h"
#include "formula/Caculate.h"
#include "formula/FormulaHostPort.h"
#include "formula/ReportGridPort.h"
#include "platform/base/Time.h"

namespace {

const CStringArray& NoCells() {
    static const CStringArray none;
    return none;
}

}  // namespace

CReportSnapshot::CReportSnapshot() {
    // The local date, read from the clock once a second: evaluators are made
    // in walks over thousands of cells, and the time zone lookup is costly.
    struct Today {
        // The current time differs from -1, so the first snapshot made on a thread fills the
        // cache. Each thread has its own, so no lock is needed.
        std::time_t at = -1;
        int year = 0, month = 0, day = 0;
    };
    static thread_local Today today;
    const std::time_t now = std::time(nullptr);
    if (now != today.at) {
        const CTime local(now);
        today = {now, local.GetYear(), local.GetMonth(), local.GetDay()};
    }
    m_nYear = today.year;
    m_nMonth = today.month;
    m_nDay = today.day;
}

CReportSnapshot::~CReportSnapshot() = default;

const CStringArray& CReportSnapshot::GetCells() const { return m_pCells ? *m_pCells : NoCells(); }

CString CReportSnapshot::GetCell(int index) const {
    const CStringArray& cells = GetCells();
    return (index >= 0 && index < cells.GetSize()) ? cells[index] : CString();
}

void CReportSnapshot::SetCell(int index, const CString& text) {
    if (!m_pCells || index < 0 || index >= m_pCells->GetSize()) return;
    if (m_pCells.use_count() > 1) m_pCells = std::make_shared<CStringArray>(*m_pCells);
    // Not shared any more: this snapshot alone holds the array.
    const_cast<CStringArray&>(*m_pCells)[index] = text;
}

void CReportSnapshot::Clear() {
    // The date and the contexts stay as well as the cells, so GetCell still gives the old texts;
    // m_bLoaded is what tells that they no longer count.
    m_bLoaded = 0;
    m_strName.Empty();
    m_nPosCol = m_nPosRow = 0;
    m_nRowNum = m_nColNum = 0;
}

void CReportSnapshot::SetCells(const CString& name, int rows, int columns, const CStringArray& cells) {
    m_strName = name;
    m_nRowNum = rows;
    m_nColNum = columns;
    // Copying a snapshot's own cells into itself keeps them shared.
    // Every array is made non-const, so that SetCell may write into its own.
    if (&cells != m_pCells.get()) m_pCells = std::make_shared<CStringArray>(cells);
    m_nPosCol = m_nPosRow = 0;
    m_bLoaded = 1;
}

bool CReportSnapshot::Load(const CString& name) {
    IReportGridReader* reader = vx::formula::GetReportGridReader();
    if (!reader) return false;
    const CString ext = GetFileExtension(name);
    int rows = 0, columns = 0;
    // The reader fills locals, so a read that fails halfway cannot leave this snapshot with new
    // sizes and old cells.
    auto cells = std::make_shared<CStringArray>();
    bool ok = false;
    // Any other extension is neither a file kind nor a reference, so ok stays false and Load fails
    // without calling the reader.
    if (ext == "KVR" || ext == "BSJ") {
        ok = PathExists(name) && reader->LoadFile(name, rows, columns, *cells);
    } else if (ext.IsEmpty()) {
        IFormulaHost* host = vx::formula::GetFormulaHost();
        ok = reader->LoadByReference(name, host ? host->GetYearDatabase() : nullptr, rows, columns, *cells);
    }
    if (!ok) return false;
    m_strName = name;
    m_nRowNum = rows;
    m_nColNum = columns;
    m_pCells = std::move(cells);
    m_nPosCol = m_nPosRow = 0;
    m_bLoaded = 1;
    return true;
}

void CReportSnapshot::AddCells(const CReportSnapshot& other, const CArray<int, int>& mask, int scale,
                               int decimals) {
    // The copy takes every field, name and date included, and the numbers as they are: mask, scale
    // and decimals play no part on this path.
    if (!m_bLoaded) {
        *this = other;
        return;
    }
    const int rows = std::min(m_nRowNum, other.m_nRowNum);
    const int columns = std::min(m_nColNum, other.m_nColNum);
    if (rows <= 0 || columns <= 0) return;
    // Applied to the source only: with scale 3 the factor is 0.001, so a source cell of 2500 adds
    // 2.5 to the target.
    const double factor = std::pow(10.0, -scale);
    // Held apart, so that adding a snapshot into itself keeps its source alive.
    const std::shared_ptr<const CStringArray> source = other.m_pCells;
    const CStringArray& from = source ? *source : NoCells();
    std::shared_ptr<CStringArray> to;  // this snapshot's own copy, made at the first change
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            // The grids may differ in width, so each has its own index. With 4 target and 3 source
            // columns, row 2, column 1 is target cell 9 and source cell 7.
            const INT_PTR j = static_cast<INT_PTR>(r) * m_nColNum + c;
            const INT_PTR i = static_cast<INT_PTR>(r) * other.m_nColNum + c;
            if (j < mask.GetSize() && mask[j] < 0) continue;
            // The row and column counts are stored apart from the arrays and may promise more
            // cells than an array holds.
            if (i >= from.GetSize() || j >= GetCells().GetSize()) continue;
            // Both sides must be numbers; a heading on either side leaves the target text as it
            // is.
            if (!IsNumberText(from[i]) || !IsNumberText(GetCells()[j])) continue;
            const double sum = CCaculate::ReadNumber(GetCells()[j].str()) + CCaculate::ReadNumber(from[i].str()) * factor;
            CString text = FormatNumber(sum, 0, 0, decimals, false);
            // Any comma in the formatted sum is dropped, so 1,234.5 would be stored as 1234.5.
            text.Remove(',');
            // Without a single cell to add, no copy is made and the array stays shared. After the
            // first one, m_pCells points to the copy, so GetCells reads the array being written.
            if (!to) {
                to = std::make_shared<CStringArray>(GetCells());
                m_pCells = to;
            }
            (*to)[j] = text;
        }
    }
}

void CReportSnapshot::StripCellFormatting(CString& text) const {
    // The kind is told from the stored name, so after Clear, which empties it, texts pass through
    // unchanged.
    if (GetFileExtension(m_strName) != "KVR") return;
    const int cut = text.Find('\x01');
    if (cut >= 0) text = text.Left(cut);
    // Measured after the cut, so the formula layers are not part of the length.
    int limit = text.GetLength();
    TakeTextRun(text, limit);
}
