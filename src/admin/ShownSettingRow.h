#pragma once
// The deletion of one settings row (SysCsTab: group Cs, number CsN) that a
// list showed, shared by the lists kept in that table (data-check topics,
// special print fields). Inside its own transaction (a savepoint inside the
// caller's) the row of the group and number is read again; only while its
// name and value are those the list showed is it deleted. A row another
// workstation changed, deleted or stored anew since stays, and the refusal
// names it with the list's label (ListRowRefusal).

#include "platform/base/String.h"

class CDaoDatabase;
class CSysCsTabRecord;

// TRUE when deleted; FALSE with the refusal in *pRefusal (when given) otherwise.
// Engine errors reach the caller as CDaoException after the rollback.
BOOL DeleteShownSettingRow(CDaoDatabase* pDatabase, const CSysCsTabRecord& shown, const CString& label,
                           CString* pRefusal);
