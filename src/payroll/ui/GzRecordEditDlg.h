#pragma once
// CGzRecordEditDlg: what the editors of one payroll set-up record share (a
// department, a format, an item): the record shown and the one stored, a code
// and a name field, the refusal that names the fault and focuses its field,
// and the store itself.
//
//  1. New mode inserts the record; modify mode writes it over the record
//     shown, and only when something changed.
//  2. A refusal of the store, or a database error (told with its
//     description), keeps the dialog open with the focus on the code.

#include "payroll/ui/PayrollListSupport.h"
#include "platform/dao/DaoException.h"
#include "platform/win/Prompts.h"
#include "ui/QxEdit.h"
#include "ui/QxEditDlg.h"

class CDaoDatabase;

template <class Record>
class CGzRecordEditDlg : public CQxEditDlg {
public:
    // The stored record after OK.
    const Record& GetRecord() const { return m_result; }

    CQxEdit m_codeEdit;
    CQxEdit m_nameEdit;

protected:
    // bNew: 1 new, 0 modify the record.
    CGzRecordEditDlg(UINT nTemplate, CDaoDatabase* pDatabase, BOOL bNew, const Record& record, CWnd* pParent)
        : CQxEditDlg(nTemplate, pParent), m_pDatabase(pDatabase), m_bNew(bNew), m_before(record) {}

    // Tells the fault, focuses the field; FALSE, to keep the dialog open.
    BOOL Refuse(const char* text, UINT nField) {
        AfxMessageBox(text, MB_ICONERROR);
        GotoDlgCtrl(GetDlgItem(static_cast<int>(nField)));
        return FALSE;
    }

    // Stores the checked record (invariants 1 and 2); TRUE, with it kept as the result, when stored.
    BOOL Store(const Record& record, UINT nCodeField) {
        bool stored = true;
        try {
            if (m_bNew) stored = record.Insert(m_pDatabase);
            else if (record != m_before) stored = record.Modify(m_pDatabase, m_before);
        } catch (const CDaoException& e) {
            vx::payroll::ReportDatabaseError(e.GetDescription());
            stored = false;
        }
        if (!stored) {
            GotoDlgCtrl(GetDlgItem(static_cast<int>(nCodeField)));
            return FALSE;
        }
        m_result = record;
        return TRUE;
    }

    CDaoDatabase* m_pDatabase;
    BOOL m_bNew;
    Record m_before;
    Record m_result;
};
