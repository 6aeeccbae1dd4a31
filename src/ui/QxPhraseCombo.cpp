/*
 * Keeps a combo box's list in step with phrase rows in a database table. Init must run first: it
 * stores the list and field numbers and the database that the commands later use to address their
 * rows, and fills the list from the table. The context menu sends its commands back to the box,
 * where saving and deleting work on the current window text. Both commands change the table first
 * and touch the list only if that succeeded.
 */
#include "ui/QxPhraseCombo.h"

#include "core/db/QxDbset.h"
#include "core/db/SysCsTabRecord.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoException.h"
#include "platform/dao/SqlText.h"
#include "platform/win/Prompts.h"
#include "res/ProgramResources.h"
#include "res/ResourceIds.h"

BEGIN_MESSAGE_MAP(CQxPhraseCombo, CComboBox)
    ON_COMMAND(vxres::ID_SAVE_PHRASE, OnSavePhrase)
    ON_COMMAND(vxres::ID_DELETE_PHRASE, OnDeletePhrase)
END_MESSAGE_MAP()

namespace {

// The phrase command failed in the engine: shown as a failed command is.
void ReportFailure(const CDaoException& e) { AfxMessageBox(e.GetDescription(), MB_ICONEXCLAMATION); }

}  // namespace

void CQxPhraseCombo::Init(int nListNo, int nFieldNo, CDaoDatabase* pDatabase, const CString& text) {
    m_nListNo = nListNo;
    m_nFieldNo = nFieldNo;
    m_pDatabase = pDatabase;
    m_strText = text;

    SendMessage(CB_SETEXTENDEDUI, TRUE);
    ResetContent();
    ModifyStyle(0, CBS_DROPDOWN);

    vxres::InstallResources();
    // The old menu handle is released before a new one is loaded, which lets Init be called again.
    if (m_menu.GetSafeHmenu()) m_menu.DestroyMenu();
    m_menu.LoadMenu(vxres::IDR_PHRASE_CONTEXT);

    if (!m_pDatabase) return;
    QX_Dbset rs(0, 0, 1, m_pDatabase);
    // The query gives its expression no alias, and Expr1000 is the name the Jet engine assigns to
    // the first unnamed column. Adding an alias or another expression before it would break the
    // binding.
    rs.m_TextName[0] = "Expr1000";
    CString sql;
    sql.Format("Select Rtrim(CsVal) From SysCsTab Where Cs=%d And CsN=%d And CsNa='%d'", kPhraseGroup, m_nListNo,
               m_nFieldNo);
    rs.Open(AFX_DAO_USE_DEFAULT_TYPE, sql);
    while (!rs.IsEOF()) {
        AddString(rs.m_Text[0]);
        rs.MoveNext();
    }
}

void CQxPhraseCombo::OnContextMenu(CWnd*, CPoint point) {
    CMenu* popup = m_menu.GetSubMenu(0);
    if (!popup) return;
    // The box itself is the owner window, so the chosen command arrives in its own message map.
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
}

void CQxPhraseCombo::OnSavePhrase() {
    if (!m_pDatabase) return;
    CString text = GetWindowText();
    if (FindString(-1, text) != CB_ERR) return;
    CSysCsTabRecord row;
    CString field;
    field.Format("%d", m_nFieldNo);
    row.Set(kPhraseGroup, m_nListNo, field, text);
    try {
        CSysCsTabRecord().Insert(row, m_pDatabase, dbFailOnError);
    } catch (const CDaoException& e) {
        ReportFailure(e);
        return;
    }
    // AddString returns the position the item really got, so the right one is selected even in a
    // sorted list.
    SetCurSel(AddString(text));
}

void CQxPhraseCombo::OnDeletePhrase() {
    if (!m_pDatabase) return;
    CString text = GetWindowText();
    // Finds the whole item, unlike the prefix search in OnSavePhrase, so a typed beginning of a
    // phrase deletes nothing.
    int index = FindStringExact(-1, text);
    if (index == CB_ERR) return;
    CString sql;
    // The typed text goes through SqlQuote because it may contain quote characters that would
    // otherwise end the SQL literal.
    sql.Format("Delete From SysCsTab Where Cs=%d And CsN=%d And CsNa='%d' And CsVal=%s", kPhraseGroup, m_nListNo,
               m_nFieldNo, SqlQuote(text).GetString());
    try {
        m_pDatabase->Execute(sql, dbFailOnError);
    } catch (const CDaoException& e) {
        ReportFailure(e);
        return;
    }
    DeleteString(static_cast<UINT>(index));
}
