#pragma once
// An application stand-in for the administration logic's tests: modules that
// offer table groups, carry a group by writing a row into the target, and
// allow or refuse business-month changes; it records what it was asked.

#include <functional>
#include <map>
#include <vector>

#include "admin/AdminHostPort.h"
#include "core/util/TextHelpers.h"

namespace admintest {

class FakeAdminHost : public IAdminHost {
public:
    struct Group {
        LONG code;
        const char* name;
        const char* tables;
    };

    void GetTableGroups(CLongArray& codes, CStringArray& names, CStringArray& tables) override {
        for (const Group& g : groups) {
            codes.Add(g.code);
            names.Add(g.name);
            tables.Add(g.tables);
        }
    }
    BOOL CopyTableGroup(LONG nCode, CDaoDatabase* pSource, CDaoDatabase* pTarget, CCopyStatusSink*) override {
        copied.push_back(nCode);
        if (copy) copy(nCode, pSource, pTarget);
        return TRUE;
    }
    BOOL CheckPeriodChange(int nRow, const CString& newDate, const CString& oldDate) override {
        asked.push_back(FormatString("%d %s %s", nRow, newDate.GetString(), oldDate.GetString()));
        return allowMonths;
    }
    void ApplyPeriodChange(int nRow, const CString& newDate, const CString& oldDate) override {
        applied.push_back(FormatString("%d %s %s", nRow, newDate.GetString(), oldDate.GetString()));
        if (apply) apply();
    }
    void FindYearFiles(const CString& folder, std::map<CString, CString>& found) override {
        searched.push_back(folder);
        found = files;
    }

    std::vector<Group> groups;
    std::function<void(LONG, CDaoDatabase*, CDaoDatabase*)> copy;  // what carrying a group does
    bool allowMonths = true;
    std::function<void()> apply;  // what applying a month change does
    std::map<CString, CString> files;

    std::vector<LONG> copied;
    std::vector<CString> asked;
    std::vector<CString> applied;
    std::vector<CString> searched;
};

}  // namespace admintest
