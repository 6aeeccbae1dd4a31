#pragma once
// The deletion of one settings row (SysCsTab: group Cs, number CsN) that a
// list showed, shared by the lists kept in that table (data-check topics,
// special print fields). Inside its own transaction (a savepoint inside the
// caller's) the row of the group and number is read again; only while its
// name and value are those the list showed is it deleted. A row another
// workstation changed, deleted or stored anew since stays, and the refusal
// names it with the list's label (ListRowRefusal). Their edit dialogs compare
// the row they read the same way before they replace it (SettingRowChanged).

#include "core/db/ListRowRefusal.h"
#include "platform/base/String.h"
#include "platform/base/Types.h"

class CDaoDatabase;
class CSysCsTabRecord;

// Read inside the caller's transaction: whether the row shown (group, number,
// name, value) is no longer stored so; the change in `change`.
bool SettingRowChanged(CDaoDatabase* pDatabase, const CSysCsTabRecord& shown, EListRowChange& change);

// Inside the caller's transaction, before a dialog replaces the row it read
// (pShown, taken as of group cs): TRUE, with the refusal in *pRefusal (when
// given), when that row is no longer stored so; FALSE without pShown.
bool RefuseChangedSettingRow(CDaoDatabase* pDatabase, const CSysCsTabRecord* pShown, LONG cs, const CString& label,
                             CString* pRefusal);

// TRUE when deleted; FALSE with the refusal in *pRefusal (when given) otherwise.
// Engine errors reach the caller as CDaoException after the rollback.
BOOL DeleteShownSettingRow(CDaoDatabase* pDatabase, const CSysCsTabRecord& shown, const CString& label,
                           CString* pRefusal);
