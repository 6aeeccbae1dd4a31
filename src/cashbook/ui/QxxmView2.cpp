#include "cashbook/ui/QxxmView2.h"

#include <cmath>

#include "app/QxWinApp.h"
#include "cashbook/CashEntryRules.h"
#include "cashbook/ui/QxxmDoc2.h"
#include "core/util/NumberFormat.h"
#include "docframe/ui/FormDataType.h"
#include "docframe/ui/grid/GridText.h"
#include "ledger/accounts/Currencies.h"
#include "ledger/accounts/ui/AccountDirDlg.h"
#include "platform/dao/DaoException.h"
#include "platform/win/CmdUI.h"
#include "platform/win/Menu.h"
#include "platform/win/System.h"

using vx::grid::Eq;

IMPLEMENT_DYNCREATE(CQxxmView2, CForthView)

BEGIN_MESSAGE_MAP(CQxxmView2, CForthView)
    ON_COMMAND(CQxxmView2::kDirectoryCommand, OnAccountDirectory)
    ON_COMMAND(CQxxmView2::kFindBookCommand, OnFindAccountBook)
    ON_COMMAND(CQxxmView2::kPreviousDayCommand, OnPreviousDay)
    ON_COMMAND(CQxxmView2::kNextDayCommand, OnNextDay)
    ON_UPDATE_COMMAND_UI(CQxxmView2::kDirectoryCommand, OnUpdateContextCommand)
    ON_UPDATE_COMMAND_UI(CQxxmView2::kFindBookCommand, OnUpdateContextCommand)
    ON_UPDATE_COMMAND_UI(CQxxmView2::kPreviousDayCommand, OnUpdateContextCommand)
    ON_UPDATE_COMMAND_UI(CQxxmView2::kNextDayCommand, OnUpdateContextCommand)
END_MESSAGE_MAP()

CQxxmView2::CQxxmView2() = default;
CQxxmView2::~CQxxmView2() = default;

CQxxmDoc2* CQxxmView2::GetDateDoc() const { return dynamic_cast<CQxxmDoc2*>(GetDocument()); }

int CQxxmView2::CodeOfColumn(int column) const {
    const CQxxmDoc2* doc = GetDateDoc();
    if (!doc || column < 0 || column >= doc->colIndex.GetSize()) return -1;
    return doc->formTemplate.formulas[doc->colIndex[column]].nType % 100;
}

void CQxxmView2::InitLayout() {
    m_nTotalRows = 1;
    CForthView::InitLayout();
}

int CQxxmView2::IsCellEditable(int, int column, LPCTSTR region) {
    if (!Eq(region, "TEXT")) return 1;
    const int code = CodeOfColumn(column);
    return code == CQxxmDoc2::kName || (code >= 6 && code <= 9) ? 0 : 1;
}

void CQxxmView2::PutFieldCell(int row, int code, const CString& text) {
    CQxxmDoc2* doc = GetDateDoc();
    if (!doc) return;
    const int column = doc->FindColumnOfField(code);
    if (column < 0) return;
    SetCell(row, column, "TEXT", text);
    if (GetSafeHwnd()) Invalidate(FALSE);
}

void CQxxmView2::OnAccountChanged(const CString& code, int row, int column) {
    CQxxmDoc2* doc = GetDateDoc();
    if (!doc || row < 0 || row >= doc->GetRowCount()) return;
    CString name, kind;
    bool usable = false;
    try {
        usable = CCashEntryRules::LookUpAccount(doc->pDatabase, code, &name, &kind);
    } catch (const CDaoException&) {
        usable = false;
    }
    doc->SetExtra(row, CQxxmDoc2::kKind, kind);
    const bool bad = !usable && !code.IsEmpty();
    if (bad) MessageBeep(MB_ICONQUESTION);
    if (column >= 0 && column < doc->rowFlags[row].GetLength()) doc->rowFlags[row].SetAt(column, bad ? '1' : '0');
    if (doc->FindColumnOfField(CQxxmDoc2::kName) >= 0) PutFieldCell(row, CQxxmDoc2::kName, name);
    else doc->SetExtra(row, CQxxmDoc2::kFullName, name);
}

