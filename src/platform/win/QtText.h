#pragma once
// The one crossing of texts between the program (GBK bytes) and Qt (QString).

#include <QString>
#include <string>
#include <vector>

#include "platform/base/String.h"

namespace vx::win {

QString ToQString(const char* gbk);
inline QString ToQString(const CString& gbk) { return ToQString(gbk.GetString()); }
CString FromQString(const QString& text);
// The GBK bytes of each character of the text, in order; a character that GBK does
// not hold (䶮, an emoji) gets no bytes. One entry per character (a surrogate pair is one).
struct GbkChar {
    QString text;       // the character as Qt holds it
    std::string bytes;  // its GBK bytes, empty when GBK does not hold it
};
std::vector<GbkChar> GbkCharsOf(const QString& text);
// Whether every character of the text is a GBK character.
bool IsGbkText(const QString& text);
// Positions: a GBK byte offset into the text as a QString index, and back.
int QtIndexFromGbk(const QString& text, int gbkOffset);
int GbkIndexFromQt(const QString& text, int qtIndex);
// Length of the text in GBK bytes.
int GbkLength(const QString& text);
// A label text without its mnemonic marks ("&S.确认" -> "S.确认", "&&" -> "&").
QString StripMnemonic(const QString& text);
// What a static control shows of its text: without mnemonic marks, every line
// break ("\r\n", a lone "\r" or "\n") one "\n", as the system draws it.
QString StaticDisplayText(const QString& text);

}  // namespace vx::win
