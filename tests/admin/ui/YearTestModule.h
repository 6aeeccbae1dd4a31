#pragma once
// A module for the year dialogs' tests, registered through the application's
// module registry: it owns the tables CK (its group 1, 仓库) and WB (the
// shared group 100, 外币), carries a group by writing a row naming the source
// year into the target, and allows or refuses business-month changes,
// recording everything it is asked.

#include <functional>
#include <vector>

#include "app/QxDataType.h"
#include "core/db/DbFiles.h"
#include "core/db/DbQueries.h"
#include "core/util/TextHelpers.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/win/Prompts.h"

namespace admintest {

class YearTestModule : public CQxDataType {
public:
    struct Group {
        int number;
        const char* title;
        const char* table;
    };
    static constexpr Group kGroups[] = {{1, "仓库", "CK"}, {100, "外币", "WB"}};

    void Register() override {
        m_nModule = 7;
        RegisterDocTemplate(nullptr);
    }
    void UpgradeDatabase(CDaoDatabase* pDatabase) override {
        for (const Group& g : kGroups)
            if (!TableExists(pDatabase, g.table))
                pDatabase->Execute(FormatString("CREATE TABLE %s(NOTE CHAR(20))", g.table), dbFailOnError);
    }
    void GetTableGroups(CLongArray& numbers, CStringArray& titles, CStringArray& tables) override {
        for (const Group& g : kGroups) {
            numbers.Add(g.number);
            titles.Add(g.title);
            tables.Add(g.table);
        }
    }
    void CopyTableGroup(int nKind, int nGroup, CDaoDatabase* pSource, CDaoDatabase* pTarget,
                        CCopyStatusSink* pStatus) override {
        copied.push_back(FormatString("%d/%d", nKind, nGroup));
        if (pStatus) {
            pStatus->SetText(FormatString("结转第%d组", nGroup));
            pStatus->SendParentTimer();
            if (onStatus) onStatus(pStatus);
        }
        const int sourceYear = QueryLong(pSource, "SELECT Max(PY) FROM SYSTAB");
        pTarget->Execute(FormatString("INSERT INTO %s VALUES('%d')", nGroup == 1 ? "CK" : "WB", sourceYear),
                         dbFailOnError);
        if (nGroup == failGroup) pTarget->Execute("INSERT INTO NOSUCH VALUES(1)", dbFailOnError);
    }
    BOOL CheckPeriodChange(int nArg, const CString& text1, const CString& text2) override {
        asked.push_back(FormatString("%d %s %s", nArg, text1.GetString(), text2.GetString()));
        if (refuseMonths) AfxMessageBox("已有凭证，不能修改业务月！", MB_OK | MB_ICONWARNING);
        return !refuseMonths;
    }
    void ApplyPeriodChange(int nArg, const CString& text1, const CString& text2) override {
        applied.push_back(FormatString("%d %s %s", nArg, text1.GetString(), text2.GetString()));
    }

    std::vector<CString> copied;  // "kind/group"
    std::vector<CString> asked;   // "row new old"
    std::vector<CString> applied;
    int failGroup = -1;  // the group (number mod 100) whose carry-forward meets an engine error
    bool refuseMonths = false;
    std::function<void(CCopyStatusSink*)> onStatus;  // sees the status window during a carry
};

}  // namespace admintest
