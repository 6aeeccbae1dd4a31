#pragma once
// CStringArrayEx: a text array that is copied by value (document rows, open
// parameters); it keeps CStringArray's run-time class.

#include "platform/base/StringArray.h"

class CStringArrayEx : public CStringArray {
public:
    CStringArrayEx() = default;
    CStringArrayEx(const CStringArrayEx& other) : CStringArray(other) {}
    explicit CStringArrayEx(const CStringArray& other) : CStringArray(other) {}
    CStringArrayEx(CStringArrayEx&& other) noexcept : CStringArray(std::move(other)) {}
    CStringArrayEx& operator=(const CStringArrayEx& other) {
        CStringArray::operator=(other);
        return *this;
    }
    CStringArrayEx& operator=(const CStringArray& other) {
        CStringArray::operator=(other);
        return *this;
    }
    CStringArrayEx& operator=(CStringArrayEx&& other) noexcept {
        CStringArray::operator=(std::move(other));
        return *this;
    }
    ~CStringArrayEx() override = default;

    // Every element becomes the empty text; the size stays.
    void EmptyAll();
};
