#pragma once
// The texts the operation-log viewer shows of a log time ("%Y%m%d%H%M%S"):
// the cells of an entry by the field code of its column, the task's start in
// the task list and the task's period in the head line.
//
// Parts are cut from the time by position: year 0-3, month 4-5, day 6-7, hour
// 8-9, minute 10-11, second 12-13; "." joins date parts and ":" time parts. A
// shorter (damaged) time gives shorter or empty parts, never more.

#include "platform/base/String.h"
#include "platform/base/Types.h"

// Field codes of the log viewer's columns (the column's nType % 100).
enum LogField : int {
    kLogYear = 2,
    kLogMonth = 3,
    kLogDay = 4,
    kLogDate = 5,        // yyyy.mm.dd
    kLogMonthDay = 6,    // mm.dd
    kLogTime = 7,        // hh:mm:ss
    kLogHourMinute = 8,  // hh:mm
    kLogHour = 9,
    kLogMinute = 10,
    kLogSecond = 11,
    kLogOperator = 20,   // the operator text "name(number)"
    kLogCode = 21,       // the entry code
    kLogOperation = 22,  // the name of the entry code
    kLogNote = 23,
};

// The text of a time field (kLogYear .. kLogSecond) of the time; empty for another code.
CString LogTimeText(int field, const CString& time);

// The cell of an entry in the column of the field code; empty for a code the viewer does not know.
CString LogEntryText(int field, const CString& time, const CString& op, LONG code, const CString& name,
                     const CString& note);

// The task list's start column: "yyyy.mm.dd hh:mm:ss".
CString LogTaskStartText(const CString& start);

// The head line's period of a task: "yyyy年mm月dd日hh:mm:ss至" followed by the
// end's "hh:mm:ss" when the end is later than the start (a finished task), else
// " ?" (a task still running).
CString LogTaskPeriodText(const CString& start, const CString& end);
