/*
 * Holds a card's page settings as numbered items and keeps them as rows of SysCsTab, one row per
 * item, under kGroup and m_nKey. The item numbers are the contract between the two directions:
 * Save writes each value under its number, and Load hands each row to SetItem, which picks the
 * member by that number. Most values equal to the constructor's defaults are not stored, so Load
 * relies on the object holding those defaults beforehand.
 */
#include "docframe/card/CardPageSettings.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "core/db/QxDbset.h"
#include "core/util/NumberFormat.h"
#include "core/util/TextHelpers.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/dao/SqlText.h"

namespace {

constexpr int kFaceBytes = 31;
constexpr int kTitleFontItem = 100;
constexpr int kBodyFontItem = 200;
constexpr int kFaceMember = 13;

// The numeric members of a LOGFONT in item order (0 to 12).
LONG LOGFONT::*const kLongMembers[] = {&LOGFONT::lfHeight, &LOGFONT::lfWidth, &LOGFONT::lfEscapement,
                                       &LOGFONT::lfOrientation, &LOGFONT::lfWeight};
BYTE LOGFONT::*const kByteMembers[] = {&LOGFONT::lfItalic,        &LOGFONT::lfUnderline,     &LOGFONT::lfStrikeOut,
                                       &LOGFONT::lfCharSet,       &LOGFONT::lfOutPrecision,  &LOGFONT::lfClipPrecision,
                                       &LOGFONT::lfQuality,       &LOGFONT::lfPitchAndFamily};
constexpr int kLongCount = 5;

// Members 0 to 4 are LONG and 5 to 12 are BYTE, so member 8 is kByteMembers[3], the character set.
LONG FontNumber(const LOGFONT& lf, int member) {
    return member < kLongCount ? lf.*kLongMembers[member] : static_cast<LONG>(lf.*kByteMembers[member - kLongCount]);
}

void SetFontNumber(LOGFONT& lf, int member, int value) {
    if (member < kLongCount) lf.*kLongMembers[member] = value;
    else lf.*kByteMembers[member - kLongCount] = static_cast<BYTE>(value);
}

void SetFace(LOGFONT& lf, const CString& face) {
    // 31 bytes leave room for the terminator, which the memset provides. The cut may fall inside a
    // two-byte character, whose lone lead byte is then dropped.
    const CString cut = DropBrokenTrailByte(face.Left(kFaceBytes));
    std::memset(lf.lfFaceName, 0, sizeof lf.lfFaceName);
    std::memcpy(lf.lfFaceName, cut.GetString(), static_cast<std::size_t>(cut.GetLength()));
}

LOGFONT DefaultFont(LONG height, const char* face) {
    LOGFONT lf = GetDefaultLogFont();
    lf.lfHeight = height;
    SetFace(lf, face);
    return lf;
}

}  // namespace

CCardPageSettings::CCardPageSettings()
    : m_TitleFont(DefaultFont(24, "黑体")), m_BodyFont(DefaultFont(12, "宋体")) {}

BOOL CCardPageSettings::SetItem(int nItem, const CString& value) {
    const int n = TextToInt(value);
    // Save writes the title as item 10, but every number below 20 is read as the title.
    if (nItem < 20) m_strTitle = value;
    else if (nItem == 20) m_nLeft = n;
    else if (nItem == 21) m_nTop = n;
    else if (nItem == 22) m_nRight = n;
    else if (nItem == 23) m_nBottom = n;
    else if (nItem == 30) m_nPaperWidth = n;
    else if (nItem == 31) m_nPaperHeight = n;
    else if (nItem == 40) m_TitleColor = static_cast<COLORREF>(n);
    else if (nItem == 41) m_BodyColor = static_cast<COLORREF>(n);
    else if (nItem >= 50 && nItem <= 59) m_nOrientation = n;
    else if (nItem == 60) m_nScreenWidth = n;
    else if (nItem == 61) m_nScreenHeight = n;
    else if ((nItem >= kTitleFontItem && nItem <= kTitleFontItem + kFaceMember) ||
             (nItem >= kBodyFontItem && nItem <= kBodyFontItem + kFaceMember)) {
        LOGFONT& lf = nItem < kBodyFontItem ? m_TitleFont : m_BodyFont;
        // The range test above leaves only 0 to 13 here; item 204, for example, is member 4 of the
        // body font, its weight.
        const int member = nItem % 100;
        if (member == kFaceMember) SetFace(lf, value);
        else SetFontNumber(lf, member, n);
    } else {
        return FALSE;
    }
    return TRUE;
}

