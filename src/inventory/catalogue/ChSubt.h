#pragma once
// CChSubt: one record of the goods catalogue CH (class groups and goods under
// hierarchical codes) on the coded-record base; with the checks that guard a
// change of a goods-account link, the ledger accounts' in-use mark of stock
// accounts, and the copy of the catalogue into another year file.
//
//  1. Values: long CLAS; texts KNO, NA, ISGOODS ('1' goods, '0' class
//     group), NT0..NT9 (the goods attributes).
//  2. A code is in use while the stock ledger P3 has rows of it or of a code
//     below it, opening rows included; it cannot be deleted then.
//  3. A changed code is carried, inside the base's change transaction, into
//     the stock ledger (the code and every code below it) and, for a
//     first-level group that stays first-level, into the account links of it
//     and the codes below it. A first-level group moved below another group
//     loses its links in every warehouse, and its stock accounts lose their
//     in-use mark unless another link still uses them. A changed code below
//     the first level leaves the links as they are.
//  4. The direct children of a code list class groups before goods.
//  5. An account keeps the ledger's in-use mark (SUBT.OP '1') while some link
//     uses it as stock account (ZWCH.ZNO0).
//  6. The catalogue's stores (write, remove, paste an entry; replace a group's
//     link) ask the catalogue right (0702) first inside their transaction and
//     write nothing without it (kCatalogueRightMessage). Writing an entry
//     unchanged needs no right: the opening-balance editor stores an entry
//     with its opening layer for an operator who holds only right 0705.
//  7. The goods editor changes only what it read: given the entry and the
//     group's link as it read them, the write and the link's replacement read
//     them again inside their transaction and write nothing when another
//     workstation changed or deleted them meanwhile (ListRowRefusal under
//     "存货" + code, "保存"; the opening layers likewise, StockLedger.h).

#include "core/db/QxData.h"
#include "core/db/QxDataArray.h"

class CCopyStatusSink;
class CZwChRecord;

class CChSubt : public CQxData {
    DECLARE_DYNCREATE(CChSubt)
public:
    CChSubt();
    CChSubt(const CChSubt& other);
    CChSubt& operator=(const CChSubt& other);
    ~CChSubt() override;

    LONG& CLAS() { return m_Long[0]; }
    CString& KNO() { return m_Text[0]; }
    CString& NA() { return m_Text[1]; }
    CString& ISGOODS() { return m_Text[2]; }
    CString& NT(int i) { return m_Text[3 + i]; }

    void GetLayout(CString& table, CStringArray& names) override;
    void AllocateValues() override;
    void GetReferenceConditions(CStringArray& conditions) override;
    void UpdateReferences(CDaoDatabase* pDatabase, const CQxData& old) override;
    void GetFieldDescriptions(CQxFieldDescArray& descs) override;
    CString GetOrderBy(const CQxDataLayout& layout, int mode) override;
};

namespace vx::inventory {

// Whether the stock ledger has rows of the code (any warehouse) or of a code
// below it (in the warehouse, when one is given).
bool IsGoodsUsed(const CString& warehouse, const CString& code, CDaoDatabase* pDatabase);
// Whether fixed-asset cards name the account; false for an empty one.
bool IsAccountUsedByAssets(const CString& account, CDaoDatabase* pDatabase);
// Whether voucher lines are posted to the account; false for an empty one.
bool IsAccountUsedByVouchers(const CString& account, CDaoDatabase* pDatabase);
// Invariant 5 for a link of (warehouse, code) whose stock account changes
// from old to new; an empty warehouse or code leaves that part out of the
// exclusion of the link being changed.
void UpdateAccountInUse(const CString& newAccount, const CString& warehouse, const CString& code,
                        const CString& oldAccount, CDaoDatabase* pDatabase);
// Invariant 6: the entry, new (Insert) or in place of the reference
// (Rename), inside the caller's transaction when there is one. False with
// the refusal of the right, or with it empty when the record's own checks
// refused (they tell the user after the transaction).
bool WriteCatalogueEntry(CChSubt& entry, const CChSubt& reference, bool isNew, CDaoDatabase* pDatabase,
                         CString& refusal, const CChSubt* pShown = nullptr);
// Invariant 6: removes the entry with its descendants and, for a first-level
// group, its links in every warehouse (their stock accounts lose the in-use
// mark), in one transaction. With the ledger present a code with stock rows of
// it or below is refused ("该组存货会计科目已有余额或发生额，不能修改！").
// False with the refusal, or with it empty when the removal refused and told.
bool RemoveCatalogueEntry(const CString& code, CDaoDatabase* pDatabase, CString& refusal);
// Invariant 6: pastes the source file's entry of oldCode, with its
// descendants, under newCode: a cut renames it in this file, a copy copies it
// from the source file (links and balances stay behind). newCode becomes the
// code written. False as for RemoveCatalogueEntry; a missing source entry is
// refused ("源对象“code”已不存在，不能粘贴！").
bool PasteCatalogueEntry(CDaoDatabase* pSource, const CString& oldCode, CString& newCode, bool cut,
                         CDaoDatabase* pDatabase, CString& refusal);
// (With pShown, the entry as the editor read it: invariant 7.)
// Invariant 6: the first-level group's link in the warehouse becomes the
// link (dropped when it carries neither an account nor a rate), the old link
// of the previous code going too; the stock accounts' in-use marks follow.
// False with the refusal ("该类组在本仓库已有会计科目设置，不能修改！" when another
// workstation wrote the link meanwhile; "税率不合理！", before the transaction, for
// a rate that is not a finite figure from 0 to 100).
// With pShown, the link of previousCode the editor read (a cleared one: none), invariant 7.
bool ReplaceGroupLink(const CString& warehouse, const CString& previousCode, const CZwChRecord& link,
                      const CString& oldStockAccount, CDaoDatabase* pDatabase, CString& refusal,
                      const CZwChRecord* pShown = nullptr);
// Inserts every catalogue record of the source into the target, codes the
// target has being refused there, in one transaction.
void CopyCatalogue(CDaoDatabase* pSource, CDaoDatabase* pTarget, CCopyStatusSink* pStatus);

}  // namespace vx::inventory
