// The report document's cell layers, text editing and character formats.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "report/designer/QxbbDocCore.h"

namespace {

using Core = CQxbbDocCore;

// Readable codes in the literals: {G} is byte 27 and G, {O宋体} a face code.
CString T(const char* s) {
    // Working byte by byte, {P20} becomes byte 27, P, 20 and byte 28, while {G} is just byte 27
    // and G. Each brace in a literal must be closed, as the inner loop stops only at the closing
    // one.
    CString out;
    for (const char* p = s; *p; ++p) {
        if (*p != '{') {
            out += *p;
            continue;
        }
        out += '\x1b';
        out += *++p;
        // Only these three codes carry a value, so only they need the end mark.
        const bool value = *p == 'O' || *p == 'P' || *p == 'Q';
        for (++p; *p != '}'; ++p) out += *p;
        if (value) out += '\x1c';
    }
    return out;
}

CQxbbDocCore Grid(int rows, int columns) {
    CQxbbDocCore core;
    core.m_grid.nRowNum = rows;
    core.m_grid.nColNum = columns;
    // Both arrays are indexed by row * columns + column and must have the same length.
    core.m_grid.arCellText.SetSize(rows * columns);
    core.m_grid.arNumFormat.SetSize(rows * columns);
    // This format shows 1234.5 as 1,234.50, which the display tests rely on.
    for (int i = 0; i < rows * columns; ++i) core.m_grid.arNumFormat[i] = CQxbbData::Pair{2, 2};
    return core;
}

// A cell text holds up to four layers split by byte 1: the mother text, two formula layers and the
// child value. Trailing layers may be absent.
TEST(QxbbDocLayersTest, ReplacingALayer) {
    struct Case {
        const char* cell;
        const char* text;
        int layer;
        const char* result;
    };
    // In the first case layers 0 and 1 are empty, so two separators stand before the x. In the
    // second the child value is refused, yet the separators up to its layer are written.
    const Case cases[] = {
        {"", "x", 2, "\x01\x01x"},
        // A child value only under a mother text of nothing but commas.
        {"合计", "5", 3, "合计\x01\x01\x01"},
        {",,", "5", 3, ",,\x01\x01\x01" "5"},
        {"{G}", "5", 3, "{G}\x01\x01\x01" "5"},
        // A mother text that is not blank drops the child value.
        {"x\x01" "f\x01" "a\x01" "5", "项目", 0, "项目\x01" "f\x01" "a"},
        {"\x01" "f\x01" "a\x01" "5", ",", 0, ",\x01" "f\x01" "a\x01" "5"},
        // Formulas lose their codes; the mother text keeps them.
        {"{G}x", "{O黑体}sum(A1:A2){H}", 1, "{G}x\x01sum(A1:A2)"},
        {"x\x01" "f", "{G}y", 0, "{G}y\x01" "f"},
        {"a\x01" "b\x01" "c", "B", 1, "a\x01" "B\x01" "c"},
    };
    for (const Case& c : cases) {
        CString cell = T(c.cell);
        // The cell is changed in place, and the layers that are not named keep their text.
        Core::ReplaceLayer(cell, T(c.text), c.layer);
        EXPECT_EQ(cell, T(c.result)) << c.cell << " / " << c.text;
    }
}

TEST(QxbbDocLayersTest, ReadingLayersAndTheDisplayText) {
    // Bold "x" as the mother text, an empty layer 1, and "a" in layer 2.
    const CString cell = T("{G}x\x01\x01" "a");
    EXPECT_EQ(Core::GetCellLayer(cell, 0, FALSE), CString("x"));
    // An empty layer 1 reads as the mother text, not as nothing.
    EXPECT_EQ(Core::GetCellLayer(cell, 1, FALSE), CString("x"));
    EXPECT_EQ(Core::GetCellLayer(cell, 2, FALSE), CString("a"));
    // Codes are stored with the mother text only. Asked for with codes, another layer gets the
    // mother text's leading ones in front.
    EXPECT_EQ(Core::GetCellLayer(cell, 2, TRUE), T("{G}a"));
    EXPECT_EQ(Core::GetCellLayer(cell, 1, TRUE), T("{G}x"));
    EXPECT_EQ(Core::GetLayerPlain(cell, 2), CString("a"));
    // The cell ends after layer 2, so layer 3 reads as empty.
    EXPECT_EQ(Core::GetLayerPlain(cell, 3), CString(""));

    CQxbbDocCore core = Grid(1, 3);
    core.m_grid.arCellText[0] = T("{G}1234.5");
    core.m_grid.arCellText[1] = "1234.5";
    // The pair (-1, 0) leaves the number as it was typed.
    core.m_grid.arNumFormat[1] = CQxbbData::Pair{-1, 0};
    core.m_grid.arCellText[2] = T("{P20}项目\x01" "f");
    EXPECT_EQ(core.GetCellDisplayText(0, 0, TRUE, TRUE), T("{G}1,234.50"));
    EXPECT_EQ(core.GetCellDisplayText(0, 0, FALSE, TRUE), CString("1,234.50"));
    EXPECT_EQ(core.GetCellDisplayText(1, 0, TRUE, TRUE), CString("1234.5"));
    EXPECT_EQ(core.GetCellLayerWithCodes(2, 0, 1), T("{P20}f"));
    // From here on the edit state picks the formula layer. Cell 0 has none and falls back to its
    // mother text.
    core.m_nEditState = Core::kFetchFormula;
    EXPECT_EQ(core.GetCellDisplayText(0, 0, FALSE, FALSE), CString("1234.5"));
    EXPECT_EQ(core.GetCellDisplayText(2, 0, TRUE, FALSE), T("{P20}f"));
    // Column 3 is outside the grid of three columns and gives an empty text.
    EXPECT_EQ(core.GetCellDisplayText(3, 0, TRUE, FALSE), CString(""));

    // Whole layers in and out; an array of the wrong length changes nothing.
    CStringArray texts;
    core.GetLayerTexts(texts, 0);
    ASSERT_EQ(texts.GetSize(), 3);
    EXPECT_EQ(texts[2], CString("项目"));
    texts[2] = "合计";
    // Plain texts go in, and the cell keeps its size code and its formula.
    core.SetLayerTexts(texts, 0);
    EXPECT_EQ(core.m_grid.arCellText[2], T("{P20}合计\x01" "f"));
    CStringArray shorter;
    shorter.Add("x");
    core.SetLayerTexts(shorter, 0);
    EXPECT_EQ(core.m_grid.arCellText[0], T("{G}1234.5"));
    // No layer is named in the call: the edit state set above sends the text to layer 1.
    core.SetCellLayer(1, 0, "=1");
    EXPECT_EQ(core.m_grid.arCellText[1], CString("1234.5\x01=1"));
}

// Caret positions count the bytes of the text without its codes, so a double-byte character takes
// two. A negative count deletes before the caret, a positive one after it.
TEST(QxbbDocTextTest, TypingAndDeletingAtPlainPositions) {
    struct Case {
        const char* text;
        int caret;
        int count;
        const char* result;
        int caretAfter;
    };
    // In the first case one Backspace removes both bytes of the character and the caret goes from
    // 3 to 1. A count beyond the start, such as -9 on three characters, stops at the start.
    const Case cases[] = {
        {"a报b", 3, -1, "ab", 1},              // Backspace after a double-byte character
        {"a报b", 1, 1, "ab", 1},               // Delete before one
        {"ab", 2, 1, "ab", 2},                 // Delete at the end
        {"ab{G}c{H}", 3, -1, "ab", 2},         // no bold code left dangling
        {"{G}abc", 0, 2, "{G}c", 0},
        {"a{G}b{H}c", 2, -2, "c", 0},
        {"a{G}b{H}c", 1, 1, "ac", 1},
        {"报表", 1, 1, "表", 0},               // a position inside a character is rounded up
        {"abc", 3, -9, "", 0},
        {"x\x1bPabc", 1, -1, "Pabc", 0},      // a size code without its end: a lone byte 27 goes
    };
    for (const Case& c : cases) {
        CString text = T(c.text);
        int caret = c.caret;
        // The text and the caret are both changed in place, and both are checked.
        Core::DeleteChars(text, caret, c.count);
        EXPECT_EQ(text, T(c.result)) << c.text << " " << c.caret << " " << c.count;
        EXPECT_EQ(caret, c.caretAfter) << c.text;
    }

    CString text = T("a{G}b");
    int caret = 1;
    // The new text goes before the code that stands at the caret. The caret moves from 1 by two
    // bytes for the character and one for the x, to 4, and the codes do not count.
    Core::InsertAtCaret(text, T("{H}报{C}x"), caret);
    EXPECT_EQ(text, T("a{H}报{C}x{G}b"));
    EXPECT_EQ(caret, 4);
    caret = 0;
    Core::InsertAtCaret(text, "0", caret);
    EXPECT_EQ(text, T("0a{H}报{C}x{G}b"));
    // A caret past the end is taken as the end.
    caret = 99;
    text = "ab";
    Core::InsertAtCaret(text, "c", caret);
    EXPECT_EQ(text, CString("abc"));
}

TEST(QxbbDocTextTest, CuttingAndTidyingCodes) {
    CString text = T("{G}abc");
    // The two ends may come in either order. The cut text is returned without codes, and the
    // leading bold code stays for what is left.
    EXPECT_EQ(Core::CutRange(text, 1, 0), CString("a"));
    EXPECT_EQ(text, T("{G}bc"));
    text = T("a{G}bc{H}d");
    // Both codes enclosed only the cut text, so they go with it.
    EXPECT_EQ(Core::CutRange(text, 1, 3), CString("bc"));
    EXPECT_EQ(text, CString("ad"));
    text = T("ab{G}cd");
    // Here the bold began inside the cut but still applies to the d, so its code has to stay.
    EXPECT_EQ(Core::CutRange(text, 1, 3), CString("bc"));
    EXPECT_EQ(text, T("a{G}d"));
    text = T("报表x");
    EXPECT_EQ(Core::CutRange(text, 0, 2), CString("报"));
    EXPECT_EQ(text, CString("表x"));

    // Bold switched on and off before any text, an italic end with no start, and a code with no
    // text after it all go. Only the italic before b has an effect.
    EXPECT_EQ(Core::NormaliseCodes(T("{G}{H}a{B}{A}b{G}")), T("a{A}b"));
    // Size 14 and this face are the default, so the codes are superfluous. Z is no known code: its
    // byte 27 goes and the letter stays as text.
    EXPECT_EQ(Core::NormaliseCodes(T("{P14}{O宋体}a") + "\x1bZ"), CString("aZ"));
    // A text made only of a code is kept.
    EXPECT_EQ(Core::NormaliseCodes("\x1bG"), "\x1bG");
}

TEST(QxbbDocRichTextTest, TheStateAtAPosition) {
    const CString text = T("x{G}y{H}z");
    EXPECT_EQ(Core::GetFontStateAt(text, 0).font.lfWeight, 400);
    // Position 2 lies between y and z and takes the state of the character before it.
    EXPECT_EQ(Core::GetFontStateAt(text, 2).font.lfWeight, 700);
    EXPECT_EQ(Core::GetFontStateAt(text, 3).font.lfWeight, 400);
    const CellFont f = Core::GetFontStateAt(T("{O黑体}{P20}{Q255}{A}{C}{E}a"), 1);
    EXPECT_STREQ(f.font.lfFaceName, "黑体");
    EXPECT_EQ(f.font.lfHeight, 20);
    EXPECT_EQ(f.color, 255u);
    EXPECT_EQ(f.font.lfItalic + f.font.lfUnderline + f.font.lfStrikeOut, 3);
    // These are the codes that lead from the first state to the second. They come out in a fixed
    // order, whatever the order in the source text.
    EXPECT_EQ(Core::MakeStateCodes(Core::DefaultFont(), f), T("{Q255}{P20}{O黑体}{A}{C}{E}"));
    EXPECT_EQ(Core::MakeStateCodes(f, f), CString(""));

    // Broken codes from other firms' files: cut, clamped or passed over.
    const std::string longFace = std::string(299, 'F') + "报";
    const CellFont broken = Core::GetFontStateAt(T(("{O" + longFace + "}{P123456789012}{Q-5}{P}").c_str()), 0);
    EXPECT_EQ(std::string(broken.font.lfFaceName), std::string(31, 'F'));
    EXPECT_EQ(broken.font.lfHeight, 2147483647);
    EXPECT_EQ(broken.color, 0u);
    // Thirty-one bytes hold fifteen double-byte characters and half of another. The half must not
    // be kept.
    EXPECT_EQ(Core::GetFontStateAt(T("{O报报报报报报报报报报报报报报报报}"), 0).font.lfFaceName,
              std::string("报报报报报报报报报报报报报报报"));
    // A byte 27 at the very end has no letter after it, and position 5 is past the end. Neither
    // disturbs the default state.
    EXPECT_EQ(Core::GetFontStateAt(CString("a\x1b"), 5).font.lfWeight, 400);
}

TEST(QxbbDocRichTextTest, FormatsOverARange) {
    CellFont bold = Core::DefaultFont();
    bold.font.lfWeight = 700;
    // The last argument names the formats to take from the font, here the weight. An H code ends
    // the bold so that z stays plain.
    const CString once = Core::ApplyFontToRange("xyz", 1, 2, bold, "\x1bG");
    EXPECT_EQ(once, T("x{G}y{H}z"));
    // With the rest made bold too, the codes inside become superfluous and a single one at the
    // start remains.
    EXPECT_EQ(Core::ApplyFontToRange(once, 3, 0, bold, "\x1bG"), T("{G}xyz"));
    // At the caret: the new codes wait for what is typed there.
    EXPECT_EQ(Core::ApplyFontToRange("xy", 1, 1, bold, "\x1bG"), T("x{G}{H}y"));

    CellFont face = Core::DefaultFont();
    std::strcpy(face.font.lfFaceName, "黑体");
    // The old face codes in the range are replaced by one, while the bold from b onward is not
    // touched.
    EXPECT_EQ(Core::ApplyFontToRange(T("{O楷体}a{G}b{O仿宋}c"), 0, 3, face, "\x1bO"), T("{O黑体}a{G}bc"));
    CellFont sized = Core::DefaultFont();
    sized.font.lfHeight = 20;
    sized.color = 255;
    // Two formats at once. The range reaches the end of the text, so no codes are needed to return
    // to the default.
    EXPECT_EQ(Core::ApplyFontToRange("报表", 0, 4, sized, "\x1bP\x1bQ"), T("{Q255}{P20}报表"));
    // A size code without its end is a lone byte 27, which goes; a code
    // written after it is never taken for its end.
    EXPECT_EQ(Core::ApplyFontToRange("a\x1bPb", 0, 9, bold, "\x1bG"), T("{G}aPb"));
    EXPECT_EQ(Core::ApplyFontToRange("\x1bPa", 5, 5, sized, "\x1bP"), T("Pa{P20}"));
}

TEST(QxbbDocRichTextTest, TheSelectionsFormat) {
    CQxbbDocCore core = Grid(1, 2);
    core.m_grid.arCellText[0] = T("{G}ab");
    core.m_grid.arCellText[1] = T("c{G}d");
    CString mixed;
    // A text selection bold throughout; one with a plain character.
    core.m_grid.nSelMode = 1;
    core.m_grid.nTextSelAnchor = 2;
    core.m_grid.nTextSelEnd = 0;
    // An empty second result means that the format is uniform over the selection.
    EXPECT_EQ(core.GetSelectionFont(mixed).font.lfWeight, 700);
    EXPECT_EQ(mixed, CString(""));
    core.m_grid.nCurCol = 1;
    // The same positions now cover a plain c and a bold d. The font is that of the first
    // character, and the weight is reported as mixed by its code.
    EXPECT_EQ(core.GetSelectionFont(mixed).font.lfWeight, 400);
    EXPECT_EQ(mixed, CString("\x1bH"));
    // A cell range over both cells.
    core.m_grid.nSelMode = 2;
    core.m_grid.rcSel = CQxbbData::Area{0, 0, 1, 0};
    // Over a range the first cell, which is bold, gives the font, so the mixed weight is reported
    // with the bold code this time.
    EXPECT_EQ(core.GetSelectionFont(mixed).font.lfWeight, 700);
    EXPECT_EQ(mixed, CString("\x1bG"));
    core.m_grid.rcSel = CQxbbData::Area{0, 0, 0, 0};
    core.GetSelectionFont(mixed);
    EXPECT_EQ(mixed, CString(""));
}

// A double-byte character gets a gap on either side, and a run of single-byte letters stays
// together. Spaces between words become one gap, those at the start none.
TEST(QxbbDocRichTextTest, GapsForDistributedAlignment) {
    struct Case {
        const char* text;
        const char* result;
        int gaps;
    };
    const Case cases[] = {
        {"报表 A B", "报{I}表{I}A{I}B", 3},
        {"AB", "AB", 0},
        {"  AB  CD", "AB{I}CD", 1},
        {"{G}报A", "{G}报{I}A", 1},
        {"A报", "A{I}报", 1},
    };
    for (const Case& c : cases) {
        // Starting from -1 shows that the count is set even for a text without gaps.
        int gaps = -1;
        EXPECT_EQ(Core::ExpandDistributedGaps(T(c.text), gaps), T(c.result)) << c.text;
        EXPECT_EQ(gaps, c.gaps) << c.text;
    }
}

}  // namespace
