#pragma once
// CChFormatDlg: the inventory's data formats (template 921): for each of the 21
// format groups how many items it has (SysCsTab group 5) and what they are
// called (the rows of the group's own Cs). The group list (1006) chooses a
// group, the count combo (1009) sets its item count, and the item list (1007)
// renames an item by editing its row in place.
//
//  1. Every change is written when it is made, each in one transaction (the
//     count row and the group's item rows together); the dialog has no OK and
//     closing it writes nothing.
//  2. A new count keeps the first items (by CsN), drops the rest or adds rows
//     "参数 %d" numbered by their CsN; choosing the count the group already has
//     rewrites nothing but is still logged, with equal counts.
//  3. An item name must be 1 to 50 bytes (GBK); another text leaves the old
//     name in the row and in the file.
//  4. The group list offers no record command at all; the item list only
//     modify, which starts the in-place editing of one selected row.

#include "core/db/SysCsTabRecord.h"
#include "core/util/LongArray.h"
#include "ui/QxDlg.h"
#include "ui/QxListCtrl.h"

class CDaoDatabase;
class CChFormatDlg;

class CChFormatNameList : public CQxListCtrl {
public:
    void AddMenuItems(CMenu* pPopup) override;
    BOOL IsCommandAllowed(UINT nID) override;
    void GetIcons(CUIntArray& icons) override;
    void OnModify() override;

    // The rows of the group's Cs in CsN order; their count.
    int ReadItems(int group);
    void Fill();

    CDaoDatabase* m_pDatabase = nullptr;
    int m_nGroup = -1;
    CSysCsTabRecordArray m_items;

protected:
    void OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()
};

class CChFormatGroupList : public CQxListCtrl {
public:
    void AddMenuItems(CMenu* pPopup) override;
    BOOL IsCommandAllowed(UINT nID) override;
    void GetIcons(CUIntArray& icons) override;

    void Fill();
    // The selected group's index, -1 when none.
    int GetSelectedGroup();
    // Shows the count n of group index i, stored meanwhile.
    void ShowCount(int i, int n);

    CChFormatDlg* m_pDlg = nullptr;
    CDaoDatabase* m_pDatabase = nullptr;
    CLongArray m_maxima;
    CSysCsTabRecordArray m_groups;

protected:
    void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()
};

class CChFormatDlg : public CQxDlg {
public:
    static constexpr int kLogModule = 7;
    static constexpr int kLogOperation = 5;

    explicit CChFormatDlg(CDaoDatabase* pDatabase, CWnd* pParent = nullptr);

    CDaoDatabase* GetDatabase() const { return m_pDatabase; }

    // Shows the item list and the count choices of the selected group.
    void OnGroupSelected();
    // Applies the count chosen in the combo (also the combo's close-up).
    void OnCountCloseUp();

    CDaoDatabase* m_pDatabase;
    CChFormatGroupList m_groups;
    CChFormatNameList m_names;
    int m_nCount = -1;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    DECLARE_MESSAGE_MAP()
};
