#pragma once
// CQxDataArray: a list of coded records. Each element is a plain CQxData copy
// (values and parameter ints, not the subclass's behaviour): assign an element
// to a record of the subclass to work on it with the subclass's operations.

#include "core/db/QxData.h"
#include "platform/base/Array.h"

class CQxDataArray : public CArray<CQxData, const CQxData&> {
public:
    using CArray<CQxData, const CQxData&>::CArray;
};
