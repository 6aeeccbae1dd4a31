/*
 * Fills a column's description in one call, leaving its column name and value text untouched.
 */
#include "core/db/QxDataFieldDesc.h"

void CQxFieldDesc::Set(const CString& caption, const CString& inputType, int limit1, int limit2, int mayBeEmpty) {
    m_strCaption = caption;
    m_strInputType = inputType;
    m_nLimit1 = limit1;
    m_nLimit2 = limit2;
    m_nMayBeEmpty = mayBeEmpty;
}
