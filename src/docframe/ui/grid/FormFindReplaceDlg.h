#pragma once
// The find and replace dialog of the table document views (851): the text to
// find and, in replace mode, the text to put in its place, with the
// whole-match box. It remembers what was typed in the settings table of the
// view's database and offers it again; on OK it hands the texts and the flag
// to the view, which does the searching.
//
//  1. Histories, newest at CsN 0 (empty CsNa, the text in CsVal): group 1000
//     the find texts of Find, 1001 the find texts of Replace, 1002 the
//     replacement texts; (1003, 0) holds the whole-match flag as "1" or "0".
//     A group holds at most 51 rows (CsN 0 to 50).
//  2. A text that its combo already offers (letter case aside) leaves the
//     history as it is; any other text is pushed in front of its group.
//  3. Find mode touches groups 1000 and 1003 only, replace mode 1001, 1002
//     and 1003 only.
//  4. Everything OK stores runs in one transaction. Texts are written as SQL
//     literals (an apostrophe is kept, never taken for SQL). When the database
//     refuses, the engine's message is shown, nothing is stored, the view is
//     left as it was and the dialog stays open.
//  5. An empty find text keeps the dialog open without a message.
//  6. A view without a database still searches; nothing is remembered then.
//  7. The combos take at most 200 bytes, the width of the value column.

#include "platform/win/ComboBox.h"
#include "platform/win/Static.h"
#include "ui/QxDlg.h"

class CDaoDatabase;
class CSecondView;

class CFormFindReplaceDlg : public CQxDlg {
public:
    static constexpr LONG kFindGroup = 1000;
    static constexpr LONG kReplaceFindGroup = 1001;
    static constexpr LONG kReplaceWithGroup = 1002;
    static constexpr LONG kWholeMatchGroup = 1003;
    static constexpr LONG kLastHistoryRow = 50;
    static constexpr int kTextLimit = 200;

    // findOnly nonzero: find mode; 0: find and replace.
    CFormFindReplaceDlg(CSecondView* pView, int findOnly, CWnd* pParentWnd = nullptr);

    const CString& GetFindText() const { return m_strFind; }
    const CString& GetReplaceText() const { return m_strReplace; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL CanCloseOK() override;

    // The combo from the group's rows in CsN order; the first entry selected when
    // the initial text is empty.
    void FillHistory(CComboBox& box, LONG group, const CString& initial);
    // Pushes the text in front of the group unless the combo offers it (note 2).
    void Remember(CComboBox& box, LONG group, const CString& text);
    // Stores what OK hands over (note 4); false after showing the engine's refusal.
    bool StoreHistory();
    CDaoDatabase* Database() const;

    CComboBox m_replaceBox;
    CComboBox m_findBox;
    CString m_strFind;
    CString m_strReplace;
    CStatic m_replaceLabel;
    CSecondView* m_pView;
    int m_bFindOnly;

};
