/*
 * Remembers window rectangles by key in two parallel arrays and exchanges them with the rows of
 * one settings group. Load fills the arrays, SaveWindowPos records a window's present rectangle,
 * and RestoreWindowPos and PlaceWindow move a window back. Only the top-left corner is ever
 * applied, so a window keeps its own size. Save merges the arrays into the stored rows and uses
 * them up in doing so.
 */
#include "app/WindowPosStore.h"

#include <cstdio>

#include "core/db/SysCsTabRecord.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/win/System.h"
#include "platform/win/WinApp.h"
#include "platform/win/Wnd.h"

namespace {

CString RectText(const CRect& r) {
    CString text;
    text.Format("%d %d %d %d", static_cast<int>(r.left), static_cast<int>(r.top), static_cast<int>(r.right),
                static_cast<int>(r.bottom));
    return text;
}

CRect ScanRect(const CString& text) {
    int l = 0, t = 0, r = 0, b = 0;
    // Numbers missing from the text stay 0: "100 200" gives a rectangle with right and bottom 0,
    // of which the corner is still usable.
    std::sscanf(text.GetString(), "%d%d%d%d", &l, &t, &r, &b);
    return CRect(l, t, r, b);
}

}  // namespace

void CWindowPosStore::RemoveAll() {
    m_keys.RemoveAll();
    m_rects.RemoveAll();
}

void CWindowPosStore::Add(int key, const CRect& rect) {
    m_keys.Add(key);
    m_rects.Add(rect);
}

// Both arrays are changed at the same index, since a key and its rectangle belong together by
// position alone.
void CWindowPosStore::RemoveAt(int index) {
    m_keys.RemoveAt(index);
    m_rects.RemoveAt(index);
}

int CWindowPosStore::Load(CDaoDatabase* pDatabase) {
    // Returns before RemoveAll, so without an open database the entries in memory stay.
    if (!pDatabase || !pDatabase->IsOpen()) return 0;
    RemoveAll();
    CSysCsTabRecord record(pDatabase);
    CSysCsTabRecordArray rows;
    int count = record.SelectList(kSettingsGroup, rows);
    for (INT_PTR i = 0; i < rows.GetSize(); ++i) Add(static_cast<int>(rows[i].CsN), ScanRect(rows[i].CsVal));
    return count < 0 ? 0 : count;
}

void CWindowPosStore::Save(CDaoDatabase* pDatabase) {
    if (!pDatabase || !pDatabase->IsOpen()) return;
    // Copies are needed because Load replaces the members by the stored rows, against which the
    // copies are then compared.
    const CArray<int, int> keys = m_keys;
    const CArray<CRect, const CRect&> rects = m_rects;
    Load(pDatabase);
    CSysCsTabRecord record(pDatabase);
    for (INT_PTR i = 0; i < keys.GetSize(); ++i) {
        const CString text = RectText(rects[i]);
        CRect stored;
        int index = Find(keys[i], &stored);
        if (index >= 0) {
            // With "10 20 300 200" stored, a window now at "10 20 400 260" causes no write.
            if (stored.left != rects[i].left || stored.top != rects[i].top)
                record.UpdateValue(kSettingsGroup, keys[i], text);
            RemoveAt(index);
        } else {
            CSysCsTabRecord row;
            row.Set(kSettingsGroup, keys[i], CString(), text);
            record.Insert(row, nullptr, 0);
        }
    }
}

int CWindowPosStore::Find(int key, LPRECT pRect) const {
    for (INT_PTR i = 0; i < m_keys.GetSize(); ++i) {
        if (m_keys[i] != key) continue;
        if (pRect) *pRect = m_rects[i];
        return static_cast<int>(i);
    }
    return -1;
}

void CWindowPosStore::SaveWindowPos(int key, CWnd* pWnd) {
    if (!pWnd) return;
    CRect rect;
    pWnd->GetWindowRect(&rect);
    int index = Find(key);
    if (index >= 0) m_rects[index] = rect;
    else Add(key, rect);
}

void CWindowPosStore::MoveTopLeft(CWnd* pWnd, int left, int top) {
    CPoint p(left, top);
    // A child window is placed in its parent's client coordinates.
    CWnd* parent = pWnd->GetParent();
    if ((pWnd->GetStyle() & WS_CHILD) && parent) parent->ScreenToClient(&p);
    // SWP_NOSIZE makes the two zeros for width and height count for nothing.
    pWnd->SetWindowPos(nullptr, p.x, p.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

BOOL CWindowPosStore::RestoreWindowPos(int key, CWnd* pWnd) {
    if (!pWnd) return FALSE;
    CRect rect;
    if (Find(key, &rect) < 0) return FALSE;
    MoveTopLeft(pWnd, rect.left, rect.top);
    return TRUE;
}

BOOL CWindowPosStore::PlaceWindow(int key, CWnd* pWnd, int mode, BOOL bUseParent, CWnd* pReference) {
    if (!pWnd) return FALSE;
    // A remembered position goes before the mode. Mode 0 reports TRUE even when nothing was
    // remembered and the window was not moved.
    if (RestoreWindowPos(key, pWnd) || mode == 0) return TRUE;
    CWnd* reference = pReference;
    if (!reference) {
        if (bUseParent) reference = pWnd->GetParent();
        else reference = AfxGetMainWnd() ? AfxGetMainWnd() : pWnd->GetParent();
    }
    if (!reference) return FALSE;

    CRect w, r;
    pWnd->GetWindowRect(&w);
    reference->GetWindowRect(&r);
    const int fx = GetSystemMetrics(SM_CXDLGFRAME);
    const int fy = GetSystemMetrics(SM_CYDLGFRAME);
    const int caption = GetSystemMetrics(SM_CYCAPTION);
    CRect placed = w;
    if (mode == 10) {
        placed.MoveToXY(r.right - fx - w.Width(), r.bottom - fy - w.Height());
    } else if (mode == 11) {
        // For a reference from 100 to 500 and a window 200 wide, left becomes 100 + (400 - 200) /
        // 2 = 200.
        placed.MoveToXY(r.left + (r.Width() - w.Width()) / 2, r.bottom + 2 * fy + caption);
        // A bottom edge at 1100 on a screen 1080 high moves the window up by 20.
        const int overflow = placed.bottom - GetSystemMetrics(SM_CYSCREEN);
        if (overflow > 0) placed.OffsetRect(0, -overflow);
    }
    MoveTopLeft(pWnd, placed.left, placed.top);
    return TRUE;
}
