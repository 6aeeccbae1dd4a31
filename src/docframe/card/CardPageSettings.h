#pragma once
// CCardPageSettings: the page settings of one card document (title, title and
// body fonts with their colours, margins, paper, orientation and the size of
// the card on the screen), stored in the parameter table SysCsTab as group
// 9003, one row per item under the owner's key (CsN): CsNA the item number,
// CsVal its value written "%d", or the text itself for the title and the
// face names. Lengths are tenths of a millimetre, the screen size pixels.
//
// Items: 10 title; 20-23 margins left, top, right, bottom; 30, 31 paper width
// and height; 40, 41 title and body colour; 50 orientation (read from any item
// 50-59); 60, 61 screen width and height; 100-113 the title font and 200-213
// the body font (height, width, escapement, orientation, weight, italic,
// underline, strike-out, character set, output precision, clipping precision,
// quality, pitch and family, face name).
//
// Design notes:
//  1. After Load the paper is the printed page: a landscape record has width
//     and height exchanged. Save writes the paper as held; the page-setup
//     dialog holds it upright (portrait form) when it saves.
//  2. Save writes the title and the screen size always and every other item
//     only when it differs from a new record's value, so a load of the saved
//     rows into a new record gives back exactly the saved values.
//  3. Save replaces the key's rows in one transaction with every text quoted
//     (SqlQuote): an engine error leaves the rows as they were.
//  4. Load reads numbers strictly (TextToInt: anything else is 0), ignores
//     unknown items and cuts a face name to 31 bytes at a character boundary.
//  5. Without an open database Load keeps every value; without a database
//     Save writes nothing.

#include "platform/base/Gdi.h"
#include "platform/base/String.h"

class CDaoDatabase;

class CCardPageSettings {
public:
    static constexpr int kGroup = 9003;  // CS_CARD_PAGE

    CCardPageSettings();

    void Load(CDaoDatabase* pDatabase);
    void Save(CDaoDatabase* pDatabase) const;
    // Sets the field of one stored item from its value text; FALSE for an unknown item.
    BOOL SetItem(int nItem, const CString& value);

    // Fields, in order.
    CString m_strTitle;
    LOGFONT m_TitleFont;
    LOGFONT m_BodyFont;
    COLORREF m_TitleColor = 0;
    COLORREF m_BodyColor = 0;
    int m_nLeft = 200;
    int m_nTop = 200;
    int m_nRight = 200;
    int m_nBottom = 200;
    int m_nPaperWidth = 2100;
    int m_nPaperHeight = 2970;
    int m_nScreenWidth = 0;
    int m_nScreenHeight = 0;
    int m_nOrientation = 0;  // 0 portrait, 1 landscape
    int m_nKey = 0;
};
