/*
 * Keeps the print settings of one list as numbered items, one row each in SysCsTab under the print
 * key. The constructor fills in defaults, Load lays stored items over them through SetItem, and
 * Save writes back the three texts and whatever differs from the defaults. The item numbers are
 * therefore a storage format: SetItem and Save must agree on them, and changing one orphans stored
 * rows.
 */
#include "ui/QxListPrintSet.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "core/db/QxDbset.h"
#include "core/util/NumberFormat.h"
#include "core/util/TextHelpers.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/dao/SqlText.h"

namespace {

// One less than the 32 bytes of LF_FACESIZE, leaving room for the terminating zero.
constexpr int kSetFaceBytes = 31;

// The numeric members of a LOGFONT by their item number (0 to 12); 13 is the face.
LONG FontMember(const LOGFONT& lf, int m) {
    // The numbering must match SetFontMember case by case, because Save stores what this returns
    // and Load puts it back through the other.
    switch (m) {
    case 0: return lf.lfHeight;
    case 1: return lf.lfWidth;
    case 2: return lf.lfEscapement;
    case 3: return lf.lfOrientation;
    case 4: return lf.lfWeight;
    case 5: return lf.lfItalic;
    case 6: return lf.lfUnderline;
    case 7: return lf.lfStrikeOut;
    case 8: return lf.lfCharSet;
    case 9: return lf.lfOutPrecision;
    case 10: return lf.lfClipPrecision;
    case 11: return lf.lfQuality;
    default: return lf.lfPitchAndFamily;
    }
}

void SetFontMember(LOGFONT& lf, int m, int v) {
    const BYTE b = static_cast<BYTE>(v);
    switch (m) {
    case 0: lf.lfHeight = v; break;
    case 1: lf.lfWidth = v; break;
    case 2: lf.lfEscapement = v; break;
    case 3: lf.lfOrientation = v; break;
    case 4: lf.lfWeight = v; break;
    case 5: lf.lfItalic = b; break;
    case 6: lf.lfUnderline = b; break;
    case 7: lf.lfStrikeOut = b; break;
    case 8: lf.lfCharSet = b; break;
    case 9: lf.lfOutPrecision = b; break;
    case 10: lf.lfClipPrecision = b; break;
    case 11: lf.lfQuality = b; break;
    default: lf.lfPitchAndFamily = b; break;
    }
}

}  // namespace

CQxListPrintSet::CQxListPrintSet() {
    for (int k = 0; k < kParts; ++k) {
        m_Font[k] = GetDefaultLogFont();
        m_Color[k] = 0;
        m_nHeight[k] = 80;
    }
    m_Font[kTitle].lfHeight = 22;
    std::snprintf(m_Font[kTitle].lfFaceName, LF_FACESIZE, "%s", "黑体");
    std::snprintf(m_Font[kHead].lfFaceName, LF_FACESIZE, "%s", "楷体_GB2312");
    std::snprintf(m_Font[kFoot].lfFaceName, LF_FACESIZE, "%s", "楷体_GB2312");
    m_nHeight[kTitle] = 120;
    for (int& m : m_nMargin) m = 200;
    m_strFoot = "   第 %0/%1 页";
}

BOOL CQxListPrintSet::SetItem(int nItem, const CString& value) {
    // Converted for every item; the text items simply ignore it.
    const int n = TextToInt(value);
    if (nItem >= 0 && nItem <= 3) m_nHeight[nItem] = n;
    else if (nItem == 10) m_strTitle = value;
    else if (nItem == 11) m_strHead = value;
    else if (nItem == 12) m_strFoot = value;
    else if (nItem >= 20 && nItem <= 23) m_nMargin[nItem - 20] = n;
    else if (nItem == 30) m_nWidth = n;
    else if (nItem == 31) m_nLength = n;
    else if (nItem >= 40 && nItem <= 43) m_Color[nItem - 40] = static_cast<COLORREF>(n);
    else if (nItem == 50) m_nLandscape = n;
    else if (nItem >= 100 && nItem <= 413 && nItem % 100 <= 13) {
        // Item 213 gives index 213 / 100 - 1 = 1 and member 13, the face name. Item 114 fails the
        // condition above, as its remainder exceeds 13.
        LOGFONT& lf = m_Font[nItem / 100 - 1];
        const int m = nItem % 100;
        if (m == 13) {
            // The cut may split a double-byte character, so the stray half is dropped.
            const CString face = DropBrokenTrailByte(value.Left(kSetFaceBytes));
            std::memset(lf.lfFaceName, 0, sizeof lf.lfFaceName);
            std::memcpy(lf.lfFaceName, face.GetString(), static_cast<std::size_t>(face.GetLength()));
        } else {
            SetFontMember(lf, m, n);
        }
    } else {
        return FALSE;
    }
    return TRUE;
}

