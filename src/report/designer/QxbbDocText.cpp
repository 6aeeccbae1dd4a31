// CQxbbDocCore: format codes, plain positions, typing and deletion in a
// layer text, character formats over a range and over the selection, and the
// gaps of distributed alignment.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/util/TextHelpers.h"
#include "platform/base/SysColor.h"
#include "report/designer/QxbbDocCore.h"

namespace {

constexpr char kEsc = kFontCodeStart;
constexpr char kEnd = kFontCodeEnd;
// LF_FACESIZE is 32, so 31 bytes of name leave room for the closing zero.
constexpr int kMaxFace = LF_FACESIZE - 1;

bool IsLead(char c) { return CString::IsLeadByte(static_cast<unsigned char>(c)); }

// The bytes of the code at s[i] (a byte 27), as the run taker counts them.
size_t CodeLength(const std::string& s, size_t i) {
    // A result of 1 means the byte 27 starts no whole code: it stands at the end, has an unknown
    // letter after it, or opens a value code with no end byte. Callers test for a length above 1
    // to tell real codes from these.
    if (i + 1 >= s.size()) return 1;
    const char letter = s[i + 1];
    if (letter >= 'A' && letter <= 'I') return 2;
    if (letter == 'O' || letter == 'P' || letter == 'Q') {
        const size_t close = s.find(kEnd, i + 2);
        if (close != std::string::npos) return close - i + 1;
    }
    return 1;
}

// The bytes of the plain character at s[i]: a lead byte before a byte 27 (or
// at the end) stands alone, as the run taker counts it.
size_t CharLength(const std::string& s, size_t i) {
    return IsLead(s[i]) && i + 1 < s.size() && s[i + 1] != kEsc ? 2 : 1;
}

// Text that is no number gives 0, and strtoll saturates on overflow before the clamp narrows the
// result. With the colour limits, "4294967296" becomes 4294967295 and "-5" becomes 0.
long long ParseNumber(const std::string& value, long long low, long long high) {
    errno = 0;
    const long long v = std::strtoll(value.c_str(), nullptr, 10);
    return std::clamp(v, low, high);
}

// Applies the code s[i, i + len) to the state.
void ApplyCode(const std::string& s, size_t i, size_t len, CellFont& f) {
    if (len < 2) return;
    switch (s[i + 1]) {
    case 'A': f.font.lfItalic = 1; break;
    case 'B': f.font.lfItalic = 0; break;
    case 'C': f.font.lfUnderline = 1; break;
    case 'D': f.font.lfUnderline = 0; break;
    case 'E': f.font.lfStrikeOut = 1; break;
    case 'F': f.font.lfStrikeOut = 0; break;
    case 'G': f.font.lfWeight = FW_BOLD; break;
    case 'H': f.font.lfWeight = FW_NORMAL; break;
    case 'O': case 'P': case 'Q': {
        // The three bytes taken off are the byte 27, the letter and the end byte. A height code
        // holding "-13" has length 6 and yields 3 value bytes. An empty value keeps the attribute
        // as it was.
        const std::string value = s.substr(i + 2, len - 3);
        if (value.empty()) return;
        if (s[i + 1] == 'O') {
            // At most 31 bytes, never half a double-byte character.
            size_t n = 0;
            while (n < value.size()) {
                const size_t k = IsLead(value[n]) && n + 1 < value.size() ? 2 : 1;
                if (n + k > static_cast<size_t>(kMaxFace)) break;
                n += k;
            }
            // The whole field is cleared first, so that no bytes of a longer earlier name stay
            // behind the new one. CellFont's operator== compares those bytes too.
            std::memset(f.font.lfFaceName, 0, sizeof f.font.lfFaceName);
            std::memcpy(f.font.lfFaceName, value.data(), n);
        } else if (s[i + 1] == 'P') {
            f.font.lfHeight = static_cast<LONG>(ParseNumber(value, INT32_MIN, INT32_MAX));
        } else {
            f.color = static_cast<COLORREF>(ParseNumber(value, 0, UINT32_MAX));
        }
        break;
    }
    default: break;
    }
}

// The letter that undoes a toggle letter, or 0.
char Partner(char letter) {
    if (letter >= 'A' && letter <= 'H') return static_cast<char>((letter - 'A') % 2 == 0 ? letter + 1 : letter - 1);
    return 0;
}

// The list is a row of byte 27 and letter pairs without values, the form in which GetSelectionFont
// reports and ApplyFontToRange receives attributes.
bool HasHead(const std::string& list, char letter) {
    for (size_t i = 0; i + 1 < list.size(); ++i)
        if (list[i] == kEsc && list[i + 1] == letter) return true;
    return false;
}

// The text without the bytes 27 that start no whole code: they change
// nothing, and a code written after one could otherwise be read as the end
// of a value code it never had.
CString DropLoneEscapes(const CString& text) {
    const std::string& s = text.str();
    if (s.find(kEsc) == std::string::npos) return text;
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        if (s[i] == kEsc) {
            const size_t len = CodeLength(s, i);
            // Only the byte 27 itself is lost. The letter and digits of an unfinished value code
            // stay and count as plain text from then on.
            if (len > 1) out.append(s, i, len);
            i += len;
        } else {
            out += s[i++];
        }
    }
    return CString(out.c_str());
}

