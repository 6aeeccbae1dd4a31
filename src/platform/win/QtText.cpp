/*
 * Converts text between GBK bytes and QString and maps positions between the two. GbkCharsOf works
 * on whole characters and marks one it cannot convert with empty bytes, which is what IsGbkText
 * looks for. The position functions instead add up a width for each UTF-16 unit, so index and
 * length come from the same count.
 */
#include "platform/win/QtText.h"

#include "platform/base/CodePage.h"

namespace vx::win {

QString ToQString(const char* gbk) {
    if (!gbk || !*gbk) return QString();
    std::u16string u = vx::GbkToUtf16(gbk);
    return QString::fromUtf16(u.data(), static_cast<qsizetype>(u.size()));
}

CString FromQString(const QString& text) {
    if (text.isEmpty()) return CString();
    std::u16string_view v(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size()));
    return CString(vx::Utf16ToGbk(v).c_str());
}

std::vector<GbkChar> GbkCharsOf(const QString& text) {
    std::vector<GbkChar> out;
    for (qsizetype i = 0; i < text.size();) {
        // A surrogate without its partner counts as one unit, so the loop moves on even over a
        // broken pair.
        const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
        GbkChar c;
        c.text = text.mid(i, n);
        // ASCII is copied without the converter; even U+0000 yields one byte and so is not taken
        // for a failure.
        if (n == 1 && c.text[0].unicode() < 0x80) {
            c.bytes.assign(1, static_cast<char>(c.text[0].unicode()));
        } else {
            bool ok = true;
            std::u16string_view v(reinterpret_cast<const char16_t*>(c.text.utf16()), static_cast<size_t>(n));
            std::string bytes = vx::Utf16ToGbk(v, &ok);
            if (ok) c.bytes = bytes;
        }
        out.push_back(std::move(c));
        i += n;
    }
    return out;
}

bool IsGbkText(const QString& text) {
    for (const GbkChar& c : GbkCharsOf(text))
        if (c.bytes.empty()) return false;
    return true;
}

namespace {
// As the converter writes it: the euro sign is one byte, a pair beyond the plane one "?".
int GbkWidth(QChar c) { return vx::GbkWidth(c.unicode()); }
}  // namespace

int QtIndexFromGbk(const QString& text, int gbkOffset) {
    if (gbkOffset < 0) return static_cast<int>(text.size());
    int bytes = 0;
    for (int i = 0; i < text.size(); ++i) {
        // An offset inside a two-byte character gives the index after it: in "A中B", offset 1 gives
        // 1, offsets 2 and 3 give 2.
        if (bytes >= gbkOffset) return i;
        bytes += GbkWidth(text[i]);
    }
    return static_cast<int>(text.size());
}

int GbkIndexFromQt(const QString& text, int qtIndex) {
    int bytes = 0;
    for (int i = 0; i < qtIndex && i < text.size(); ++i) bytes += GbkWidth(text[i]);
    return bytes;
}

int GbkLength(const QString& text) { return GbkIndexFromQt(text, static_cast<int>(text.size())); }

QString StripMnemonic(const QString& text) {
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] != u'&') out += text[i];
        else if (i + 1 < text.size()) out += text[++i];
    }
    return out;
}

QString StaticDisplayText(const QString& text) {
    QString out = StripMnemonic(text);
    // Pairs go first; otherwise the next step would turn "\r\n" into two line breaks.
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(u'\r', u'\n');
    return out;
}

}  // namespace vx::win
