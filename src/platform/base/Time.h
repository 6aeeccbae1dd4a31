#pragma once
// CTime: a moment in whole seconds (a time_t), read and written in local time.
//
// FormatNow writes the current local time with a strftime format
// ("%Y%m%d%H%M%S" gives 14 digits).
//
// The current time comes from one clock, the system's unless another source
// is installed (vx::SetClockSource): tests set the moment the program sees.

#include <ctime>

#include "platform/base/String.h"
#include "platform/base/TimeSpan.h"
#include "platform/base/Types.h"

class CTime {
public:
    CTime() = default;
    CTime(std::time_t t) : m_time(t) {}
    // Local date and time; nDST -1 lets the system decide on daylight saving.
    // Fields out of their range carry over as mktime does (February 30 is
    // March 1 or 2); a moment the system cannot represent gives the time 0.
    CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST = -1);

    static CTime GetCurrentTime();

    std::time_t GetTime() const { return m_time; }
    int GetYear() const { return Local().tm_year + 1900; }
    int GetMonth() const { return Local().tm_mon + 1; }
    int GetDay() const { return Local().tm_mday; }
    int GetHour() const { return Local().tm_hour; }
    int GetMinute() const { return Local().tm_min; }
    int GetSecond() const { return Local().tm_sec; }
    // 1 = Sunday ... 7 = Saturday.
    int GetDayOfWeek() const { return Local().tm_wday + 1; }

    // strftime of the local time (GBK text in, GBK text out).
    CString Format(const char* format) const;
    CString FormatGmt(const char* format) const;

    CTimeSpan operator-(CTime o) const { return CTimeSpan(m_time - o.m_time); }
    CTime operator+(CTimeSpan s) const { return CTime(m_time + s.GetTimeSpan()); }
    CTime operator-(CTimeSpan s) const { return CTime(m_time - s.GetTimeSpan()); }
    auto operator<=>(const CTime&) const = default;

private:
    std::tm Local() const;
    std::time_t m_time = 0;
};

// The current local date and time written with a strftime format.
CString FormatNow(const char* format);

namespace vx {
// A source of the current moment.
using ClockSource = std::time_t (*)();
// Installs the source of CTime::GetCurrentTime and FormatNow (null: the system
// clock again); returns the previous one.
ClockSource SetClockSource(ClockSource source);
}  // namespace vx
