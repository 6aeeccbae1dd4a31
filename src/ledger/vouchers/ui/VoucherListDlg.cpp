/*
 * Binds the voucher dialog's drop-down lists, check boxes and row list to one filter object held
 * by the list control. The constructor loads it from the document's settings; opening the dialog
 * fills rows and controls from it, then selects the remembered vouchers. A control's handler
 * writes its value into the filter and has the list read its rows again. Confirming or cancelling
 * stores the selected keys first and the filter after them.
 */
#include "ledger/vouchers/ui/VoucherListDlg.h"

#include <cstdio>

#include "admin/login/OperatorRecord.h"
#include "docframe/ui/document/QxDoc.h"
#include "ledger/vouchers/VoucherClasses.h"
#include "platform/dao/DaoException.h"
#include "platform/win/ComboBox.h"
#include "platform/win/DataExchange.h"
#include "platform/win/Prompts.h"
#include "res/VoucherListResources.h"

using namespace vxres;

namespace {

constexpr UINT kCombos[] = {IDC_VLIST_MONTH, IDC_VLIST_CLASS, IDC_VLIST_MAKER, IDC_VLIST_REVIEWER};

// ShowFlags walks this table, so a box left out of it would keep a stale check mark when another
// box clears its flag.
struct FlagBox {
    UINT id;
    CVoucherListFilter::Flag flag;
};
constexpr FlagBox kFlagBoxes[] = {
    {IDC_VLIST_REVIEWABLE, CVoucherListFilter::kReviewable},
    {IDC_VLIST_CANCELLABLE, CVoucherListFilter::kCancellable},
    {IDC_VLIST_UNREVIEWED, CVoucherListFilter::kUnreviewed},
    {IDC_VLIST_REVIEWED, CVoucherListFilter::kReviewed},
};

// The widths and captions of the six columns.
constexpr UINT kWidths[] = {90, 100, 65, 65, 50, 70};
constexpr const char* kCaptions[] = {"凭证号", "制作日期", "制作员", "复核员", "附件", "取数标志"};

}  // namespace

// Selection change and list close-up share a handler. When both arrive for one choice, ApplyFilter
// finds the text already stored the second time and skips the refill.
BEGIN_MESSAGE_MAP(CVoucherListDlg, CQxDlg)
    ON_CBN_CLOSEUP(IDC_VLIST_MONTH, OnMonthChanged)
    ON_CBN_SELCHANGE(IDC_VLIST_MONTH, OnMonthChanged)
    ON_CBN_CLOSEUP(IDC_VLIST_CLASS, OnClassChanged)
    ON_CBN_SELCHANGE(IDC_VLIST_CLASS, OnClassChanged)
    ON_CBN_CLOSEUP(IDC_VLIST_MAKER, OnMakerChanged)
    ON_CBN_SELCHANGE(IDC_VLIST_MAKER, OnMakerChanged)
    ON_CBN_CLOSEUP(IDC_VLIST_REVIEWER, OnReviewerChanged)
    ON_CBN_SELCHANGE(IDC_VLIST_REVIEWER, OnReviewerChanged)
    ON_BN_CLICKED(IDC_VLIST_REVIEWABLE, OnReviewable)
    ON_BN_CLICKED(IDC_VLIST_CANCELLABLE, OnCancellable)
    ON_BN_CLICKED(IDC_VLIST_UNREVIEWED, OnUnreviewed)
    ON_BN_CLICKED(IDC_VLIST_REVIEWED, OnReviewed)
END_MESSAGE_MAP()

CVoucherListDlg::CVoucherListDlg(CQxDoc* pDoc, int nMode, CWnd* pParent)
    : CQxDlg((InstallVoucherListResources(), IDD_VOUCHER_LIST), pParent), m_pDoc(pDoc), m_nMode(nMode) {
    m_list.m_pDlg = this;
    m_list.m_pDoc = pDoc;
    m_list.m_nMode = nMode;
    if (pDoc) m_list.m_filter.Read(pDoc->GetSettings());
}

