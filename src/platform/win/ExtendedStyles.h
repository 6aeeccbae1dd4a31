#pragma once
// Extended window styles that windows keep in their extended style
// (CWnd::ModifyStyleEx, GetExStyle); the look they stand for is the
// platform's own.

#include "platform/base/Types.h"

constexpr DWORD WS_EX_CLIENTEDGE = 0x00000200;  // a sunken edge around the client area
constexpr DWORD WS_EX_CONTEXTHELP = 0x00000400;  // a question-mark button in the caption (help on a control)
