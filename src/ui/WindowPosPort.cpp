/*
 * Keeps one unowned pointer, null until set, which the getter returns unchecked.
 */
#include "ui/WindowPosPort.h"

namespace {
IWindowPosStore* g_store = nullptr;
}

namespace vx::ui {
void SetWindowPosStore(IWindowPosStore* store) { g_store = store; }
IWindowPosStore* GetWindowPosStore() { return g_store; }
}  // namespace vx::ui
