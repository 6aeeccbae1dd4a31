/*
 * Queues a message box on the workspace; the lambda copies text and type, since it may outlive
 * this call.
 */
#include "core/db/AfterTransaction.h"

#include "platform/dao/DaoDatabase.h"

void ShowAfterTransaction(CDaoDatabase* pDatabase, const CString& text, UINT type) {
    CDaoWorkspace* workspace = pDatabase && pDatabase->m_pWorkspace ? pDatabase->m_pWorkspace : &CDaoWorkspace::Default();
    workspace->RunAfterTransaction([text, type] { vx::ShowMessageBox(text, type); });
}
