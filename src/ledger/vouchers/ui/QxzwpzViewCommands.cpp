// The voucher view's commands: numbering, the account picker, the ledger of
// an account, review and its cancelling, stepping through and printing the
// chosen vouchers, the context menu and the enabling of every command, and
// the insertion of prepared lines at the caret. The enabling rules and what
// the review key does are CVoucherCommandRules'; this file gathers the
// window's state for them and carries the commands out.
#include <algorithm>

#include "app/QxWinApp.h"
#include "app/Rights.h"
#include "core/util/InputType.h"
#include "core/util/NumberFormat.h"
#include "docframe/ui/FormDataType.h"
#include "docframe/ui/grid/GridText.h"
#include "ledger/accounts/ui/AccountDirDlg.h"
#include "ledger/vouchers/EntryTemplates.h"
#include "ledger/vouchers/VoucherClasses.h"
#include "ledger/vouchers/VoucherCommandRules.h"
#include "ledger/vouchers/VoucherEntryGrid.h"
#include "ledger/vouchers/ui/EntryTemplateDlg.h"
#include "ledger/vouchers/ui/QxzwpzDoc.h"
#include "ledger/vouchers/ui/QxzwpzView.h"
#include "ledger/vouchers/ui/TemplateHeaderDlg.h"
#include "ledger/vouchers/ui/TemplateVoucherDlg.h"
#include "platform/win/CmdUI.h"
#include "platform/win/Menu.h"
#include "platform/win/PrintLoop.h"
#include "platform/win/Prompts.h"
#include "platform/win/WinDefs.h"

using vx::grid::Eq;

namespace {

using Grid = CVoucherEntryGrid;
using Rules = CVoucherCommandRules;

CString OperatorNo() {
    CQxWinApp* app = GetTheApp();
    return app ? app->GetYearFileSession().GetOperatorNo() : CString();
}

// The last closed month, "00".."12"; read again from the file when asked.
CString ClosedMonthText(BOOL reread) {
    CQxWinApp* app = GetTheApp();
    return app ? app->GetYearFileSession().GetMonthText(reread) : CString("12");
}

// The field code of a shown body column, 0 outside the columns.
int FieldOfColumn(const CQxzwpzDoc& doc, int column) {
    if (column < 0 || column >= doc.colIndex.GetSize()) return 0;
    const INT_PTR index = doc.colIndex[column];
    if (index < 0 || index >= doc.formTemplate.formulas.GetSize()) return 0;
    return doc.formTemplate.formulas[index].nType % 100;
}

// The text a prepared line gives the column of a field.
CString LineText(const CVoucherLine& line, int field) {
    switch (field) {
    case Grid::kSummary: return line.summary;
    case Grid::kAccount: return line.account;
    case Grid::kDebit: return line.direction >= 1 ? Grid::NumberText(line.amount, 2) : CString();
    case Grid::kCredit: return line.direction < 0 ? Grid::NumberText(line.amount, 2) : CString();
    case Grid::kQuantity: return Grid::NumberText(line.quantity, 4);
    default: return CString();
    }
}

// The state the enabling rules and the review key look at; the last closed
// month is read again from the file when asked (the cancel item only).
Rules::State CommandState(CQxzwpzView& view, BOOL rereadClosedMonth) {
    Rules::State s;
    s.hasRight = [](const char* right) { return HasRight(right) != FALSE; };
    s.inBody = Eq(view.m_szCurRegion, "TEXT");
    s.operatorNo = OperatorNo();
    s.closedMonth = ClosedMonthText(rereadClosedMonth);
    const CQxzwpzDoc* doc = view.GetVoucherDoc();
    if (!doc) return s;
    s.selectionLength = doc->selection.GetLength();
    s.readOnly = doc->bReadOnly != 0;
    s.maker = doc->header.OPP;
    s.reviewer = doc->header.OPN;
    s.month = doc->header.TT;
    int line = 0, item = 0, foot = 0;
    if (!s.inBody && doc->FindHeadFootField("凭证号", line, item, foot))
        s.onNumberField = view.m_nCurRow == line && view.m_nCurCol == item &&
                          Eq(view.m_szCurRegion, foot ? "FOOT" : "HEAD");
    return s;
}

}  // namespace

// ---------------- enabling and the context menu ----------------

