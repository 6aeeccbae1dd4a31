#include "core/util/ClipboardText.h"

#include <new>
#include <string>

#include "core/util/TextHelpers.h"
#include "platform/base/ClipboardPort.h"

bool SetClipboardText(const CString& text, UINT format, CWnd* pWnd) {
    std::string block;
    try {
        block.reserve(static_cast<std::size_t>(text.GetLength()) + 1);
        block.assign(text.GetString(), static_cast<std::size_t>(text.GetLength()));
        block.push_back('\0');
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (!vx::ClipboardOpen(pWnd)) return false;
    vx::ClipboardEmpty();
    const bool given = vx::ClipboardSetData(format, block);
    vx::ClipboardClose();
    return given;
}

bool GetClipboardText(CString& text, UINT format, CWnd* pWnd) {
    text.Empty();
    if (!vx::ClipboardOpen(pWnd)) return false;
    std::string block;
    bool found = false;
    try {
        found = vx::ClipboardGetData(format, block);
        if (found) text = CString(block.c_str());  // up to the first zero
    } catch (const std::bad_alloc&) {
        text.Empty();
        found = false;
    }
    vx::ClipboardClose();
    return found;
}

bool GetPastedText(CString& text, CWnd* pWnd, CString& refusal) {
    refusal.Empty();
    if (GetClipboardText(text, 1, pWnd)) return true;
    if (const char32_t c = vx::ClipboardForeignTextCharacter())
        refusal = FormatString("粘贴的内容有汉字编码（代码页 936）以外的字符（U+%04X），不能保存，没有粘贴。",
                               static_cast<unsigned>(c));
    return false;
}