// The length of the codes at the start of the text.
size_t LeadingCodes(const std::string& s) {
    size_t i = 0;
    while (i < s.size() && s[i] == kEsc) i += CodeLength(s, i);
    return i;
}

}  // namespace

bool CellFont::operator==(const CellFont& o) const {
    // This is a bytewise comparison of the whole structure, so face names must be zero-filled
    // behind their end or equal fonts will compare as different. MakeStateCodes compares names
    // only up to the closing zero.
    return std::memcmp(&font, &o.font, sizeof font) == 0 && color == o.color;
}

void OrderPair(int& a, int& b) {
    if (b < a) std::swap(a, b);
}

CString CQxbbDocCore::StripCodes(const CString& text) {
    CString plain = text;
    int count = INT_MAX;
    TakeTextRun(plain, count);
    return plain;
}

// Codes further inside the old text are lost, so the new text takes on the format that the first
// character had.
CString CQxbbDocCore::ReplacePlainText(const CString& text, const CString& plain) {
    const std::string& s = text.str();
    return CString(s.substr(0, LeadingCodes(s)).c_str()) + plain;
}

int CQxbbDocCore::TakeTextRun(CString& text, int& count) { return ::TakeTextRun(text, count); }

// Turns a plain position, counted in bytes without codes, into an offset in the stored text.
// Position 0 lies behind the leading codes, so text typed there takes their format. The position
// really reached may differ from p, for instance when the text is shorter, and callers that go on
// counting must use it.
int CQxbbDocCore::StoredOffset(const CString& text, int p, int* reached) {
    if (p <= 0) {
        if (reached) *reached = 0;
        return static_cast<int>(LeadingCodes(text.str()));
    }
    CString run = text;
    int count = p;
    const int consumed = ::TakeTextRun(run, count);
    if (reached) *reached = count;
    return consumed;
}

void CQxbbDocCore::InsertAtCaret(CString& text, const CString& insert, int& caret) {
    // Both parts are cleaned before they are joined. A byte 27 left just before the caret would
    // otherwise join with a typed "G" and turn it into a bold code.
    text = DropLoneEscapes(text);
    const int o = StoredOffset(text, caret);
    text = text.Left(o) + DropLoneEscapes(insert) + text.Mid(o);
    // The caret counts plain bytes, so codes in the inserted text do not move it and a double-byte
    // character moves it by two.
    caret += StripCodes(insert).GetLength();
}

