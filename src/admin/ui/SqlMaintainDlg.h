#pragma once
// CSqlMaintainDlg: statements of the SQL language run on a year file (template
// 795 "SQL语言数据维护"). The text is typed or read from an SQL file, and can
// be saved to one; 执行SQL runs it and then asks whether to keep the result.
//
//  1. Only the administrator "101" or an operator holding right "0007" runs
//     anything; the dialog checks this itself at every run.
//  2. A run executes the whole text as one statement inside a transaction
//     (SqlMaintenance.h), committed only when the user answers Yes; a text the
//     engine refuses (a second statement after ";" among them) is rolled back
//     and the engine's message shown. The dialog never closes by a run.
//  3. The proposed file name is the year file's entity name made into one
//     safe file name; SQL files are code page 936 text.

#include "platform/win/Edit.h"
#include "ui/QxDlg.h"

class CDaoDatabase;

class CSqlMaintainDlg : public CQxDlg {
public:
    explicit CSqlMaintainDlg(CDaoDatabase* pDatabase, CWnd* pParent = nullptr);

    CDaoDatabase* GetDatabase() const { return m_pDatabase; }
    // The file name proposed by the file dialogs.
    static CString ProposedFileName();

    CString m_strSql;  // edit 1000
    CEdit m_edit;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL CanCloseOK() override;
    void OnReadSql();
    void OnSaveSql();
    DECLARE_MESSAGE_MAP()

private:
    CDaoDatabase* m_pDatabase;
};
