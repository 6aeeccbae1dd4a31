/*
 * Rounds figures to the precision PX keeps, and resets and compares journal rows.
 */
#include "cashbook/CashRecord.h"

#include <cmath>

#include "core/util/NumberFormat.h"

double CCashRecord::StoredQuantity(double value) { return RoundDouble(value, 4); }

double CCashRecord::StoredAmount(double value) { return RoundDouble(value, 2); }

void CCashRecord::Clear() { *this = CCashRecord(); }

// Rounded figures that differ do so by at least 0.0001, so 1e-6 absorbs only floating-point noise.
bool CCashRecord::IsEqual(const CCashRecord& other) const {
    return T == other.T && KNO == other.KNO && MRY == other.MRY && OPNO == other.OPNO && DZ == other.DZ &&
           CER == other.CER && F == other.F && std::fabs(NU - other.NU) < 1e-6 && std::fabs(MY - other.MY) < 1e-6;
}
