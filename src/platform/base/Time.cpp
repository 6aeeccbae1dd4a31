/*
 * Builds a CTime from local calendar fields through mktime, and turns its seconds back into fields
 * or text through localtime_r, gmtime_r and strftime. The clock set by SetClockSource is one
 * pointer for the whole process: GetCurrentTime reads it, and FormatNow gets its moment from
 * there.
 */
#include "platform/base/Time.h"

#include <string>

CTime::CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST) {
    std::tm tm{};
    tm.tm_year = nYear - 1900;
    tm.tm_mon = nMonth - 1;
    tm.tm_mday = nDay;
    tm.tm_hour = nHour;
    tm.tm_min = nMin;
    tm.tm_sec = nSec;
    tm.tm_isdst = nDST < 0 ? -1 : (nDST ? 1 : 0);
    std::time_t t = std::mktime(&tm);
    m_time = t == static_cast<std::time_t>(-1) ? 0 : t;
}

namespace {
vx::ClockSource g_clock = nullptr;
}  // namespace

vx::ClockSource vx::SetClockSource(ClockSource source) {
    ClockSource previous = g_clock;
    g_clock = source;
    return previous;
}

CTime CTime::GetCurrentTime() { return CTime(g_clock ? g_clock() : std::time(nullptr)); }

std::tm CTime::Local() const {
    std::tm tm{};
    localtime_r(&m_time, &tm);
    return tm;
}

namespace {
CString FormatTm(const std::tm& tm, const char* format) {
    // strftime would return 0 for an empty format at any buffer size, so it is answered here,
    // before the growing loop.
    if (!format || !*format) return CString();
    // strftime gives 0 both for "no room" and for an empty result: grow a few times, then give up.
    std::string buf(256, '\0');
    // Six tries, with buffers from 256 bytes up to 262144.
    for (int i = 0; i < 6; ++i) {
        size_t n = std::strftime(buf.data(), buf.size(), format, &tm);
        if (n > 0) return CString(buf.substr(0, n));
        buf.resize(buf.size() * 4);
    }
    return CString();
}
}  // namespace

CString CTime::Format(const char* format) const { return FormatTm(Local(), format); }

CString CTime::FormatGmt(const char* format) const {
    std::tm tm{};
    gmtime_r(&m_time, &tm);
    return FormatTm(tm, format);
}

CString FormatNow(const char* format) { return CTime::GetCurrentTime().Format(format); }
