/*
 * Displays and prints the account totals held by the summary document, draws their total row, and
 * lets the user move down to sub-accounts and back up. Moving changes the document's m_strPrefix,
 * then Rebuild has the document make new rows and the view take them over, and RedisplayRows shows
 * them. The current row and region (m_nCurRow, m_szCurRegion) decide which account a command works
 * on. Totals are summed from the cell texts at drawing time and not stored.
 */
#include "ledger/vouchers/ui/QxzwpzAllView.h"

#include <algorithm>
#include <cstring>

#include "app/QxWinApp.h"
#include "core/util/NumberFormat.h"
#include "core/util/TextHelpers.h"
#include "core/util/ValueArrays.h"
#include "docframe/ui/FormDataType.h"
#include "docframe/ui/grid/GridText.h"
#include "ledger/vouchers/VoucherSummary.h"
#include "ledger/vouchers/ui/QxzwpzAllDoc.h"
#include "platform/dao/DaoException.h"
#include "platform/win/CmdUI.h"
#include "platform/win/DC.h"
#include "platform/win/Menu.h"
#include "platform/win/Pen.h"
#include "platform/win/Prompts.h"

using vx::grid::Eq;

namespace {

constexpr int kBooksDocType = 102;

// True only when the word stands at the very start, because Find gives the position of the match
// and -1 for none.
bool PromptBegins(const CString& prompt, const char* word) { return prompt.Find(word) == 0; }

}  // namespace

IMPLEMENT_DYNCREATE(CQxzwpzAllView, CForthView)

BEGIN_MESSAGE_MAP(CQxzwpzAllView, CForthView)
    ON_COMMAND(CQxzwpzAllView::kOpenLedgerCommand, OnOpenLedger)
    ON_COMMAND(CQxzwpzAllView::kSubAccountsCommand, OnSubAccounts)
    ON_COMMAND(CQxzwpzAllView::kBackCommand, OnBack)
    ON_COMMAND(CQxzwpzAllView::kRefreshCommand, OnRefresh)
    ON_UPDATE_COMMAND_UI(CQxzwpzAllView::kOpenLedgerCommand, OnUpdateContextCommand)
    ON_UPDATE_COMMAND_UI(CQxzwpzAllView::kSubAccountsCommand, OnUpdateContextCommand)
    ON_UPDATE_COMMAND_UI(CQxzwpzAllView::kBackCommand, OnUpdateContextCommand)
END_MESSAGE_MAP()

CQxzwpzAllView::CQxzwpzAllView() = default;
CQxzwpzAllView::~CQxzwpzAllView() = default;

// Null when there is no document or it is of another class, which is why the methods test the
// result before using it.
CQxzwpzAllDoc* CQxzwpzAllView::GetSummaryDoc() const { return dynamic_cast<CQxzwpzAllDoc*>(GetDocument()); }

void CQxzwpzAllView::InitLayout() {
    // Set before the base lays out the form, so that its layout can count the total row; the
    // drawing methods below do nothing when the count is under 1.
    m_nTotalRows = 1;
    CForthView::InitLayout();
}

void CQxzwpzAllView::GetFieldValue(CFormHeadNote& field) {
    // The base fills the field first; the three voucher fields below then replace its words.
    CForthView::GetFieldValue(field);
    const CQxzwpzAllDoc* doc = GetSummaryDoc();
    if (!doc) return;
    const CString& chosen = doc->m_strChosen;
    // The chosen text is a run of keys of equal length with nothing between them, so dividing
    // gives the count: three keys give 3. The first and last numbers are simply the two ends of
    // that text, and with nothing chosen the count is 0 and both are empty.
    if (PromptBegins(field.sNote, "汇总凭证数"))
        field.sWords.Format("%d", chosen.GetLength() / kVoucherKeyLength);
    else if (PromptBegins(field.sNote, "起始凭证号"))
        field.sWords = chosen.Left(kVoucherKeyLength);
    else if (PromptBegins(field.sNote, "终止凭证号"))
        field.sWords = chosen.GetLength() >= kVoucherKeyLength ? chosen.Right(kVoucherKeyLength) : chosen;
}

