#pragma once
// The statements of the ledger's table upgrade go through Run, which executes
// with the fail-on-error option and counts them, so that an upgrade that finds
// nothing to do can be seen to have run nothing (StatementCount).

#include "platform/base/String.h"

class CDaoDatabase;

namespace vx::ledger {

// Executes one statement with the fail-on-error option; a failure raises the engine's error.
void Run(CDaoDatabase* pDatabase, const CString& sql);
// The statements Run has executed since the program started.
long StatementCount();

}  // namespace vx::ledger
