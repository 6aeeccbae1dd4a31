/*
 * Compares dates exactly but amounts within a tolerance, so tiny rounding differences do not
 * matter.
 */
#include "ledger/accounts/RateRecord.h"

#include <cmath>

void CRateRecord::Clear() {
    T.Empty();
    MY1 = 0;
    MY2 = 0;
}

bool CRateRecord::operator==(const CRateRecord& other) const {
    return T == other.T && std::fabs(MY1 - other.MY1) < 0.00001 && std::fabs(MY2 - other.MY2) < 0.00001;
}
