/*
 * Loads the costing parameters and the four root accounts into the dialog, keeps the timing and
 * method combos consistent, and hands the edited values to SaveCostingMethod. UpdateData moves
 * values between the controls and m_options, m_choices and m_roots, so ApplyTiming and PickRoot
 * read the controls before they change a member and write them back after. CanCloseOK checks the
 * accounts, stores the method, and only then updates the parameters of the running session.
 */
#include "inventory/catalogue/ui/ChMethodDlg.h"

#include "app/OperationLog.h"
#include "app/Rights.h"
#include "core/db/DbFiles.h"
#include "core/db/DbQueries.h"
#include "core/db/SysCsTabRecord.h"
#include "core/util/TextHelpers.h"
#include "inventory/catalogue/ChFormats.h"
#include "inventory/catalogue/ChParameters.h"
#include "inventory/catalogue/InventorySessionPort.h"
#include "inventory/costing/CostingMethod.h"
#include "ledger/accounts/ui/AccountDirDlg.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoException.h"
#include "platform/dao/SqlText.h"
#include "platform/win/ComboBox.h"
#include "platform/win/DataExchange.h"
#include "platform/win/Prompts.h"
#include "res/InventoryDialogResources.h"
#include "res/SetupDialogResources.h"

namespace {
constexpr int kMethodRightModule = 7;
// These two values are positions in the lists filled by OnInitDialog: "逐月" is item 1 of the timing
// list and "平均单价法" is item 0 of the method list. Reordering those lists would break the timing
// rule.
constexpr int kPerMonth = 1;
constexpr int kAverage = 0;
constexpr int kPickLedgerAccounts = 1;
constexpr int kPickMode = 3;

// Whether the code is a general-ledger account (exact code).
bool IsLedgerAccount(const CString& code, CDaoDatabase* pDatabase) {
    // Without the table no code counts as an account, so CanCloseOK then accepts only empty roots.
    if (!TableExists(pDatabase, "SUBT")) return false;
    // Trim drops padding from the stored code and the caller has trimmed the typed one, so "1405"
    // matches "1405" but not "140501".
    return QueryLong(pDatabase, "Select Count(*) From Subt Where Trim(KNO)=" + SqlQuote(code)) > 0;
}
}  // namespace

BEGIN_MESSAGE_MAP(CChMethodDlg, CQxDlg)
    ON_CBN_CLOSEUP(vxres::IDC_METHOD_TIMING, OnTimingCloseUp)
    ON_BN_CLICKED(vxres::IDC_METHOD_ROOT_PICKS[0], OnPick0)
    ON_BN_CLICKED(vxres::IDC_METHOD_ROOT_PICKS[1], OnPick1)
    ON_BN_CLICKED(vxres::IDC_METHOD_ROOT_PICKS[2], OnPick2)
    ON_BN_CLICKED(vxres::IDC_METHOD_ROOT_PICKS[3], OnPick3)
END_MESSAGE_MAP()

CChMethodDlg::CChMethodDlg(CDaoDatabase* pDatabase, CWnd* pParent)
    : CQxDlg((vxres::InstallInventoryDialogResources(), vxres::IDD_CH_METHOD), pParent), m_pDatabase(pDatabase) {}

void CChMethodDlg::DoDataExchange(CDataExchange* pDX) {
    CQxDlg::DoDataExchange(pDX);
    // The ten check boxes must have consecutive ids. The hidden first one is exchanged too, so its
    // loaded value goes back unchanged on saving.
    for (int i = 0; i < 10; ++i) DDX_Check(pDX, static_cast<int>(vxres::IDC_METHOD_OPTION0 + i), m_options[i]);
    DDX_CBIndex(pDX, vxres::IDC_METHOD_TIMING, m_choices[0]);
    DDX_CBIndex(pDX, vxres::IDC_METHOD_METHOD, m_choices[1]);
    DDX_CBIndex(pDX, vxres::IDC_METHOD_QUANTITY_DECIMALS, m_choices[2]);
    DDX_CBIndex(pDX, vxres::IDC_METHOD_PRICE_DECIMALS, m_choices[3]);
    for (int i = 0; i < 4; ++i) {
        DDX_Control(pDX, static_cast<int>(vxres::IDC_METHOD_ROOT_EDITS[i]), m_rootEdits[i]);
        DDX_Text(pDX, static_cast<int>(vxres::IDC_METHOD_ROOT_EDITS[i]), m_roots[i]);
    }
}

BOOL CChMethodDlg::OnInitDialog() {
    CQxDlg::OnInitDialog();
    // The first option is kept in the year file but never offered.
    GetDlgItem(static_cast<int>(vxres::IDC_METHOD_OPTION0))->ShowWindow(SW_HIDE);
    // A choice is kept as the position of its item, so the order of these texts is part of the
    // stored data; in the two decimals lists position 4 is also the text "4".
    const struct {
        unsigned id;
        std::initializer_list<const char*> items;
    } combos[] = {
        {vxres::IDC_METHOD_TIMING, {"逐笔", "逐月"}},
        {vxres::IDC_METHOD_METHOD, {"平均单价法", "先进先出法", "后进先出法"}},
        {vxres::IDC_METHOD_QUANTITY_DECIMALS, {"0", "1", "2", "3", "4", "5", "6"}},
        {vxres::IDC_METHOD_PRICE_DECIMALS, {"0", "1", "2", "3", "4", "5", "6"}},
    };
    for (const auto& c : combos) {
        auto* combo = static_cast<CComboBox*>(GetDlgItem(static_cast<int>(c.id)));
        combo->SetExtendedUI(TRUE);
        combo->ResetContent();
        for (const char* item : c.items) combo->AddString(item);
    }
    for (int i = 0; i < 10; ++i) m_options[i] = GetChParam(i);
    // Choice i is parameter 11 + i: timing 11, method 12, quantity decimals 13, price decimals 14.
    // Parameter 10 is neither read nor written here.
    for (int i = 0; i < 4; ++i) m_choices[i] = GetChParam(11 + i);
    try {
        vx::inventory::ReadRootAccounts(m_roots, m_pDatabase);
    } catch (const CDaoException& e) {
        AfxMessageBox(e.GetDescription(), MB_OK | MB_ICONERROR);
    }
    for (CQxEdit& e : m_rootEdits) e.SetInputFormat("CLASSNOSTRING", 6, -1);
    GetDlgItem(IDOK)->EnableWindow(HasModuleRight(kMethodRightModule, "08"));
    // Must run before ApplyTiming, which starts by reading the controls and would otherwise
    // overwrite the values just loaded.
    UpdateData(FALSE);
    ApplyTiming();
    return TRUE;
}

