/*
 * Reads, compares, writes and deletes fixed-asset cards in the table AST. Reading goes through
 * ReadCards, which fills the stored fields; Load can add the account names and balances. Save and
 * DeleteShown follow one pattern: open a transaction, check the operator's right, read the stored
 * card again, compare it with what was shown, then write and commit. Since equality also covers
 * the derived fields, they compare against StoredPart.
 */
#include "ledger/accounts/AstRecord.h"

#include <cmath>
#include <utility>

#include "core/db/DbQueries.h"
#include "core/db/ListRowRefusal.h"
#include "core/db/OperatorRights.h"
#include "core/db/QxDbset.h"
#include "core/util/NumberFormat.h"
#include "ledger/accounts/LedgerSessionPort.h"
#include "ledger/accounts/LedgerStatements.h"
#include "ledger/accounts/ZwSubt.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/dao/SqlText.h"

namespace {

// These sizes must match the select list in ReadCards: seven doubles from uy to my, then eleven
// texts from K to bz.
constexpr int kDoubles = 7;
constexpr int kTexts = 11;

// The full name of a ledger account; empty for an empty code or a missing account.
CString AccountFullName(const CString& code, CDaoDatabase* pDatabase) {
    CString fullName;
    if (code.IsEmpty()) return fullName;
    CZwSubt account(1);
    account.KNO() = code;
    CStringArray codes, names;
    // A result of 0 discards whatever the lookup may have left in the text.
    if (account.GetFullName(pDatabase, fullName, codes, names) == 0) fullName.Empty();
    return fullName;
}

// " Where KNO Like 'group-*'", or nothing for an empty group (invariant 4).
CString GroupCondition(const CString& group) {
    if (group.IsEmpty()) return CString();
    return " Where KNO Like " + SqlQuote(SqlLikeLiteral(group) + "-*");
}

// The tolerance is absolute, so a difference of 0.01 counts however large the amounts are.
bool Near(double a, double b) { return std::fabs(a - b) < 1e-6; }

}  // namespace

void CAstRecord::Clear() { *this = CAstRecord(); }

bool CAstRecord::operator==(const CAstRecord& other) const {
    return K == other.K && Near(uy, other.uy) && Near(nu, other.nu) && Near(mmy, other.mmy) &&
           Near(Amy, other.Amy) && Near(zy, other.zy) && Near(zt, other.zt) && Near(my, other.my) &&
           Near(cost, other.cost) && Near(depreciationTaken, other.depreciationTaken) && KNO == other.KNO &&
           ggtz == other.ggtz && cfdd == other.cfdd && sybm == other.sybm && dw == other.dw && MO == other.MO &&
           ZO == other.ZO && BT == other.BT && gb == other.gb && bz == other.bz && fullNameKNO == other.fullNameKNO &&
           fullNameMO == other.fullNameMO && fullNameZO == other.fullNameZO;
}

// Appends the stored part of every card of the condition (invariant 1); the number of cards read.
int CAstRecord::ReadCards(const CString& condition, std::vector<CAstRecord>& cards, CDaoDatabase* pDatabase) {
    QX_Dbset rs(0, kDoubles, kTexts, pDatabase);
    const char* doubles[kDoubles] = {"uy", "nu", "mmy", "Amy", "zy", "zt", "my"};
    for (int i = 0; i < kDoubles; ++i) rs.m_DoubleName[i] = doubles[i];
    // Jet names an unnamed expression after its column position, counted from 0. The seven doubles
    // take positions 0 to 6, so the texts are Expr1007 to Expr1017; inserting a column shifts
    // these names.
    for (int i = 0; i < kTexts; ++i) rs.m_TextName[i].Format("Expr%d", 1000 + kDoubles + i);
    rs.Open(AFX_DAO_USE_DEFAULT_TYPE,
            "Select uy,nu,mmy,Amy,zy,zt,my,RTrim(K),RTrim(KNO),RTrim(ggtz),RTrim(cfdd),RTrim(sybm),RTrim(dw),"
            "RTrim(MO),RTrim(ZO),RTrim(BT),RTrim(gb),RTrim(bz) From AST" +
                condition);
    int count = 0;
    for (; !rs.IsEOF(); rs.MoveNext(), ++count) {
        CAstRecord card;
        // The pointers pair columns with members by position, so their order must follow the
        // select list.
        double* d[kDoubles] = {&card.uy, &card.nu, &card.mmy, &card.Amy, &card.zy, &card.zt, &card.my};
        for (int i = 0; i < kDoubles; ++i) *d[i] = rs.m_Double[i];
        // The method is stored as text and takes text 0, which is why the other ten texts are read
        // from index 1.
        card.K = TextToInt(rs.m_Text[0]);
        CString* t[kTexts - 1] = {&card.KNO, &card.ggtz, &card.cfdd, &card.sybm, &card.dw,
                                  &card.MO,  &card.ZO,   &card.BT,   &card.gb,   &card.bz};
        for (int i = 0; i < kTexts - 1; ++i) *t[i] = rs.m_Text[i + 1];
        cards.push_back(card);
    }
    rs.Close();
    return count;
}

