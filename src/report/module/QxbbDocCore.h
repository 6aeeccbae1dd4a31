#pragma once
// CQxbbDocCore: the report document's editing logic without a window. It
// holds the edited grid and the document's edit state and answers the
// operations on cell layers, on the rich text of a layer (positions, typing,
// deletion, cutting, code tidying) and on character formats. The report
// document forwards to it; the view only repaints.
//
//  1. A cell string holds up to four layers joined by 0x01: mother text,
//     fetch formula, audit formula, child value. Only the mother text keeps
//     format codes; the other layers are shown behind the mother text's
//     leading codes and stored without codes. A mother text that holds
//     anything but commas keeps no child value.
//  2. Format codes are byte 27 and a letter: A..H toggles (italic, underline,
//     strikeout, bold on and off), I a gap (only in the copy made for
//     distributed alignment), O face, P size and Q colour each followed by
//     a value and byte 28. A lone byte 27 at the end, a value code without
//     byte 28 and byte 27 before any other letter take the byte 27 alone (the
//     letter then counts as plain). A face name is used up to 31 bytes,
//     numbers are clamped to their field; nothing read from a cell text can
//     fail, whatever other firms' report files hold.
//  3. Positions are plain positions: bytes of the plain characters before
//     them, codes not counted. The stored offset of position 0 lies after
//     every leading code; of p > 0 directly after the p-th plain byte, before
//     the codes that follow it. A position inside a double-byte character
//     is rounded up; no operation ever splits one.
//  4. A font state is a LOGFONT and a text colour, starting from the default
//     cell font (GetDefaultLogFont) and the window-text colour.

#include "core/util/LongArray.h"
#include "platform/base/Gdi.h"
#include "platform/base/String.h"
#include "platform/base/StringArray.h"
#include "report/grid/QxbbData.h"

// A character format: the font and the text colour.
struct CellFont {
    LOGFONT font;
    COLORREF color = 0;
    bool operator==(const CellFont& other) const;
};

class CQxbbDocCore {
public:
    // Edit states: the layer shown and edited.
    enum BbEditState { kMotherText = 0, kFetchFormula = 1, kAuditFormula = 2, kChildText = 3 };

    CQxbbDocCore();

    CQxbbData m_grid;         // the edited grid
    int m_nEditState = kMotherText;

    // ---- cell layers ----
    static CString StripCodes(const CString& text);
    // The text's leading codes followed by the plain text.
    static CString ReplacePlainText(const CString& text, const CString& plain);
    static CString GetCellLayer(const CString& cell, int n, BOOL keepCodes);
    static CString GetLayerPlain(const CString& cell, int n);
    static void ReplaceLayer(CString& cell, const CString& text, int n);
    CString GetCellLayerWithCodes(int column, int row, int n) const;
    CString GetCellDisplayText(int column, int row, BOOL keepCodes, BOOL formatNumbers) const;
    void GetLayerTexts(CStringArray& texts, int n) const;
    void SetCellLayer(int column, int row, const CString& text);
    void SetLayerTexts(const CStringArray& texts, int n);

    // ---- text editing at plain positions ----
    // The plain run of at most `count` bytes (rounded up to a whole
    // character): the text becomes the run, count its length; returns the
    // stored bytes consumed.
    static int TakeTextRun(CString& text, int& count);
    // The stored offset of plain position p; `reached` the position it stands for.
    static int StoredOffset(const CString& text, int p, int* reached = nullptr);
    static void InsertAtCaret(CString& text, const CString& insert, int& caret);
    // count > 0 deletes after the caret, < 0 before it; in bytes.
    static void DeleteChars(CString& text, int& caret, int count);
    // Removes the plain range and returns it without codes.
    static CString CutRange(CString& text, int start, int end);
    static CString NormaliseCodes(const CString& text);

    // ---- character formats ----
    static CellFont DefaultFont();
    // The state at plain position p (that of the character before it; at 0
    // that of the first character), from the start state or the default.
    static CellFont GetFontStateAt(const CString& text, int p, const CellFont* start = nullptr);
    // The codes that turn state x into state y.
    static CString MakeStateCodes(const CellFont& x, const CellFont& y);
    // Sets the requested attributes (a list of heads: byte 27 and a letter)
    // over the plain range [s, e) and keeps the look of what follows.
    static CString ApplyFontToRange(const CString& text, int s, int e, const CellFont& requested,
                                    const CString& requests);
    // The state at the start of the selection and the heads of the
    // attributes in which some of the selection differs from it.
    CellFont GetSelectionFont(CString& mixed) const;
    // The text rewritten for distributed alignment with gap codes; their count.
    static CString ExpandDistributedGaps(const CString& text, int& gaps);
};

// Swaps a and b when b < a.
void OrderPair(int& a, int& b);
