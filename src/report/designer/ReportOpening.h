#pragma once
// What the report document decides without a window when it opens a report:
// which passwords to ask and how the report may then be used, and its title.
// No Qt; the prompts are the caller's (the password prompt, the read-only
// question).
//
//  1. A read-only opening asks the read password when one is set.
//  2. A writable opening asks the write password when one is set. From the
//     year file, a refused write password offers a read-only opening, which
//     then asks the read password when one is set; from a file it refuses.
//  3. A writable opening of a report that has a read password but no write
//     password asks the read password: nobody reads a protected report
//     without it, whatever the kind of opening, in both stores.

#include <functional>

#include "platform/base/String.h"

enum class ReportAccess { kRefused, kReadWrite, kReadOnly };

// `ask` shows the password prompt for the password and answers whether it
// was typed; `offerReadOnly` asks "你想以只读方式打开此报表吗？" and answers Yes.
ReportAccess DecideReportAccess(bool fromDatabase, bool readOnly, const CString& writePassword,
                                const CString& readPassword, const std::function<bool(const CString&)>& ask,
                                const std::function<bool()>& offerReadOnly);

// The title of a report of the year file: "新报表" for number below 0, else
// "(%d)%s" of number and name, followed by "\" and the child number for a child table.
CString DatabaseReportTitle(int nNo, const CString& name, const CString& childNo);
// A title of more than 30 bytes cut to its first 28, without half a
// double-byte character, followed by "...".
CString ShortenReportTitle(const CString& title);
