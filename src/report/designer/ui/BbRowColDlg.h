#pragma once
// CBbRowColDlg: rows and columns to insert or delete (template 825). The
// view sets the grid's row and column counts and the current cell, runs
// DoModal, and on IDOK inserts or deletes with the answer:
//   CBbRowColDlg dlg(1, this); dlg.m_nRows = ...; if (dlg.DoModal() == IDOK)
//   CBbEditCommands::InsertRowsColumns(core, dlg.m_answer.startColumn,
//       dlg.m_answer.startRow, dlg.m_answer.columns, dlg.m_answer.rows);
// The tests and messages are CBbCellDialogRules::CheckRowCol's; a failure
// shows in a warning box titled "Vexlor软件" and keeps the dialog open with
// the focus on its field. Spins step within their limits and beep beyond.

#include "report/designer/BbCellDialogRules.h"
#include "ui/QxDlg.h"
#include "ui/QxEdit.h"

struct NMHDR;

class CBbRowColDlg : public CQxDlg {
public:
    // insert: 1 to insert, 0 to delete.
    explicit CBbRowColDlg(int insert, CWnd* pParent = nullptr);

    int m_nInsert;
    int m_nRows = 0;
    int m_nColumns = 0;
    int m_nCurRow = 0;
    int m_nCurColumn = 0;
    CBbCellDialogRules::RowColAnswer m_answer;  // out
    CQxEdit m_columnEdit;

    // One step of a spin (TRUE: up); FALSE (a beep) when a limit blocks it.
    BOOL Step(int spinId, BOOL up);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL CanCloseOK() override;
    void OnSpin(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()
};
