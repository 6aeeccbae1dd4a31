#pragma once
// CChParameters: the inventory module's fifteen integer parameters, stored in
// the year file's SysCsTab rows of group 1 (CsN the index, CsVal the value).
//
//  1. Defaults by index: 0 0, 1 1, 2 1, 3 1, 4 0, 5 0, 6 1, 7 1, 8 0, 9 0,
//     10 -1 (reserved, never written), 11 0 (per transaction), 12 0 (average
//     price), 13 3 (quantity decimals), 14 4 (unit price decimals).
//  2. Load starts from the defaults and takes every stored row whose CsN is
//     0..14 (a value that is not a number reads 0); other rows are ignored.
//  3. Get answers 0 outside 0..14.

#include "platform/base/Types.h"

class CDaoDatabase;

class CChParameters {
public:
    static constexpr int kCount = 15;

    CChParameters() { SetDefaultParameters(); }
    void SetDefaultParameters();
    void LoadParameters(CDaoDatabase* pDatabase);
    int Get(int index) const { return index >= 0 && index < kCount ? m_values[index] : 0; }
    void Set(int index, int value) {
        if (index >= 0 && index < kCount) m_values[index] = value;
    }

private:
    int m_values[kCount] = {};
};
