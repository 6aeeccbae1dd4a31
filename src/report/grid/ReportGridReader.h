#pragma once
// CReportGridReader: the report grid reader of the formula engine's report
// snapshots (formula/ReportGridPort.h), reading through CQxbbData. The
// application installs one; tests may install their own.
//
//  1. A file is read whole (not only its header); a reference reads the
//     report's size and one child table's values.
//  2. An engine error while reading the report tables (a data file without
//     them, a damaged table) is a failed read, never an exception.
//  3. Nothing is shown: a file that is empty, damaged, too large or held by
//     another workstation's save is a failed read, which the formula answers
//     with its error value, however often it is evaluated.

#include "formula/ReportGridPort.h"

class CReportGridReader : public IReportGridReader {
public:
    bool LoadFile(const CString& path, int& rows, int& columns, CStringArray& cells) override;
    bool LoadByReference(const CString& reference, CDaoDatabase* pYearDatabase, int& rows, int& columns,
                         CStringArray& cells) override;
};
