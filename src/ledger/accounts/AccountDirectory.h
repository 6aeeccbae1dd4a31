#pragma once
// What the account directory and the account dialogs read and write of an
// account table: the general ledger's Subt (ledger flag 1) or the cashier
// book's XM (0). Every operation takes the ledger flag first and the year
// database last and keeps no state; the dialogs only ask and show.
//
//  1. Codes reach the statements through SqlQuote, as Like prefixes through
//     CQxData::CodeSelection: an account's subtree is the account and its
//     '-' descendants, never a longer sibling code (1001-1 does not reach
//     1001-10).
//  2. A paste (move or copy of a subtree) and the clearing of the item groups
//     of a copied ledger subtree are one transaction (a savepoint inside the
//     caller's): a failure leaves the table as it was.
//  3. A batch change of several accounts is one transaction too.
//  4. The proposed code of a new account is the highest number among the
//     parent's direct sub-accounts (or the top-level accounts) plus one; when
//     it does not fit the allowed length it becomes that many '9's.
//  5. The account entry changes only the account it read (CShownAccount: the
//     record, whether sub-accounts lay below it and, when it showed it, the
//     opening balance). Inside the change's transaction ShownAccountRefusal
//     reads them again and refuses (ListRowRefusal under "科目" + code, "保
//     存") when another workstation changed or deleted the account, gave it
//     sub-accounts or took them away, or changed the balance shown.

#include "ledger/accounts/ZwSubt.h"
#include "platform/base/String.h"
#include "platform/base/StringArray.h"

class CDaoDatabase;

namespace vx::ledger {

// An account as the account entry read it (invariant 5).
struct CShownAccount {
    explicit CShownAccount(int nLedger = 1) : record(nLedger) {}
    CZwSubt record;            // as stored; a code alone when none was
    bool subAccounts = false;  // whether sub-accounts lay below it
    bool withBalance = false;  // whether its opening balance was shown
    int direction = 0;         // of the opening row, 0 without one
    double quantity = 0;
    double amount = 0;
};

// "Subt" or "XM".
CString AccountTable(int nLedger);
// The rows of the account and its descendants: 0 none, 1 a detail account,
// more for an account with sub-accounts.
int CountAccountSubtree(int nLedger, const CString& code, CDaoDatabase* pDatabase);
bool AccountExists(int nLedger, const CString& code, CDaoDatabase* pDatabase);
// Whether the directory may enter the code as a level: never a code of 25
// characters or more; an account with sub-accounts always; a detail account
// only with amount accounting (FZ "0" or empty) and no item groups (OP "0").
bool CanEnterAccount(int nLedger, const CString& code, CDaoDatabase* pDatabase);
// The code proposed for a new account below the parent (empty: the top level),
// at most nMaxLength characters (invariant 4).
CString ProposeAccountCode(int nLedger, const CString& parentCode, int nMaxLength, CDaoDatabase* pDatabase);
// Moves (bMove) or copies the source account with its sub-accounts to the
// target code (invariants 1, 2); a copy of ledger accounts keeps no item
// groups. The messages of the coded record are shown; true on success, with
// the target code as stored (a copy onto itself lands beside it).
bool MoveOrCopyAccount(int nLedger, CDaoDatabase* pTarget, CDaoDatabase* pSource, const CString& sourceCode,
                       CString& targetCode, bool bMove);
// Clears OP and K0..K4 of the ledger account and its descendants that have item groups.
void ClearItemGroups(const CString& code, CDaoDatabase* pDatabase);
// Whether inventory's parameters 2 and 6 (SysCsTab Cs 1, 1 when missing) are equal.
bool InventoryParametersEqual(CDaoDatabase* pDatabase);
// Reads the account as the account entry shows it (invariant 5); false, with the code alone, when
// it is not stored.
bool ReadShownAccount(int nLedger, const CString& code, bool withBalance, CShownAccount& out,
                      CDaoDatabase* pDatabase);
// Invariant 5: the refusal of a change of the account read as `shown`; empty while it is stored so.
CString ShownAccountRefusal(int nLedger, const CShownAccount& shown, CDaoDatabase* pDatabase);
// Writes the masked columns of values into each of the accounts (invariant 3).
void ModifyAccounts(int nLedger, const CStringArray& codes, const CZwSubt& mask, const CZwSubt& values,
                    CDaoDatabase* pDatabase);
// The codes of the accounts and all their sub-accounts, each account once.
int ExpandAccountCodes(int nLedger, CStringArray& codes, CDaoDatabase* pDatabase);

}  // namespace vx::ledger
