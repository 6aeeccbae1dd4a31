#pragma once
// The input rule of the one-line entry fields (edits and the entry part of
// combo boxes): characters that GBK does not hold are dropped as they are
// typed or pasted (never stored as "?"), and a length limit counts GBK bytes,
// as the program counts every text. Text set by the program is not checked.

#include <QString>
#include <QValidator>

namespace vx::win {

// The text without the characters that GBK does not hold; pos, when given,
// follows the characters kept before it.
QString KeepGbkCharacters(const QString& text, int* pos = nullptr);

class GbkLengthValidator : public QValidator {
public:
    // limit: the most GBK bytes accepted; -1 for no limit.
    GbkLengthValidator(QObject* parent, int limit) : QValidator(parent), m_limit(limit) {}
    State validate(QString& input, int& pos) const override;

private:
    int m_limit;
};

}  // namespace vx::win
