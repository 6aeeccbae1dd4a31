/*
 * Collects the facts about the running application and its open year file once, when the backup
 * set is built. Without an application the facts keep their defaults.
 */
#include "admin/ui/AppBackupSet.h"

#include "app/QxWinApp.h"
#include "core/util/TextHelpers.h"

CAppBackupSet::CAppBackupSet(CDaoDatabase* pDatabase) : m_set(pDatabase, Facts()) {}

CBackupSetFacts CAppBackupSet::Facts() {
    CBackupSetFacts facts;
    CQxWinApp* app = GetTheApp();
    if (!app) return facts;
    CYearFileSession& file = app->GetYearFileSession();
    facts.nProductCode = app->m_nProductCode;
    facts.nYear = file.GetYear();
    facts.strEntityName = file.GetEntityName();
    facts.strBacker = FormatString("%s(%s)", file.GetOperatorName().GetString(), file.GetOperatorNo().GetString());
    // The callback keeps the application pointer, so the application must outlive the facts.
    facts.createYearTables = [app](CDaoDatabase* pDatabase) { app->CreateYearTables(pDatabase); };
    return facts;
}
