/*
 * Builds texts for account books from plain values, without touching a window or the database.
 * Cells get unrounded numbers and a balance direction, titles are composed from a template title
 * and the book name, and long column captions are split in two. The functions keep no state and
 * can be called in any order.
 */
#include "ledger/books/BookTexts.h"

#include <charconv>
#include <cmath>

#include "core/util/DateHelpers.h"
#include "core/util/TextHelpers.h"

namespace {

const char kUserDefined[] = "#userdefine";
const char kDynamicTopic[] = "#dyntopic";
const char kBlanks[] = " \t\r\n";

}  // namespace

CString PlainNumberText(double value) {
    // Infinity and NaN give an empty cell, just as zero does.
    if (value == 0 || !std::isfinite(value)) return CString();
    char text[352];  // a sign, 309 digits, the point and the decimals a double can need
    // The conversion writes no terminating zero, so the string is built from the length written.
    const std::to_chars_result end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    return end.ec == std::errc() ? CString(text, static_cast<int>(end.ptr - text)) : CString();
}

CString BalanceDirectionText(double balance) {
    if (balance > 0.00001) return "借";
    if (balance < -0.00001) return "贷";
    return "平";
}

bool IsRowWithoutBalance(const CString& voucher, const CString& summary) {
    if (!voucher.IsEmpty()) return false;
    // Blanks inside the summary go too, so a summary spaced out for layout still matches.
    const CString bare = RemoveChars(summary, kBlanks);
    return bare == "本年累计" || bare == "结转下年";
}

CString BookNameOf(int kind, int bLedger, const CString& accountCode) {
    const int levels = CountFields(accountCode, '-');
    // Both other cases, a deeper account or another kind of book, fall through to the name by
    // level: "1-2-3" has three levels.
    if (kind == 0 && bLedger && levels == 1) return "总分类账";
    CString name;
    name.Format("%s级明细账", ToChineseNumerals(levels).GetString());
    return name;
}

CString ComposeBookTitle(const CString& templateTitle, const CString& bookName) {
    CString title;
    // The user-defined marker is tested first, so a title holding both markers loses this one and
    // still has the topic replaced at the end.
    if (templateTitle.Find(kUserDefined) >= 0)
        title = ReplaceAll(templateTitle, kUserDefined, "");
    else if (templateTitle.Find(kDynamicTopic) >= 0)
        title = templateTitle;
    title = TrimChars(title, kBlanks);
    if (title.IsEmpty()) title = kDynamicTopic;
    return ReplaceAll(title, kDynamicTopic, bookName);
}

CString SplitBookCaption(const CString& caption, int headerRows) {
    const int length = caption.GetLength();
    if (length <= 10 || headerRows < 3) return caption;
    int wide = 0;
    for (int i = 0; i < length / 2; ++i)
        if (static_cast<unsigned char>(caption[i]) >= 0x80) ++wide;
    // For seven two-byte characters whose bytes are all high, half of 14 is 7, made even to 6, so
    // three characters stand before the break.
    if (wide % 2) --wide;
    // A caption mixing one- and two-byte characters breaks at the last
    // character boundary not after that point, never inside a character.
    int cut = 0;
    while (cut < length) {
        // A high byte takes the next byte with it; one at the very end counts alone, so the step
        // cannot run past the caption.
        const int next = cut + (static_cast<unsigned char>(caption[cut]) >= 0x80 && cut + 1 < length ? 2 : 1);
        if (next > wide) break;
        cut = next;
    }
    return caption.Left(cut) + "\\" + caption.Mid(cut);
}