int CQxzwpzAllView::DrawCellCustom(CDC* pDC, int line, int item, LPCTSTR region) {
    CQxzwpzAllDoc* doc = GetSummaryDoc();
    if (!doc || !pDC) return 0;
    if (Eq(region, "TEXT")) {
        // Note 2.
        const int account = doc->FindColumnOfField(CQxzwpzAllDoc::kAccountField);
        // Steps in only for the account column while the name column is hidden; the extra cell
        // behind the last column then holds the name, which is drawn in place of the code. The
        // code itself stays in the row, so the commands still find the account.
        if (item != account || doc->FindColumnOfField(CQxzwpzAllDoc::kNameField) >= 0) return 0;
        if (line < 0 || line >= doc->GetRowCount() || doc->nColCount >= doc->rows[line].GetSize()) return 0;
        // colAligns is indexed through colIndex and not by the column's place on the form.
        const int t = doc->colIndex[item];
        OutputItemText(line, item, pDC, doc->rows[line][doc->nColCount], doc->colAligns[t], region, 0);
        return 1;
    }
    // In printed heads and feet, the field with the prompt 凭证号 returns 1 without drawing anything,
    // so it is left off the paper; on the screen it is handled as usual.
    if (!pDC->IsPrinting() || !(Eq(region, "HEAD") || Eq(region, "FOOT"))) return 0;
    const CLongArrayList& fields = Eq(region, "HEAD") ? doc->headLineFields : doc->footLineFields;
    if (line < 0 || line >= fields.GetSize() || item < 0 || item >= fields[line].GetSize()) return 0;
    const int field = fields[line][item];
    if (field < 0 || field >= m_template.headNotes.GetSize()) return 0;
    return m_template.headNotes[field].sNote == "凭证号" ? 1 : 0;
}

// Draws the caption and cell lines of the total row; the figures come from ComputeTotals.
void CQxzwpzAllView::DrawTotalRows(CDC* pDC) {
    CQxzwpzAllDoc* doc = GetSummaryDoc();
    if (!doc || !pDC || m_nTotalRows < 1) return;
    const int account = doc->FindColumnOfField(CQxzwpzAllDoc::kAccountField);
    if (account >= 0) DrawSpanText(pDC, "合      计", account, 0, account, 0, "FORMFOOT", "MID");
    CPen pen(PS_SOLID, GetPixelsPerQuarterMm(pDC), m_printFormat.FormLine);
    CPen* oldPen = pDC->SelectObject(&pen);
    for (const int code : {CQxzwpzAllDoc::kAccountField, CQxzwpzAllDoc::kDebitField, CQxzwpzAllDoc::kCreditField}) {
        const int column = doc->FindColumnOfField(code);
        if (column >= 0) DrawTotalCellLines(column, pDC);
    }
    // The old pen goes back before the local pen is destroyed, because a GDI object must not be
    // deleted while it is selected into a device context.
    pDC->SelectObject(oldPen);
}

// On the screen all rows are summed. In print the sum stops at the end of the page and starts at
// row 0, or at the page's first row when bPageTotal is set. With 30 lines a page and 45 rows, page
// two covers rows 0 to 44 as a running total, or 30 to 44 as a page total. A hidden column leaves
// its sum at 0.
void CQxzwpzAllView::SumColumns(CDC* pDC, double& debit, double& credit) {
    debit = credit = 0;
    CQxzwpzAllDoc* doc = GetSummaryDoc();
    if (!doc) return;
    const int debitColumn = doc->FindColumnOfField(CQxzwpzAllDoc::kDebitField);
    const int creditColumn = doc->FindColumnOfField(CQxzwpzAllDoc::kCreditField);
    int first = 0;
    int end = doc->GetRowCount();
    if (pDC && pDC->IsPrinting()) {
        const int pageFirst = GetFirstVisibleLine(pDC);
        end = std::min(end, pageFirst + GetLinesPerPage(1));
        if (doc->docEntry.bPageTotal) first = pageFirst;
    }
    for (int row = std::max(first, 0); row < end; ++row) {
        const CStringArrayEx& cells = doc->rows[row];
        if (debitColumn >= 0 && debitColumn < cells.GetSize()) debit += TextToDouble(cells[debitColumn]);
        if (creditColumn >= 0 && creditColumn < cells.GetSize()) credit += TextToDouble(cells[creditColumn]);
    }
}

