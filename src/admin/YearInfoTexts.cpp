/*
 * Checks and stores the texts describing a year file, and keeps the log switch in the parameter
 * database. FindBlankRequired and Write are independent: Write stores blank texts too, so the
 * caller has to run the check first.
 */
#include "admin/YearInfoTexts.h"

#include "core/db/SysCsTabRecord.h"
#include "core/util/TextHelpers.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/dao/SqlText.h"

namespace {

// The log switch row of the parameter database.
constexpr LONG kLogSwitchCs = 0;
constexpr LONG kLogSwitchCsN = 0;

bool IsBlank(const CString& text) { return TrimChars(text, " \n\t\r\n").IsEmpty(); }

}  // namespace

CYearInfoTexts::Field CYearInfoTexts::FindBlankRequired(CString& message) const {
    struct Required {
        Field field;
        const CString* text;
        const char* label;
    };
    // The order of this array decides which blank text is reported when several are blank, and so
    // which field the caller gets back.
    const Required required[] = {
        {kEntity, &m_strEntity, "主体"},
        {kLegalRepresentative, &m_strLegalRepresentative, "法人代表"},
        {kSupervisor, &m_strSupervisor, "业务主管"},
    };
    message.Empty();
    for (const Required& r : required) {
        if (!IsBlank(*r.text)) continue;
        message = FormatString("%s名不能为空！", r.label);
        return r.field;
    }
    return kNoField;
}

void CYearInfoTexts::Write(CDaoDatabase* pDatabase) const {
    // The quoted temporaries live until the whole call expression ends, so the pointers handed to
    // FormatString stay valid while it runs.
    pDatabase->Execute(FormatString("Update Systab Set NA=%s,AN=%s,KJ=%s,T1=%s", SqlQuote(m_strEntity).GetString(),
                                    SqlQuote(m_strIdentificationCode).GetString(),
                                    SqlQuote(m_strSupervisor).GetString(),
                                    SqlQuote(m_strLegalRepresentative).GetString()),
                       dbFailOnError);
}

void CYearInfoTexts::WriteLogSwitch(CDaoDatabase* pParamDatabase, BOOL bOn) {
    CDaoTransaction transaction(pParamDatabase);
    CSysCsTabRecord table(pParamDatabase);
    // The delete runs for both states: switching on needs nothing more, and switching off twice
    // still leaves one row.
    table.Delete(kLogSwitchCs, kLogSwitchCsN);
    if (!bOn) {
        CSysCsTabRecord row;
        row.Set(kLogSwitchCs, kLogSwitchCsN, "日志开关", FormatString("%d", 0));
        table.Insert(row);
    }
    transaction.Commit();
}
