#include "cashbook/ui/QxxmView1.h"

#include <cmath>
#include <cstring>

#include "app/QxWinApp.h"
#include "cashbook/CashEntryRules.h"
#include "cashbook/ui/QxxmDoc1.h"
#include "core/util/NumberFormat.h"
#include "docframe/ui/FormDataType.h"
#include "docframe/ui/grid/GridText.h"
#include "ledger/accounts/Currencies.h"
#include "platform/dao/DaoException.h"
#include "platform/win/CmdUI.h"
#include "platform/win/Menu.h"
#include "platform/win/System.h"

using vx::grid::Eq;

IMPLEMENT_DYNCREATE(CQxxmView1, CForthView)

BEGIN_MESSAGE_MAP(CQxxmView1, CForthView)
    ON_COMMAND(CQxxmView1::kFindBookCommand, OnFindAccountBook)
    ON_UPDATE_COMMAND_UI(CQxxmView1::kFindBookCommand, OnUpdateContextCommand)
END_MESSAGE_MAP()

CQxxmView1::CQxxmView1() = default;
CQxxmView1::~CQxxmView1() = default;

CQxxmDoc1* CQxxmView1::GetEntryDoc() const { return dynamic_cast<CQxxmDoc1*>(GetDocument()); }

int CQxxmView1::CodeOfColumn(int column) const {
    const CQxxmDoc1* doc = GetEntryDoc();
    if (!doc || column < 0 || column >= doc->colIndex.GetSize()) return -1;
    return doc->formTemplate.formulas[doc->colIndex[column]].nType % 100;
}

void CQxxmView1::InitLayout() {
    m_nTotalRows = 1;
    std::strcpy(m_szCurRegion, "TEXT");
    CForthView::InitLayout();
}

void CQxxmView1::GetCell(int row, int column, LPCTSTR region, CString& text, CString& type, int& editWidth,
                         int& maxDecimals, int entering) {
    CForthView::GetCell(row, column, region, text, type, editWidth, maxDecimals, entering);
    if (Eq(region, "HEAD") || Eq(region, "FOOT")) type = "STRING NOT |[]'\"";
}

int CQxxmView1::IsCellEditable(int row, int column, LPCTSTR region) {
    const CQxxmDoc1* doc = GetEntryDoc();
    if (!doc || !Eq(region, "TEXT")) return 0;
    (void)column;
    return doc->IsOtherOperatorsRow(row) ? 0 : 1;
}

COLORREF CQxxmView1::GetTextColor(int column, int row, LPCTSTR region) {
    const CQxxmDoc1* doc = GetEntryDoc();
    if (doc && Eq(region, "TEXT") && row >= 0 && row < doc->GetRowCount()) {
        if (doc->IsOtherOperatorsRow(row)) return RGB(192, 192, 192);
        const CString& flags = doc->rowFlags[row];
        if (column >= 0 && column < flags.GetLength() && flags[column] != '0') return RGB(0, 0, 255);
    }
    return CForthView::GetTextColor(column, row, region);
}

int CQxxmView1::DrawCellCustom(CDC* pDC, int line, int item, LPCTSTR region) {
    CQxxmDoc1* doc = GetEntryDoc();
    if (!doc || !pDC || !Eq(region, "TEXT") || CodeOfColumn(item) != CQxxmDoc1::kFlag) return 0;
    if (line < 0 || line >= doc->GetRowCount()) return 0;
    OutputItemText(line, item, pDC, CCashEntryRules::MarkWord(doc->rows[line][item]),
                   doc->colAligns[doc->colIndex[item]], region, 0);
    return 1;
}

void CQxxmView1::PutFieldCell(int row, int code, const CString& text) {
    CQxxmDoc1* doc = GetEntryDoc();
    if (!doc) return;
    const int column = doc->FindColumnOfField(code);
    if (column < 0) return;
    SetCell(row, column, "TEXT", text);
    if (GetSafeHwnd()) Invalidate(FALSE);
}

void CQxxmView1::RecomputeAmounts(int row, int code, const CString& text) {
    CQxxmDoc1* doc = GetEntryDoc();
    if (!doc) return;
    const int codes[4] = {CQxxmDoc1::kQuantity, CQxxmDoc1::kRate, CQxxmDoc1::kDebit, CQxxmDoc1::kCredit};
    CCashAmounts amounts;
    int changed = -1;
    for (int i = 0; i < 4; ++i) {
        amounts.has[i] = doc->FindColumnOfField(codes[i]) >= 0;
        amounts.text[i] = doc->GetFieldCell(row, codes[i]);
        if (codes[i] == code) changed = i;
    }
    if (changed < 0) return;
    const int rewritten = amounts.Change(static_cast<CCashAmounts::Field>(changed), text);
    for (int i = 0; i < 4; ++i)
        if (rewritten & (1 << i)) PutFieldCell(row, codes[i], amounts.text[i]);
}

