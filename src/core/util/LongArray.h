#pragma once
// CLongArray: a growable array of 32-bit signed integers (the long columns of
// a record); new elements from SetSize are 0.

#include "platform/base/Array.h"

class CLongArray : public CArray<LONG, LONG> {
public:
    using CArray<LONG, LONG>::CArray;
};
