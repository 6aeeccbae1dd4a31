// The passwords a report asks when it opens, and its titles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report/designer/ReportOpening.h"

namespace {

TEST(ReportOpening, PasswordsAskedAndTheAccessThatFollows) {
    // The typed answers: a stored password is given when listed in `known`.
    struct Case {
        bool database, readOnly;
        const char* write;
        const char* read;
        std::vector<std::string> known;
        bool yes;  // the answer to the read-only offer
        ReportAccess access;
        std::vector<std::string> asked;
        bool offered;
    } cases[] = {
        {true, false, "", "", {}, false, ReportAccess::kReadWrite, {}, false},
        {true, false, "W", "R", {"W"}, false, ReportAccess::kReadWrite, {"W"}, false},
        // A refused write password and Yes: read-only, the read password asked when there is one.
        {true, false, "W", "", {}, true, ReportAccess::kReadOnly, {"W"}, true},
        {true, false, "W", "R", {"R"}, true, ReportAccess::kReadOnly, {"W", "R"}, true},
        {true, false, "W", "R", {}, true, ReportAccess::kRefused, {"W", "R"}, true},
        {true, false, "W", "", {}, false, ReportAccess::kRefused, {"W"}, true},
        // A file offers no read-only opening.
        {false, false, "W", "", {}, true, ReportAccess::kRefused, {"W"}, false},
        // Read-only openings ask only the read password.
        {true, true, "W", "R", {"R"}, false, ReportAccess::kReadOnly, {"R"}, false},
        {false, true, "W", "", {}, false, ReportAccess::kReadOnly, {}, false},
        {false, true, "", "R", {}, false, ReportAccess::kRefused, {"R"}, false},
        // A read password without a write password is asked by a writable opening too.
        {true, false, "", "R", {}, false, ReportAccess::kRefused, {"R"}, false},
        {false, false, "", "R", {}, false, ReportAccess::kRefused, {"R"}, false},
        {false, false, "", "R", {"R"}, false, ReportAccess::kReadWrite, {"R"}, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        std::vector<std::string> asked;
        bool offered = false;
        const ReportAccess access = DecideReportAccess(
            c.database, c.readOnly, c.write, c.read,
            [&](const CString& password) {
                asked.push_back(password.GetString());
                for (const std::string& k : c.known)
                    if (k == password.GetString()) return true;
                return false;
            },
            [&] {
                offered = true;
                return c.yes;
            });
        EXPECT_EQ(access, c.access) << "case " << n;
        EXPECT_EQ(asked, c.asked) << "case " << n;
        EXPECT_EQ(offered, c.offered) << "case " << n;
        ++n;
    }
}

TEST(ReportOpening, TitlesNameTheTableAndLongOnesAreCutWhole) {
    EXPECT_EQ(DatabaseReportTitle(-1, "x", ""), CString("新报表"));
    EXPECT_EQ(DatabaseReportTitle(3, "利润表", ""), CString("(3)利润表"));
    EXPECT_EQ(DatabaseReportTitle(3, "利润表", "5\\1"), CString("(3)利润表\\5\\1"));
    // Report 12 with a 40-byte name: "(12)" and 24 bytes of the name, no half character.
    const CString name = "a资产负债表资产负债表资产负债表资产负债b";
    ASSERT_EQ(name.GetLength(), 40);
    const CString title = DatabaseReportTitle(12, name, "");
    EXPECT_EQ(ShortenReportTitle(title), CString("(12)a资产负债表资产负债表资...")) << title.GetString();
    EXPECT_EQ(ShortenReportTitle(CString('x', 30)), CString('x', 30));
    EXPECT_EQ(ShortenReportTitle(CString('x', 31)), CString('x', 28) + "...");
}

}  // namespace
