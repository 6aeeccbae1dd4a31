#pragma once
// Window layer: makes the control of a dialog template item (widget and window object).

#include <memory>

#include "platform/win/Resources.h"
#include "platform/win/Wnd.h"

namespace vx::win {

std::unique_ptr<CWnd> MakeControl(DlgKind kind, DWORD style, const char* text, QWidget* parent);

}  // namespace vx::win
