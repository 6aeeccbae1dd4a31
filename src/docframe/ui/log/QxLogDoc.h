#pragma once
// CQxLogDoc: the operation log as a read-only table document (document type
// 990, entry 0 of the log's document type that the first grid module
// registers). Before it opens it asks, through the log query dialog
// (CLogQueryDlg), which task to show; then every entry of that task is one
// row: its time cut into the time columns, the operator, the entry code, the
// code's operation name and the note.
//
//  1. The query of the last opening is kept in the document type's settings
//     list, five texts: [0] the date ("yyyymm" and the day or two blanks),
//     [1] machine, [2] operator, [3] operation, [4] the task number ("%d"). A
//     list that does not hold exactly five texts starts again from the current
//     month with nothing else chosen.
//  2. Nothing opens while the log switch is off ("日志开关未打开！"), when the
//     log database is not open (a message names its file), when the query is
//     cancelled, or when the chosen task has meanwhile been cleared (no
//     message). The query is kept only for an opening that goes on.
//  3. The entries are read from the application's log database, ordered by
//     time and, at the same time, by code descending. Only the columns shown
//     get their texts; the column of each field code is looked up once per
//     loading, not per row. A task without entries gives no rows (the
//     framework then shows one empty row).
//  4. Errors of the log database end the opening with the engine's message.
//  5. The document is read-only and never saved.

#include "app/OperationLog.h"
#include "docframe/ui/document/QxDoc.h"

class CQxLogDoc : public CQxDoc {
    DECLARE_DYNCREATE(CQxLogDoc)
public:
    CQxLogDoc();
    ~CQxLogDoc() override;

    // ---- overrides of the table document ----
    void InitDocument() override;
    void DefaultTemplateRow(CFormTemplate& form) override;
    void DefaultColumns(CFormTemplate& form) override;
    void DefaultHeadFootFields(CFormTemplate& form) override;
    // Invariant 2; 0 cancels the opening.
    int QueryOpen(int openMode) override;
    // Invariant 3.
    void LoadData() override;

    // The application's log database when it is open, else null.
    static CDaoDatabase* GetLogDatabase();

    // Indexes of the query texts in the settings list (invariant 1).
    enum : int { kDateText, kMachineText, kOperatorText, kOperationText, kTaskText, kQueryTexts };

    // Fields, in the order of the document's data model.
    COperationLog m_task;
    CString m_strDate;
    CString m_strMachine;
    CString m_strOperator;
    CString m_strOperation;

private:
    // The dialog and the task (invariant 2), outside the error handling.
    int RunQuery();
};
