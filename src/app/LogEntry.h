#pragma once
// CLogEntry: one entry of the operation log as the log viewer reads it back
// (COperationLog::ReadEntries). The operation name is looked up from the
// entry code when the entry is read; it is not stored in the log.

#include "platform/base/Array.h"
#include "platform/base/String.h"
#include "platform/base/Types.h"

class CLogEntry {
public:
    CLogEntry() = default;
    virtual ~CLogEntry() = default;
    CLogEntry(const CLogEntry&) = default;
    CLogEntry& operator=(const CLogEntry&) = default;

    LONG nTask = 0;     // the task the entry belongs to
    CString sOp;        // operator text, name(number)
    CString sT;         // time, "%Y%m%d%H%M%S"
    LONG nTaskID = 0;   // entry code, module number * 100 + operation number
    CString sName;      // the operation's name, from the code
    CString sNote;
};

using CLogEntryArray = CArray<CLogEntry, const CLogEntry&>;
