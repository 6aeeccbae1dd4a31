/*
 * Decides how a report may be opened from its passwords and the answers of two callbacks, and
 * makes its title. No state is kept between calls.
 */
#include "report/designer/ReportOpening.h"

#include "core/util/TextHelpers.h"

ReportAccess DecideReportAccess(bool fromDatabase, bool readOnly, const CString& writePassword,
                                const CString& readPassword, const std::function<bool(const CString&)>& ask,
                                const std::function<bool()>& offerReadOnly) {
    // Shared by a read-only opening and by the fallback after a refused write password.
    const auto readAccess = [&] {
        if (!readPassword.IsEmpty() && !ask(readPassword)) return ReportAccess::kRefused;
        return ReportAccess::kReadOnly;
    };
    if (readOnly) return readAccess();
    if (writePassword.IsEmpty()) {
        if (!readPassword.IsEmpty() && !ask(readPassword)) return ReportAccess::kRefused;
        return ReportAccess::kReadWrite;
    }
    if (ask(writePassword)) return ReportAccess::kReadWrite;
    // The order matters: read-only use is offered only for a report of the year file.
    if (!fromDatabase || !offerReadOnly()) return ReportAccess::kRefused;
    return readAccess();
}

CString DatabaseReportTitle(int nNo, const CString& name, const CString& childNo) {
    if (nNo < 0) return "新报表";
    if (childNo.IsEmpty()) return FormatString("(%d)%s", nNo, name.GetString());
    return FormatString("(%d)%s\\%s", nNo, name.GetString(), childNo.GetString());
}

CString ShortenReportTitle(const CString& title) {
    if (title.GetLength() <= 30) return title;
    // Up to 28 + 3 = 31 bytes result, or 27 + 3 = 30 when the cut splits a character.
    return DropBrokenTrailByte(title.Left(28)) + "...";
}
