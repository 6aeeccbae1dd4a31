#pragma once
// CVoucherNumberCounts: the count of vouchers (CERDIR rows) of each month
// whose number lies in a class's zero-padded range, kept by the file itself,
// so that the voucher store can tell a month without gaps by reading one row
// instead of counting every voucher of the month.
//
//  1. The table MSysVxCerCount holds (TT, CLS, N): TT the month as compared
//     (ASCII letters in upper case, trailing blanks removed), CLS a class
//     code in upper case, N the number of CERDIR rows of that month whose CER
//     lies between CLS + "0..0" and CLS + "9..9" (four characters), compared
//     as every text of the file is (ASCII case and trailing blanks ignored).
//     A row is counted under each CLS (a prefix of its own number, of 0 to 3
//     characters) whose range holds it. It is a system table: Jet statements
//     cannot write it and table copies (compaction, backups) leave it out, so
//     only the triggers change it.
//  2. Rows whose month or number holds other characters than ASCII, or a
//     blank before the number's end, are counted apart under CLS "****"; a
//     month with such a row gives no count (the caller counts itself): a
//     character's length there differs from the length a class code has in
//     the program's texts, and a key ending in a blank would compare equal
//     to the key without it. So every key is upper case ASCII without a
//     trailing blank, and keys equal as texts are the same bytes. Rows with
//     a null month or number are never counted: no month condition takes
//     them.
//  3. Three triggers on CERDIR (insert, delete, update of TT or CER) keep the
//     counts in every writer's own transaction, whichever workstation or
//     module writes, so two workstations saving at once each add their own.
//  4. Install creates the table, fills it from the rows there are and
//     creates the triggers, in the caller's transaction (a file made before
//     the counts gains them silently at its next log-in); a file whose
//     triggers were removed (another tool) gives no count until Install has
//     run again, which fills the table afresh.

#include "platform/base/String.h"

class CDaoDatabase;

class CVoucherNumberCounts {
public:
    // Whether the file keeps the counts (its three triggers are there).
    static bool IsInstalled(CDaoDatabase* pDatabase);
    // Creates or re-creates the table's contents and the triggers (note 4).
    static void Install(CDaoDatabase* pDatabase);
    // The number of the month's vouchers in the class's range (note 1), or
    // -1 when the file keeps no count for them (notes 2 and 4).
    static long RangeCount(const CString& classCode, const CString& month, CDaoDatabase* pDatabase);
};