// A positive count deletes forward, a negative one backward. The count is in bytes but whole
// characters go, so a count of 1 on a double-byte character removes both its bytes. Either way the
// loop removes the character that ends at the position it looked up; codes before that character
// stay.
void CQxbbDocCore::DeleteChars(CString& text, int& caret, int count) {
    if (count == 0) return;
    text = DropLoneEscapes(text);
    const bool forward = count > 0;
    // Widened first, because the absolute value of INT_MIN does not fit in an int.
    const long long wanted = std::llabs(static_cast<long long>(count));
    long long total = 0;
    int lastOffset = -1;
    do {
        int p = 0;
        const int o = StoredOffset(text, caret + (forward ? 1 : 0), &p);
        // Backward, position 0 means that nothing is left to delete. Forward, with "AB" and the
        // caret at 2, position 3 is asked for but only 2 is reached, so the loop ends at the end
        // of the text.
        if (p == 0 || (forward && p <= caret)) break;
        // Whether the plain byte before p ends a double-byte character.
        const std::string plain = StripCodes(text).str();
        // The walk has to begin at the start of the text: a trail byte can have the value of a
        // lead byte, so the bytes next to p do not settle where a character begins.
        size_t at = 0, last = 0;
        while (at < static_cast<size_t>(p) && at < plain.size()) {
            last = at;
            at += CharLength(plain, at);
        }
        const int k = at - last == 2 ? 2 : 1;
        text = text.Left(o - k) + text.Mid(o);
        // Going forward this lands on the old caret again, going backward it moves by the deleted
        // character.
        caret = p - k;
        total += k;
        lastOffset = o - k;
    } while (total < wanted);
    // Nothing was deleted, so the codes are not rewritten.
    if (lastOffset < 0) return;
    const int length = StripCodes(text).GetLength();
    if (caret >= length) {
        caret = length;
        // With no plain text behind the caret, the codes that followed the last deleted character
        // have nothing to format and are cut off.
        text = text.Left(lastOffset);
    }
    // The deletion may have brought two groups of codes together, which are merged here.
    text = NormaliseCodes(text);
}

CString CQxbbDocCore::CutRange(CString& text, int start, int end) {
    OrderPair(start, end);
    text = DropLoneEscapes(text);
    // A cut from the start takes the leading codes along. StoredOffset would return the offset
    // behind them and leave them in the text.
    const int from = start <= 0 ? 0 : StoredOffset(text, start);
    const int to = std::max(from, StoredOffset(text, end));
    const CString cut = text.Mid(from, to - from);
    const std::string rest = text.Mid(to).str();
    const CString after(rest.substr(LeadingCodes(rest)).c_str());
    // Position end + 1 gives the state of the first character behind the cut, including codes that
    // stand right before it. It must be read before the text is replaced.
    const CellFont afterState = GetFontStateAt(text, end + 1);
    CString result = text.Left(from);
    if (!after.IsEmpty()) {
        // The remaining text lost its leading codes and perhaps codes inside the cut that it
        // depended on. The difference between the state at the end of the kept part and its old
        // state restores its look.
        result += MakeStateCodes(GetFontStateAt(result, INT_MAX), afterState);
        result += after;
    }
    text = result;
    return StripCodes(cut);
}

// Replaces each group of adjacent codes by the shortest codes with the same effect. Bold on
// followed by bold off, after text that is not bold, disappears. Gap codes carry no state, so they
// disappear as well.
CString CQxbbDocCore::NormaliseCodes(const CString& text) {
    const std::string& s = text.str();
    CellFont state = DefaultFont();
    std::string out;
    bool plainSeen = false;
    size_t i = 0;
    while (i < s.size()) {
        if (s[i] != kEsc) {
            const size_t k = CharLength(s, i);
            out.append(s, i, k);
            plainSeen = true;
            i += k;
            continue;
        }
        CellFont next = state;
        while (i < s.size() && s[i] == kEsc) {
            const size_t len = CodeLength(s, i);
            ApplyCode(s, i, len, next);
            i += len;
        }
        // Codes behind the last character are dropped, but a text of codes alone keeps them, so an
        // emptied text still remembers its format for the next typing.
        if (i >= s.size() && plainSeen) break;
        out += MakeStateCodes(state, next).str();
        state = next;
    }
    return CString(out.c_str());
}

