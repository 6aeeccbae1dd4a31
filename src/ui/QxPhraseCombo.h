#pragma once
// An editable combo box that remembers phrases. The user saves the typed text
// as a phrase, or deletes it, through the box's context menu; saved phrases come
// back in the drop-down list. The phrases of one box are rows of the settings
// table SysCsTab of the given database in group 9007, told apart by a list
// number (CsN) and a field number (CsNa, written as a decimal text).

#include "platform/base/String.h"
#include "platform/win/ComboBox.h"
#include "platform/win/Menu.h"

class CDaoDatabase;

class CQxPhraseCombo : public CComboBox {
public:
    // Settings group of the phrase rows.
    static constexpr LONG kPhraseGroup = 9007;

    CQxPhraseCombo() = default;

    // Called once the control is attached: keeps the values, switches on the
    // extended user interface, empties the list, makes the box a drop-down one,
    // loads the context menu and lists the stored phrases in the order the table
    // gives them. Engine errors of the query reach the caller. Without a
    // database the list stays empty and the phrase commands do nothing.
    void Init(int nListNo, int nFieldNo, CDaoDatabase* pDatabase, const CString& text);

    // The text given to Init, kept for the owner; the box does not use it.
    const CString& GetText() const { return m_strText; }
    int GetListNo() const { return m_nListNo; }
    int GetFieldNo() const { return m_nFieldNo; }
    CDaoDatabase* GetDatabase() const { return m_pDatabase; }

    void OnContextMenu(CWnd* pWnd, CPoint point) override;

    // Save phrase: the window text becomes a phrase unless an item already begins
    // with it (ignoring ASCII case). Delete phrase: the item equal to the window
    // text (ignoring ASCII case) goes from the list and the table. The list changes
    // only after the table did; an engine error is shown in a message box.
    void OnSavePhrase();
    void OnDeletePhrase();

protected:
    CString m_strText;
    int m_nListNo = 0;
    int m_nFieldNo = 0;
    CMenu m_menu;
    CDaoDatabase* m_pDatabase = nullptr;

    DECLARE_MESSAGE_MAP()
};
