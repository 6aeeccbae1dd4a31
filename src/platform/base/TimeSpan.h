/*
 * Keeps a signed count of seconds and splits it on request, either into whole totals or into the
 * remainder below the next larger unit.
 */
#pragma once
// CTimeSpan: a length of time in seconds (the difference of two CTime values).

#include <ctime>

#include "platform/base/Types.h"

class CTimeSpan {
public:
    CTimeSpan() = default;
    CTimeSpan(std::time_t seconds) : m_span(seconds) {}
    // Days are widened to time_t before multiplying: 30000 days make 2592000000 seconds, too many
    // for a 32-bit LONG.
    CTimeSpan(LONG days, int hours, int minutes, int seconds)
        : m_span(((static_cast<std::time_t>(days) * 24 + hours) * 60 + minutes) * 60 + seconds) {}

    LONGLONG GetDays() const { return m_span / 86400; }
    LONGLONG GetTotalHours() const { return m_span / 3600; }
    LONGLONG GetTotalMinutes() const { return m_span / 60; }
    LONGLONG GetTotalSeconds() const { return m_span; }
    // 90061 seconds give 25 total hours less 1 day * 24, so 1; division truncates toward zero, so
    // -90061 gives -1.
    int GetHours() const { return static_cast<int>(GetTotalHours() - GetDays() * 24); }
    int GetMinutes() const { return static_cast<int>(GetTotalMinutes() - GetTotalHours() * 60); }
    int GetSeconds() const { return static_cast<int>(GetTotalSeconds() - GetTotalMinutes() * 60); }
    std::time_t GetTimeSpan() const { return m_span; }

    CTimeSpan operator+(CTimeSpan o) const { return CTimeSpan(m_span + o.m_span); }
    CTimeSpan operator-(CTimeSpan o) const { return CTimeSpan(m_span - o.m_span); }
    auto operator<=>(const CTimeSpan&) const = default;

private:
    std::time_t m_span = 0;
};