// This is the state before any code. Codes are written as differences from it, so a text whose
// attributes match the defaults carries no codes for them.
CellFont CQxbbDocCore::DefaultFont() {
    CellFont f;
    GetDefaultLogFont(f.font);
    f.color = vx::SysColor(vx::kSysColorWindowText);
    return f;
}

// Gives the format of the character that ends at plain position p; p + 1 therefore asks for the
// one that starts at p. Position 0 applies the leading codes, and INT_MAX gives the state at the
// end of the text. Without a start state it begins from the defaults.
CellFont CQxbbDocCore::GetFontStateAt(const CString& text, int p, const CellFont* start) {
    CellFont f = start ? *start : DefaultFont();
    const std::string& s = text.str();
    long long plain = 0;
    size_t i = 0;
    while (i < s.size()) {
        if (s[i] == kEsc) {
            // Codes behind the p-th byte belong to the next character. The test for plain > 0 lets
            // leading codes through when p is 0.
            if (plain >= p && plain > 0) break;
            const size_t len = CodeLength(s, i);
            ApplyCode(s, i, len, f);
            i += len;
            continue;
        }
        if (plain >= p) break;
        const size_t k = CharLength(s, i);
        i += k;
        plain += static_cast<long long>(k);
    }
    return f;
}

// Writes the codes that turn state x into state y, and nothing for attributes that agree.
CString CQxbbDocCore::MakeStateCodes(const CellFont& x, const CellFont& y) {
    CString codes;
    CString part;
    if (x.color != y.color) {
        part.Format("%cQ%ld%c", kEsc, static_cast<long>(y.color), kEnd);
        codes += part;
    }
    if (x.font.lfHeight != y.font.lfHeight) {
        part.Format("%cP%d%c", kEsc, static_cast<int>(y.font.lfHeight), kEnd);
        codes += part;
    }
    if (std::strncmp(x.font.lfFaceName, y.font.lfFaceName, LF_FACESIZE) != 0) {
        // One byte longer than the field, so the name ends in a zero even if it fills all of
        // lfFaceName.
        char face[LF_FACESIZE + 1] = {};
        std::memcpy(face, y.font.lfFaceName, LF_FACESIZE);
        part.Format("%cO%s%c", kEsc, face, kEnd);
        codes += part;
    }
    auto toggle = [&](bool differs, bool on, char onLetter) {
        if (!differs) return;
        codes += kEsc;
        // The letter that switches an attribute off follows the one that switches it on, as B
        // follows A.
        codes += on ? onLetter : static_cast<char>(onLetter + 1);
    };
    toggle(x.font.lfItalic != y.font.lfItalic, y.font.lfItalic != 0, 'A');
    toggle(x.font.lfUnderline != y.font.lfUnderline, y.font.lfUnderline != 0, 'C');
    toggle(x.font.lfStrikeOut != y.font.lfStrikeOut, y.font.lfStrikeOut != 0, 'E');
    // Weights count only as bold or not bold: going from 400 to 500 writes nothing, from 400 to
    // FW_BOLD writes G.
    if (x.font.lfWeight != FW_BOLD && y.font.lfWeight == FW_BOLD) {
        codes += kEsc;
        codes += 'G';
    } else if (x.font.lfWeight == FW_BOLD && y.font.lfWeight != FW_BOLD) {
        codes += kEsc;
        codes += 'H';
    }
    return codes;
}

