#pragma once
// The report's export command: asks for a file and a type (text or
// workbook) under the report's name, writes the grid in the given edit
// state under the wait window and logs the export. Only a file that was
// written is logged; a failure has been shown by the writer.

#include "platform/base/String.h"
#include "platform/base/Types.h"

class CQxbbData;
class CWnd;

// TRUE when a file was written (and logged).
BOOL ExportReportGrid(const CQxbbData& grid, int layer, CWnd* pOwner);
