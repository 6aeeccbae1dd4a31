#pragma once
// COleVariant: the value handed to a workbook operation: empty (also standing
// for an omitted optional argument), a number, a text (GBK) or a truth value.

#include <cstdlib>

#include "platform/base/String.h"

class COleVariant {
public:
    enum Kind { kEmpty, kNumber, kText, kBool };

    COleVariant() = default;
    COleVariant(double v) : m_kind(kNumber), m_number(v) {}
    COleVariant(int v) : m_kind(kNumber), m_number(v) {}
    COleVariant(long v) : m_kind(kNumber), m_number(static_cast<double>(v)) {}
    COleVariant(const char* v) : m_kind(kText), m_text(v ? v : "") {}
    COleVariant(const CString& v) : m_kind(kText), m_text(v) {}
    static COleVariant Bool(bool v) {
        COleVariant r;
        r.m_kind = kBool;
        r.m_number = v ? 1 : 0;
        return r;
    }

    Kind GetKind() const { return m_kind; }
    bool IsEmpty() const { return m_kind == kEmpty; }
    // A number or truth value as a number; a text read as a number (0 when it is none).
    double AsNumber() const { return m_kind == kText ? atof(m_text) : m_number; }
    // A truth value: a non-zero number, or a text other than "", "0" and "False".
    bool AsBool() const {
        if (m_kind == kText) return !m_text.IsEmpty() && m_text != "0" && m_text.CompareNoCase("False") != 0;
        return m_number != 0;
    }
    const CString& GetText() const { return m_text; }

private:
    Kind m_kind = kEmpty;
    double m_number = 0;
    CString m_text;
};