void CQxzwpzView::AddContextMenuItems(CMenu* pPopup) {
    CForthView::AddContextMenuItems(pPopup);
    if (!pPopup) return;
    const struct {
        UINT id;
        const char* text;
    } items[] = {
        {Rules::kFirstFreeNumber, "查找连续可用凭证号(&Y)\tF2"},
        {Rules::kLargestNumber, "查找最大凭证号(&M)\tCtrl+F2"},
        {Rules::kAccounts, "会计科目...(&S)\tF2"},
        {Rules::kEntryTemplate, "分录模板..."},
        {Rules::kSaveAsTemplate, "保存为分录模板..."},
        {Rules::kViewLedger, "查分类账"},
        {0, nullptr},
        {Rules::kPreviousVoucher, "上一张凭证\tCtrl+PaUp"},
        {Rules::kNextVoucher, "下一张凭证\tCtrl+PaDn"},
        {0, nullptr},
        {Rules::kReview, "复核登账\tF11"},
        {Rules::kCancelReview, "取消复核\tF11"},
        {0, nullptr},
        {Rules::kExchangeCarry, "结转汇兑损益"},
        {0, nullptr},
    };
    for (const auto& item : items) {
        const UINT kind = item.id ? MF_STRING : MF_SEPARATOR;
        if (!pPopup->InsertMenu(ID_EDIT_CUT, MF_BYCOMMAND | kind, item.id, item.text))
            pPopup->AppendMenu(kind, item.id, item.text);
    }
}

BOOL CQxzwpzView::IsContextCommandEnabled(UINT nID) {
    return Rules::IsEnabled(nID, CommandState(*this, nID == Rules::kCancelReview)) ? TRUE : FALSE;
}

// ---------------- numbering ----------------

void CQxzwpzView::OnProposeLargestNumber() { ProposeVoucherNumber(TRUE); }
void CQxzwpzView::OnProposeFreeNumber() { ProposeVoucherNumber(FALSE); }

void CQxzwpzView::ProposeVoucherNumber(BOOL largest) {
    CQxzwpzDoc* doc = GetVoucherDoc();
    if (!doc || doc->bReadOnly) return;
    doc->UpdateHeadFootFields(0);
    CVoucherHeader& header = doc->header;
    CString message = CheckVoucherClass(header.CER, doc->pDatabase);
    if (message.IsEmpty()) message = doc->CheckVoucherDate();
    if (!message.IsEmpty()) {
        AfxMessageBox(message + "\n无法产生凭证号！", MB_OK);
        return;
    }
    const CString prefix = GetClassOfNumber(header.CER, doc->pDatabase);
    const CString number = largest ? header.GetNextNumber(prefix, header.TT, doc->pDatabase)
                                   : header.GetFirstFreeNumber(prefix, header.TT, doc->pDatabase);
    if (number.IsEmpty()) {
        // Every number of the class is used in the month: the old number stays.
        AfxMessageBox("无法产生凭证号！", MB_OK);
        return;
    }
    header.CER = number;
    doc->proposedNumber = number;
    doc->proposedMonth = header.TT;
    doc->UpdateHeadFootFields(1);
    CString text, type;
    int width = 0, decimals = 0;
    GetCell(m_nCurRow, m_nCurCol, m_szCurRegion, text, type, width, decimals, 0);
    OnCellChanged(text, m_nCurRow, m_nCurCol, m_szCurRegion);
    OnCellEntered(m_nCurRow, m_nCurCol, m_szCurRegion);
    MoveCurrentCell(m_nCurRow, m_nCurCol, 0, m_szCurRegion, 0, 0, 1);
    m_bModified = 1;
    if (GetSafeHwnd()) Invalidate(FALSE);
}

// ---------------- the account picker and the ledger ----------------

void CQxzwpzView::OnAccountPicker() {
    CQxzwpzDoc* doc = GetVoucherDoc();
    if (!doc) return;
    const int row = m_nCurRow, column = m_nCurCol;
    const bool pick = !doc->bReadOnly && Eq(m_szCurRegion, "TEXT") && column >= 0 &&
                      column == ColumnOf(Grid::kAccount) && row >= 0 && row < doc->GetRowCount();
    CAccountDirDlg dlg(1, doc->pDatabase, pick ? 1 : 0, pick ? CellText(row, column) : CString());
    if (dlg.DoModal() != IDOK || !pick) return;
    const CString code = dlg.m_strCode;
    SetCell(row, column, "TEXT", code);
    OnCellChanged(code, row, column, "TEXT");
    OnCellEntered(row, column, "TEXT");
    MoveCurrentCell(row, column, 0, "TEXT", 0, 0, 1);
    m_bModified = 1;
    if (GetSafeHwnd()) Invalidate(FALSE);
}