// Empties the output before the checks, so a null document or settings too short to hold the
// selection give 0 and no leftover keys.
int CVoucherListDlg::ReadChosenKeys(CQxDoc* pDoc, CStringArray& keys) {
    keys.RemoveAll();
    if (!pDoc || pDoc->GetSettings().GetSize() <= CVoucherListFilter::kChosenText) return 0;
    return CVoucherListFilter::SplitKeys(pDoc->GetSettings()[CVoucherListFilter::kChosenText], keys);
}

void CVoucherListDlg::DoDataExchange(CDataExchange* pDX) {
    CQxDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_VLIST_LIST, m_list);
}

BOOL CVoucherListDlg::OnInitDialog() {
    // The base call runs the data exchange that attaches m_list to its window; the list calls
    // below depend on it.
    CQxDlg::OnInitDialog();
    for (UINT id : kCombos)
        if (auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(id))) combo->SetExtendedUI(TRUE);
    if (auto* months = dynamic_cast<CComboBox*>(GetDlgItem(IDC_VLIST_MONTH))) {
        // The blank entry takes index 0, so a month's index equals its number; FillFilters relies
        // on this when it passes the month to SetCurSel.
        months->AddString("");
        for (int m = 1; m <= 12; ++m) {
            CString text;
            text.Format(m < 10 ? "0%d" : "%2d", m);
            months->AddString(text);
        }
    }
    m_list.InitList();
    m_list.AddExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    CUIntArray widths;
    CStringArray captions;
    // The bound must match both arrays: a column added only to them is not shown, and a larger
    // bound reads past their ends.
    for (int i = 0; i < 6; ++i) {
        widths.Add(kWidths[i]);
        captions.Add(kCaptions[i]);
    }
    m_list.InsertColumns(widths, captions);
    ShowFlags();
    FillFilters();
    // Runs after FillFilters because SelectKeys can only select rows that are already listed.
    if (m_pDoc && m_pDoc->GetSettings().GetSize() > CVoucherListFilter::kChosenText)
        m_list.SelectKeys(m_pDoc->GetSettings()[CVoucherListFilter::kChosenText]);
    return TRUE;
}

// One try block covers all steps, so a database error in the row query leaves the drop-down lists
// as they were, and a later one skips the steps after it.
void CVoucherListDlg::FillFilters() {
    try {
        m_list.Refill();
        if (auto* months = dynamic_cast<CComboBox*>(GetDlgItem(IDC_VLIST_MONTH))) {
            int month = 0;
            // "08" parses as decimal 8 and selects index 8. An empty text leaves month at 0, the
            // blank entry, and a number outside 0 to 12 falls back to it too.
            std::sscanf(m_list.m_filter.header.TT.GetString(), "%d", &month);
            months->SetCurSel(month >= 0 && month <= 12 ? month : 0);
        }
        FillOperatorCombo(IDC_VLIST_MAKER, m_list.m_filter.header.OPP);
        FillOperatorCombo(IDC_VLIST_REVIEWER, m_list.m_filter.header.OPN);
        if (auto* classes = dynamic_cast<CComboBox*>(GetDlgItem(IDC_VLIST_CLASS))) {
            // Cleared first because this method can run again while the dialog is open and would
            // otherwise append the classes twice.
            classes->ResetContent();
            classes->AddString("");
            CCodeNameArray list;
            LoadVoucherClasses(list, m_list.GetDatabase());
            for (INT_PTR i = 0; i < list.GetSize(); ++i) classes->AddString(list[i].code);
            classes->SelectString(-1, m_list.m_filter.classCode);
        }
    } catch (const CDaoException& e) {
        m_list.ReportError(e.GetDescription());
    }
}

