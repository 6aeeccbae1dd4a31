#include "platform/win/GbkLengthValidator.h"

#include <algorithm>

#include "platform/win/QtText.h"

namespace vx::win {

QString KeepGbkCharacters(const QString& text, int* pos) {
    if (IsGbkText(text)) return text;
    QString kept;
    int seen = 0, newPos = pos ? *pos : 0;
    for (const GbkChar& c : GbkCharsOf(text)) {
        if (!c.bytes.empty()) kept += c.text;
        else if (pos && seen < *pos) newPos -= static_cast<int>(c.text.size());
        seen += static_cast<int>(c.text.size());
    }
    if (pos) *pos = std::max(0, newPos);
    return kept;
}

QValidator::State GbkLengthValidator::validate(QString& input, int& pos) const {
    input = KeepGbkCharacters(input, &pos);
    return m_limit < 0 || GbkLength(input) <= m_limit ? Acceptable : Invalid;
}

}  // namespace vx::win
