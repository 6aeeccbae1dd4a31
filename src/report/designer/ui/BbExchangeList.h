#pragma once
// CBbExchangeList: the tables of the exchange dialog with their upload
// numbers ("上报表号", "原表号", "原表名"). Export mode: rows come from the
// tree, once each. Import mode: the file's tables, each with image 0 when
// its upload number names a valid place at the receiver, else image 1.
// The upload number is edited in place (modify, open, double click);
// delete removes a row.

#include <vector>

#include "platform/win/Edit.h"
#include "report/designer/BbExchange.h"
#include "ui/QxListCtrl.h"

class CBbExchangeDlg;

class CBbExchangeList : public CQxListCtrl {
public:
    static constexpr UINT kEditorId = 1;

    CBbExchangeDlg* m_pDlg = nullptr;
    int m_nMode = 0;
    std::vector<BbExchangeRow> m_rows;

    void InitColumns();
    // Replaces every row.
    void SetRows(const std::vector<BbExchangeRow>& rows);
    // Export: the table of the year file, unless listed already or missing.
    BOOL AddReport(int no, const CString& childNo);
    // Selects the row of the key (source key in export mode, upload number in import mode).
    BOOL SelectKey(const CString& key);
    int GetSelectedRow() const;

    // Opens the in-place editor on the selected row's upload number.
    void BeginEdit();
    BOOL IsEditing() const { return m_editRow >= 0; }
    // Ends the edit with the typed text; FALSE (after the message) when it is refused.
    BOOL CommitEdit(const CString& typed);
    // Ends the edit with the editor's text.
    BOOL CommitCurrentEdit() { return CommitEdit(m_editor.GetWindowText()); }

protected:
    void GetIcons(CUIntArray& icons) override;
    BOOL IsCommandAllowed(UINT nID) override;
    void AddMenuItems(CMenu* pPopup) override;
    void OnOpen() override;
    void OnModify() override;
    void OnDelete() override;
    void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnEditorKillFocus();
    DECLARE_MESSAGE_MAP()

private:
    void ShowRow(int row);
    CEdit m_editor;
    int m_editRow = -1;
};