void CQxzwpzAllView::ComputeTotals(CDC* pDC) {
    CQxzwpzAllDoc* doc = GetSummaryDoc();
    if (!doc || !pDC || m_nTotalRows < 1) return;
    double debit = 0, credit = 0;
    SumColumns(pDC, debit, credit);
    const int name = doc->FindColumnOfField(CQxzwpzAllDoc::kNameField);
    // The difference goes under the name column, so it is shown only when that column is visible
    // and the formatter returns a text. It is worked out from the same sums as the totals, so a
    // printed page shows the difference for the rows summed there.
    const CString difference = FormatSummaryDifference(debit, credit);
    if (name >= 0 && !difference.IsEmpty()) DrawSpanText(pDC, difference, name, 0, name, 0, "FORMFOOT", "MID");
    const int debitColumn = doc->FindColumnOfField(CQxzwpzAllDoc::kDebitField);
    const int creditColumn = doc->FindColumnOfField(CQxzwpzAllDoc::kCreditField);
    if (debitColumn >= 0)
        DrawSpanText(pDC, FormatNumber(debit, 0, 2, 2, false), debitColumn, 0, debitColumn, 0, "FORMFOOT", "RIGHT");
    if (creditColumn >= 0)
        DrawSpanText(pDC, FormatNumber(credit, 0, 2, 2, false), creditColumn, 0, creditColumn, 0, "FORMFOOT",
                     "RIGHT");
}

void CQxzwpzAllView::AddContextMenuItems(CMenu* pPopup) {
    if (!pPopup) return;
    // Each item is inserted directly before the Cut command, so the menu shows them in the order
    // of these calls. The refresh item goes before Select All instead.
    pPopup->InsertMenu(ID_EDIT_CUT, MF_BYCOMMAND | MF_STRING, kOpenLedgerCommand, "查分类账");
    pPopup->InsertMenu(ID_EDIT_CUT, MF_BYCOMMAND | MF_SEPARATOR);
    pPopup->InsertMenu(ID_EDIT_CUT, MF_BYCOMMAND | MF_STRING, kSubAccountsCommand, "按子目汇总");
    pPopup->InsertMenu(ID_EDIT_CUT, MF_BYCOMMAND | MF_STRING, kBackCommand, "后退");
    pPopup->InsertMenu(ID_EDIT_CUT, MF_BYCOMMAND | MF_SEPARATOR);
    pPopup->InsertMenu(ID_EDIT_SELECT_ALL, MF_BYCOMMAND | MF_STRING, kRefreshCommand, "刷新");
}

BOOL CQxzwpzAllView::IsContextCommandEnabled(UINT nID) {
    CQxzwpzAllDoc* doc = GetSummaryDoc();
    const bool body = Eq(m_szCurRegion, "TEXT");
    switch (nID) {
    case kOpenLedgerCommand: return body;
    case kSubAccountsCommand: {
        if (!doc || !body || doc->FindColumnOfField(CQxzwpzAllDoc::kAccountField) < 0) return FALSE;
        const CString account = doc->GetRowAccount(m_nCurRow);
        if (account.IsEmpty()) return FALSE;
        try {
            // The menu state needs a query, since only an account with sub-accounts can be opened
            // further. A database error just disables the item here; OnSubAccounts reports it when
            // the command runs.
            return HasSubAccounts(account, doc->pDatabase) ? TRUE : FALSE;
        } catch (const CDaoException&) {
            return FALSE;
        }
    }
    case kBackCommand: return doc && !doc->m_strPrefix.IsEmpty();
    case kRefreshCommand: return TRUE;
    default: return CForthView::IsContextCommandEnabled(nID);
    }
}