void CVoucherListDlg::FillOperatorCombo(UINT nID, const CString& current) {
    auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(nID));
    if (!combo) return;
    combo->ResetContent();
    combo->AddString("");
    COperatorRecordArray operators;
    LoadOperatorList(operators, m_list.GetDatabase(), FALSE);
    for (INT_PTR i = 0; i < operators.GetSize(); ++i)
        combo->AddString(operators[i].m_strNumber + "_" + operators[i].m_strName);
    // SelectString matches by prefix, so a stored number such as "001" finds the entry "001_name".
    combo->SelectString(-1, current);
}

CString CVoucherListDlg::SelectedText(UINT nID) {
    auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(nID));
    CString text;
    // GetCurSel is negative when nothing is selected; the text then stays empty, just as for the
    // blank entry.
    if (combo && combo->GetCurSel() >= 0) combo->GetLBText(combo->GetCurSel(), text);
    return text;
}

// The filter argument refers into m_list.m_filter, so it must be assigned before the refill, which
// reads it there.
void CVoucherListDlg::ApplyFilter(CString& filter, const CString& text) {
    if (text == filter) return;
    filter = text;
    m_list.RefillReporting();
}

void CVoucherListDlg::OnMonthChanged() { ApplyFilter(m_list.m_filter.header.TT, SelectedText(IDC_VLIST_MONTH)); }

void CVoucherListDlg::OnClassChanged() { ApplyFilter(m_list.m_filter.classCode, SelectedText(IDC_VLIST_CLASS)); }

void CVoucherListDlg::OnMakerChanged() {
    // Left(3) cuts "001_name" back to "001"; the filter holds the operator's number only, and this
    // relies on numbers of three characters.
    ApplyFilter(m_list.m_filter.header.OPP, SelectedText(IDC_VLIST_MAKER).Left(3));
}

void CVoucherListDlg::OnReviewerChanged() {
    ApplyFilter(m_list.m_filter.header.OPN, SelectedText(IDC_VLIST_REVIEWER).Left(3));
}

void CVoucherListDlg::ShowFlags() {
    for (const FlagBox& box : kFlagBoxes)
        CheckDlgButton(static_cast<int>(box.id), m_list.m_filter.GetFlag(box.flag) ? BST_CHECKED : BST_UNCHECKED);
}

void CVoucherListDlg::OnFlagBox(UINT nID, CVoucherListFilter::Flag flag) {
    m_list.m_filter.SetFlag(flag, IsDlgButtonChecked(static_cast<int>(nID)) == BST_CHECKED);
    // Shows all four boxes again, since setting one flag may have cleared others.
    ShowFlags();
    m_list.RefillReporting();
}

void CVoucherListDlg::OnReviewable() { OnFlagBox(IDC_VLIST_REVIEWABLE, CVoucherListFilter::kReviewable); }
void CVoucherListDlg::OnCancellable() { OnFlagBox(IDC_VLIST_CANCELLABLE, CVoucherListFilter::kCancellable); }
void CVoucherListDlg::OnUnreviewed() { OnFlagBox(IDC_VLIST_UNREVIEWED, CVoucherListFilter::kUnreviewed); }
void CVoucherListDlg::OnReviewed() { OnFlagBox(IDC_VLIST_REVIEWED, CVoucherListFilter::kReviewed); }

void CVoucherListDlg::SaveState() {
    if (m_pDoc) m_list.m_filter.Write(m_pDoc->GetSettings());
}

BOOL CVoucherListDlg::CanCloseOK() {
    // Runs even when the close is then refused: with no row selected the remembered selection is
    // already emptied, while the filters are not yet written.
    m_list.StoreSelection();
    if (m_list.GetSelectedCount() < 1) return FALSE;
    SaveState();
    return TRUE;
}

void CVoucherListDlg::OnCancel() {
    // The selection is read from the list window, so this comes before the base call that ends the
    // dialog.
    m_list.StoreSelection();
    SaveState();
    CQxDlg::OnCancel();
}
