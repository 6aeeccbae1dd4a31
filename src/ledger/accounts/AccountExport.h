#pragma once
// CAccountExport: the ledger's accounts as the electronic-ledger export reads
// them, and the chart of accounts and item files it writes (CExportLine).
//
//  1. The accounts are read by one statement in code order and found by code
//     in memory, each with its exported code: no exported line costs a query
//     or works a code out again.
//  2. KJKM.txt has one line per account; XM<n>.txt one line per item of group
//     n, for each group an item account names, ascending.
//  3. An account's item group text joins, in K0..K4 order, the item codes of
//     its non-empty groups (each without the group digit) with '/'.

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/base/Array.h"
#include "platform/base/String.h"

class CDaoDatabase;

class CAccountExport {
public:
    struct Account {
        CString code, name, op, fz, fzn, groups[5];
        CString exportCode;  // the code as exported, worked out once
        int level = 0;
        bool IsItemAccount() const { return op == "a"; }
    };

    // Reads the accounts and the code structure of the year file.
    explicit CAccountExport(CDaoDatabase* pDatabase);

    const std::vector<Account>& Accounts() const { return m_accounts; }
    // The account of that code, nullptr when there is none.
    const Account* Find(const CString& code) const;
    const CArray<int, int>& Widths() const { return m_widths; }
    CString ExportCode(const CString& code) const;
    // Invariant 3; items[g] is the item code for the account's group column Kg.
    static CString ItemGroupText(const Account& account, const CString items[5]);

    void ExportAccounts(const CString& folder) const;
    void ExportItemFiles(const CString& folder) const;
    void ExportItemFile(int digit, const CString& folder) const;

private:
    CDaoDatabase* m_pDatabase;
    std::vector<Account> m_accounts;
    std::unordered_map<std::string, size_t> m_byCode;
    CArray<int, int> m_widths;
};
