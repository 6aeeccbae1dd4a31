/*
 * Folds a missing application, a missing database and a closed one into a single null answer.
 */
#include "docframe/ui/ModuleDataType.h"

#include "app/QxWinApp.h"
#include "platform/dao/DaoDatabase.h"

namespace vx::docframe {

CDaoDatabase* OpenYearDatabase() {
    CQxWinApp* app = GetTheApp();
    CDaoDatabase* db = app ? app->GetCurrentDatabase() : nullptr;
    return db && db->IsOpen() ? db : nullptr;
}

}  // namespace vx::docframe
