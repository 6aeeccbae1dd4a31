// Fuzz target of the report editor's walkers over cell texts: the texts come
// in report files and tables from other firms, so broken format codes (a
// value code without its end, a lone byte 27, a face name of hundreds of
// bytes, a size of many digits) and positions beyond the text must give the
// operation's result or no change, never a crash or a read outside the text.
//
// Input: two bytes of positions, one byte choosing the request list, then
// the cell text. Checked beyond memory safety: tidying codes, changing a
// format over a range and cutting a range keep the plain text (the cut
// part and the rest together), and a font state's face name stays within
// its 31 bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "report/designer/QxbbDocCore.h"

namespace {

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    const int a = data[0] % 64 - 4;
    const int b = data[1] % 64 - 4;
    const uint8_t pick = data[2];
    std::string bytes(reinterpret_cast<const char*>(data + 3), size - 3);
    bytes.erase(std::remove(bytes.begin(), bytes.end(), '\0'), bytes.end());
    const CString text(bytes.c_str());
    const CString plain = CQxbbDocCore::StripCodes(text);

    for (int p : {a, b, 0, plain.GetLength(), plain.GetLength() + 1}) {
        int reached = -1;
        const int offset = CQxbbDocCore::StoredOffset(text, p, &reached);
        Check(offset >= 0 && offset <= text.GetLength());
        const CellFont f = CQxbbDocCore::GetFontStateAt(text, p);
        Check(std::memchr(f.font.lfFaceName, 0, LF_FACESIZE) != nullptr);
    }

    const CString tidy = CQxbbDocCore::NormaliseCodes(text);
    Check(CQxbbDocCore::StripCodes(tidy) == plain);

    const char* const requests[] = {"\x1bG", "\x1bH\x1b" "A", "\x1bO", "\x1bP\x1bQ", "\x1b" "C\x1b" "E\x1bO\x1bP"};
    CellFont requested = CQxbbDocCore::GetFontStateAt(text, b);
    requested.font.lfWeight = (pick & 1) ? 700 : 400;
    const CString changed = CQxbbDocCore::ApplyFontToRange(text, a, b, requested, requests[pick % 5]);
    Check(CQxbbDocCore::StripCodes(changed) == plain);

    CString rest = text;
    const CString cut = CQxbbDocCore::CutRange(rest, a, b);
    Check(cut.GetLength() + CQxbbDocCore::StripCodes(rest).GetLength() == plain.GetLength());

    CString edited = text;
    int caret = a;
    CQxbbDocCore::DeleteChars(edited, caret, b - 30);
    caret = b;
    CQxbbDocCore::InsertAtCaret(edited, text, caret);

    int gaps = -1;
    CQxbbDocCore::ExpandDistributedGaps(text, gaps);
    Check(gaps >= 0);

    CString cell = text;
    CQxbbDocCore::ReplaceLayer(cell, text, pick % 4);
    for (int n = 0; n < 4; ++n) {
        CQxbbDocCore::GetCellLayer(cell, n, pick & 2);
        CQxbbDocCore::GetLayerPlain(cell, n);
    }
    return 0;
}
