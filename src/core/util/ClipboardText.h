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
// data of that format; the text stays empty then. A text (format 1) with a
// character that code page 936 does not hold is not read.
bool GetClipboardText(CString& text, UINT format, CWnd* pWnd);

// The clipboard's text (format 1) for a paste, as GetClipboardText reads it.
// A text with a character that code page 936 does not hold is refused whole
// (never stored with "?" in its place): false, and refusal holds the message
// that says so, for the paste to beep and show. Otherwise refusal is emptied.
bool GetPastedText(CString& text, CWnd* pWnd, CString& refusal);
