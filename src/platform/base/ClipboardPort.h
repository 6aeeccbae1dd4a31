#pragma once
// The clipboard for the logic layers, which cannot reach the window toolkit.
//
// The window layer installs its clipboard calls here at start-up
// (vx::SetClipboardPort); the logic layers call vx::ClipboardOpen and the
// others below. Without a port the clipboard cannot be opened and nothing can
// be read or written. A clipboard block is a byte string (for texts, the GBK
// bytes and their terminating zero); formats use the window layer's numbers
// (1 for text, 512 and up for private formats).

#include <string>

#include "platform/base/Types.h"

class CWnd;

namespace vx {

struct ClipboardPort {
    // Opens the clipboard for the owner window (may be null); false when it is in use.
    bool (*open)(CWnd* owner);
    void (*close)();
    // Removes every format; only while open.
    void (*empty)();
    // Puts a block under the format; only while open.
    bool (*setData)(UINT format, const std::string& block);
    // The block of the format; false when the clipboard holds none. A text (format 1)
    // with a character that code page 936 does not hold is no block.
    bool (*getData)(UINT format, std::string& block);
    // The first such character of the clipboard's text; 0 when it has none or no text.
    char32_t (*foreignTextCharacter)();
};

// Installs the port (null: none); returns the previous one. The port must live
// as long as it is installed.
const ClipboardPort* SetClipboardPort(const ClipboardPort* port);
const ClipboardPort* GetClipboardPort();

// The calls of the installed port; without one, opening fails and the other
// calls do nothing (getting and setting answer false, the character is 0).
bool ClipboardOpen(CWnd* owner);
void ClipboardClose();
void ClipboardEmpty();
bool ClipboardSetData(UINT format, const std::string& block);
bool ClipboardGetData(UINT format, std::string& block);
char32_t ClipboardForeignTextCharacter();

}  // namespace vx
