/*
 * Empties a currency record and compares two by code, name and account.
 */
#include "ledger/accounts/CurrencyRecord.h"

void CCurrencyRecord::Clear() {
    WNO.Empty();
    NA.Empty();
    HO.Empty();
}

bool CCurrencyRecord::operator==(const CCurrencyRecord& other) const {
    return WNO == other.WNO && NA == other.NA && HO == other.HO;
}