void CQxzwpzView::OnViewLedger() {
    CQxzwpzDoc* doc = GetVoucherDoc();
    const int column = ColumnOf(Grid::kAccount);
    if (!doc || column < 0 || !Eq(m_szCurRegion, "TEXT")) return;
    if (m_nCurRow < 0 || m_nCurRow >= doc->GetRowCount()) return;
    const CString code = CellText(m_nCurRow, column);
    if (code.IsEmpty()) return;
    CQxWinApp* app = GetTheApp();
    auto* books = app ? dynamic_cast<CFormDataType*>(app->FindDataType(doc->nModule)) : nullptr;
    if (!books) return;
    CStringArrayEx params;
    params.Add("01");
    params.Add("12");
    params.Add(code);
    books->OpenDocument(102, 0, params);
}

// ---------------- review ----------------

void CQxzwpzView::OnReview() {
    CQxzwpzDoc* doc = GetVoucherDoc();
    if (!doc) return;
    const Rules::ReviewAction action = Rules::ChooseReviewAction(CommandState(*this, FALSE));
    // Only a stored voucher is reviewed, and only as the page read it: the store compares (QxzwpzDoc.h note 9).
    if (action == Rules::kNothing || !doc->bOpened || doc->loadedHeader.CER.IsEmpty()) return;
    const CShownVoucher shown = doc->ShownVoucher();
    const CString& month = shown.header.TT;
    const CString& number = shown.header.CER;
    const CVoucherHeader store;
    CString message;
    const int done = action == Rules::kDoReview ? store.Review(message, month, number, doc->pDatabase, &shown)
                                                : store.CancelReview(message, month, number, doc->pDatabase, &shown);
    if (!done) {
        // The page stays as it was read: the message says whether to open the voucher again.
        AfxMessageBox(message, MB_OK);
        return;
    }
    CVoucherHeader& header = doc->header;
    const bool reviewed = action == Rules::kDoReview;
    header.OPN = reviewed ? OperatorNo() : CString();
    header.MK = reviewed ? "4" : "0";
    // The stored voucher changed with it: the loaded copy follows, so that no edit is seen.
    doc->loadedHeader.OPN = header.OPN;
    doc->loadedHeader.MK = header.MK;
    doc->reviewerText = reviewed ? doc->OperatorText(header.OPN) : CString();
    doc->RefreshReadOnly();
    if (GetSafeHwnd()) Invalidate(FALSE);
    // Other pages of this program showing the voucher take the new state too.
    CQxzwpzDoc::RefreshOpenVouchers();
}

// ---------------- stepping and printing ----------------

void CQxzwpzView::OnPreviousVoucher() { ShowAdjacentVoucher(FALSE); }
void CQxzwpzView::OnNextVoucher() { ShowAdjacentVoucher(TRUE); }

void CQxzwpzView::ShowAdjacentVoucher(BOOL forward) {
    CQxzwpzDoc* doc = GetVoucherDoc();
    if (!doc) return;
    m_nCurRow = 0;
    m_nCurCol = 0;
    vx::grid::CopyRegion(m_szCurRegion, "TEXT");
    SyncCurrentCell();
    OnCellEntered(0, 0, "TEXT");
    EnsureCurrentVisible();
    if (!doc->MoveToAdjacentVoucher(forward)) return;
    InitLayout();
    m_nRows = std::max(1, doc->GetRowCount());
    m_bModified = 0;
    UpdateScrollSizes(TRUE);
}

void CQxzwpzView::OnPrintVouchers() { PrintSelection(0); }
void CQxzwpzView::OnOverprintVouchers() { PrintSelection(1); }

void CQxzwpzView::PrintSelection(int overprint) {
    CQxzwpzDoc* doc = GetVoucherDoc();
    if (!doc) return;
    const int count = doc->GetVoucherCount();
    const int start = doc->currentIndex;
    // The chosen vouchers are one print job: one file, every page in order, one question.
    vx::win::PrintBatch batch;
    SetPrintDirect(0);
    for (int i = 0; i < std::max(count, 1); ++i) {
        if (overprint)
            OnOverprint();
        else
            OnFilePrint();
        if (!GetPrintResult()) break;
        if (count < 2) break;
        SetPrintDirect(1);
        PrepareNextVoucher(overprint);
        const int before = doc->currentIndex;
        ShowAdjacentVoucher(TRUE);
        // A voucher deleted meanwhile is skipped, one that cannot be left stops the run:
        // each voucher prints once and the run ends on the one it started from.
        if (doc->currentIndex == before || doc->currentIndex == start) break;
    }
    SetPrintDirect(0);
}

