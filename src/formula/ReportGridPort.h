#pragma once
// How a report snapshot reads a report: the report grid stands above the
// formula layer, so a reader that the application installs reads a report
// file or a report held in the report tables and hands back what a snapshot
// keeps of it (row count, column count and the cell texts, row after row).
// The caller keeps the reader alive while it is installed; without one no
// report can be read.

#include "platform/base/String.h"
#include "platform/base/StringArray.h"

class CDaoDatabase;

class IReportGridReader {
public:
    virtual ~IReportGridReader() = default;
    // Reads a ".KVR" report file (cell texts with their formats and formula
    // layers) or a ".BSJ" child table file (cell values). False when the file
    // cannot be opened or read; the user has then been told why.
    virtual bool LoadFile(const CString& path, int& rows, int& columns, CStringArray& cells) = 0;
    // Reads the size of a report held in the report tables and the values of
    // one of its child tables. A reference that names no data file reads the
    // given year database. False when the data file cannot be opened or read.
    virtual bool LoadByReference(const CString& reference, CDaoDatabase* pYearDatabase, int& rows, int& columns,
                                 CStringArray& cells) = 0;
};

namespace vx::formula {
// The installed reader, or null.
void SetReportGridReader(IReportGridReader* reader);
IReportGridReader* GetReportGridReader();
}  // namespace vx::formula
