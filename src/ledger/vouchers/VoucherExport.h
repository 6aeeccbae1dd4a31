#pragma once
// CVoucherExport: the voucher lines JZPZ.txt and the monthly account
// balances KMYE.txt of the electronic-ledger export (CExportLine's form).
//
//  1. Each file is read with a fixed number of statements, whatever the
//     number of vouchers and lines: the directory, the lines of P0 and of PM
//     each by one ordered statement, the balances by one grouped statement
//     per table; accounts are found in memory (CAccountExport).
//  2. JZPZ.txt: the vouchers of months 01 to 12 by month and number, each
//     with its item lines (PM) and then its plain lines (P0) in line order.
//     A line of an item account is written only with its item codes; the
//     line numbers count the written lines from 1.
//  3. KMYE.txt: twelve lines for every account of P0 and every combination
//     of account and item codes of PM, from the reviewed lines (MK '4') of
//     exactly that key; from the second month on a month opens with the
//     previous month's closing values, so a quiet month carries them on.

#include "platform/base/String.h"

class CDaoDatabase;

class CVoucherExport {
public:
    explicit CVoucherExport(CDaoDatabase* pDatabase) : m_pDatabase(pDatabase) {}

    void ExportVoucherFile(const CString& folder) const;
    void ExportBalanceFile(const CString& folder) const;

private:
    CDaoDatabase* m_pDatabase;
};
