#include "admin/BusinessMonths.h"

#include "core/util/TextHelpers.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/dao/SqlText.h"

namespace {
const char* const kMonthNumerals[] = {"一", "二", "三", "四", "五", "六", "七", "八", "九", "十", "十一", "十二"};
}

void CBusinessMonths::Reset(CDaoDatabase* pDatabase, int nYear) {
    CDaoTransaction transaction(pDatabase);
    pDatabase->Execute("Delete From SysCsTab Where CS=4", dbFailOnError);
    for (int n = 1; n <= 12; ++n) {
        CString label = FormatString("%s月起始日", kMonthNumerals[n - 1]);
        CString date = FormatString("%d01", nYear * 100 + n);
        pDatabase->Execute(FormatString("Insert Into SysCsTab(CS,CSN,CSNA,CSVAL) Values(4,%d,%s,%s)", n,
                                        SqlQuote(label).GetString(), SqlQuote(date).GetString()),
                           dbFailOnError);
    }
    pDatabase->Execute(FormatString("Insert Into SysCsTab(CS,CSN,CSNA,CSVAL) Values(4,13,'十二月结束日',%s)",
                                    SqlQuote(FormatString("%d1231", nYear)).GetString()),
                       dbFailOnError);
    transaction.Commit();
}