// Reads the controls first so that unsaved edits in the other fields survive the write back. With
// timing 1 and method 2 the method becomes 0; going back to timing 0 enables the combo again but
// leaves the method at 0.
void CChMethodDlg::ApplyTiming() {
    UpdateData(TRUE);
    if (m_choices[0] == kPerMonth) m_choices[1] = kAverage;
    GetDlgItem(vxres::IDC_METHOD_METHOD)->EnableWindow(m_choices[0] != kPerMonth);
    UpdateData(FALSE);
}

void CChMethodDlg::OnTimingCloseUp() { ApplyTiming(); }

// Takes in what was typed, so the directory starts from the current text and edits in other fields
// are not lost. Cancelling leaves the root as it was; the focus returns to its edit either way.
void CChMethodDlg::PickRoot(int i) {
    UpdateData(TRUE);
    CAccountDirDlg dir(kPickLedgerAccounts, m_pDatabase, kPickMode, m_roots[i], FALSE, FALSE, 0, 1, FALSE, FALSE,
                       FALSE, 5, FALSE, this);
    dir.m_strCode = m_roots[i];
    if (dir.DoModal() == IDOK) {
        m_roots[i] = dir.m_strCode;
        UpdateData(FALSE);
    }
    GotoDlgCtrl(GetDlgItem(static_cast<int>(vxres::IDC_METHOD_ROOT_EDITS[i])));
}

// A button handler receives no argument, so each pick button has its own, which supplies the index
// of its root.
void CChMethodDlg::OnPick0() { PickRoot(0); }
void CChMethodDlg::OnPick1() { PickRoot(1); }
void CChMethodDlg::OnPick2() { PickRoot(2); }
void CChMethodDlg::OnPick3() { PickRoot(3); }

BOOL CChMethodDlg::Refuse(const CString& text, unsigned nField) {
    AfxMessageBox(text);
    GotoDlgCtrl(GetDlgItem(static_cast<int>(nField)));
    return FALSE;
}

// Works on the members as they stand, without calling UpdateData itself. An empty root is
// accepted; a filled one must be an exact ledger account.
BOOL CChMethodDlg::CanCloseOK() {
    // The window's own test only spares the user the checks below; the store asks the right again under its lock.
    if (!HasModuleRight(kMethodRightModule, "08")) {
        AfxMessageBox(vx::inventory::kMethodRightMessage);
        return FALSE;
    }
    vx::inventory::CCostingMethod method;
    try {
        for (int i = 0; i < 4; ++i) {
            m_roots[i].Trim();
            if (!m_roots[i].IsEmpty() && !IsLedgerAccount(m_roots[i], m_pDatabase))
                return Refuse("科目不合适！", vxres::IDC_METHOD_ROOT_EDITS[i]);
            method.roots[i] = m_roots[i];
        }
        for (int i = 0; i < 10; ++i) method.options[i] = m_options[i];
        for (int i = 0; i < 4; ++i) method.choices[i] = m_choices[i];
        // Tells which combo a refusal belongs to; with kNone the text is shown without moving the
        // focus.
        vx::inventory::CostingMethodField field = vx::inventory::CostingMethodField::kNone;
        const CString refusal = vx::inventory::SaveCostingMethod(method, m_pDatabase, field);
        if (!refusal.IsEmpty()) {
            switch (field) {
                case vx::inventory::CostingMethodField::kTiming: return Refuse(refusal, vxres::IDC_METHOD_TIMING);
                case vx::inventory::CostingMethodField::kMethod: return Refuse(refusal, vxres::IDC_METHOD_METHOD);
                case vx::inventory::CostingMethodField::kNone: break;
            }
            AfxMessageBox(refusal);
            return FALSE;
        }
    } catch (const CDaoException& e) {
        AfxMessageBox("核算方法未能保存：\n" + e.GetDescription(), MB_OK | MB_ICONERROR);
        return FALSE;
    }
    // Reached only after a successful save, so a refusal or a database error leaves the session's
    // parameters alone. Without a session there is nothing to bring up to date.
    if (IInventorySession* session = vx::inventory::GetInventorySession()) {
        CChParameters& parameters = session->GetParameters();
        for (int i = 0; i < 10; ++i) parameters.Set(i, m_options[i]);
        for (int i = 0; i < 4; ++i) parameters.Set(11 + i, m_choices[i]);
    }
    COperationLog(kMethodRightModule, kLogOperation, "设置、修改核算方法");
    return TRUE;
}
