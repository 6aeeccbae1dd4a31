#pragma once
// CVoucherSave: the save of one voucher entered in the voucher window, as one
// unit of the voucher store. The window reads and checks what was typed, then
// hands the header and the valid lines here; everything that decides the
// write is read again inside the one transaction that writes.
//
//  1. One transaction, whose first statement takes the file's write lock:
//     the right to make vouchers, the closed month, the number's clash, the
//     removal of the stored voucher (references moved, old rows deleted), the
//     new header and its lines. Any refusal rolls all of it back and leaves
//     the stored voucher as it was.
//  2. A number the program proposed (the first free or the largest number)
//     and the user kept is the program's choice, not the user's: when another
//     workstation took it meanwhile, the save takes the first free number of
//     the same class in the month, inside the transaction, and says so in its
//     note. A number the user typed that is taken is refused
//     ("该凭证号已存在，不能存盘！").
//  3. No message is shown here: the refusal and the note are texts for the
//     caller to show after the transaction ended.
//  4. A voucher whose debits and credits differ is stored all the same (it is
//     refused only at review); Imbalance gives the difference so the window can
//     tell the user at the save.

#include <functional>

#include "ledger/vouchers/VoucherHeader.h"

class CDaoDatabase;

class CVoucherSave {
public:
    enum Result { kRefused = 0, kSaved = 1, kCancelled = 2 };

    // pStored: the stored voucher being changed, null for a new one. header may
    // get another number (note 2); canWriteLines is asked between the header
    // and the lines, false cancels the save without a message.
    static Result Save(CVoucherHeader& header, const CVoucherHeader* pStored, const CVoucherLineArray& lines,
                       bool numberProposed, const std::function<bool(const CVoucherHeader&)>& canWriteLines,
                       CString& refusal, CString& note, CDaoDatabase* pDatabase);

    // Debits minus credits of the lines, rounded to cents.
    static double Imbalance(const CVoucherLineArray& lines);
    // The message about a voucher that does not balance; empty when it does.
    static CString ImbalanceMessage(const CVoucherLineArray& lines);
};
