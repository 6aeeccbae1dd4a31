/*
 * Edits a document's template on a working copy: the constructor fills m_template and keeps
 * m_initial as the state to compare with, the pages change m_template, and OnOK decides whether it
 * is stored. DocumentAllows and Save both find out what changed by comparing the two, so m_initial
 * must stay untouched after construction. OnOK returns at the first check that fails, which leaves
 * the sheet open. Save runs only after the checks have passed, and RefreshTemplateBox only after
 * Save has succeeded.
 */
#include "docframe/ui/sheet/QxPublicSheet.h"

#include <optional>

#include "app/QxWinApp.h"
#include "core/db/DbQueries.h"
#include "core/util/TextHelpers.h"
#include "docframe/ui/FormDataType.h"
#include "docframe/ui/QxTemplateList.h"
#include "docframe/ui/document/QxDoc.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoException.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/win/Button.h"
#include "platform/win/ExtendedStyles.h"
#include "platform/win/Prompts.h"
#include "platform/win/WinApp.h"
#include "res/DocPropertiesResources.h"
#include "ui/QxPrintFormat.h"

namespace {

// Changes the document is asked about (CanChangeTemplate).
enum : int {
    kChangeColumns = 0,
    kChangeBlocks = 1,
    kChangeFields = 2,
    kChangeTitle = 3,
    kChangeTopRows = 4,
    kChangeNumber = 5,
    kChangePageTotal = 6,
    kChangeAny = -1,
};

constexpr LONG kDocSettingsGroup = 9000;

// -1 when the counts differ, else the first element that differs; -2 when none does.
template <class Array>
int FirstDifference(const Array& a, const Array& b) {
    // The result is also the index handed to CanChangeTemplate, where -1 says that no single
    // element stands for the change. {A,B} against {A,C} gives 1, {A} against {A,B} gives -1.
    if (a.GetSize() != b.GetSize()) return -1;
    for (INT_PTR i = 0; i < a.GetSize(); ++i)
        if (a[i] != b[i]) return static_cast<int>(i);
    return -2;
}

}  // namespace

IMPLEMENT_DYNAMIC(CQxPublicSheet, CPropertySheet)

