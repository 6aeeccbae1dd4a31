#pragma once
// CChCatalogDlg: the goods catalogue (template 917), one class group at a time,
// in three uses: setting it up (new class groups and goods, modify, delete,
// cut, copy and paste), the opening balances of one warehouse (each entry's
// opening quantity, unit price and amount, the layers of a first-in or last-in
// goods, and for the first-level groups the warehouse's tax rate and account
// links), and choosing a code for another window.
//
//  1. Uses by the constructor: pick mode 0 sets up (opening flag 0) or keeps
//     the opening balances (opening flag 1); 1 chooses a goods, entering class
//     groups; 2 and 3 choose any code. The period flag adds the months, the
//     warehouse ("全部") and the accounted-only box, and clears the opening flag.
//  2. Right 0702 changes the catalogue, 0705 the opening balances: with 0705
//     only the buttons are disabled, yet Enter or a double click on a goods
//     (or a layer row) opens its editor, where only the layer can change.
//     Without either right no editor opens.
//  3. Goods are added inside a class group only; the top level holds class
//     groups. While the name filter is in use the list shows the goods whose
//     name holds the typed text (taken literally, quotes and brackets too)
//     and nothing can be changed, copied or moved.
//  4. Paste (clipboard format 515) reads codes from this file or from another
//     existing year data file only; a cut from another file is a copy. Each
//     code is pasted, reported when refused, and the next one still done.
//  5. Messages of a delete or paste, which run in one transaction, are shown
//     after it has ended.
//
// Choosing a code from another window (the document entry, report criteria):
//   CString code = start;
//   if (CChCatalogDlg::PickCode(pDatabase, 1, code, pParent)) ... code is the goods chosen
// Mode 1 chooses a goods (class groups are entered), mode 2 any code. The
// catalogue opens at the start code's level with it selected.

#include "core/db/QxDataArray.h"
#include "platform/base/StringArray.h"
#include "ui/QxCodePickDlg.h"

class CDaoDatabase;

class CChCatalogDlg : public CQxCodePickDlg {
public:
    static constexpr UINT kClipboardFormat = 515;
    static constexpr int kLogModule = 7;
    static constexpr int kCatalogueLog = 1;

    CChCatalogDlg(CDaoDatabase* pDatabase, int nMode, const CString& startCode, const CString& warehouse,
                  BOOL bPeriod, BOOL bOpening, BOOL bAccounted, CWnd* pParent = nullptr);

    // Runs the catalogue modally to choose a code (nMode 1 a goods, 2 any code),
    // starting at code's level; on OK answers true with the chosen code in code.
    static bool PickCode(CDaoDatabase* pDatabase, int nMode, CString& code, CWnd* pParent = nullptr);

    CDaoDatabase* GetDatabase() const { return m_pDatabase; }
    BOOL IsOpening() const { return m_bOpening; }
    BOOL IsPeriod() const { return m_bPeriod; }
    // The chosen code after OK (the current level while browsing).
    CString GetCode() const { return m_strCode; }

    // ---- hooks of the code-pick base ----
    BOOL IsCommandEnabled(UINT nID) override;
    void SetupColumns() override;
    void GetRowTexts() override;
    void AddMenuItems(CMenu* pPopup) override;
    BOOL IsCommandAllowed(UINT nID) override;
    void GetIcons(CUIntArray& icons) override;
    int GetColumnFormat(int nColumn) override;
    UINT GetClipboardFormat() override;
    void CloseWithOK() override;
    BOOL CodeExists(const CString& code) override;
    BOOL IsCodeUsed(const CString& code) override;
    BOOL IsLeafCode(const CString& code) override;
    BOOL CanOpenCode(const CString& code) override;
    BOOL OnNewOrModify(CString& code, BOOL bNew) override;
    BOOL CanDelete(const CString& code, const CString& shownName) override;
    void DeleteCodes(const CString& code) override;
    BOOL MoveOrCopyCodes(CDaoDatabase* pSource, const CString& oldCode, const CString& newCode, BOOL bCut) override;
    int ReadCodes(CStringArray& codes, BOOL* pbCut) override;
    void InitControls() override;
    void AfterInit() override;

    // "增类组" and "增存货年初余额".
    void AddClassGroup();
    void AddOpeningLayer();

    CString m_strWarehouse;
    BOOL m_bPeriod;
    BOOL m_bOpening;
    BOOL m_bAccounted;
    // Set before DoModal in a period pick: "%4d" year, first and last month (two characters each).
    CString m_strPeriod;
    CString m_strFromMonth;
    CString m_strToMonth;
    CString m_strTime;
    CString m_strFilter;
    int m_nYear = 0;
    int m_nEditMode = 0;
    BOOL m_bAddGoods = TRUE;
    BOOL m_bAddLayer = FALSE;
    CStringArray m_captions;
    int m_nExtra = 0;
    // Whether each list row is a goods (layer rows count with their goods).
    CArray<int, int> m_rowGoods;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnFilterChanged();
    void OnWarehouseCloseUp();
    void OnAddGoodsButton();
    void OnAddClassButton();
    void OnModifyButton();
    void OnDeleteButton();
    void OnEnterButton();
    void OnOpenButton();
    void OnCloseButton();
    DECLARE_MESSAGE_MAP()

private:
    bool IsTopLevel() const { return m_strCode.IsEmpty(); }
    bool HasFilter() const { return !m_strFilter.IsEmpty(); }
    // The selected row's index when exactly one is selected, else -1.
    int SingleSelectedRow();
    bool m_bFilling = false;
};