// The requests name the attributes to change and requested supplies the values. The result is the
// text before the range, the new codes, the range without codes that would override them, codes
// that restore the old state, and the text behind.
CString CQxbbDocCore::ApplyFontToRange(const CString& original, int s, int e, const CellFont& requested,
                                       const CString& requests) {
    OrderPair(s, e);
    const CString text = DropLoneEscapes(original);
    // Read from the unchanged text, since the codes that produce this state may be removed from
    // the range below.
    const CellFont after = GetFontStateAt(text, e + 1);

    // The request list completed from the requested state: the new codes.
    const std::string& list = requests.str();
    std::string codes;
    for (size_t i = 0; i + 1 < list.size(); i += 2) {
        if (list[i] != kEsc) continue;
        const char letter = list[i + 1];
        CString part;
        if (letter == 'O') {
            char face[LF_FACESIZE + 1] = {};
            std::memcpy(face, requested.font.lfFaceName, LF_FACESIZE);
            part.Format("%cO%s%c", kEsc, face, kEnd);
        } else if (letter == 'P') {
            part.Format("%cP%d%c", kEsc, static_cast<int>(requested.font.lfHeight), kEnd);
        } else if (letter == 'Q') {
            part.Format("%cQ%ld%c", kEsc, static_cast<long>(requested.color), kEnd);
        } else {
            // A toggle letter already says on or off, so the requested state is not consulted for
            // it.
            part.Format("%c%c", kEsc, letter);
        }
        codes += part.str();
    }

    const std::string& t = text.str();
    const size_t from = static_cast<size_t>(StoredOffset(text, s));
    // The lower bound keeps the unsigned difference below from wrapping around.
    const size_t to = std::max(from, static_cast<size_t>(StoredOffset(text, e)));
    const std::string head = t.substr(0, from);
    const std::string range = t.substr(from, to - from);
    std::string tail = t.substr(to);
    // These codes are already contained in the state read for the character behind the range.
    tail.erase(0, LeadingCodes(tail));

    // The range without the codes of the requested attributes; a value code
    // without its end leaves the rest of the range as it is.
    std::string kept;
    size_t i = 0;
    while (i < range.size()) {
        if (range[i] != kEsc) {
            kept += range[i++];
            continue;
        }
        if (i + 1 >= range.size()) {
            kept.append(range, i, std::string::npos);
            break;
        }
        const char letter = range[i + 1];
        size_t len = 2;
        if (letter == 'O' || letter == 'P' || letter == 'Q') {
            const size_t close = range.find(kEnd, i + 2);
            if (close == std::string::npos) {
                kept.append(range, i, std::string::npos);
                break;
            }
            len = close - i + 1;
        } else if (letter < 'A' || letter > 'I') {
            len = 1;
        }
        const char partner = Partner(letter);
        // Both directions of a toggle go. When bold is requested, an H left inside the range would
        // end the bold halfway through.
        const bool drop = len >= 2 && (HasHead(list, letter) || (partner && HasHead(list, partner)));
        if (!drop) kept.append(range, i, len);
        i += len;
    }

    CString result((head + codes + kept).c_str());
    if (!tail.empty()) {
        // Brings the text behind the range back to its old look, whatever the new codes have
        // changed.
        result += MakeStateCodes(GetFontStateAt(result, INT_MAX), after);
        result += CString(tail.c_str());
    }
    // The leading codes in their minimal form.
    const std::string& r = result.str();
    const size_t lead = LeadingCodes(r);
    // For a range at the start, the new codes stand behind the old leading ones. Old bold on and
    // new bold off are applied together here and shrink to what differs from the defaults.
    return MakeStateCodes(DefaultFont(), GetFontStateAt(result, 0)) + CString(r.substr(lead).c_str());
}

// Puts a gap code between words and around double-byte characters, with none at the start, and
// counts them. "ab cd" becomes "ab", gap, "cd" with one gap; two double-byte characters in a row
// also get one.
CString CQxbbDocCore::ExpandDistributedGaps(const CString& text, int& gaps) {
    const std::string& s = text.str();
    enum Unit { kNone, kWord, kDouble, kGap };
    Unit last = kNone;
    std::string out;
    gaps = 0;
    auto gap = [&] {
        out += kEsc;
        out += 'I';
        ++gaps;
        last = kGap;
    };
    size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (c == kEsc) {
            // Format codes leave the last unit unchanged, so a word whose format changes in the
            // middle is not split by a gap.
            const size_t len = CodeLength(s, i);
            out.append(s, i, len);
            i += len;
        } else if (c == ' ') {
            // The spaces are dropped and the gap takes their place. After a double-byte character
            // the gap has already been written, so spaces there add no second one.
            if (last == kWord && i + 1 < s.size()) gap();
            while (i < s.size() && s[i] == ' ') ++i;
        } else if (CharLength(s, i) == 2) {
            // This is the case of a word directly followed by a double-byte character, with no
            // space to make the gap.
            if (last != kNone && last != kGap) gap();
            out.append(s, i, 2);
            i += 2;
            last = kDouble;
            if (i < s.size()) gap();
        } else {
            while (i < s.size() && s[i] != ' ' && s[i] != kEsc && CharLength(s, i) == 1) out += s[i++];
            last = kWord;
        }
    }
    return CString(out.c_str());
}