CQxPublicSheet::CQxPublicSheet(CQxDoc* pDoc, LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CPropertySheet(pszCaption, pParentWnd, iSelectPage), m_pDoc(pDoc) {
    AddPage(&m_page1);
    AddPage(&m_page2);
    AddPage(&m_page3);
    AddPage(&m_page4);
    if (m_pDoc) {
        const CFormTemplate& own = m_pDoc->formTemplate;
        m_template.SetKeys(m_pDoc->pDatabase, own.nFlag, own.nForm);
        if (m_pDoc->pDatabase && m_template.LoadListRow()) {
            m_template.LoadFormulas();
            m_template.LoadTopWords();
            m_template.LoadHeadNotes();
            m_pDoc->MarkStoredColumns(m_template);
        } else {
            m_template.Copy(own);
        }
    }
    // Copied after loading and marking, so that neither counts as a change by the user.
    m_initial.Copy(m_template);
    m_page1.m_pDoc = m_page2.m_pDoc = m_page3.m_pDoc = m_page4.m_pDoc = m_pDoc;
    // The pages share this one object by pointer, so an edit on one page is visible to the others
    // and to OnOK at once.
    m_page1.m_pTemplate = m_page2.m_pTemplate = m_page3.m_pTemplate = m_page4.m_pTemplate = &m_template;
}

INT_PTR CQxPublicSheet::EditTemplate(CQxDoc* pDoc) {
    if (!pDoc) return IDCANCEL;
    CQxPublicSheet sheet(pDoc, "文档属性", nullptr, 0);
    return sheet.DoModal();
}

BOOL CQxPublicSheet::OnInitDialog() {
    CPropertySheet::OnInitDialog();
    CWnd* apply = GetDlgItem(kApplyId);
    CWnd* help = GetDlgItem(kHelpId);
    CWnd* ok = GetDlgItem(IDOK);
    CWnd* cancel = GetDlgItem(IDCANCEL);
    // OK takes the place of Apply and Cancel that of Help. With one of the four buttons absent the
    // layout stays as it is.
    if (apply && help && ok && cancel) {
        CRect applyRect, helpRect;
        apply->GetWindowRect(&applyRect);
        help->GetWindowRect(&helpRect);
        // SetWindowPos places a child window in its parent's client coordinates, while
        // GetWindowRect returns screen coordinates.
        ScreenToClient(&applyRect);
        ScreenToClient(&helpRect);
        apply->ShowWindow(SW_HIDE);
        help->ShowWindow(SW_HIDE);
        cancel->SetWindowPos(nullptr, helpRect.left, helpRect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        ok->SetWindowPos(nullptr, applyRect.left, applyRect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
    ModifyStyleEx(0, WS_EX_CONTEXTHELP);
    return TRUE;
}

BOOL CQxPublicSheet::OnHelpInfo(HELPINFO* pHelpInfo) {
    if (!pHelpInfo) return FALSE;
    DWORD_PTR id = pHelpInfo->dwContextId;
    if (pHelpInfo->iCtrlId == IDOK) id = kOkHelpId;
    else if (pHelpInfo->iCtrlId == IDCANCEL) id = kCancelHelpId;
    // A control without a context id (0) opens no help.
    if (id) AfxGetApp()->WinHelp(id, HELP_CONTEXTPOPUP);
    return FALSE;
}

BOOL CQxPublicSheet::CheckTopWords(const CFormTemplate& tmpl, CString& warning) {
    warning.Empty();
    int shown = 0;
    for (const CFormFormula& f : tmpl.formulas)
        if (f.nType >= 100) ++shown;
    // Inverted blocks must be ruled out before areas are summed: columns 3 to 1 would count as 1 -
    // 3 + 1 = -1 wide.
    for (const CFormTopWord& w : tmpl.topWords)
        if (w.nCol2 < w.nCol1 || w.nRow2 < w.nRow1) {
            warning.Format("警告：栏头单元格定义存在不合适的矩形块\n左上角(%d,%d)，右下角(%d,%d)！！\n存盘吗？", w.nCol1,
                           w.nRow1, w.nCol2, w.nRow2);
            return FALSE;
        }
    // Every block's cells are distinct: two blocks share a cell exactly when their rectangles meet,
    // and the cells collected number the blocks' areas.
    const INT_PTR blocks = tmpl.topWords.GetSize();
    bool duplicate = false;
    double count = 0;  // exact for any header; pasted giants only need to differ
    for (INT_PTR i = 0; i < blocks; ++i) {
        const CFormTopWord& a = tmpl.topWords[i];
        // Widening to double before the subtraction keeps extreme coordinates from overflowing
        // int.
        count += (static_cast<double>(a.nCol2) - a.nCol1 + 1) * (static_cast<double>(a.nRow2) - a.nRow1 + 1);
        for (INT_PTR j = i + 1; j < blocks && !duplicate; ++j) {
            const CFormTopWord& b = tmpl.topWords[j];
            // Both ends are inclusive. Columns 1-2 and 2-3 meet in column 2 (1 <= 3 and 2 <= 2);
            // columns 1-2 and 3-4 do not, as 3 <= 2 fails.
            duplicate = a.nCol1 <= b.nCol2 && b.nCol1 <= a.nCol2 && a.nRow1 <= b.nRow2 && b.nRow1 <= a.nRow2;
        }
    }
    if (duplicate) {
        warning = "警告：栏头单元格定义存在重复矩形块！！ 存盘吗？";
        return FALSE;
    }
    // With 2 header rows and 3 shown columns the areas must add up to 6, for example blocks of 2,
    // 2, 1 and 1 cells. The sum means something only because overlaps have already returned above.
    if (count != static_cast<double>(tmpl.nTopNum) * shown) {
        warning = "警告：栏头单元块未定义完备！ 存盘吗？";
        return FALSE;
    }
    return TRUE;
}

BOOL CQxPublicSheet::NumberInUse(int nForm) const {
    CDaoDatabase* db = m_pDoc->pDatabase;
    // A number is taken if either the stored list or the module's data type knows it under the
    // same nFlag; without a database only the data type is asked.
    if (db && QueryLong(db, FormatString("SELECT Count(*) FROM QxFormList WHERE nFlag=%d AND nForm=%d",
                                         m_template.nFlag, nForm)) > 0)
        return TRUE;
    CQxWinApp* app = GetTheApp();
    auto* type = app ? dynamic_cast<CFormDataType*>(app->FindDataType(m_pDoc->nModule)) : nullptr;
    CDocEntry entry;
    return type && type->FindDocEntry(entry, m_template.nFlag, nForm) ? TRUE : FALSE;
}

BOOL CQxPublicSheet::DocumentAllows() {
    auto ask = [this](int what, int index) {
        return m_pDoc->CanChangeTemplate(1, what, index, m_initial, m_template) != 0;
    };
    // The general question comes first, so a document can refuse every kind of change before it is
    // asked about a particular one.
    if (!m_template.IsSameAs(m_initial) && !ask(kChangeAny, 0)) return FALSE;
    if (m_template.nForm != m_initial.nForm) {
        if (NumberInUse(m_template.nForm)) {
            AfxMessageBox("文档模板的序号已被使用，返回修改！", MB_ICONERROR);
            // The general page is brought to the front before the focus moves to its number edit,
            // as the user may be on another page.
            SetActivePage(&m_page1);
            if (CWnd* number = m_page1.GetDlgItem(vxres::IDC_GEN_NUMBER)) m_page1.GotoDlgCtrl(number);
            return FALSE;
        }
        if (!ask(kChangeNumber, 0)) return FALSE;
    }
    if (m_template.sFna != m_initial.sFna && !ask(kChangeTitle, 0)) return FALSE;
    if (m_template.nTopNum != m_initial.nTopNum && !ask(kChangeTopRows, 0)) return FALSE;
    if (m_template.bPageTotal != m_initial.bPageTotal && !ask(kChangePageTotal, 0)) return FALSE;
    // Each list is asked about once, with the index of its first difference; later differences in
    // the same list are not reported separately.
    const int lists[] = {FirstDifference(m_template.formulas, m_initial.formulas),
                         FirstDifference(m_template.topWords, m_initial.topWords),
                         FirstDifference(m_template.headNotes, m_initial.headNotes)};
    const int whats[] = {kChangeColumns, kChangeBlocks, kChangeFields};
    for (int i = 0; i < 3; ++i)
        if (lists[i] != -2 && !ask(whats[i], lists[i])) return FALSE;
    return TRUE;
}

void CQxPublicSheet::OnOK() {
    if (!m_pDoc) return;
    // The general page's values.
    if (m_page1.IsCreated() && !m_page1.UpdateData(TRUE)) return;
    m_template.sFna.TrimRight();
    if (m_template.sFna.IsEmpty()) {
        AfxMessageBox("标题名称不能为空，返回修改。", MB_OK);
        return;
    }
    // The stored form of the title is measured, as the page-total mark takes one of the bytes: the
    // message names 199 with the mark and 200 without it.
    if (m_template.GetStoredTitle().GetLength() > kTitleBytes) {
        AfxMessageBox(FormatString("标题名称太长（%s不能超过%d个字节），返回修改。",
                                   m_template.bPageTotal ? "单页求和时" : "", kTitleBytes - (m_template.bPageTotal ? 1 : 0)),
                      MB_OK);
        return;
    }
    if (m_page1.IsCreated()) {
        const int rows = m_page1.GetTypedTopRows();
        if (!m_page1.TopRowsInRange(rows)) {
            AfxMessageBox("栏头行数不合适，返回修改。", MB_OK);
            return;
        }
        // The typed count reaches the template only here, after the range check and before
        // CheckTopWords, which multiplies by it.
        m_template.nTopNum = rows;
    }
    CString warning;
    if (!CheckTopWords(m_template, warning) && AfxMessageBox(warning, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    if (!DocumentAllows()) return;
    if (!CQxTemplateList::TemplateFits(m_template)) {
        AfxMessageBox(FormatString("文档模板〔%s〕的内容超出存储长度，不能存入！", m_template.sFna.GetString()),
                      MB_ICONERROR);
        return;
    }
    if (!Save()) return;
    if (m_template.nForm != m_initial.nForm || m_template.sFna != m_initial.sFna) RefreshTemplateBox();
    EndDialog(IDOK);
}

BOOL CQxPublicSheet::Save() {
    CDaoDatabase* db = m_pDoc->pDatabase;
    const bool renumbered = m_template.nForm != m_initial.nForm;
    const bool changed = !m_template.IsSameAs(m_initial);
    // Without a database, or with nothing changed, this counts as success and OnOK goes on to
    // close the sheet.
    if (!db || (!renumbered && !changed)) return TRUE;
    const int nFlag = m_template.nFlag;
    const int oldForm = m_initial.nForm;
    const int newForm = m_template.nForm;
    CQxWinApp* app = GetTheApp();
    CDaoDatabase* params = app && app->GetParamDatabase()->IsOpen() ? app->GetParamDatabase() : nullptr;
    try {
        std::optional<CDaoTransaction> paramTransaction;
        // The parameter database takes part only when a number changes and that database is open.
        if (renumbered && params) paramTransaction.emplace(params);
        CDaoTransaction transaction(db);
        if (renumbered) {
            // SFIELDMODE holds the template number as text, hence the quotes around it in the SQL.
            for (const char* table : {"QXPAGESET", "QXFONT", "FIELDWIDTH"})
                db->Execute(FormatString("Update %s Set SFIELDMODE='%d' WHERE nFlag=%d AND SFIELDMODE='%d'", table,
                                         newForm, nFlag, oldForm),
                            dbFailOnError);
            if (params)
                params->Execute(FormatString("Update SysCsTab Set CsNa='%d' Where Cs=%d And CsN=%d And CsNa='%d'",
                                             newForm, static_cast<int>(kDocSettingsGroup), nFlag, oldForm),
                                dbFailOnError);
        }
        if (changed) {
            m_pDoc->MarkColumnsInUse(m_template);
            m_template.SetKeys(db, nFlag, newForm);
            CQxPrintFormat format;
            // Loaded under the new number because the updates above have already moved the rows
            // there. Loading before the delete and saving after the store carries the print
            // settings across the replacement.
            format.Load(db, nFlag, FormatString("%d", newForm));
            // The old number is deleted, while SetKeys has already pointed the template at the new
            // one for Store. Without renumbering both are the same, and the delete makes room for
            // the new rows.
            CFormTemplate::DeleteEverywhere(nFlag, oldForm, db);
            m_template.Store();
            format.Save(db, nFlag, FormatString("%d", newForm));
        }
        transaction.Commit();
        if (paramTransaction) paramTransaction->Commit();
    } catch (const CDaoException& e) {
        AfxMessageBox(e.GetDescription(), MB_ICONERROR);
        return FALSE;
    }
    return TRUE;
}

void CQxPublicSheet::RefreshTemplateBox() {
    CQxWinApp* app = GetTheApp();
    auto* type = app ? dynamic_cast<CFormDataType*>(app->FindDataType(m_pDoc->nModule)) : nullptr;
    CQxTemplateList* box = type ? type->GetTemplateList() : nullptr;
    if (!box || !box->GetSafeHwnd()) return;
    // Refilled before the row is looked up, so that the index selected below fits the new
    // contents.
    box->Refill();
    const int row = type->IndexOfDocEntry(m_template.nFlag, m_template.nForm);
    if (row < 0) return;
    box->EnsureVisible(row, FALSE);
    box->SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}
