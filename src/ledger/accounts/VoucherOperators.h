#pragma once
// The operator column of older entry lines. Files of an older release have no
// operator on their lines: when the upgrade adds the column, the ledger's
// lines get their voucher's maker and the opening rows the lowest operator
// other than the administrator "101"; the cashier book's lines all get that
// operator. A file whose only operator is "101" stays as it is. Each fill is
// one transaction (a savepoint inside the caller's).

class CDaoDatabase;

// Fills the empty OPNO of P0: opening rows by the lowest operator, voucher lines by their maker.
void FillLedgerOperators(CDaoDatabase* pDatabase);
// Fills the empty Opno of the cashier book's PX with the lowest operator.
void FillCashierOperators(CDaoDatabase* pDatabase);
