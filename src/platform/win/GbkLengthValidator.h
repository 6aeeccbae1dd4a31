#pragma once
// The input rule of the one-line entry fields (edits and the entry part of
// combo boxes): characters that GBK does not hold are dropped as they are
// typed or pasted (never stored as "?"), and a length limit counts GBK bytes,
// as the program counts every text. Text set by the program is not checked.
// A text the user brings in (typed, pasted, dropped, composed) into a VxLineEdit that
// would pass the limit is cut to it: the inserted characters are kept from the first
// on as far as they fit, the rest is dropped with a beep, as a desktop edit with a
// length limit does (a typed character that does not fit is refused with a beep).
// Whatever the field takes less of than the user brought in beeps once: the rest
// cut at the limit, a character GBK does not hold. What the field then shows is
// what it holds. (Multi-line edits keep the same rule in Edit.cpp.)

#include <QLineEdit>
#include <QString>
#include <QValidator>

namespace vx::win {

// The text without the characters that GBK does not hold; pos, when given,
// follows the characters kept before it.
QString KeepGbkCharacters(const QString& text, int* pos = nullptr);

// The one-line entry field of edits and combo boxes: it tells its validator when an
// event of the user's is changing its text, and what the text was before.
class VxLineEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    // The text before the user's event that runs (only while one runs), else null.
    const QString* TextBeforeUserInput() const { return m_userInput > 0 ? &m_before : nullptr; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;  // the X selection's middle-button paste
    void contextMenuEvent(QContextMenuEvent* e) override;  // its 粘贴 runs inside

private:
    template <class F> void AsUser(F run);
    int m_userInput = 0;
    QString m_before;
};

class GbkLengthValidator : public QValidator {
public:
    // limit: the most GBK bytes accepted; -1 for no limit.
    GbkLengthValidator(QObject* parent, int limit) : QValidator(parent), m_limit(limit) {}
    State validate(QString& input, int& pos) const override;

private:
    int m_limit;
};

}  // namespace vx::win
