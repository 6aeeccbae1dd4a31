#pragma once
// The clipboard: the program's GBK text (CF_TEXT, seen by other programs as
// text) and private formats by number (512 and up, or registered names), each
// a block of bytes. Between OpenClipboard and CloseClipboard several formats
// can be put on it together; EmptyClipboard clears it. Opening, reading and
// closing leave the clipboard to its owner: only EmptyClipboard and the
// setting of a format give it to the program.

#include <string>

#include "platform/base/Types.h"

class CWnd;

constexpr UINT CF_TEXT = 1;
constexpr UINT CF_PRIVATEFIRST = 0x0200;

BOOL OpenClipboard(CWnd* owner);
BOOL CloseClipboard();
BOOL EmptyClipboard();
BOOL IsClipboardFormatAvailable(UINT format);
// A number for a named format (the same name gives the same number during the run).
UINT RegisterClipboardFormat(const char* name);

namespace vx::win {

// Puts the bytes of a format on the clipboard; the other formats put since
// OpenClipboard (or already there, without an open) stay.
BOOL SetClipboardBytes(UINT format, const std::string& bytes);
// The bytes of a format; false when the clipboard does not offer it. A text
// (CF_TEXT) with a character that GBK does not hold is not given either.
BOOL GetClipboardBytes(UINT format, std::string& bytes);
// The first character of the clipboard's text that GBK does not hold; 0 when
// it holds none or the clipboard has no text.
char32_t ClipboardTextForeignCharacter();

// Gives the logic layers these calls through their clipboard port
// (platform/base/ClipboardPort.h); part of InstallLogicLayerPorts.
void InstallClipboardPort();

}  // namespace vx::win
