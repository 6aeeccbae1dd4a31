#pragma once
// CSumGzDoc: the payroll summary (type 147, "工资汇总表"): for one month and
// one format one row per chosen department that has employees of the format
// then, with its code (97), name (98), head count (99) and the sum of each
// number item (field code = item number). Read-only; CSumGzView shows it.
//
//  1. The type's settings list holds exactly the month, the format and the
//     chosen codes joined ("010203"); another length is reset to "01", "1",
//     "01". The summary selection (913) chooses them before every opening;
//     a format without items refuses it ("请先定义工资项目！"). The template
//     number is the format's value; closing stores the choice under 0.
//  2. Rows carry one extra cell: the department's name when the layout shows
//     no name column.
//  3. Text items have no column; a department whose employees have no values
//     shows its head count and empty cells.

#include "docframe/ui/document/QxDoc.h"

class CSumGzDoc : public CQxDoc {
    DECLARE_DYNCREATE(CSumGzDoc)
public:
    static constexpr int kCodeField = 97, kNameField = 98, kCountField = 99;

    CSumGzDoc();
    ~CSumGzDoc() override;

    void OnCloseDocument() override;
    void InitDocument() override;
    void DefaultTemplateRow(CFormTemplate& form) override;
    void DefaultColumns(CFormTemplate& form) override;
    int IsColumnShown(CFormTemplate& form, int column) override;
    void DefaultHeadFootFields(CFormTemplate& form) override;
    int IsReadOnly() override;
    int OpenWithParams(CStringArrayEx params) override;
    int QueryOpen(int openMode) override;
    void LoadData() override;
    int SaveData(int mode) override;

    // The department name of a row (the extra cell).
    CString GetNameExtra(int row) const;

    CString m_strMonth;
    CString m_strFormat;
    CStringArray m_departments;
};