bool CAstRecord::Load(bool withNames, const CString& code, CDaoDatabase* pDatabase) {
    // Cleared before the query, so a failed load cannot leave the previous card's fields behind.
    Clear();
    std::vector<CAstRecord> cards;
    if (ReadCards(" Where KNO=" + SqlQuote(code), cards, pDatabase) == 0) return false;
    *this = cards[0];
    // Costs three name lookups and two balance queries, so callers that need the stored part alone
    // pass false.
    if (withNames) {
        fullNameKNO = AccountFullName(KNO, pDatabase);
        fullNameMO = AccountFullName(MO, pDatabase);
        fullNameZO = AccountFullName(ZO, pDatabase);
        cost = PostedBalance(KNO, 1, CString(), pDatabase);
        // The sign -1 turns the negative sum of a credit balance into a positive amount.
        depreciationTaken = PostedBalance(MO, -1, CString(), pDatabase);
    }
    return true;
}

int CAstRecord::ListCodes(const CString& group, CStringArray& codes, CStringArray& names, CDaoDatabase* pDatabase,
                          std::vector<CAstRecord>* pCards) {
    codes.RemoveAll();
    names.RemoveAll();
    // The same condition serves AST and SUBT, so the names are looked for among the same codes as
    // the cards.
    const CString where = GroupCondition(group);
    std::vector<CAstRecord> cards;
    ReadCards(where + " Order By KNO", cards, pDatabase);
    for (const CAstRecord& card : cards) codes.Add(card.KNO);
    // Gives each code an empty name at the same index, which stays empty when no account row
    // matches.
    names.SetSize(codes.GetSize());
    vx::ledger::ForEachRow(pDatabase, "Select RTrim(KNO),RTrim(NA) From SUBT" + where + " Order By KNO", 2, {},
                           [&](const QX_Dbset& rs) {
                               // Accounts without a card find no match here and are passed over.
                               for (INT_PTR i = 0; i < codes.GetSize(); ++i)
                                   if (codes[i] == rs.m_Text[0]) {
                                       names[i] = rs.m_Text[1];
                                       break;
                                   }
                           });
    // Moved out last, because the codes are taken from these cards above.
    if (pCards) *pCards = std::move(cards);
    return static_cast<int>(codes.GetSize());
}

void CAstRecord::Delete(const CString& code, CDaoDatabase* pDatabase) {
    // With dbFailOnError the engine raises an error and undoes the statement instead of skipping
    // rows silently.
    pDatabase->Execute("Delete From AST Where KNO=" + SqlQuote(code), dbFailOnError);
}

int CAstRecord::DeleteShown(const std::vector<CAstRecord>& shown, CDaoDatabase* pDatabase, CStringArray& refusals,
                            CStringArray* pDeleted) {
    refusals.RemoveAll();
    if (pDeleted) pDeleted->RemoveAll();
    CDaoTransaction transaction(pDatabase);
    // Read under the write lock (invariants 6, 7).
    if (!OperatorHoldsRight(vx::ledger::SessionOperatorNo(), kEditRight, pDatabase)) {
        refusals.Add("您无固定资产卡片编辑权！");
        // Leaves without a Commit, and before any card has been touched.
        return 0;
    }
    int deleted = 0;
    for (const CAstRecord& card : shown) {
        CAstRecord stored;
        const bool found = stored.Load(false, card.KNO, pDatabase);
        // Only the stored part counts: the list read no names and no balances.
        if (!found || stored != card.StoredPart()) {
            refusals.Add(ListRowRefusal("固定资产卡片" + card.KNO,
                                        found ? EListRowChange::kChanged : EListRowChange::kDeleted));
            // One refused card does not stop the rest: of three shown cards with one changed
            // meanwhile, two are deleted, the result is 2 and refusals holds one text.
            continue;
        }
        Delete(card.KNO, pDatabase);
        if (pDeleted) pDeleted->Add(card.KNO);
        ++deleted;
    }
    // Reached after refusals too, so the deletions that did go through are kept.
    transaction.Commit();
    return deleted;
}

