#pragma once
// CQxchBenDoc: the issue-cost sheet of one business month (document type 151):
// per warehouse and goods with an issue in the month, the opening balance
// plus the month's receipts and the quantity, price and amount issued. Under
// monthly costing the next month's sheet is created, its issue prices or
// amounts may be corrected, and its save writes the month's costs into the
// issue lines and records the month as costed; under per-transaction costing
// a sheet only shows a month's issues at their stored costs, read-only.
// CQxchBenView shows it.
//
//  1. The months form a chain: a month is created, saved or deleted only
//     while no later month is costed and no issue document of it or a later
//     month has a voucher (CheckCostMonth).
//  2. Every save passes that check, whoever recorded the sheet before: a
//     sheet another operator saved must not rewrite costs that later sheets
//     or vouchers rely on. The check is made inside the save's transaction,
//     with the write-backs and the month's costed row (SaveCheckedMonthCosts).
//  3. Nothing is created or saved while a business document is open.
//  4. Each row holds two cells after the template's: the goods name and the
//     edited mark ("1" edited; every row of a new sheet is marked).
//  5. The sheet keeps what it was computed from; a save after a receipt or
//     issue of the month was saved elsewhere, or after the month's sheet was
//     saved elsewhere, is refused (SaveCheckedMonthCosts) and the page keeps
//     its cells: the user computes the sheet again.
//  6. A save stores each edited row's price and its amount as the row shows
//     them: the goods' issue rows add up to the amount to the cent
//     (StockLedger.h invariant 2). The page then shows the saved sheet as the
//     file gives it, which is what it showed.

#include "inventory/costing/StockLedger.h"
#include "inventory/documents/ui/QxchDoc.h"

class CCmdUI;

class CQxchBenDoc : public CQxchDoc {
    DECLARE_DYNCREATE(CQxchBenDoc)
public:
    CQxchBenDoc();
    ~CQxchBenDoc() override;

    void InitDocument() override;
    void BuildFromTemplate() override;
    void DefaultTemplateRow(CFormTemplate& form) override;
    void DefaultColumns(CFormTemplate& form) override;
    int IsColumnShown(CFormTemplate& form, int column) override;
    void DefaultHeadFootFields(CFormTemplate& form) override;
    int IsReadOnly() override;
    int QueryOpen(int openMode) override;
    void NewData() override;
    void LoadData() override;
    void MakeDefaultTopWords(CFormTemplate& form) override;
    int SaveData(int mode) override;
    int HasChanges(CString& prompt) override;

    // Whether a business document is open in the application (note 3).
    static bool BusinessDocumentsOpen();
    // The time field: "%d 年 %d 月".
    CString TimeText() const;

    int m_nMonth = 0;
    CString m_strMonth;
    CString m_strMakerNo;
    CString m_strMaker;
    bool m_bNew = false;
    // What the rows were computed from; after a save, the saved sheet.
    vx::inventory::CCostSheetBasis m_basis;

protected:
    void OnUpdateFileSaveAs(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

private:
    void SetMaker(const CString& number);
    void FillRows(int openFlag);
    // The rows of m_basis in the grid, marked edited when it is a new sheet.
    void ShowBasis();
    bool HasModuleRight30() const;
};
