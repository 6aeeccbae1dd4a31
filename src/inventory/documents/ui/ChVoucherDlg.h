#pragma once
// CChVoucherDlg: the generate-voucher dialog for inventory business documents:
// a batch of documents of one kind becomes one ledger voucher, which is then
// recorded on every document of the batch. The lines, the explanation and the
// written-back references are CChVoucherBuilder's; the base checks and stores.
//
//  1. The proposed month is the latest business month of the batch's
//     documents (the current month when none is found).
//  2. Documents the build leaves out (not yet costed, goods without account
//     link) are named in a message before the lines are checked; the others
//     go on into the voucher.
//  3. The references are written inside the voucher store's transaction, and
//     the store checks the ledger's voucher right under its lock; there the
//     batch is read again and a document changed or already processed
//     meanwhile refuses the voucher, naming it.
//  4. ReinsertVoucher re-creates a voucher that a document save removed
//     without showing the dialog; the save runs it inside its own
//     transaction and shows the message after it.

#include "inventory/documents/ChVoucherBuilder.h"
#include "ledger/vouchers/ui/GenVoucherDlg.h"

class CChVoucherDlg : public CGenVoucherDlg {
public:
    CChVoucherDlg(CDaoDatabase* pDatabase, int processKind, const CGdDirArray& batch);

    // Invariant 4; true when stored or when there was nothing to do.
    bool ReinsertVoucher(CString& message);

    CChVoucherBuilder& Builder() { return m_builder; }

protected:
    void SetDefaultMonth() override;
    BOOL BuildLines() override;
    CString WriteBackReferences() override;

private:
    CChVoucherBuilder m_builder;
};
