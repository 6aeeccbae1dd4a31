#pragma once
// CDepreciationDlg: one month's depreciation of every fixed-asset card booked
// as one voucher (command 43714). The generate-voucher dialog asks for the
// date, number and attachments, works out the business month of the date and
// stores the voucher in one transaction; this dialog adds its explanation and
// the lines: per card with an amount a debit on its expense account and a
// credit on its accumulated-depreciation account, which the base merges per
// account and direction (CDepreciation holds the rules). Under the store's lock
// the lines are built again from the cards and postings: when they differ
// from those checked (a card or a balance changed meanwhile) the voucher is
// refused and nothing is written.

#include "ledger/vouchers/ui/GenVoucherDlg.h"

class CDaoDatabase;

class CDepreciationDlg : public CGenVoucherDlg {
public:
    // month: the first month shown ("01".."12"); the caption stays the base's.
    CDepreciationDlg(CDaoDatabase* pDatabase, const CString& month);

protected:
    // The lines of the run's month (the header's TT) of the year file's year; TRUE.
    BOOL BuildLines() override;
    // The refusal when the lines built again under the lock differ from the stored ones.
    CString WriteBackReferences() override;

private:
    void AppendLines(CVoucherLineArray& lines);
};
