/*
 * Keeps the voucher class table CerCls consistent with the vouchers in CerDir, whose numbers begin
 * with a class code. The length rules depend on how many classes and vouchers exist and on whether
 * a class is being added or edited. Deleting and pasting each run in a transaction of their own
 * and return how many classes they changed.
 */
#include "ledger/vouchers/VoucherClassRules.h"

#include "core/db/DbQueries.h"
#include "core/db/ListRowRefusal.h"
#include "ledger/vouchers/CodeName.h"
#include "ledger/vouchers/VoucherClasses.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/dao/SqlText.h"

int CountVouchers(CDaoDatabase* pDatabase) { return QueryLong(pDatabase, "Select Count(*) From CerDir"); }

int CountVoucherClasses(CDaoDatabase* pDatabase) { return QueryLong(pDatabase, "Select Count(*) From CerCls"); }

int GetRequiredClassCodeLength(BOOL bNew, CDaoDatabase* pDatabase) {
    const int classes = CountVoucherClasses(pDatabase);
    // The stored codes set the length once vouchers exist, several classes exist, or a second
    // class is being added; otherwise 2 is only a suggestion.
    if (CountVouchers(pDatabase) > 0 || classes > 1 || (classes == 1 && bNew))
        return QueryLong(pDatabase, "Select Max(Len(Trim(CNO))) From CerCls");
    return 2;
}

CString CheckClassCodeLength(const CString& code, BOOL bNew, int& nLength, CDaoDatabase* pDatabase) {
    const int vouchers = CountVouchers(pDatabase);
    const int classes = CountVoucherClasses(pDatabase);
    nLength = GetRequiredClassCodeLength(bNew, pDatabase);
    // Editing the sole class while there are no vouchers leaves the length free: nLength is 2, yet
    // a code of three characters passes. With three classes of two characters the same code is
    // refused.
    const bool fixed = classes > 1 || (classes == 1 && bNew) || (vouchers > 0 && !bNew);
    if (code.GetLength() == nLength || !fixed) return CString();
    CString message;
    message.Format("类别字应为%d个字符，请重输!", nLength);
    return message;
}

int DeleteVoucherClass(const CCodeName& shown, CDaoDatabase* pDatabase, CString* pRefusal) {
    if (pRefusal) pRefusal->Empty();
    const CString label = "类别字“" + shown.code + "”";
    auto refuse = [&](const CString& text) {
        // Leaves before Commit, so a refusal deletes nothing; the text is dropped when the caller
        // passed no pRefusal.
        if (pRefusal) *pRefusal = text;
        return 0;
    };
    CDaoTransaction transaction(pDatabase);
    // Read under the write lock: the class as it is stored now, then its vouchers.
    EListRowChange change;
    if (VoucherClassChanged(shown, pDatabase, change)) return refuse(ListRowRefusal(label, change));
    CString used;
    // The binary comparison keeps classes differing only in case apart, and vouchers of any month
    // count.
    used.Format("Select Count(*) From CerDir Where strcomp(LEFT(CER,%d),%s,0)=0", shown.code.GetLength(),
                SqlQuote(shown.code).GetString());
    if (QueryLong(pDatabase, used) >= 1) return refuse(label + "已存在记账凭证，不能删除！");
    pDatabase->Execute("Delete From CerCls Where Trim(CNO)=" + SqlQuote(shown.code), dbFailOnError);
    transaction.Commit();
    return 1;
}

int PasteVoucherClasses(const CStringArray& codes, CDaoDatabase* pSource, CDaoDatabase* pDatabase,
                        CStringArray* pAdded) {
    // One transaction covers the whole paste, so an error midway keeps none of the classes.
    CDaoTransaction transaction(pDatabase);
    int added = 0;
    for (INT_PTR i = 0; i < codes.GetSize(); ++i) {
        // A code the source file no longer holds has no name to copy.
        if (QueryLong(pSource, "Select Count(*) From CerCls Where Trim(CNO)=" + SqlQuote(codes[i])) < 1) continue;
        const CCodeName pair(codes[i], GetVoucherClassNameTrim(codes[i], pSource));
        // A code that is not inserted is passed over without ending the paste: of three codes, one
        // gone from the source and one not inserted, the result is 1.
        if (!InsertVoucherClass(pair, pDatabase)) continue;
        ++added;
        if (pAdded) pAdded->Add(codes[i]);
    }
    transaction.Commit();
    return added;
}
