#pragma once
// CAccountDirDlg: the account directory (template 860) of the general ledger
// (ledger flag 1) or of the cashier book (0): the accounts, or with the
// opening-balance flag their opening balances, within the operator's rights.
// The window is its template with 确定 and 取消 so far; it runs modally through
// the prompt hook, and the constructor keeps what its callers give it, readable
// through the accessors: the seven options after the opening-balance flag are
// those of the set-up commands (0, 1, 0, 0, 0, 5, 0) unless given.

#include <array>

#include "ui/QxDlg.h"

class CDaoDatabase;

class CAccountDirDlg : public CQxDlg {
public:
    using Options = std::array<int, 7>;
    static constexpr Options kSetupOptions = {0, 1, 0, 0, 0, 5, 0};

    CAccountDirDlg(BOOL bLedger, CDaoDatabase* pDatabase, int nMode, const CString& initialCode, BOOL bOpening,
                   const Options& options = kSetupOptions, CWnd* pParent = nullptr);

    BOOL IsLedger() const { return m_bLedger; }
    CDaoDatabase* GetDatabase() const { return m_pDatabase; }
    int GetMode() const { return m_nMode; }
    CString GetInitialCode() const { return m_strInitialCode; }
    BOOL IsOpening() const { return m_bOpening; }
    const Options& GetOptions() const { return m_options; }

private:
    BOOL m_bLedger;
    CDaoDatabase* m_pDatabase;
    int m_nMode;
    CString m_strInitialCode;
    BOOL m_bOpening;
    Options m_options;
};
