#pragma once
// Message boxes for the logic layers, which cannot reach the window toolkit.
//
// vx::ShowMessageBox(text, type) hands the text to the handler that the window
// layer installs (its AfxMessageBox). Without a handler nothing is shown and
// the default button of the box answers, so that code running without a user
// interface goes on as if the user had pressed Enter. The type and the answers
// use the values of the window layer's MB_ flags and ID answers.

#include "platform/base/String.h"
#include "platform/base/Types.h"

namespace vx {

// The message-box flags the logic layers use (same values as MB_OK ...).
constexpr UINT kMbOk = 0x0, kMbOkCancel = 0x1, kMbYesNoCancel = 0x3, kMbYesNo = 0x4;
constexpr UINT kMbIconError = 0x10, kMbIconQuestion = 0x20, kMbIconWarning = 0x30, kMbIconInformation = 0x40;
constexpr UINT kMbDefButton2 = 0x100, kMbDefButton3 = 0x200;
// The answers (same values as IDOK ...).
constexpr int kIdOk = 1, kIdCancel = 2, kIdAbort = 3, kIdRetry = 4, kIdIgnore = 5, kIdYes = 6, kIdNo = 7;

using MessageBoxHandler = int (*)(const CString& text, UINT type);

// Installs the handler (null: none); returns the previous one.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

// Shows the text through the handler; without one, the default answer.
int ShowMessageBox(const CString& text, UINT type = kMbOk);

// The answer of the box's default button (MB_DEFBUTTON2/3 choose the second or third).
int DefaultMessageBoxAnswer(UINT type);

}  // namespace vx