void CCardPageSettings::Load(CDaoDatabase* pDatabase) {
    if (!pDatabase || !pDatabase->IsOpen()) return;
    QX_Dbset rs(0, 1, 1, pDatabase);
    // The Select list has no aliases, so its columns are bound by their generated names, which
    // follow the order of the list.
    rs.m_DoubleName[0] = "Expr1000";
    rs.m_TextName[0] = "Expr1001";
    rs.Open(AFX_DAO_USE_DEFAULT_TYPE,
            FormatString("Select Val(CsNA),RTrim(CsVal) From SysCsTab Where Cs=%d And CsN=%d", kGroup, m_nKey));
    for (; !rs.IsEOF(); rs.MoveNext()) {
        const double item = rs.m_Double[0];
        // Converting a double outside the range of int is undefined, so such rows are passed over
        // before the cast.
        if (item < -1e9 || item > 1e9) continue;
        SetItem(static_cast<int>(item), rs.m_Text[0]);
    }
    rs.Close();
    // Design note 1: the printed page.
    if (m_nOrientation == 1) std::swap(m_nPaperWidth, m_nPaperHeight);
}

void CCardPageSettings::Save(CDaoDatabase* pDatabase) const {
    if (!pDatabase) return;
    const CCardPageSettings defaults;
    // The delete and the inserts share one transaction, and Commit comes last, so an exception on
    // the way leaves it uncommitted.
    CDaoTransaction guard(pDatabase);
    // Old rows go first; otherwise an item set back to its default, which writes no row, would
    // come back with its old value on the next Load.
    pDatabase->Execute(FormatString("Delete From SysCsTab Where Cs=%d And CsN=%d", kGroup, m_nKey), dbFailOnError);
    auto insert = [&](int item, const CString& value) {
        pDatabase->Execute(FormatString("Insert Into SysCsTab(Cs,CsN,CsNA,CsVal) Values(%d,%d,'%d',", kGroup, m_nKey,
                                        item) +
                               SqlQuote(value) + ")",
                           dbFailOnError);
    };
    auto number = [&](int item, long value, long standard) {
        // A value left out here takes whatever the constructor sets when it is loaded, so changing
        // a default there also changes settings already saved without that item.
        if (value != standard) insert(item, FormatString("%ld", value));
    };
    insert(10, m_strTitle);
    number(20, m_nLeft, defaults.m_nLeft);
    number(21, m_nTop, defaults.m_nTop);
    number(22, m_nRight, defaults.m_nRight);
    number(23, m_nBottom, defaults.m_nBottom);
    number(30, m_nPaperWidth, defaults.m_nPaperWidth);
    number(31, m_nPaperHeight, defaults.m_nPaperHeight);
    number(40, static_cast<long>(m_TitleColor), static_cast<long>(defaults.m_TitleColor));
    number(41, static_cast<long>(m_BodyColor), static_cast<long>(defaults.m_BodyColor));
    number(50, m_nOrientation, defaults.m_nOrientation);
    insert(60, FormatString("%d", m_nScreenWidth));
    insert(61, FormatString("%d", m_nScreenHeight));
    const std::pair<const LOGFONT*, const LOGFONT*> fonts[] = {{&m_TitleFont, &defaults.m_TitleFont},
                                                               {&m_BodyFont, &defaults.m_BodyFont}};
    for (int k = 0; k < 2; ++k) {
        const int base = k == 0 ? kTitleFontItem : kBodyFontItem;
        const LOGFONT& lf = *fonts[k].first;
        const LOGFONT& standard = *fonts[k].second;
        for (int m = 0; m < kFaceMember; ++m) number(base + m, FontNumber(lf, m), FontNumber(standard, m));
        if (std::strncmp(lf.lfFaceName, standard.lfFaceName, LF_FACESIZE) != 0)
            insert(base + kFaceMember, CString(lf.lfFaceName));
    }
    guard.Commit();
}
