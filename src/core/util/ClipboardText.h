#pragma once
// Texts on the clipboard, in the standard text format (1) or in a private
// format of the caller, as lists, trees and grids copy and paste them. The
// clipboard is reached through the port the window layer installs
// (platform/base/ClipboardPort.h).

#include "platform/base/String.h"
#include "platform/base/Types.h"

class CWnd;

// Opens the clipboard for the window, empties it and puts the text with its
// terminating zero under the format. False when the block cannot be made, the
// clipboard cannot be opened or it refuses the block.
bool SetClipboardText(const CString& text, UINT format, CWnd* pWnd);

// Empties the text, then reads the clipboard's text of the format (up to its
// first zero byte). False when the clipboard cannot be opened or holds no
// data of that format; the text stays empty then.
bool GetClipboardText(CString& text, UINT format, CWnd* pWnd);