// Returns the format at the start of the selection as the reference and lists in mixed the
// attributes that differ somewhere in it. Without a selection, mixed stays empty and the format is
// that of the character before the caret.
CellFont CQxbbDocCore::GetSelectionFont(CString& mixed) const {
    mixed.Empty();
    const CQxbbData& g = m_grid;
    const bool range = g.nSelMode == 2;
    int column = g.nCurCol, row = g.nCurRow, start = g.nCaretPos;
    // One past the smaller end asks for the first selected character, not the one before the
    // selection.
    if (g.nSelMode == 1) start = std::min(g.nTextSelAnchor, g.nTextSelEnd) + 1;
    if (range) {
        column = g.rcSel.left;
        row = g.rcSel.top;
        start = 0;
    }
    const CellFont reference = GetFontStateAt(GetCellDisplayText(column, row, TRUE, FALSE), start);
    if (!range && g.nTextSelAnchor == g.nTextSelEnd) return reference;

    auto note = [&](const CellFont& state) {
        // The codes lead from the found state to the reference, so a toggle is listed with the
        // reference's letter: a part that is not bold under a bold reference adds G. Values are
        // left out and each letter is listed once.
        const std::string codes = MakeStateCodes(state, reference).str();
        for (size_t i = 0; i + 1 < codes.size();) {
            const size_t len = CodeLength(codes, i);
            if (!HasHead(mixed.str(), codes[i + 1])) {
                mixed += kEsc;
                mixed += codes[i + 1];
            }
            i += len;
        }
    };
    // The state of the range's first character, and the reference with each
    // group of codes inside the range applied.
    auto scan = [&](const CString& text, int s, int e) {
        note(GetFontStateAt(text, s + 1));
        const std::string& t = text.str();
        const size_t from = static_cast<size_t>(StoredOffset(text, s));
        const size_t to = static_cast<size_t>(StoredOffset(text, e));
        size_t i = from;
        while (i < to && i < t.size()) {
            if (t[i] != kEsc) {
                i += CharLength(t, i);
                continue;
            }
            // Starting from the reference, each group adds only the attributes it changes itself.
            // A difference already present at the range's first character was noted above.
            CellFont state = reference;
            while (i < t.size() && t[i] == kEsc) {
                const size_t len = CodeLength(t, i);
                ApplyCode(t, i, len, state);
                i += len;
            }
            note(state);
        }
    };
    if (!range) {
        int s = g.nTextSelAnchor, e = g.nTextSelEnd;
        OrderPair(s, e);
        scan(GetCellDisplayText(g.nCurCol, g.nCurRow, TRUE, FALSE), s, e);
        return reference;
    }
    // The area is a copy, so ordering its corners does not change the grid's selection. Rows and
    // columns outside the grid are clipped.
    auto area = [&](CQxbbData::Area a) {
        OrderPair(a.left, a.right);
        OrderPair(a.top, a.bottom);
        for (int r = std::max(a.top, 0); r <= a.bottom && r < g.nRowNum; ++r)
            for (int c = std::max(a.left, 0); c <= a.right && c < g.nColNum; ++c) {
                const CString text = GetCellDisplayText(c, r, TRUE, FALSE);
                // An empty cell would report the default format and make attributes look mixed
                // although it shows no text.
                if (!text.IsEmpty()) scan(text, 0, StripCodes(text).GetLength());
            }
    };
    for (INT_PTR i = 0; i < g.arSelAreas.GetSize(); ++i) area(g.arSelAreas[i]);
    // Cells that also lie in one of the listed areas may be scanned twice, which adds nothing
    // because letters are not repeated.
    area(g.rcSel);
    return reference;
}
