#pragma once
// The clipboard: the program's GBK text (CF_TEXT, seen by other programs as
// text) and private formats by number (512 and up, or registered names), each
// a block of bytes. Between OpenClipboard and CloseClipboard several formats
// can be put on it together; EmptyClipboard clears it.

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
// The bytes of a format; false when the clipboard does not offer it.
BOOL GetClipboardBytes(UINT format, std::string& bytes);

// Gives the logic layers these calls through their clipboard port
// (platform/base/ClipboardPort.h); part of InstallLogicLayerPorts.
void InstallClipboardPort();

}  // namespace vx::win
