#include "core/util/MoneyWords.h"

#include <cmath>
#include <cstring>

#include "platform/base/DecimalRounding.h"

void GetChineseMoneyWord(int digit, int position, char* out) {
    static const char* const kFigures[10] = {"", "壹", "贰", "叁", "肆", "伍", "陆", "柒", "捌", "玖"};
    // Units for the positions -2 .. 11.
    static const char* const kUnits[14] = {"分", "角", "元", "拾", "佰", "仟", "万",
                                           "拾", "佰", "仟", "亿", "拾", "佰", "仟"};
    out[0] = '\0';
    if (position < -2 || position > 11 || digit < 0 || digit > 9) return;
    std::strcpy(out, kFigures[digit]);
    if (digit == 0 && position % 4 != 0) return;
    std::strcat(out, kUnits[position + 2]);
}

CString FormatChineseMoney(double amount) {
    if (!std::isfinite(amount)) return CString();
    // Two decimals, rounded as a page shows the amount (halves away from zero).
    CString digits(vx::RoundedFixed(std::fabs(amount), 2));
    if (digits == "0.00") return CString("零元整");
    // An amount shown as at least one fen keeps its sign word.
    const CString sign = amount < 0 ? "负" : "";
    digits.Remove('.');
    const int count = digits.GetLength();
    // Positions run from count-3 (the leading digit) down to -2 (fen); the
    // words reach only the 千亿 position (11), so larger amounts have none.
    if (count - 3 > 11) return CString();

    CString words;
    char word[8];
    for (int i = 0; i < count; ++i) {
        const int digit = digits[i] - '0';
        const int position = count - 3 - i;
        if (digit == 0) {
            if (i == 0) continue;
            GetChineseMoneyWord(0, position, word);
            words += word;
            continue;
        }
        if (i > 0 && digits[i - 1] == '0' && !words.IsEmpty()) words += "零";
        GetChineseMoneyWord(digit, position, word);
        words += word;
    }
    words.Replace("亿万", "亿");
    if (digits[count - 1] == '0') words += "整";
    return sign + words;
}