void CQxxmView1::CheckDay(int row, int column, const CString& text) {
    CQxxmDoc1* doc = GetEntryDoc();
    if (!doc || row < 0 || row >= doc->GetRowCount() || column >= doc->rowFlags[row].GetLength()) return;
    bool valid = false;
    try {
        valid = CCashEntryRules::IsValidDay(doc->m_strPeriod, text, doc->pDatabase);
    } catch (const CDaoException&) {
        valid = false;
    }
    if (!valid) MessageBeep(MB_ICONQUESTION);
    doc->rowFlags[row].SetAt(column, valid ? '0' : '1');
    if (GetSafeHwnd()) Invalidate(FALSE);
}

void CQxxmView1::OnCellChanged(const CString& text, int row, int column, LPCTSTR region) {
    if (!Eq(region, "TEXT")) return;
    const int code = CodeOfColumn(column);
    if (code >= 10 && code <= 49) {
        RecomputeAmounts(row, code, text);
        RedrawTotals();
    } else if (code == CQxxmDoc1::kDay) {
        CheckDay(row, column, text);
    }
}

void CQxxmView1::OnCellEntered(int row, int column, LPCTSTR region) {
    CQxxmDoc1* doc = GetEntryDoc();
    if (!doc || doc->bReadOnly || !Eq(region, "TEXT") || doc->m_nKind != 2) return;
    if (CodeOfColumn(column) != CQxxmDoc1::kRate || !doc->GetFieldCell(row, CQxxmDoc1::kRate).IsEmpty()) return;
    const int day = TextToInt(doc->GetFieldCell(row, CQxxmDoc1::kDay));
    if (day < 1 || day > 31) return;
    CString date;
    date.Format(day < 10 ? "%s0%d" : "%s%2d", doc->m_strPeriod.GetString(), day);
    double rate = 0;
    try {
        rate = GetRateAtDate(date, doc->m_strCode, doc->pDatabase, 0);
    } catch (const CDaoException&) {
        return;
    }
    if (std::fabs(rate) < 1e-6) return;
    CString text = FormatNumber(rate, 0, 0, 6, false);
    text.Remove(',');
    PutFieldCell(row, CQxxmDoc1::kRate, text);
    OnCellChanged(text, row, column, region);
}

void CQxxmView1::OnActivateCell() {
    if (Eq(m_szCurRegion, "TEXT") && CodeOfColumn(m_nCurCol) == CQxxmDoc1::kSummary) {
        CopyNearestValue();
        return;
    }
    CForthView::OnActivateCell();
}

void CQxxmView1::GetFieldValue(CFormHeadNote& field) {
    CForthView::GetFieldValue(field);
    const CQxxmDoc1* doc = GetEntryDoc();
    if (!doc) return;
    if (field.sNote == "账户代码") field.sWords = doc->m_strCode;
    else if (field.sNote == "账户名称") field.sWords = doc->m_strName;
    else if (field.sNote == "辅助核算") field.sWords = doc->m_strAux;
    else if (field.sNote == "时间") field.sWords = doc->m_strPeriod.Left(4) + "年" + doc->m_strPeriod.Mid(4, 2) + "月";
    else if (field.sNote == "月初余额") field.sWords = CCashEntryRules::FormatBalance("月初：", doc->m_dOpening);
    else if (field.sNote == "月末余额")
        field.sWords = CCashEntryRules::FormatBalance("月末：", doc->GetMonthEndBalance());
}

void CQxxmView1::AddContextMenuItems(CMenu* pPopup) {
    if (!pPopup) return;
    pPopup->InsertMenu(ID_EDIT_CUT, MF_BYCOMMAND | MF_STRING, kFindBookCommand, "查账");
    pPopup->InsertMenu(ID_EDIT_CUT, MF_BYCOMMAND | MF_SEPARATOR);
}

BOOL CQxxmView1::IsContextCommandEnabled(UINT nID) {
    if (nID != kFindBookCommand) return TRUE;
    CQxWinApp* app = GetTheApp();
    return Eq(m_szCurRegion, "TEXT") && app && app->HasRight("0201") ? TRUE : FALSE;
}

void CQxxmView1::OnFindAccountBook() {
    CQxxmDoc1* doc = GetEntryDoc();
    CQxWinApp* app = GetTheApp();
    if (!doc || !app || doc->m_strCode.IsEmpty()) return;
    auto* cashier = dynamic_cast<CFormDataType*>(app->FindDataType(2));
    if (!cashier) return;
    CStringArrayEx params;
    params.Add("01");
    params.Add("12");
    params.Add(doc->m_strCode);
    cashier->OpenDocument(122, 0, params);
}
