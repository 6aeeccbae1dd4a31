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
//  5. A page replaces only what it showed. Inside the transaction the header
//     and the lines stored under the page's voucher are read again, the same
//     way the page read them, and compared with what it read (CShownVoucher):
//     when another workstation or window changed, reviewed or deleted the
//     voucher since (or deleted it and stored another under its number), the
//     save is refused naming the voucher and telling the user to open it
//     again, and nothing is written. After a save the page holds what is
//     stored now, read in the same transaction; after a save without lines
//     (an emptied voucher is deleted) it holds no stored voucher.

#include <functional>

#include "ledger/vouchers/ShownVoucher.h"

class CDaoDatabase;

class CVoucherSave {
public:
    enum Result { kRefused = 0, kSaved = 1, kCancelled = 2 };

    // page: the stored voucher the page shows (none for a new one), replaced
    // only while the file still holds it as read (note 5); after a save, what
    // is stored now. header may get another number (note 2); canWriteLines is
    // asked between the header and the lines, false cancels the save without a
    // message.
    static Result Save(CVoucherHeader& header, CShownVoucher& page, const CVoucherLineArray& lines,
                       bool numberProposed, const std::function<bool(const CVoucherHeader&)>& canWriteLines,
                       CString& refusal, CString& note, CDaoDatabase* pDatabase);

    // Debits minus credits of the lines, rounded to cents.
    static double Imbalance(const CVoucherLineArray& lines);
    // The message about a voucher that does not balance; empty when it does.
    static CString ImbalanceMessage(const CVoucherLineArray& lines);
};
