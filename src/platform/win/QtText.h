#pragma once
// The one crossing of texts between the program (GBK bytes) and Qt (QString).

#include <QString>

#include "platform/base/String.h"

namespace vx::win {

QString ToQString(const char* gbk);
inline QString ToQString(const CString& gbk) { return ToQString(gbk.GetString()); }
CString FromQString(const QString& text);
// Positions: a GBK byte offset into the text as a QString index, and back.
int QtIndexFromGbk(const QString& text, int gbkOffset);
int GbkIndexFromQt(const QString& text, int qtIndex);
// Length of the text in GBK bytes.
int GbkLength(const QString& text);
// A label text without its mnemonic marks ("&S.确认" -> "S.确认", "&&" -> "&").
QString StripMnemonic(const QString& text);

}  // namespace vx::win