// ---------------- prepared lines ----------------

void CQxzwpzView::InsertLinesAtCaret(const CVoucherLineArray& lines) {
    CQxzwpzDoc* doc = GetVoucherDoc();
    if (!doc) return;
    if (lines.IsEmpty()) {
        AfxMessageBox("没有有效的凭证分录行！");
        return;
    }
    const int n = static_cast<int>(lines.GetSize());
    const int count = doc->GetRowCount();
    const int first = Eq(m_szCurRegion, "TEXT") ? std::clamp(m_nCurRow, 0, std::max(count - 1, 0)) : 0;
    m_nCurCol = 0;
    AppendRows(n);
    InsertRows(first, count - 1, n);
    m_nRows = doc->GetRowCount();

    for (int i = 0; i < n; ++i) {
        const int row = first + i;
        // The layout may widen after the account: the columns are counted anew each time.
        for (int column = 0; column < m_nCols; ++column) {
            if (!IsCellEditable(row, column, "TEXT")) continue;
            const int field = FieldOfColumn(*doc, column);
            const CString text = LineText(lines[i], field);
            CString current, type;
            int width = 0, decimals = 0;
            GetCell(row, column, "TEXT", current, type, width, decimals, 0);
            if (ValidateText(text, CString(), 0, type, width, decimals)) {
                SetCell(row, column, "TEXT", text);
                OnCellChanged(text, row, column, "TEXT");
            }
            if (field == Grid::kAccount) SwitchLayoutIfNeeded();
        }
    }

    m_nRows = doc->GetRowCount();
    m_nCurRow = std::clamp(first + n, 0, std::max(m_nRows - 1, 0));
    m_nCurCol = 0;
    vx::grid::CopyRegion(m_szCurRegion, "TEXT");
    SyncCurrentCell();
    RedrawTotals();
    EnsureCurrentVisible();
    UpdateScrollSizes(TRUE);
    m_bModified = 1;
}

// ---------------- entry templates ----------------

void CQxzwpzView::OnEntryTemplate() {
    CQxzwpzDoc* doc = GetVoucherDoc();
    if (!doc || !IsContextCommandEnabled(Rules::kEntryTemplate)) return;
    // A template is chosen only for the body of a writable voucher.
    if (!Eq(m_szCurRegion, "TEXT") || doc->bReadOnly) return;
    CEntryTemplateDlg chooser(doc->pDatabase, TRUE, this);
    if (chooser.DoModal() != IDOK) return;
    CEntryTemplate chosen;
    if (LoadTemplateHeader(chosen, chooser.GetChosenNumber(), doc->pDatabase).IsEmpty()) return;
    const CString message = doc->ReadHead();
    if (!message.IsEmpty()) {
        AfxMessageBox(message, MB_OK);
        return;
    }
    const CString& date = doc->header.T;
    CTemplateVoucherDlg maker(chosen.N, TextToInt(date.Mid(0, 4)), TextToInt(date.Mid(4, 2)),
                              TextToInt(date.Mid(6, 2)), doc->pDatabase, this);
    if (maker.DoModal() != IDOK) return;
    doc->header.bz.Format("%d", chosen.bz);
    ShowFetchFlag();
    InsertLinesAtCaret(maker.GetVoucherLines());
}

void CQxzwpzView::OnSaveAsTemplate() {
    CQxzwpzDoc* doc = GetVoucherDoc();
    if (!doc || !IsContextCommandEnabled(Rules::kSaveAsTemplate)) return;
    CVoucherLineArray lines;
    doc->CollectLines(lines);
    if (lines.GetSize() == 0) {
        AfxMessageBox("无有效分录行！", MB_ICONINFORMATION);
        return;
    }
    CEntryTemplate record;
    record.NA = lines[0].summary;
    CTemplateHeaderDlg dialog(doc->pDatabase, TRUE, record, this);
    // The lines go in with the header, in its transaction: a template is never stored without them.
    dialog.SetExtraWrite([&](const CEntryTemplate& stored) -> BOOL {
        for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
            CEntryTemplateLine line;
            line.RN.Format("%d", static_cast<int>(i + 1));
            line.MRY = lines[i].summary;
            line.KNO = lines[i].account;
            line.F = lines[i].direction;
            if (!InsertTemplateLine(stored.N, line, doc->pDatabase)) {
                AfxMessageBox("分录行未能存入模板，模板没有保存！", MB_OK | MB_ICONWARNING);
                return FALSE;
            }
        }
        return TRUE;
    });
    dialog.DoModal();
}