void CAstRecord::Insert(CDaoDatabase* pDatabase) const {
    // The values below must follow this column order: seven doubles, the method, ten texts.
    CString sql = "Insert Into AST(uy,nu,mmy,Amy,zy,zt,my,K,KNO,ggtz,cfdd,sybm,dw,MO,ZO,BT,gb,bz) Values(";
    for (double value : {uy, nu, mmy, Amy, zy, zt, my}) sql += SqlDouble(value) + ",";
    CString method;
    method.Format("%d", K);
    // Quoted because K is a text column; ReadCards turns it back into a number.
    sql += SqlQuote(method);
    for (const CString* text : {&KNO, &ggtz, &cfdd, &sybm, &dw, &MO, &ZO, &BT, &gb, &bz}) sql += "," + SqlQuote(*text);
    pDatabase->Execute(sql + ")", dbFailOnError);
}

CAstRecord CAstRecord::StoredPart() const {
    // Works on a copy, so the card on which it is called keeps its names and balances.
    CAstRecord card = *this;
    card.fullNameKNO = card.fullNameMO = card.fullNameZO = CString();
    card.cost = card.depreciationTaken = 0;
    return card;
}

bool CAstRecord::Save(const CAstRecord& saved, CDaoDatabase* pDatabase, CString* pRefusal,
                      const CShownCard* pShown) const {
    // Emptied first so that the caller can tell two kinds of false apart: no text means there was
    // nothing to write, a text means the save was refused.
    if (pRefusal) pRefusal->Empty();
    if (*this == saved) return false;
    CDaoTransaction transaction(pDatabase);
    // Sets the text if one was asked for and returns false, so that each refusal leaves before the
    // Commit.
    const auto refuse = [pRefusal](const CString& text) {
        if (pRefusal) *pRefusal = text;
        return false;
    };
    // Read under the write lock (invariants 6, 8).
    if (!OperatorHoldsRight(vx::ledger::SessionOperatorNo(), kEditRight, pDatabase))
        return refuse("您无固定资产卡片编辑权！");
    if (pShown) {
        CAstRecord stored;
        const bool found = stored.Load(false, KNO, pDatabase);
        // The code was changed on the page, so whatever is stored under the new code was not seen
        // there, and its mere existence is enough to refuse.
        if (KNO != pShown->card.KNO) {
            if (found) return refuse("目标代码“" + KNO + "”产生重码，不能修改！");
        } else if (found != pShown->stored || (found && stored != pShown->card.StoredPart())) {
            // Also reached when the page found no card but one has been stored since: found is
            // then true and the text says "修改".
            return refuse("固定资产卡片" + KNO + "在本页读出之后已被" + (found ? "修改" : "删除") +
                          "，本页没有存盘，请重新打开该卡片！");
        }
    }
    // Delete followed by Insert replaces the row, and under a new code the Delete matches nothing.
    // Both need the one transaction, or a failing Insert would lose the old card.
    Delete(KNO, pDatabase);
    Insert(pDatabase);
    transaction.Commit();
    return true;
}

double CAstRecord::PostedBalance(const CString& code, int sign, const CString& upToMonth, CDaoDatabase* pDatabase) {
    if (code.IsEmpty()) return 0;
    // Sum over no rows is Null, so iif supplies 0 for that case. Of sign, just whether it is
    // negative matters; its size does not scale the result.
    CString sql = CString("Select iif(Count(*)>0,") + (sign < 0 ? "-" : "") + "sum(f*my),0) From P0 Where KNO=" +
                  SqlQuote(code);
    // Months are compared as quoted texts, and the given month itself is included.
    if (!upToMonth.IsEmpty()) sql += " And TT<=" + SqlQuote(upToMonth);
    return QueryDouble(pDatabase, sql + " And Mk='4'");
}
