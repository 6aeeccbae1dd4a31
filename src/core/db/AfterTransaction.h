#pragma once
// Messages that may come from inside a transaction. A message box that waits
// for the user while a file's write lock is held keeps every other
// workstation from saving (PromptGuard.h), so the data layer tells the user
// through ShowAfterTransaction: at once when no transaction of the database's
// workspace is open, else after the outermost one has ended, committed or
// rolled back (CDaoWorkspace::RunAfterTransaction). Only messages without a
// choice go this way; a question is asked before the transaction begins.

#include "platform/base/MessageBoxPort.h"
#include "platform/base/String.h"

class CDaoDatabase;

// The database's workspace decides (null: the default workspace).
void ShowAfterTransaction(CDaoDatabase* pDatabase, const CString& text, UINT type = vx::kMbOk);
