#pragma once
// What the operators and rights dialog reads and writes of OPR and PWR, apart
// from its windows: the number proposed for a new operator, the checks of an
// operator's entry, adding, changing (renaming, renumbering) and deleting an
// operator, granting and revoking a right, and which right items the rights
// list shows for an operator and a rights group.
//
//  1. Numbers, names and right codes reach SQL only through SqlQuote.
//  2. An operator number is three decimal digits, at least "101"; a name is
//     not empty and fits OPR.NA (8 bytes of code page 936). CheckOperatorEntry
//     refuses anything else, so the writes below never fail on a column.
//  3. Every change of several statements is one transaction: renumbering
//     (the operator's PWR rows, the modules' references, the OPR row) and
//     deleting (OPR, PWR) leave the file as it was when any step fails, and
//     the engine's CDaoException reaches the caller. The caller logs a change
//     only after it has succeeded.
//  4. The administrator "101" holds 系统管理 and nothing is written for it:
//     the rights list shows it that single item, ticked, on every group; an
//     ordinary operator is never shown 系统管理 (the first right item).
//  5. A deletion acts only on the operator the list showed (number and name)
//     and only while no module table holds the number as an operator code:
//     both are read inside the deletion's transaction, so a record another
//     workstation saves meanwhile keeps its operator, and an operator another
//     workstation renamed, deleted or made anew under the number stays. A
//     change from the list compares the same way, and a new number is checked
//     free inside the change's (or the addition's) transaction.

#include <functional>
#include <vector>

#include "admin/login/OperatorRecord.h"
#include "platform/base/String.h"
#include "platform/base/StringArray.h"

class CDaoDatabase;

// The administrator's number.
inline constexpr const char* kAdministratorNo = "101";
// The operation-log entry of every change of operators and rights (操作员管理, system module).
inline constexpr int kOperatorsLogOperation = 10;
// The longest operator name OPR.NA keeps, in bytes.
inline constexpr int kOperatorNameBytes = 8;

// The results of CheckOperatorEntry, in the order the checks run.
enum class OperatorEntryCheck {
    kOk,
    kNumberTooSmall,  // not three digits of at least 101
    kNameEmpty,
    kNameTooLong,     // longer than OPR.NA
    kNumberInUse,     // another operator has the number
};

// The highest number of the operators plus one, as three digits (only the last
// three kept); "001" when there are none.
CString NextOperatorNumber(const COperatorRecordArray& operators);

// Checks a new operator (bNew) or a change of the operator oldNumber.
OperatorEntryCheck CheckOperatorEntry(CDaoDatabase* pDatabase, const CString& number, const CString& name,
                                      BOOL bNew, const CString& oldNumber);
// The message of a failed check ("请重输！" at its end); empty for kOk.
CString OperatorEntryMessage(OperatorEntryCheck check);

// Inserts the operator with an empty password and no rights, in one transaction that checks the
// number free (note 5); false, nothing written, when another operator has it.
bool AddOperator(CDaoDatabase* pDatabase, const CString& number, const CString& name);

// What ChangeOperator did.
enum class OperatorChangeResult {
    kChanged,
    kNumberInUse,  // another operator has the new number: nothing written
    kStale,        // the operator is no longer stored as shown: nothing written
};

// Renames the operator oldNumber and, when newNumber differs, renumbers it: its
// rights, then the modules' references (replaceReferences(old, new)), then its
// row, in one transaction that checks the new number free. With pShown (the
// operator as the list showed it) nothing is written unless the operator is
// still stored so (note 5); the refusal then in *pRefusal when given.
OperatorChangeResult ChangeOperator(CDaoDatabase* pDatabase, const CString& oldNumber, const CString& newNumber,
                                    const CString& name,
                                    const std::function<void(const CString&, const CString&)>& replaceReferences,
                                    const COperatorRecord* pShown = nullptr, CString* pRefusal = nullptr);

// Deletes the operator as the list showed it, with its rights, in one
// transaction (note 5); never the administrator. FALSE with the refusal in
// *pRefusal (when given): "该操作员已有操作记录，不能删除！" when a module
// table holds the number, or the operator was changed or deleted meanwhile.
BOOL DeleteOperator(CDaoDatabase* pDatabase, const COperatorRecord& shown, CString* pRefusal = nullptr);

// One PWR row of the operator and right code; RevokeOperatorRight deletes them all.
void GrantOperatorRight(CDaoDatabase* pDatabase, const CString& number, const CString& code);
void RevokeOperatorRight(CDaoDatabase* pDatabase, const CString& number, const CString& code);

// The indexes of the right items (codes in the application's order) that the
// rights list shows for the operator under the group prefix (note 4).
std::vector<int> ShownRightItems(const CString& operatorNo, const CString& groupPrefix, const CStringArray& codes);
// The right codes the operator holds in PWR (trimmed), read in one query.
CStringArray HeldRightCodes(CDaoDatabase* pDatabase, const CString& operatorNo);
// Whether the row of the right code is ticked for the operator holding those codes (note 4).
BOOL IsRightShownTicked(const CString& operatorNo, const CString& code, const CStringArray& held);
