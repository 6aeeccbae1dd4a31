#pragma once
// CAstRecord: one fixed-asset card, the row of AST keyed by the asset's
// account code, with what the card shows besides: the full names of the
// asset's, the accumulated-depreciation and the expense accounts, the cost and
// the depreciation taken.
//
//  1. Stored: the method K; the doubles uy, nu, mmy, Amy, zy, zt, my; the texts
//     KNO, ggtz, cfdd, sybm, dw, MO, ZO, BT, gb, bz. Derived, never written:
//     the three full names, the cost and the depreciation taken.
//  2. Two cards are equal when the methods are equal, each double (the two
//     balances included) differs by less than 1e-6 and every text (the full
//     names included) is equal byte for byte.
//  3. The cost is the posted balance of KNO, the depreciation taken the posted
//     credit balance of MO: reviewed lines of P0 only (Mk '4'), opening rows
//     included; 0 when the code is empty or has no such lines.
//  4. The cards of a class group are those whose code lies below the group's
//     code ("171-..."); neither the group itself nor a code that merely
//     begins with the same digits.
//  5. Save writes the card in one transaction: the row of its code is replaced,
//     or nothing changes. An unchanged card writes nothing; a card whose code
//     changed is stored beside the card of the old code, which stays. Every
//     text reaches SQL through SqlQuote.
//  6. Save checks the logged-in operator's right to edit cards (kEditRight)
//     in the year file inside its transaction, and writes nothing without it.
//  7. A list deletes only the cards it showed: DeleteShown checks the right,
//     then reads each card again inside its one transaction; a card another
//     workstation changed, deleted or made anew under the code since the list
//     read it stays, named by its refusal (ListRowRefusal), and the other
//     cards of the selection go.
//  8. A page's save writes only over what the page read (CShownCard: the
//     stored part of the card under the page's code, or none). After the
//     right, Save reads the card of the code it writes: under the page's code
//     it must be stored as the page read it ("固定资产卡片<code>在本页读出之后
//     已被修改（删除），本页没有存盘，请重新打开该卡片！" else); under another
//     code none may be stored, for the page never showed it ("目标代码“<code>”
//     产生重码，不能修改！" else). Nothing is written on a refusal.

#include <vector>

#include "platform/base/String.h"
#include "platform/base/StringArray.h"

class CDaoDatabase;
struct CShownCard;

class CAstRecord {
public:
    // The ledger's right to edit fixed-asset cards (invariant 6).
    static constexpr const char* kEditRight = "0130";

    CAstRecord() = default;

    void Clear();
    bool operator==(const CAstRecord& other) const;
    bool operator!=(const CAstRecord& other) const { return !(*this == other); }

    // Clears the record and reads the card of the code; false (record cleared)
    // when there is none. With names, the full names and the two balances too.
    bool Load(bool withNames, const CString& code, CDaoDatabase* pDatabase);
    // The codes of the cards under the class group (all cards for an empty
    // group), ordered, and beside each the name of its account (empty when the
    // account is missing); the count. With pCards, the cards as stored, in the
    // same order (no names, no balances).
    static int ListCodes(const CString& group, CStringArray& codes, CStringArray& names, CDaoDatabase* pDatabase,
                         std::vector<CAstRecord>* pCards = nullptr);
    // Removes the card of the code; an engine error reaches the caller.
    static void Delete(const CString& code, CDaoDatabase* pDatabase);
    // Deletes the cards as a list read them (invariant 7): the number deleted,
    // their codes in *pDeleted when given, a refusal per card left (or the
    // one refusal of a missing right) in `refusals`. An engine error reaches
    // the caller after the rollback, every card as it was.
    static int DeleteShown(const std::vector<CAstRecord>& shown, CDaoDatabase* pDatabase, CStringArray& refusals,
                           CStringArray* pDeleted = nullptr);
    // Inserts the stored row; an engine error reaches the caller.
    void Insert(CDaoDatabase* pDatabase) const;
    // Writes the card in place of any card of its code (invariant 5) unless it
    // equals saved or the operator lacks the right (invariant 6, the refusal
    // set when asked); true when something was written. With pShown, what
    // the page read, only over that (invariant 8). An engine error reaches
    // the caller after the rollback, the stored card as it was.
    bool Save(const CAstRecord& saved, CDaoDatabase* pDatabase, CString* pRefusal = nullptr,
              const CShownCard* pShown = nullptr) const;
    // The card without its derived part (names and balances): what the table holds.
    CAstRecord StoredPart() const;
    // The posted balance of an account times sign (invariant 3), of the
    // months up to and including upToMonth when it is not empty; 0 for an
    // empty code.
    static double PostedBalance(const CString& code, int sign, const CString& upToMonth, CDaoDatabase* pDatabase);

    int K = 0;  // depreciation method: 0 straight line, 1 workload, 2 sum of the years' digits, 3 double declining
    double uy = 0;   // useful life in years, or the total workload (method 1)
    double nu = 0;   // quantity
    double mmy = 0;  // purchase price
    double Amy = 0;  // installation cost
    double zy = 0;   // salvage value
    double zt = 0;   // months of one run, or the workload of this run (method 1)
    double my = 0;   // carried unchanged
    CString KNO;   // the asset's account; key
    CString ggtz;  // model and size
    CString cfdd;  // location
    CString sybm;  // department
    CString dw;    // unit of the quantity
    CString MO;    // accumulated-depreciation account
    CString ZO;    // depreciation expense account
    CString BT;    // purchase month, yyyymm
    CString gb;    // workload unit (method 1)
    CString bz;    // remarks
    CString fullNameKNO;
    CString fullNameMO;
    CString fullNameZO;
    double cost = 0;
    double depreciationTaken = 0;

private:
    // Appends the stored part of every card of the condition (" Where ...",
    // may end in an Order By); the number read.
    static int ReadCards(const CString& condition, std::vector<CAstRecord>& cards, CDaoDatabase* pDatabase);
};

// What a card page read under its code (invariant 8): the stored part of the card, or, when none was
// stored, a card holding the code alone.
struct CShownCard {
    CAstRecord card;
    bool stored = false;
};
