#pragma once
// CGdDirRecord: the header of one business document (table GDDIR): kind,
// running number, business month and date, the accounting voucher (month,
// date, number), the sales income voucher, the counterparty account, the
// three operators and the header's extra items; with the preparation of a
// new header and the running numbers of a kind.
//
//  1. Running numbers are six-digit texts, unique within a kind, compared as
//     texts (which is numeric order for six digits).
//  2. The next number is the largest plus one and never exceeds "999999"
//     (the largest already 999999 gives "999999" again).
//  3. The first free number walks the numbers of the kind in order from 1 and
//     stops at the first that is not the one expected (a repeated number
//     stops it too); texts that are no number are passed over; it never
//     exceeds "999998".
//  4. Insert writes and counts the kind and number inside one transaction and
//     rolls back when the number shows twice, or, with costing by month, when
//     the document's month is costed already.
//  5. Delete reads, checks, deletes the header and deletes its lines inside
//     one transaction: a document is gone with its lines or kept with them.
//     It keeps a document of another issuer, one with a voucher (unless the
//     voucher goes with it, when it is the document's own: a sale's two
//     vouchers must be one), one whose voucher is reviewed and one of a
//     costed month. It asks first, under the same lock, the operate right of
//     the kind (0724..0729): without it nothing is deleted and the refusal
//     is "你无单据操作权！". A document not in the file (deleted elsewhere
//     meanwhile) is answered false: nothing was deleted, and no caller may
//     report a deletion.

#include "platform/base/Array.h"
#include "platform/base/String.h"
#include "platform/base/StringArray.h"

class CDaoDatabase;

class CGdDirRecord {
public:
    CString YW, GNO, PTT, PT, TT, T, CER, STT, ST, SCER, FNO;
    CString OP0, OP1, OP2;
    CStringArray NT;

    CGdDirRecord() = default;
    CGdDirRecord(const CGdDirRecord& other) { Assign(other); }
    CGdDirRecord& operator=(const CGdDirRecord& other) {
        Assign(other);
        return *this;
    }
    // Moved whole (a batch of thousands is moved, never copied, where it can be).
    CGdDirRecord(CGdDirRecord&& other) noexcept = default;
    CGdDirRecord& operator=(CGdDirRecord&& other) noexcept = default;
    void Assign(const CGdDirRecord& other);
    // Empties every text and every extra item, keeping the number of items.
    void Clear();
    bool operator==(const CGdDirRecord& other) const;
    bool operator!=(const CGdDirRecord& other) const { return !(*this == other); }

    // A new document of the kind: its extra items, kind, today's month and day
    // in the open file's year, the logged-in operator and the first free number.
    void InitNew(int kind, CDaoDatabase* pDatabase);

    // The document of the kind and number into this record (cleared first); false without one.
    bool Read(int kind, const CString& number, CDaoDatabase* pDatabase);
    // Invariant 4.
    bool Insert(CDaoDatabase* pDatabase) const;
    // Invariant 5; true when this call deleted the document. The
    // refusal of the right goes to pRefusal when given (emptied otherwise).
    static bool Delete(int kind, const CString& number, bool withVoucher, CDaoDatabase* pDatabase,
                       CString* pRefusal = nullptr);
    // The operate right of the kind: "0724" for purchases up to "0729" for gains and losses.
    static CString OperateRight(int kind);
    // Whether, with costing by month, the month ("03") is costed: no document is stored into it
    // or taken out of it (invariants 4 and 5).
    static bool InCostedMonth(const CString& month, CDaoDatabase* pDatabase);
};

using CGdDirArray = CArray<CGdDirRecord, const CGdDirRecord&>;

namespace vx::inventory {

// The number of header extra items of the kind (given as text), 0 when missing or negative.
int GetHeaderItemCount(const CString& kind, CDaoDatabase* pDatabase);
int GetHeaderItemNames(const CString& kind, CStringArray& names, CDaoDatabase* pDatabase);
// The number of document headers of the file.
int HasDocuments(CDaoDatabase* pDatabase);
// Appends the headers of the kind that meet the condition (" And ..." or
// empty), in number order; the array's size.
int ReadHeaders(int kind, const CString& condition, CGdDirArray& headers, CDaoDatabase* pDatabase);
// The accounting voucher of a document, into its header and every line.
void SetVoucherRef(int kind, const CString& number, const CString& date, const CString& month,
                   const CString& voucher, const CString& maker, CDaoDatabase* pDatabase);
// The sales income voucher of a document, into its header only.
void SetIncomeVoucherRef(int kind, const CString& number, const CString& date, const CString& month,
                         const CString& voucher, const CString& maker, CDaoDatabase* pDatabase);
// Invariant 2.
CString GetNextRunningNumber(int kind, CDaoDatabase* pDatabase);
// Invariant 3.
CString GetFirstFreeRunningNumber(int kind, CDaoDatabase* pDatabase);

}  // namespace vx::inventory
