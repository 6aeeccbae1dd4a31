#pragma once
// The remembered screen positions of the program's windows, by an integer key
// (a dialog's template id). Kept in memory while the program runs and stored
// in the parameter database's SysCsTab, group 9001: one row per key, CsN the
// key, CsVal "left top right bottom".
//
// Design notes:
//  1. The application object owns the one store of the run: it loads it at
//     start-up, installs it for the dialog bases (ui/WindowPosPort.h, since
//     the ui layer must not reach up into the application) and saves and
//     uninstalls it at shut-down. With no store installed, dialogs neither
//     remember nor restore positions.
//  2. No Qt here: the store is tested with the database layer.

#include "platform/base/Array.h"
#include "platform/win/Geometry.h"
#include "ui/WindowPosPort.h"

class CDaoDatabase;
class CWnd;

class CWindowPosStore : public IWindowPosStore {
public:
    static constexpr LONG kSettingsGroup = 9001;

    CWindowPosStore() = default;

    // Replaces the store by the stored rows (in key order); the number of rows, 0 when
    // the database is not open.
    int Load(CDaoDatabase* pDatabase);
    // Writes the store back to an open database: new keys are inserted, a stored key is
    // updated only when its top-left corner changed. Afterwards the store holds only the
    // stored entries that were not in memory. Engine errors of the update reach the caller.
    void Save(CDaoDatabase* pDatabase);

    // The index of the key with its rectangle in *pRect; -1 when absent.
    int Find(int key, LPRECT pRect = nullptr) const;
    void SaveWindowPos(int key, CWnd* pWnd) override;
    BOOL RestoreWindowPos(int key, CWnd* pWnd) override;
    // Mode 10: bottom-right corner inside the reference's; 11: centred below the
    // reference, kept on the screen; 0 or any other: left where it is.
    BOOL PlaceWindow(int key, CWnd* pWnd, int mode, BOOL bUseParent, CWnd* pReference) override;

    int GetCount() const { return static_cast<int>(m_keys.GetSize()); }
    int GetKey(int index) const { return m_keys[index]; }
    CRect GetRect(int index) const { return m_rects[index]; }
    void RemoveAll();

private:
    void Add(int key, const CRect& rect);
    void RemoveAt(int index);
    // Puts the window's top-left corner at the screen point, keeping its size, and repaints it.
    static void MoveTopLeft(CWnd* pWnd, int left, int top);

    CArray<int, int> m_keys;
    CArray<CRect, const CRect&> m_rects;
};
