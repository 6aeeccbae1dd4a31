#include "report/grid/ReportGridReader.h"

#include <utility>

#include "platform/dao/DaoException.h"
#include "report/grid/QxbbData.h"

namespace {

// What a snapshot keeps of the grid read.
bool Take(CQxbbData& grid, int& rows, int& columns, CStringArray& cells) {
    rows = grid.nRowNum;
    columns = grid.nColNum;
    cells = std::move(grid.arCellText);
    return true;
}

}  // namespace

bool CReportGridReader::LoadFile(const CString& path, int& rows, int& columns, CStringArray& cells) {
    CQxbbData grid;
    // A formula reads in silence: its error value says the report was not read.
    CString refusal;
    if (!grid.LoadFile(path, FALSE, &refusal)) return false;
    return Take(grid, rows, columns, cells);
}

bool CReportGridReader::LoadByReference(const CString& reference, CDaoDatabase* pYearDatabase, int& rows,
                                        int& columns, CStringArray& cells) {
    CQxbbData grid;
    try {
        if (!grid.LoadByReference(reference, pYearDatabase)) return false;
    } catch (CDaoException&) {
        return false;
    }
    return Take(grid, rows, columns, cells);
}
