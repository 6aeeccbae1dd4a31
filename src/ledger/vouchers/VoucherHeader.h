#pragma once
// CVoucherHeader: one row of the voucher directory CERDIR, and the voucher
// store: the one place where vouchers are numbered, written, read, deleted,
// reviewed and have their review cancelled. A voucher is (TT month, CER
// number); its lines are the P0 rows of that key in RN order.
//
//  1. Numbers are the class code followed by the running number, zero-padded
//     to four characters; numbers run per business month.
//  2. Insert keeps the CERDIR row only when, inside its transaction, its
//     month is after the last closed month (SysTab.MM), it is the one row of
//     its key, begins with a class (when classes exist), has four characters
//     and a canonical digit part other than 0 (numbers never wrap round: a
//     class whose numbers are used up gives no next number); else nothing is
//     written and the refusal says which. Several workstations may insert at
//     once: the second row of a key rolls back.
//  3. InsertLines writes all lines or none. A caller saving a voucher holds
//     one CDaoTransaction around Insert and InsertLines, so that a voucher is
//     stored whole or not at all (Insert's own guard nests as a savepoint).
//  4. Delete is one transaction: the maker's unreviewed CERDIR row, its P0
//     lines and the other modules' references go together. When the row
//     changed meanwhile (reviewed on another workstation), its month is
//     closed or the operator lacks the right to make vouchers, nothing is
//     deleted and false is returned.
//  5. Other modules' voucher references are asked of every registered module
//     descriptor through the code-reference port (events "CERDIR_UPDATE_CER",
//     "CERDIR_DELETE", "CERDIR_UPDATE_OPNO", "CERDIR_UPDATE_MK") and updated
//     here, in the same transaction as the change of the voucher.
//  6. Review and CancelReview check in a fixed order, return the first refusal
//     as a message (beginning "凭证：month_number", a line break and a tab)
//     and write nothing then. Checks and writes (CERDIR, P0, the modules'
//     references) are one transaction whose first statement takes the
//     file's write lock, so what was checked (the right, the reviewer, the
//     lines and their balance, the closed month) is what is marked: a re-save,
//     review, cancel or closing on another workstation comes wholly before or
//     wholly after. Review ignores closed months; a cancel refuses a month
//     not after SysTab.MM, the last closed month. Together with invariant 2
//     and the closing's own check, a closed month holds only reviewed
//     vouchers and every reviewed voucher balances.
//  7. Every text reaches SQL through SqlQuote; engine errors (a damaged file)
//     reach the caller after the transaction rolled back.
//  8. Rights are checked here, below the windows, against the logged-in
//     operator's rows in the year file read inside the transaction: making,
//     changing and deleting vouchers needs kMakeRight, Review kReviewRight,
//     CancelReview kCancelReviewRight. The windows test the same codes only
//     to enable their commands.
//  9. Numbering reads through the month's index (CERDIR1 on TT, CER): the
//     highest number is the largest text of the class's zero-padded range
//     (class + "00..0" to class + "99..9"), and the first free number is the
//     highest plus one when that range holds exactly as many numbers as the
//     highest says (the count the file keeps, VoucherNumberCounts.h, else
//     counted) and no number of the class sorts before it. Otherwise (a
//     gap, or numbers the store would not write, left by older files) the
//     class's numbers are read in order. The numbers are the same either way
//     for every number the store writes (invariant 2).
// 10. A review or cancel asked from a window acts only on what the window
//     showed: given the voucher as shown (CShownVoucher), the store compares
//     it with the stored one inside the transaction, after the right, and
//     refuses with the shown voucher's refusal text when it was changed,
//     reviewed or deleted since; nothing is written then.

#include "ledger/vouchers/VoucherLine.h"
#include "platform/base/Array.h"
#include "platform/base/String.h"

class CDaoDatabase;
class CShownVoucher;
class CVoucherHeaderArray;

