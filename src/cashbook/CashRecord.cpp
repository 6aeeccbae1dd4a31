#include "cashbook/CashRecord.h"

#include <cmath>

void CCashRecord::Clear() { *this = CCashRecord(); }

bool CCashRecord::IsEqual(const CCashRecord& other) const {
    return T == other.T && KNO == other.KNO && MRY == other.MRY && OPNO == other.OPNO && DZ == other.DZ &&
           CER == other.CER && F == other.F && std::fabs(NU - other.NU) < 1e-6 && std::fabs(MY - other.MY) < 1e-6;
}
