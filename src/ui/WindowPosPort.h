#pragma once
// Where dialogs remember their screen positions. The application keeps one
// position store for the whole run (loaded from and saved to the parameter
// database) and installs it here at start-up; the dialog bases of this layer
// reach it only through this interface. Without an installed store nothing is
// remembered and nothing is restored.

#include "platform/win/WinDefs.h"

class CWnd;

class IWindowPosStore {
public:
    virtual ~IWindowPosStore() = default;
    // Records the window's screen rectangle under the key.
    virtual void SaveWindowPos(int key, CWnd* pWnd) = 0;
    // Moves the window to the key's remembered top-left corner, keeping its size.
    virtual BOOL RestoreWindowPos(int key, CWnd* pWnd) = 0;
    // The remembered position, else a placement relative to a reference window by mode.
    virtual BOOL PlaceWindow(int key, CWnd* pWnd, int mode, BOOL bUseParent, CWnd* pReference) = 0;
};

namespace vx::ui {
// The application's store, or null. The caller keeps the store alive while installed.
void SetWindowPosStore(IWindowPosStore* store);
IWindowPosStore* GetWindowPosStore();
}  // namespace vx::ui
