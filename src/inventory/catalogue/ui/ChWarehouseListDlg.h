#pragma once
// CChWarehouseListDlg: the warehouses of the year file (template 916), kept up
// or, with the pick flag, chosen from; CChWarehouseList is its list (1000) and
// CChWarehouseDlg (template 915) edits one warehouse.
//
//  1. Every command that changes warehouses (new, open, modify, delete, cut,
//     paste) needs right 0701, from the menu, the keys or a sent command.
//  2. New proposes the last code plus one, two digits ("00" after "99", which
//     the editor refuses), starting from the selected warehouse's name and
//     attribute values.
//  3. Delete asks nothing: a warehouse with stock lines or a stock-account
//     link stays with its own message; the others go, logged in one entry.
//  4. Paste (clipboard format 516) numbers the rows after the last code and
//     reads them only from an existing year data file other than this one; a
//     cut deletes the source warehouses there, a refusal keeping the source.
//  5. Each failing code is reported and the next one is still done.
//  6. The editor opened on a warehouse that another workstation changed or
//     deleted since the list read it stores nothing: its OK names the
//     warehouse, the editor ends and the list shows the rows as stored.

#include "inventory/catalogue/GdLibRecord.h"
#include "ui/QxDlg.h"
#include "ui/QxEdit.h"
#include "ui/QxEditDlg.h"
#include "ui/QxListCtrl.h"

class CDaoDatabase;
class CChWarehouseListDlg;

class CChWarehouseList : public CQxListCtrl {
public:
    static constexpr UINT kClipboardFormat = 516;

    // Reads every warehouse again and shows it.
    void Fill();
    // Selects and shows the row of the code's place.
    void SelectCode(const CString& code);

    BOOL IsCommandAllowed(UINT nID) override;
    UINT GetClipboardFormat() override;
    CString GetDatabasePath() override;
    void GetIcons(CUIntArray& icons) override;
    void OnNew() override;
    void OnOpen() override;
    void OnModify() override;
    void OnDelete() override;
    void OnCut() override;
    void OnPaste() override;

    CChWarehouseListDlg* m_pDlg = nullptr;
    CDaoDatabase* m_pDatabase = nullptr;
    BOOL m_bPick = FALSE;
    int m_nAttributes = 0;
    CGdLibRecord m_captions;
    CGdLibArray m_records;

private:
    void Edit(const CGdLibRecord& record, BOOL bNew);
};

class CChWarehouseListDlg : public CQxDlg {
public:
    // bPick: Enter, double click and OK choose the selected warehouse into the code.
    CChWarehouseListDlg(CDaoDatabase* pDatabase, const CString& code = CString(), BOOL bPick = FALSE,
                        CWnd* pParent = nullptr);

    CDaoDatabase* GetDatabase() const { return m_pDatabase; }
    // The code selected on opening; after a choice the chosen one.
    CString GetCode() const { return m_strCode; }
    BOOL IsPick() const { return m_bPick; }

    CDaoDatabase* m_pDatabase;
    CString m_strCode;
    BOOL m_bPick;
    int m_nAttributes = 0;
    CChWarehouseList m_list;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    friend class CChWarehouseList;
    void Choose(const CString& code);
};

class CChWarehouseDlg : public CQxEditDlg {
public:
    static constexpr int kLogModule = 7;
    static constexpr int kLogOperation = 0;

    CChWarehouseDlg(CDaoDatabase* pDatabase, CGdLibRecord record, BOOL bNew, CWnd* pParent = nullptr);

    // The warehouse as stored after OK.
    const CGdLibRecord& GetRecord() const { return m_record; }

    CDaoDatabase* m_pDatabase;
    CGdLibRecord m_record;
    CGdLibRecord m_old;
    CGdLibRecord m_captions;
    int m_nAttributes = 0;
    BOOL m_bNew;
    CString m_strCode;
    CString m_strName;
    CString m_strValues[10];
    CQxEdit m_codeEdit;
    CQxEdit m_nameEdit;
    CQxEdit m_valueEdits[10];

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL CanCloseOK() override;

private:
    BOOL Refuse(const char* text, unsigned nField);
};
