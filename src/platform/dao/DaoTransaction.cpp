/*
 * Ties one workspace transaction level to an object's lifetime; m_open records whether that level
 * is still owed an end, so later calls do nothing.
 */
#include "platform/dao/DaoTransaction.h"

CDaoTransaction::CDaoTransaction(CDaoDatabase* pDatabase) : CDaoTransaction(pDatabase->m_pWorkspace) {}

CDaoTransaction::CDaoTransaction(CDaoWorkspace* pWorkspace) : m_pWorkspace(pWorkspace) {
    m_pWorkspace->BeginTrans();
    m_open = true;
}

CDaoTransaction::~CDaoTransaction() {
    if (!m_open) return;
    try {
        m_pWorkspace->Rollback();
    } catch (...) {  // an error already on its way out wins
    }
}

void CDaoTransaction::Commit() {
    if (!m_open) return;
    try {
        m_pWorkspace->CommitTrans();
    } catch (...) {
        try {
            m_pWorkspace->Rollback();
        } catch (...) {
        }
        m_open = false;
        throw;
    }
    m_open = false;
}

void CDaoTransaction::Rollback() {
    if (!m_open) return;
    // Cleared first, so that if the rollback throws, the destructor does not roll back a second
    // time.
    m_open = false;
    m_pWorkspace->Rollback();
}
