/*
 * Builds the log viewer's display texts by cutting fixed positions out of a time text and joining
 * the pieces. LogEntryText answers the entry's own fields and hands other codes to LogTimeText,
 * whose time format the task texts reuse.
 */
#include "docframe/log/LogTexts.h"

#include "core/util/TextHelpers.h"

namespace {

CString Year(const CString& t) { return t.Left(4); }
CString Month(const CString& t) { return t.Mid(4, 2); }
CString Day(const CString& t) { return t.Mid(6, 2); }
CString Hour(const CString& t) { return t.Mid(8, 2); }
CString Minute(const CString& t) { return t.Mid(10, 2); }
CString Second(const CString& t) { return t.Mid(12, 2); }

}  // namespace

CString LogTimeText(int field, const CString& t) {
    switch (field) {
    case kLogYear: return Year(t);
    case kLogMonth: return Month(t);
    case kLogDay: return Day(t);
    // The separators are added whatever the parts hold, so an empty time shows ".." here and "::"
    // as kLogTime.
    case kLogDate: return Year(t) + "." + Month(t) + "." + Day(t);
    case kLogMonthDay: return Month(t) + "." + Day(t);
    case kLogTime: return Hour(t) + ":" + Minute(t) + ":" + Second(t);
    case kLogHourMinute: return Hour(t) + ":" + Minute(t);
    case kLogHour: return Hour(t);
    case kLogMinute: return Minute(t);
    case kLogSecond: return Second(t);
    default: return CString();
    }
}

CString LogEntryText(int field, const CString& time, const CString& op, LONG code, const CString& name,
                     const CString& note) {
    switch (field) {
    case kLogOperator: return op;
    case kLogCode: return FormatString("%d", static_cast<int>(code));
    case kLogOperation: return name;
    case kLogNote: return note;
    // An unknown code ends here too and comes back empty from LogTimeText.
    default: return LogTimeText(field, time);
    }
}

CString LogTaskStartText(const CString& t) {
    return Year(t) + "." + Month(t) + "." + Day(t) + " " + LogTimeText(kLogTime, t);
}

CString LogTaskPeriodText(const CString& start, const CString& end) {
    CString text = Year(start) + "年" + Month(start) + "月" + Day(start) + "日" + LogTimeText(kLogTime, start) + "至";
    // The times run from year to second in fixed width, so text order is time order. An empty end
    // or one equal to the start counts as still running.
    if (end.Compare(start) > 0)
        text += LogTimeText(kLogTime, end);
    else
        text += " ?";
    return text;
}