void CQxxmView2::RecomputeAmounts(int row, int code, const CString& text) {
    CQxxmDoc2* doc = GetDateDoc();
    if (!doc) return;
    const int codes[4] = {CQxxmDoc2::kQuantity, CQxxmDoc2::kRate, CQxxmDoc2::kDebit, CQxxmDoc2::kCredit};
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

void CQxxmView2::OnCellChanged(const CString& text, int row, int column, LPCTSTR region) {
    if (!Eq(region, "TEXT")) return;
    const int code = CodeOfColumn(column);
    if (code == CQxxmDoc2::kCode) {
        OnAccountChanged(text, row, column);
    } else if (code == CQxxmDoc2::kFlag) {
        PutFieldCell(row, CQxxmDoc2::kFlag, text);
    } else if (code >= 10 && code <= 49) {
        RecomputeAmounts(row, code, text);
        RedrawTotals();
    }
}

void CQxxmView2::FillRateFromTable(int row, int column) {
    CQxxmDoc2* doc = GetDateDoc();
    if (!doc || doc->FindColumnOfField(CQxxmDoc2::kCode) < 0 || !doc->GetFieldCell(row, CQxxmDoc2::kRate).IsEmpty())
        return;
    double rate = 0;
    try {
        rate = GetRateAtDate(doc->m_strDate, doc->GetFieldCell(row, CQxxmDoc2::kCode), doc->pDatabase, 0);
    } catch (const CDaoException&) {
        return;
    }
    if (std::fabs(rate) < 1e-6) return;
    CString text = FormatNumber(rate, 0, 0, 6, false);
    text.Remove(',');
    PutFieldCell(row, CQxxmDoc2::kRate, text);
    OnCellChanged(text, row, column, "TEXT");
}

void CQxxmView2::OnCellEntered(int row, int column, LPCTSTR region) {
    CQxxmDoc2* doc = GetDateDoc();
    if (!doc || !Eq(region, "TEXT")) return;
    const int code = CodeOfColumn(column);
    if (code == CQxxmDoc2::kCode || code == CQxxmDoc2::kName) {
        const CString account = doc->GetFieldCell(row, CQxxmDoc2::kCode);
        bool usable = false;
        try {
            usable = CCashEntryRules::LookUpAccount(doc->pDatabase, account);
        } catch (const CDaoException&) {
        }
        if (!account.IsEmpty() && !usable) MessageBeep(MB_ICONQUESTION);
    } else if (code == CQxxmDoc2::kRate && !doc->bReadOnly && doc->GetExtra(row, CQxxmDoc2::kKind) == "2") {
        FillRateFromTable(row, column);
    }
}

void CQxxmView2::OnCellLeaving(int, int column, LPCTSTR region) {
    CQxxmDoc2* doc = GetDateDoc();
    if (doc && !doc->bReadOnly && Eq(region, "TEXT") && CodeOfColumn(column) == CQxxmDoc2::kCode)
        SwitchQuantityTemplate();
}

void CQxxmView2::SwitchQuantityTemplate() {
    CQxxmDoc2* doc = GetDateDoc();
    if (!doc || doc->HasQuantityOrCurrencyRows() == doc->docEntry.nNumber) return;
    doc->SwitchTemplate(doc->docEntry.nNumber == 0 ? 1 : 0);
    InitLayout();
    TakeNewRows();
    UpdateScrollSizes(TRUE);
}

void CQxxmView2::GetFieldValue(CFormHeadNote& field) {
    CForthView::GetFieldValue(field);
    if (const CQxxmDoc2* doc = GetDateDoc(); doc && field.sNote == "时间") field.sWords = doc->m_strDateTitle;
}

COLORREF CQxxmView2::GetTextColor(int column, int row, LPCTSTR region) {
    const CQxxmDoc2* doc = GetDateDoc();
    if (doc && Eq(region, "TEXT") && row >= 0 && row < doc->GetRowCount()) {
        const CString& flags = doc->rowFlags[row];
        if (column >= 0 && column < flags.GetLength() && flags[column] != '0') return RGB(0, 0, 255);
    }
    return CForthView::GetTextColor(column, row, region);
}

int CQxxmView2::DrawCellCustom(CDC* pDC, int line, int item, LPCTSTR region) {
    CQxxmDoc2* doc = GetDateDoc();
    if (!doc || !pDC || !Eq(region, "TEXT") || line < 0 || line >= doc->GetRowCount()) return 0;
    const int code = CodeOfColumn(item);
    const CString& align = doc->colAligns[doc->colIndex[item]];
    if (code == CQxxmDoc2::kFlag) {
        OutputItemText(line, item, pDC, CCashEntryRules::MarkWord(doc->rows[line][item]), align, region, 0);
        return 1;
    }
    if (code == CQxxmDoc2::kCode && doc->FindColumnOfField(CQxxmDoc2::kName) < 0) {
        OutputItemText(line, item, pDC, doc->GetExtra(line, CQxxmDoc2::kFullName), align, region, 0);
        return 1;
    }
    return 0;
}

void CQxxmView2::AddContextMenuItems(CMenu* pPopup) {
    if (!pPopup) return;
    pPopup->InsertMenu(ID_EDIT_CUT, MF_BYCOMMAND | MF_STRING, kDirectoryCommand, "账户目录...(&S)\tF2");
    pPopup->InsertMenu(ID_EDIT_CUT, MF_BYCOMMAND | MF_STRING, kFindBookCommand, "查账");
    pPopup->InsertMenu(ID_EDIT_CUT, MF_BYCOMMAND | MF_SEPARATOR);
    pPopup->InsertMenu(ID_EDIT_CUT, MF_BYCOMMAND | MF_STRING, kPreviousDayCommand, "上一天\tCtrl+PaUp");
    pPopup->InsertMenu(ID_EDIT_CUT, MF_BYCOMMAND | MF_STRING, kNextDayCommand, "下一天\tCtrl+PaDn");
    pPopup->InsertMenu(ID_EDIT_CUT, MF_BYCOMMAND | MF_SEPARATOR);
}

BOOL CQxxmView2::IsContextCommandEnabled(UINT nID) {
    CQxxmDoc2* doc = GetDateDoc();
    CQxWinApp* app = GetTheApp();
    switch (nID) {
    case kDirectoryCommand: return TRUE;
    case kFindBookCommand: return Eq(m_szCurRegion, "TEXT") && app && app->HasRight("0201") ? TRUE : FALSE;
    case kPreviousDayCommand:
    case kNextDayCommand: {
        if (!doc) return FALSE;
        try {
            return CCashEntryRules::StepDay(doc->m_strDate, nID == kNextDayCommand, doc->pDatabase).IsEmpty() ? FALSE
                                                                                                              : TRUE;
        } catch (const CDaoException&) {
            return FALSE;
        }
    }
    default: return TRUE;
    }
}

BOOL CQxxmView2::OnEnterKey() {
    CQxxmDoc2* doc = GetDateDoc();
    if (!doc || !Eq(m_szCurRegion, "TEXT") || CodeOfColumn(m_nCurCol) != CQxxmDoc2::kCode) return FALSE;
    bool usable = false;
    try {
        usable = CCashEntryRules::LookUpAccount(doc->pDatabase, doc->GetFieldCell(m_nCurRow, CQxxmDoc2::kCode));
    } catch (const CDaoException&) {
    }
    if (usable) return FALSE;
    OnAccountDirectory();
    return TRUE;
}

void CQxxmView2::OnActivateCell() {
    if (Eq(m_szCurRegion, "TEXT") && CodeOfColumn(m_nCurCol) == CQxxmDoc2::kSummary) {
        CopyNearestValue();
        return;
    }
    OnAccountDirectory();
}

void CQxxmView2::OnAccountDirectory() {
    CQxxmDoc2* doc = GetDateDoc();
    if (!doc) return;
    const bool choose = Eq(m_szCurRegion, "TEXT") && !doc->bReadOnly && CodeOfColumn(m_nCurCol) == CQxxmDoc2::kCode;
    CAccountDirDlg dlg(0, doc->pDatabase, choose ? 1 : 0,
                       choose ? doc->GetFieldCell(m_nCurRow, CQxxmDoc2::kCode) : CString());
    if (dlg.DoModal() != IDOK || !choose) return;
    const int row = m_nCurRow, column = m_nCurCol;
    SetCell(row, column, "TEXT", dlg.m_strCode);
    OnCellChanged(dlg.m_strCode, row, column, "TEXT");
    OnCellEntered(row, column, "TEXT");
    MoveCurrentCell(row, column, 0, "TEXT", 0, 0, 1);
    m_bModified = 1;
}

void CQxxmView2::OnFindAccountBook() {
    CQxxmDoc2* doc = GetDateDoc();
    CQxWinApp* app = GetTheApp();
    if (!doc || !app || doc->FindColumnOfField(CQxxmDoc2::kCode) < 0) return;
    const CString code = doc->GetFieldCell(m_nCurRow, CQxxmDoc2::kCode);
    auto* cashier = dynamic_cast<CFormDataType*>(app->FindDataType(2));
    if (code.IsEmpty() || !cashier) return;
    CStringArrayEx params;
    params.Add("01");
    params.Add("12");
    params.Add(code);
    cashier->OpenDocument(122, 0, params);
}

void CQxxmView2::StepDay(bool next) {
    CQxxmDoc2* doc = GetDateDoc();
    if (!doc) return;
    CString date;
    try {
        date = CCashEntryRules::StepDay(doc->m_strDate, next, doc->pDatabase);
    } catch (const CDaoException&) {
        return;
    }
    if (date.IsEmpty() || !doc->SaveModified()) return;
    doc->GoToDate(date);
    InitLayout();
    TakeNewRows();
    m_nCurRow = 0;
    m_nCurCol = 0;
    RedisplayRows();
    m_bModified = 0;
}

void CQxxmView2::OnPreviousDay() { StepDay(false); }

void CQxxmView2::OnNextDay() { StepDay(true); }