class CVoucherHeader {
public:
    // The ledger's right codes the store checks (invariant 8).
    static constexpr const char* kMakeRight = "0116";
    static constexpr const char* kReviewRight = "0117";
    static constexpr const char* kCancelReviewRight = "0118";
    // Why Insert refused (invariant 2).
    enum InsertRefusal { kNotRefused, kMonthClosed, kNumberTaken, kNumberInvalid };

    CVoucherHeader() = default;
    bool operator==(const CVoucherHeader& other) const;
    bool operator!=(const CVoucherHeader& other) const { return !(*this == other); }

    void Clear();
    // A new voucher of the logged-in operator dated date (today unless eight
    // characters), kept inside the business year, with the first free number.
    void InitNew(CDaoDatabase* pDatabase, const CString& date);

    // The class's largest number of the month plus one; empty when that does not fit (A999, 9999).
    CString GetNextNumber(const CString& classCode, const CString& month, CDaoDatabase* pDatabase) const;
    // The first gap in the class's numbers of the month; empty when there is none and the next does not fit.
    CString GetFirstFreeNumber(const CString& classCode, const CString& month, CDaoDatabase* pDatabase) const;

    // 1 stored, 0 refused (invariant 2), with the reason when asked.
    int Insert(CVoucherHeader header, CDaoDatabase* pDatabase, InsertRefusal* pRefusal = nullptr) const;
    // The message of a refusal of Insert: the closed month, else "该凭证号已存在，不能存盘！".
    static CString InsertMessage(InsertRefusal refusal);
    // Writes the lines of the voucher into P0, skipping empty ones (invariant 3).
    void InsertLines(const CVoucherHeader& header, const CVoucherLineArray& lines, CDaoDatabase* pDatabase) const;
    // Moves the references of the voucher oldMonth/oldNumber to this header's key, date and maker.
    void UpdateReferences(const CString& oldMonth, const CString& oldNumber, CDaoDatabase* pDatabase) const;
    // Deletes the voucher (invariant 4); clearReferences empties the references to it.
    bool Delete(const CString& month, const CString& number, int clearReferences, CDaoDatabase* pDatabase) const;

    bool Load(const CString& month, const CString& number, CVoucherHeader& out, CDaoDatabase* pDatabase) const;
    // Appends the vouchers matching the condition (all when empty) by month and number.
    int LoadList(const CString& condition, CVoucherHeaderArray& out, CDaoDatabase* pDatabase) const;
    int LoadLines(const CString& month, const CString& number, CVoucherLineArray& out,
                  CDaoDatabase* pDatabase) const;
    // The lines of P0 (flag 0) or the item lines of PM with their item codes (flag nonzero).
    int LoadLinesFrom(int itemCodes, const CString& month, const CString& number, CVoucherLineArray& out,
                      CDaoDatabase* pDatabase) const;

    // 1 reviewed by the logged-in operator, 0 refused with the message set (invariant 6); a
    // window passes the voucher as it showed it (invariant 10).
    int Review(CString& message, const CString& month, const CString& number, CDaoDatabase* pDatabase,
               const CShownVoucher* pShown = nullptr) const;
    // 1 review taken back, 0 refused with the message set (invariants 6 and 10).
    int CancelReview(CString& message, const CString& month, const CString& number, CDaoDatabase* pDatabase,
                     const CShownVoucher* pShown = nullptr) const;

    // The voucher lines JZPZ.txt and the monthly balances KMYE.txt of the
    // year file, written into the folder (VoucherExport.h).
    void ExportVoucherFile(const CString& folder, CDaoDatabase* pDatabase) const;
    void ExportBalanceFile(const CString& folder, CDaoDatabase* pDatabase) const;

    CString T;    // date, eight digits
    CString TT;   // business month "01".."12"
    CString CER;  // number
    CString OPP;  // maker
    CString OPN;  // reviewer, empty while unreviewed
    int PN = 0;   // attachments
    CString LY = "0";
    CString MK = "0";  // "4" reviewed
    CString bz = "0";
};

class CVoucherHeaderArray : public CArray<CVoucherHeader, const CVoucherHeader&> {};
