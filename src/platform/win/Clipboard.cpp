#include "platform/win/Clipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <map>
#include <memory>

#include "platform/base/ClipboardPort.h"
#include "platform/base/String.h"
#include "platform/win/QtText.h"

namespace {

// Between OpenClipboard and CloseClipboard: the formats the program puts on the clipboard,
// made only once it empties the clipboard or puts a format on it. Opening, reading and closing
// leave the clipboard as its owner (maybe another program) has it.
std::unique_ptr<QMimeData> g_pending;
bool g_open = false;

QString MimeOf(UINT format) { return QStringLiteral("application/x-vexlor-clipboard-%1").arg(format); }

QMimeData* CopyOfCurrent() {
    auto* copy = new QMimeData;
    if (const QMimeData* now = QApplication::clipboard()->mimeData())
        for (const QString& f : now->formats()) copy->setData(f, now->data(f));
    return copy;
}

// What a read sees: the formats put since OpenClipboard, else the clipboard's own.
const QMimeData* Readable() { return g_pending ? g_pending.get() : QApplication::clipboard()->mimeData(); }

// The first character of the text that GBK does not hold; 0 when it holds all.
char32_t FirstForeignCharacter(const QString& text) {
    for (const vx::win::GbkChar& c : vx::win::GbkCharsOf(text))
        if (c.bytes.empty()) return static_cast<char32_t>(c.text.toUcs4().value(0));
    return 0;
}

}  // namespace

BOOL OpenClipboard(CWnd*) {
    if (g_open) return FALSE;
    g_open = true;
    g_pending.reset();
    return TRUE;
}

BOOL CloseClipboard() {
    if (!g_open) return FALSE;
    g_open = false;
    // Only what the program emptied or put goes back; the clipboard passes to the program then.
    if (g_pending) QApplication::clipboard()->setMimeData(g_pending.release());
    return TRUE;
}

BOOL EmptyClipboard() {
    if (g_open) g_pending = std::make_unique<QMimeData>();
    else QApplication::clipboard()->clear();
    return TRUE;
}

BOOL IsClipboardFormatAvailable(UINT format) {
    const QMimeData* m = Readable();
    if (!m) return FALSE;
    return format == CF_TEXT ? m->hasText() : m->hasFormat(MimeOf(format));
}

UINT RegisterClipboardFormat(const char* name) {
    static std::map<std::string, UINT> formats;
    auto it = formats.find(name ? name : "");
    if (it != formats.end()) return it->second;
    UINT n = 0xC000 + static_cast<UINT>(formats.size());
    formats.emplace(name ? name : "", n);
    return n;
}

namespace vx::win {

BOOL SetClipboardBytes(UINT format, const std::string& bytes) {
    // A format put without emptying first joins those already there.
    if (g_open && !g_pending) g_pending.reset(CopyOfCurrent());
    QMimeData* m = g_open ? g_pending.get() : CopyOfCurrent();
    if (format == CF_TEXT) m->setText(ToQString(bytes.c_str()));
    else m->setData(MimeOf(format), QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    if (!g_open) QApplication::clipboard()->setMimeData(m);
    return TRUE;
}

BOOL GetClipboardBytes(UINT format, std::string& bytes) {
    bytes.clear();
    const QMimeData* m = Readable();
    if (!m) return FALSE;
    if (format == CF_TEXT) {
        if (!m->hasText()) return FALSE;
        const QString text = m->text();
        // Never a "?" for a character the program's code page does not hold: no text then.
        if (FirstForeignCharacter(text) != 0) return FALSE;
        bytes = FromQString(text).str();
        return TRUE;
    }
    if (!m->hasFormat(MimeOf(format))) return FALSE;
    QByteArray data = m->data(MimeOf(format));
    bytes.assign(data.constData(), static_cast<std::size_t>(data.size()));
    return TRUE;
}

char32_t ClipboardTextForeignCharacter() {
    const QMimeData* m = Readable();
    return m && m->hasText() ? FirstForeignCharacter(m->text()) : 0;
}

void InstallClipboardPort() {
    static const vx::ClipboardPort port = {
        [](CWnd* owner) { return OpenClipboard(owner) != FALSE; },
        [] { CloseClipboard(); },
        [] { EmptyClipboard(); },
        [](UINT format, const std::string& block) { return SetClipboardBytes(format, block) != FALSE; },
        [](UINT format, std::string& block) { return GetClipboardBytes(format, block) != FALSE; },
        [] { return ClipboardTextForeignCharacter(); },
    };
    vx::SetClipboardPort(&port);
}

}  // namespace vx::win
