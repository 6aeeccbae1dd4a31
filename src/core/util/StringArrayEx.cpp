/*
 * Blanks the texts in place, so no element is removed.
 */
#include "core/util/StringArrayEx.h"

void CStringArrayEx::EmptyAll() {
    for (CString& s : *this) s.Empty();
}
