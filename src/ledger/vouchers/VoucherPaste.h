#pragma once
// CVoucherPaste: one voucher copied from a voucher list (of this year file or
// another) stored as a new voucher of this file. The source voucher stays.
//
//  1. Into the same file the copy goes into the target month: the list's
//     month filter, else the latest month with vouchers ("01" when there are
//     none). From another file it keeps its month.
//  2. The copy is dated the last day of its business month when its month
//     changed or its date lies outside that month (after its last day, or
//     before its first, as a voucher of another year's file does); else it
//     keeps its date. A copy is never dated outside its own month.
//  3. A number already taken in the target month becomes the class's
//     highest number there plus one (the class whose code begins the
//     number, else the first class).
//  4. The copy is unreviewed (reviewer empty, MK "0") and made by the
//     logged-in operator; attachments, source mark and fetch flag are kept.
//  5. A target month that is closed (not after SysTab.MM) refuses the
//     voucher with a message naming it; nothing is written.
//  6. Header, lines and the ledger session's paste hook
//     (ILedgerSession::OnVoucherImported) are one transaction: the copy is
//     stored whole or not at all. A number taken meanwhile on another
//     workstation leaves it out.
//  7. A voucher missing from the source is left out silently. Engine errors
//     reach the caller after the rollback.

#include "platform/base/String.h"

class CDaoDatabase;

class CVoucherPaste {
public:
    enum Result { kPasted = 1, kLeftOut = 0, kRefused = -1 };

    // pTarget: this file; monthFilter: the list's month filter ("" none).
    CVoucherPaste(CDaoDatabase* pSource, CDaoDatabase* pTarget, bool sameFile, const CString& monthFilter);

    // Whether all twelve months of the target file are closed.
    static bool IsYearClosed(CDaoDatabase* pTarget);

    // Pastes the voucher of the key; on kPasted the key becomes the new
    // voucher's, on kRefused the message says why (invariant 5).
    Result Paste(CString& key, CString& message);

private:
    CDaoDatabase* m_pSource;
    CDaoDatabase* m_pTarget;
    bool m_bSameFile;
    CString m_monthFilter;
};
