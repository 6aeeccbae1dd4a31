/*
 * Compares entry template lines and converts their switches to and from a text of '0' and '1'.
 */
#include "ledger/vouchers/EntryTemplateLine.h"

bool CEntryTemplateLine::operator==(const CEntryTemplateLine& other) const {
    for (int i = 0; i < kSwitches; ++i)
        if (usingsub[i] != other.usingsub[i]) return false;
    return RN == other.RN && MRY == other.MRY && KNO == other.KNO && F == other.F && FML == other.FML &&
           FMLNU == other.FMLNU;
}

void CEntryTemplateLine::SetSwitches(const CString& text) {
    // Only '1' sets a switch; positions past the text's end become 0, so "01" sets just the
    // second.
    for (int i = 0; i < kSwitches; ++i) usingsub[i] = i < text.GetLength() && text[i] == '1' ? 1 : 0;
}

CString CEntryTemplateLine::GetSwitches() const {
    CString text;
    for (int i = 0; i < kSwitches; ++i) text += usingsub[i] ? '1' : '0';
    return text;
}
