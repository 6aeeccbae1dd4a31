#pragma once
// The print settings of one list: title, head and foot texts, a font, colour
// and band height for each of the four parts (0 title, 1 head, 2 foot, 3 body),
// margins, paper and orientation. Stored in the list's own database as rows of
// SysCsTab (Cs 9002, CsN the list's print key), one item per row: CsNa the
// item number, CsVal its value. All lengths are in 0.1 mm.
//
//  1. In memory the paper is in printing orientation: Load exchanges width and
//     length when the landscape flag (item 50) is set. Save writes them as
//     held; the page setup dialog holds them in portrait form when it saves.
//  2. Save leaves out every item equal to its value after construction (the
//     value Load falls back to); the three texts are always written.
//  3. Save replaces the list's rows in one transaction, every text through
//     SqlQuote: an engine error (or a text the table refuses) leaves the rows
//     as they were.
//  4. Load reads numbers strictly (TextToInt: anything else is 0) and cuts a
//     face longer than 31 bytes at a character boundary.

#include "platform/base/Gdi.h"
#include "platform/base/String.h"
#include "platform/base/Types.h"

class CDaoDatabase;

class CQxListPrintSet {
public:
    static constexpr int kGroup = 9002;
    enum Part { kTitle = 0, kHead = 1, kFoot = 2, kBody = 3, kParts = 4 };
    enum Margin { kLeft = 0, kTop = 1, kRight = 2, kBottom = 3 };

    CQxListPrintSet();

    void Load(CDaoDatabase* pDatabase);
    void Save(CDaoDatabase* pDatabase) const;

    // Sets the member of a stored item from its value text; FALSE for an unknown item.
    BOOL SetItem(int nItem, const CString& value);

    CString m_strTitle;
    CString m_strHead;
    CString m_strFoot;
    LOGFONT m_Font[kParts];
    COLORREF m_Color[kParts];
    int m_nHeight[kParts];
    int m_nMargin[4];
    int m_nWidth = 2100;
    int m_nLength = 2970;
    int m_nLandscape = 0;
    int m_nPrintKey = 0;
};
