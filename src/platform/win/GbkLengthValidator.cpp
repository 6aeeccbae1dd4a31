#include "platform/win/GbkLengthValidator.h"

#include <algorithm>

#include "platform/win/QtText.h"
#include "platform/win/System.h"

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

template <class F> void VxLineEdit::AsUser(F run) {
    if (m_userInput++ == 0) m_before = text();
    run();
    --m_userInput;
}

void VxLineEdit::keyPressEvent(QKeyEvent* e) { AsUser([&] { QLineEdit::keyPressEvent(e); }); }
void VxLineEdit::inputMethodEvent(QInputMethodEvent* e) { AsUser([&] { QLineEdit::inputMethodEvent(e); }); }
void VxLineEdit::dropEvent(QDropEvent* e) { AsUser([&] { QLineEdit::dropEvent(e); }); }
void VxLineEdit::mouseReleaseEvent(QMouseEvent* e) { AsUser([&] { QLineEdit::mouseReleaseEvent(e); }); }
void VxLineEdit::contextMenuEvent(QContextMenuEvent* e) { AsUser([&] { QLineEdit::contextMenuEvent(e); }); }

QValidator::State GbkLengthValidator::validate(QString& input, int& pos) const {
    auto* edit = dynamic_cast<const VxLineEdit*>(parent());
    const QString* before = edit ? edit->TextBeforeUserInput() : nullptr;
    const qsizetype brought = input.size();
    input = KeepGbkCharacters(input, &pos);
    // A character the user brought in that GBK does not hold is dropped with a beep.
    const bool dropped = before && input.size() != brought;
    if (m_limit < 0 || GbkLength(input) <= m_limit) {
        if (dropped) MessageBeep(0xFFFFFFFF);
        return Acceptable;
    }
    if (!before) return Invalid;  // the program's own text: not the user's to cut
    if (GbkLength(input) <= GbkLength(*before)) {
        // Shorter than the program's own long text was: the user may shorten it.
        if (dropped) MessageBeep(0xFFFFFFFF);
        return Acceptable;
    }
    // The user's insertion ends at the caret and begins after what it shares with the text
    // before; its characters are dropped from the last until the text fits.
    int from = 0;
    const int shared = std::min<int>(before->size(), pos);
    while (from < shared && input.at(from) == before->at(from)) ++from;
    QString kept = input;
    int at = pos;
    while (at > from && GbkLength(kept) > m_limit) {
        int n = at >= 2 && kept.at(at - 1).isLowSurrogate() && kept.at(at - 2).isHighSurrogate() ? 2 : 1;
        if (at - n < from) break;
        kept.remove(at - n, n);
        at -= n;
    }
    MessageBeep(0xFFFFFFFF);
    if (GbkLength(kept) > m_limit) return Invalid;  // longer than the limit before the user came
    input = kept;
    pos = at;
    return Acceptable;
}

}  // namespace vx::win
