#pragma once
// CZwSubt: one account of an account table: the general ledger's chart of
// accounts (mode 1, table Subt) or the cashier book's accounts (mode 0, table
// XM), which have the same layout. Loading, inserting, renaming, deleting and
// batch changes are the coded record's (CQxData); this class gives the layout,
// the field checks, what makes an account used, the cascade of a changed code
// into every module's tables and the rule of batch changes.
//
//  1. The mode lives in the first parameter cell, so every copy of a record
//     (Assign, the copy constructor, list elements) keeps it.
//  2. Values: longs CLAS, DLF, DLW; texts KNO, NA, OP, FZ, FZN, DL, K0..K4;
//     the accessors name them.
//  3. An account is used when it or a descendant has a use mark other than
//     '0', or when a column that some module lists for the kind "SUBT" (mode
//     1) or "XM" (mode 0) holds its code or a descendant's. A changed code is
//     carried into those same columns, inside the rename's transaction.
//  4. A batch change sets quantity or currency accounting (FZ other than '0')
//     only on accounts without sub-accounts; clearing it reaches every one.
//  5. CreateTable creates or upgrades an account table in one transaction (a
//     savepoint inside the caller's): the move of item group 9 and the change
//     of columns land together or not at all. "科目组已用完，无法升级数据！"
//     leaves the table in its older layout.

#include "core/db/QxData.h"
#include "core/db/QxDataArray.h"

class CZwSubt : public CQxData {
    DECLARE_DYNCREATE(CZwSubt)
public:
    CZwSubt();
    explicit CZwSubt(int nMode);
    CZwSubt(const CZwSubt& other);
    CZwSubt& operator=(const CZwSubt& other);
    ~CZwSubt() override;

    int GetMode() const { return m_Param.GetSize() > 0 ? m_Param[0] : 0; }
    void SetMode(int nMode);

    // Invariant 2.
    LONG& CLAS() { return m_Long[0]; }
    LONG& DLF() { return m_Long[1]; }
    LONG& DLW() { return m_Long[2]; }
    CString& KNO() { return m_Text[0]; }
    CString& NA() { return m_Text[1]; }
    CString& OP() { return m_Text[2]; }
    CString& FZ() { return m_Text[3]; }
    CString& FZN() { return m_Text[4]; }
    CString& DL() { return m_Text[5]; }
    CString& K(int i) { return m_Text[6 + i]; }

    void GetLayout(CString& table, CStringArray& names) override;
    void AllocateValues() override;
    void GetReferenceConditions(CStringArray& conditions) override;
    void UpdateReferences(CDaoDatabase* pDatabase, const CQxData& old) override;
    void GetFieldDescriptions(CQxFieldDescArray& descs) override;
    void AdjustBatchMask(CDaoDatabase* pDatabase, CQxData& mask, const CQxData& values) override;

    // "Subt" or "XM" by the mode; the code kind "SUBT" or "XM".
    CString TableName() const;
    CString CodeKind() const;

    // Creates or upgrades the account table of that name (invariant 5).
    void CreateTable(const CString& name, CDaoDatabase* pDatabase);
    // The same without a transaction of its own and without the reopen; true
    // when the caller must reopen the database after committing.
    static bool CreateOrUpgradeTable(const CString& name, CDaoDatabase* pDatabase);

    // One copy of this record per code, each with KNO replaced.
    void MakeRecords(const CStringArray& codes, CQxDataArray& out) const;
    // Entry d is 1 when some item account (OP 'a') names item group d in K0..K4.
    void GetUsedItemGroups(CDaoDatabase* pDatabase, int groups[10]);
    // The ledger accounts with OP 'a', each named by its full name; the count.
    int LoadItemAccounts(CDaoDatabase* pDatabase, CQxDataArray& out);
    // 1 when the code is one item account (its name becomes the full name), else 0.
    int LoadItemAccount(const CString& code, CDaoDatabase* pDatabase);
    // Keeps in entry j the widest level-j segment of the ledger's codes; the level count.
    int GetCodeStructure(CArray<int, int>& widths, CDaoDatabase* pDatabase);
    // The chart of accounts KJKM.txt, the item files XM<n>.txt of the groups
    // in use, or one of them, written into the folder (AccountExport.h).
    void ExportAccounts(const CString& folder, CDaoDatabase* pDatabase);
    void ExportItemFiles(const CString& folder, CDaoDatabase* pDatabase);
    void ExportItemFile(int digit, const CString& folder, CDaoDatabase* pDatabase);
};

// The name of the currency of that code, empty when WBT has none.
CString GetCurrencyName(const CString& code, CDaoDatabase* pDatabase);
