#pragma once
// CFormulaVar: one formula variable, a name (with its leading "#") that stands
// for an expression in users' formulas, with the type of its value and a note
// shown to the user. Stored as one row of the year file's table QXVAR.
//
// Two variables are equal when name, expression, type and note are all equal,
// the texts compared byte for byte.

#include "platform/base/String.h"

class CFormulaVar {
public:
    CFormulaVar() = default;
    CFormulaVar(const CString& name, const CString& expression, int type, const CString& note)
        : m_strName(name), m_strExpression(expression), m_nType(type), m_strNote(note) {}
    CFormulaVar(const CFormulaVar&) = default;
    CFormulaVar& operator=(const CFormulaVar&) = default;
    virtual ~CFormulaVar() = default;

    // TRUE when any of the four members differs.
    BOOL Differs(const CFormulaVar& other) const;
    bool operator==(const CFormulaVar& other) const { return !Differs(other); }

    CString m_strName;        // SVAR, CHAR(10)
    CString m_strExpression;  // SEXP, CHAR(200)
    int m_nType = 0;          // NTYPE: the evaluator's value type (4 number, 5 text, 100 any)
    CString m_strNote;        // SNOTE, CHAR(60)
};
