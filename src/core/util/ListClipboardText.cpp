/*
 * Writes and reads the text that carries list entries over the clipboard. The line feed is the
 * only separator and is not escaped, so an entry that contains one comes back as two.
 */
#include "core/util/ListClipboardText.h"

#include <cstring>

namespace {

// The tags as code page 936 bytes, whatever the literals' character set.
constexpr const char kCopyTag[] = "\xB8\xB4\xD6\xC6";  // 复制
constexpr const char kCutTag[] = "\xBC\xF4\xC7\xD0";   // 剪切
constexpr int kTagBytes = 4;

}  // namespace

CString ListClipboardText(const CString& databasePath, const CStringArray& texts, bool cut) {
    CString text = cut ? kCutTag : kCopyTag;
    text += databasePath + "\n";
    for (INT_PTR i = 0; i < texts.GetSize(); ++i) text += texts[i] + "\n";
    return text;
}

int ParseListClipboardText(const CString& text, CStringArray& texts, bool& cut, CString& sourcePath) {
    texts.RemoveAll();
    sourcePath.Empty();
    cut = false;
    // Keeps the comparisons of the four tag bytes inside the text.
    if (text.GetLength() < kTagBytes) return 0;
    const char* bytes = text.GetString();
    if (std::memcmp(bytes, kCutTag, kTagBytes) == 0) cut = true;
    else if (std::memcmp(bytes, kCopyTag, kTagBytes) != 0) return 0;
    bool first = true;
    int start = kTagBytes;
    for (int at = kTagBytes; at < text.GetLength(); at += text.CharLengthAt(at)) {
        if (bytes[at] != '\n') continue;
        const CString line(bytes + start, at - start);
        if (first) {
            if (line.GetLength() <= 1) return 0;
            sourcePath = line;
            first = false;
        } else {
            texts.Add(line);
        }
        start = at + 1;
    }
    // No path line was found: cut may already be true here, but texts and sourcePath are still
    // empty. A recognised text without entries also gives 0, with sourcePath set.
    if (first) return 0;
    return static_cast<int>(texts.GetSize());
}