// Changes the data only. Callers set the current row and then call RedisplayRows themselves.
void CQxzwpzAllView::Rebuild() {
    CQxzwpzAllDoc* doc = GetSummaryDoc();
    if (!doc) return;
    doc->BuildRows();
    TakeNewRows();
}

void CQxzwpzAllView::OnOpenLedger() {
    CQxzwpzAllDoc* doc = GetSummaryDoc();
    if (!doc || doc->FindColumnOfField(CQxzwpzAllDoc::kAccountField) < 0) return;
    const CString account = doc->GetRowAccount(m_nCurRow);
    if (account.IsEmpty()) return;
    CQxWinApp* app = GetTheApp();
    // The document type is opened through the data type of this document's own module; if the
    // module is not found or is of another class, nothing happens.
    auto* module = app ? dynamic_cast<CFormDataType*>(app->FindDataType(doc->nModule)) : nullptr;
    if (!module) return;
    CStringArrayEx params;
    params.Add("01");
    params.Add("12");
    // The parameters go by position, with the account third.
    params.Add(account);
    module->OpenDocument(kBooksDocType, 0, params);
}

void CQxzwpzAllView::OnSubAccounts() {
    CQxzwpzAllDoc* doc = GetSummaryDoc();
    // The conditions of the menu state are tested again, because the command works on whatever row
    // is current when it arrives.
    if (!doc || !Eq(m_szCurRegion, "TEXT") || doc->FindColumnOfField(CQxzwpzAllDoc::kAccountField) < 0) return;
    const CString account = doc->GetRowAccount(m_nCurRow);
    if (account.IsEmpty()) return;
    try {
        if (!HasSubAccounts(account, doc->pDatabase)) return;
    } catch (const CDaoException& e) {
        AfxMessageBox("记账凭证汇总表未能读出：\n" + e.GetDescription(), MB_OK | MB_ICONERROR);
        return;
    }
    // The prefix changes only after the query has confirmed sub-accounts, so a failure or an
    // account without any leaves the present list untouched.
    doc->m_strPrefix = account;
    // The row number belonged to the old list and may lie beyond the end of the new one.
    m_nCurRow = 0;
    Rebuild();
    RedisplayRows();
}

void CQxzwpzAllView::OnBack() {
    CQxzwpzAllDoc* doc = GetSummaryDoc();
    // An empty prefix is the top level, with nothing above it. The account column is needed to
    // find the row again below.
    if (!doc || doc->m_strPrefix.IsEmpty() || doc->FindColumnOfField(CQxzwpzAllDoc::kAccountField) < 0) return;
    const CString left = doc->m_strPrefix;
    // Cuts the last part of the code: from "1002-01" the list goes back to the accounts under
    // "1002".
    doc->m_strPrefix = LeftOfLastChar(left, '-');
    Rebuild();
    m_nCurRow = 0;
    // Puts the cursor on the account whose sub-accounts were just left, so going down and back
    // returns to the same row. The search needs the new rows and so follows Rebuild; if the
    // account is not listed, row 0 stays current.
    for (int row = 0; row < doc->GetRowCount(); ++row) {
        if (doc->GetRowAccount(row) != left) continue;
        m_nCurRow = row;
        break;
    }
    // The command may come while the head or foot is current; the region is set to the body so
    // that the row just chosen is the one later commands use.
    std::strcpy(m_szCurRegion, "TEXT");
    RedisplayRows();
}

// Reads the totals again for the same vouchers and the same prefix, so the user stays at the level
// shown.
void CQxzwpzAllView::OnRefresh() {
    Rebuild();
    RedisplayRows();
}