void CQxListPrintSet::Load(CDaoDatabase* pDatabase) {
    QX_Dbset rs(0, 1, 1, pDatabase);
    // The query's two expressions have no alias, and Jet names them by position; adding or
    // reordering columns changes these names.
    rs.m_DoubleName[0] = "Expr1000";
    rs.m_TextName[0] = "Expr1001";
    rs.Open(AFX_DAO_USE_DEFAULT_TYPE,
            FormatString("Select Val(CsNA),RTrim(CsVal) From SysCsTab Where Cs=%d And CsN=%d", kGroup, m_nPrintKey));
    for (; !rs.IsEOF(); rs.MoveNext()) {
        const double item = rs.m_Double[0];
        // Keeps the cast to int below within range. Item numbers that SetItem does not know are
        // ignored.
        if (item < -1e9 || item > 1e9) continue;
        SetItem(static_cast<int>(item), rs.m_Text[0]);
    }
    rs.Close();
    // Done after the loop because the rows come in no fixed order, so the landscape flag may
    // arrive before or after the sizes.
    if (m_nLandscape) std::swap(m_nWidth, m_nLength);
}

void CQxListPrintSet::Save(CDaoDatabase* pDatabase) const {
    // A freshly built object serves as the reference. Items equal to it are not stored, so a
    // changed default also reaches lists that never altered that value.
    const CQxListPrintSet defaults;
    CDaoTransaction guard(pDatabase);
    // Old rows go first, or an item set back to its default would keep its former value. The
    // commit follows the last insert.
    pDatabase->Execute(FormatString("Delete From SysCsTab Where Cs=%d And CsN=%d", kGroup, m_nPrintKey));
    // The value is joined on after formatting, so a %0 in a foot text never acts as a format.
    auto insert = [&](int item, const CString& value) {
        pDatabase->Execute(FormatString("Insert Into SysCsTab(Cs,CsN,CsNA,CsVal) Values(%d,%d,'%d',", kGroup,
                                        m_nPrintKey, item) +
                           SqlQuote(value) + ")");
    };
    auto number = [&](int item, long value, long standard) {
        if (value != standard) insert(item, FormatString("%ld", value));
    };
    for (int k = 0; k < kParts; ++k) number(k, m_nHeight[k], defaults.m_nHeight[k]);
    // The texts are stored even when unchanged; a foot the user emptied would otherwise return as
    // the default.
    insert(10, m_strTitle);
    insert(11, m_strHead);
    insert(12, m_strFoot);
    for (int i = 0; i < 4; ++i) number(20 + i, m_nMargin[i], defaults.m_nMargin[i]);
    number(30, m_nWidth, defaults.m_nWidth);
    number(31, m_nLength, defaults.m_nLength);
    for (int k = 0; k < kParts; ++k) number(40 + k, static_cast<long>(m_Color[k]), static_cast<long>(defaults.m_Color[k]));
    number(50, m_nLandscape, defaults.m_nLandscape);
    for (int k = 0; k < kParts; ++k) {
        const int base = 100 * (k + 1);
        for (int m = 0; m < 13; ++m) number(base + m, FontMember(m_Font[k], m), FontMember(defaults.m_Font[k], m));
        if (std::strncmp(m_Font[k].lfFaceName, defaults.m_Font[k].lfFaceName, LF_FACESIZE) != 0)
            insert(base + 13, CString(m_Font[k].lfFaceName));
    }
    guard.Commit();
}
