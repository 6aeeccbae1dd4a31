/*
 * Compares two variables by name, expression, type and note; one difference suffices.
 */
#include "formula/FormulaVar.h"

BOOL CFormulaVar::Differs(const CFormulaVar& other) const {
    return m_strName != other.m_strName || m_strExpression != other.m_strExpression || m_nType != other.m_nType ||
           m_strNote != other.m_strNote;
}
