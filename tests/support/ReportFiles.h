#pragma once
// Report files for tests, written item by item with CArchive in the layout
// the report grid reads: a ".KVR" report (every item in file order) and a
// ".BSJ" child data file.

#include <string>
#include <vector>

#include "platform/base/String.h"

namespace vxtest {

struct ReportVariable {
    CString name, expression;
    int type = 4;
    CString note;
};

struct ReportFileContent {
    CString mark = "Qxbb-> 1.0";
    CString writePsd, readPsd;
    int columns = 0;
    int rows = 0;
    std::vector<CString> cells;  // row after row; missing cells are written empty
    int numFormatFirst = 2;      // every cell's number format (first, 2)
    int lpFact = 100, scrFact = 100;
    int curCol = 0, curRow = 0;
    std::vector<int> selArea;    // one selection area of four ints when given
    int paperWidth = 2100, paperLength = 2970;
    std::vector<int> columnBreaks, rowBreaks;
    int isRowFirst = 0;
    std::vector<ReportVariable> variables;
};

// The bytes of a report file as the report grid reads them.
std::string ReportFileBytes(const ReportFileContent& content);
void WriteReportFile(const std::string& path, const ReportFileContent& content);
// A child data file: column count, row count, the cell strings row after row.
void WriteChildFile(const std::string& path, int columns, int rows, const std::vector<CString>& cells);

}  // namespace vxtest
