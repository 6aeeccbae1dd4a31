#pragma once
// What the ledger's data layer needs of the open year file, which the
// application session (above this library) holds: the logged-in operator, the
// accounting year and whether the previous year's file lies beside the open
// one. The ledger's descriptor installs a session over the application; tests
// install their own. Without one the operator is empty, the year 0 and no
// previous year's file exists.

#include "platform/base/String.h"

class CDaoDatabase;

class ILedgerSession {
public:
    virtual ~ILedgerSession() = default;
    // The logged-in operator's number (three characters); empty before a log-in.
    virtual CString GetOperatorNo() = 0;
    // The accounting year of the open year file.
    virtual int GetYear() = 0;
    // Whether the data file of the previous year exists beside the open one.
    virtual bool HasPreviousYearFile() = 0;
    // A voucher pasted from a voucher list, inside its transaction: the source
    // month and number, the new date, month and number, whether it came from
    // this file, and this file's database. The default keeps nothing.
    virtual void OnVoucherImported(const CString& sourceMonth, const CString& sourceNumber, const CString& date,
                                   const CString& month, const CString& number, int sameFile,
                                   CDaoDatabase* pDatabase) {
        (void)sourceMonth, (void)sourceNumber, (void)date, (void)month, (void)number, (void)sameFile,
            (void)pDatabase;
    }
};

namespace vx::ledger {

// Installs the session (null: none); returns the previous one. The caller keeps ownership.
ILedgerSession* SetLedgerSession(ILedgerSession* session);
CString SessionOperatorNo();
int SessionYear();
bool SessionHasPreviousYearFile();
void SessionVoucherImported(const CString& sourceMonth, const CString& sourceNumber, const CString& date,
                            const CString& month, const CString& number, int sameFile, CDaoDatabase* pDatabase);

}  // namespace vx::ledger
