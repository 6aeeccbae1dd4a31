#pragma once
// A window: wraps one Qt widget and gives it the operations and messages the
// program expects of a window (ids, texts in GBK, focus, rectangles, timers,
// capture, carets, commands and notifications).
//
// Invariants:
// 1. Typed characters and input-method commits take one path: each character's
//    GBK bytes go to OnChar one by one, and the control gets exactly the characters
//    whose every byte was let through (Default). A character that GBK does not hold
//    is refused at entry: it reaches neither OnChar nor the control.
// 2. A window made with CreateEx takes input methods; their questions are answered
//    from its caret (CreateSolidCaret, SetCaretPos) and GetImeSurroundingText, and
//    the text being composed is drawn at its caret, underlined, until the commit.
// 3. An exception leaving a handler called from the event loop (events, timers,
//    posted messages, control notifications, menu commands) is reported in a message
//    box (vx::win::ReportHandlerException) and the program goes on.
// 4. UpdateWindow (and RedrawWindow) of a window shown while the program works maps
//    and exposes it first, letting no user input, timer tick or posted message of
//    the program run meanwhile; what a client device context draws is on the screen
//    once it is released.
// 5. A window destroyed while a handler called from the event loop runs (its own
//    events, signals of menus, controls and scroll bars, timers, posted calls: each
//    inside a vx::win::HandlerScope) loses its widget at once to the program, but the
//    layer keeps it, hidden, until no handler runs (Lifetime.h): a menu, tool bar or
//    accelerator command may destroy the window whose menu or key is being handled,
//    and no modal loop or pump inside the handler deletes it meanwhile.
// 6. A caret shown, hidden or moved repaints only its old and new places, and
//    none of what the paint being handled draws anyway, so that a window that
//    hides its caret while it paints is not painted twice. A caret made again
//    (CreateSolidCaret) is hidden first, so that its old place loses its line.

#include <map>
#include <memory>
#include <vector>

#include "platform/base/String.h"
#include "platform/win/CmdTarget.h"
#include "platform/win/Geometry.h"
#include "platform/win/WinDefs.h"

class QWidget;
class QEvent;
class QRegion;
class QObject;
class CDC;
class CBrush;
class CFont;
class CMenu;
class CListBox;

namespace vx::win {
struct AccelTableTemplate;
class WndBridge;
WndBridge* BridgeOf(CWnd* wnd);
}

struct HELPINFO {
    UINT cbSize = sizeof(HELPINFO);
    int iContextType = 0;
    int iCtrlId = 0;
    HWND hItemHandle = nullptr;
    DWORD_PTR dwContextId = 0;
    POINT MousePos;
};

class CWnd : public CCmdTarget {
    DECLARE_DYNCREATE(CWnd)
public:
    // The window object itself while it has a widget, null otherwise.
    HWND m_hWnd = nullptr;

    CWnd();
    ~CWnd() override;

    // ---- the widget behind the window (window layer only) ----
    QWidget* GetWidget() const { return m_widget; }
    // Takes the widget as this window's; with owns the widget dies with the window.
    void AttachWidget(QWidget* widget, bool owns);
    // The window object of a widget (the last one attached), or null.
    static CWnd* FromWidget(const QWidget* widget);
    static CWnd* FromHandle(HWND h) { return h; }
    HWND GetSafeHwnd() const { return m_hWnd; }
    // Takes over the control `id` of the parent (its events now come here).
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    // Gives the widget back to its former window object.
    void UnsubclassWindow();

    // Creates a plain child or top-level window (a custom-drawn surface).
    BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID);
    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                UINT nID) {
        return CreateEx(0, lpszClassName, lpszWindowName, dwStyle, rect, pParentWnd, nID);
    }
    virtual BOOL DestroyWindow();

    // ---- identity and family ----
    int GetDlgCtrlID() const { return m_nID; }
    int SetDlgCtrlID(int nID);
    CWnd* GetParent() const;
    CWnd* GetOwner() const { return m_owner ? m_owner : GetParent(); }
    void SetOwner(CWnd* owner) { m_owner = owner; }
    CWnd* GetTopLevelParent() const;
    CWnd* GetDlgItem(int nID) const;
    BOOL IsChild(const CWnd* pWnd) const;
    BOOL IsWindowVisible() const;
    BOOL IsIconic() const;

    // ---- texts (GBK) ----
    virtual void SetWindowText(LPCTSTR text);
    virtual void GetWindowText(CString& text) const;
    CString GetWindowText() const {
        CString s;
        GetWindowText(s);
        return s;
    }
    int GetWindowTextLength() const { return GetWindowText().GetLength(); }
    void SetDlgItemText(int nID, LPCTSTR text);
    int GetDlgItemText(int nID, CString& text) const;
    void SetDlgItemInt(int nID, UINT value, BOOL bSigned = TRUE);
    UINT GetDlgItemInt(int nID, BOOL* pTrans = nullptr, BOOL bSigned = TRUE) const;
    void CheckDlgButton(int nID, UINT nCheck);
    UINT IsDlgButtonChecked(int nID) const;
    void CheckRadioButton(int nFirst, int nLast, int nCheck);
    int GetCheckedRadioButton(int nFirst, int nLast) const;

    // ---- state ----
    BOOL EnableWindow(BOOL bEnable = TRUE);
    BOOL IsWindowEnabled() const;
    BOOL ShowWindow(int nCmdShow);
    DWORD GetStyle() const { return m_style; }
    DWORD GetExStyle() const { return m_exStyle; }
    BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    BOOL ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    void SetFont(CFont* pFont, BOOL bRedraw = TRUE);
    CFont* GetFont() const { return m_font; }
    HICON SetIcon(HICON hIcon, BOOL bBigIcon);
    HICON GetIcon(BOOL bBigIcon) const { return bBigIcon ? m_bigIcon : m_smallIcon; }

    // ---- focus and tab order ----
    CWnd* SetFocus();
    static CWnd* GetFocus();
    CWnd* GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious = FALSE) const;
    // Places this window right after pAfter in the tab order.
    void SetTabOrderAfter(CWnd* pAfter);

    // ---- geometry ----
    void GetClientRect(LPRECT rect) const;
    // In screen coordinates (the frame of a top-level window included).
    void GetWindowRect(LPRECT rect) const;
    void ClientToScreen(LPPOINT p) const;
    void ClientToScreen(LPRECT r) const;
    void ScreenToClient(LPPOINT p) const;
    void ScreenToClient(LPRECT r) const;
    // Child windows: parent client coordinates; top-level windows: screen coordinates.
    void MoveWindow(int x, int y, int cx, int cy, BOOL bRepaint = TRUE);
    void MoveWindow(LPCRECT rect, BOOL bRepaint = TRUE) {
        MoveWindow(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, bRepaint);
    }
    void CenterWindow(CWnd* pAlternateOwner = nullptr);
    // SWP_ flags choose what changes; the z-order part only raises the window (wndTop).
    BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
    void BringWindowToTop();
    // Stops (and restarts) drawing of the window while many changes are made.
    BOOL LockWindowUpdate();
    void UnlockWindowUpdate();

    // ---- painting ----
    void Invalidate(BOOL bErase = TRUE);
    void InvalidateRect(LPCRECT rect, BOOL bErase = TRUE);
    // Paints what is invalid now: after scrolls alone (ScrollWindow), what they
    // uncovered; else the whole window.
    void UpdateWindow();
    BOOL RedrawWindow(LPCRECT rect = nullptr, UINT flags = 0);
    // Moves the pixels inside rect (the client area when null; only those inside
    // clip when given) by dx, dy, as the screen shows them, with what was drawn
    // outside painting; the part uncovered and the caret's places are painted at
    // the next UpdateWindow or by the event loop. The pixels are moved as they
    // are: the window must paint every pixel of the rectangle itself.
    void ScrollWindow(int dx, int dy, LPCRECT lpRect = nullptr, LPCRECT lpClipRect = nullptr);
    // A device context that draws on the window outside painting; its drawing
    // stays on the window until the next full invalidation. Each call gives a
    // device context of its own, valid until its ReleaseDC or the window's end.
    CDC* GetDC();
    int ReleaseDC(CDC* pDC);

    // ---- timers, capture, caret ----
    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, void* unused = nullptr);
    BOOL KillTimer(UINT_PTR nIDEvent);
    CWnd* SetCapture();
    static CWnd* GetCapture();
    static BOOL ReleaseCapture();
    void CreateSolidCaret(int nWidth, int nHeight);
    void ShowCaret();
    void HideCaret();
    void SetCaretPos(POINT p);
    CPoint GetCaretPos() const { return m_caretPos; }
    // Input methods: the text around the caret of a window the program draws, and the
    // caret's byte offset in it; FALSE (the default) for none. The caret rectangle
    // (CreateSolidCaret, SetCaretPos) tells the input method where the caret is.
    virtual BOOL GetImeSurroundingText(CString& text, int& caretByte) const;
    BOOL IsCaretVisible() const { return m_caretVisible; }

    // ---- messages ----
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // Queued: handled after the current message, from the event loop.
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    LRESULT SendDlgItemMessage(int nID, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // Runs the widget's own handling of the message being processed.
    LRESULT Default();

    // A message box owned by this window (through the prompt hook); caption defaults to the application's name.
    int MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption = nullptr, UINT nType = MB_OK);

    // Menus owned by top-level windows.
    CMenu* GetMenu() const { return m_menu; }
    BOOL SetMenu(CMenu* pMenu);
    void DrawMenuBar();

    // Accelerators of a top-level window: keys of its resource table become commands
    // (WM_COMMAND with code 1) before any control of the window sees them.
    BOOL LoadAccelTable(UINT nIDResource);
    // The command of a key with its modifiers (VK_SHIFT/VK_CONTROL/VK_MENU state), sent when found.
    virtual BOOL TranslateAccelerator(UINT nChar, bool shift, bool ctrl, bool alt);
    // The command of the key in this window's accelerator table, 0 when it has none.
    UINT FindAccelerator(UINT nChar, bool shift, bool ctrl, bool alt) const;

    // Help for a context id (HELP_CONTEXT, HELP_CONTEXTPOPUP, HELP_FINDER ...): the application's help.
    virtual void WinHelp(DWORD_PTR dwData, UINT nCmd = HELP_CONTEXT);

    // Key state of the message being handled (VK_SHIFT, VK_CONTROL): high bit set while down.
    static short GetKeyState(int nVirtKey);

protected:
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // A notification this control sent to its parent, offered back to the control first.
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);

public:
    // ---- message handlers; the defaults run the widget's own handling ----
    virtual void OnPaint();
    virtual BOOL OnEraseBkgnd(CDC* pDC);
    virtual void OnContextMenu(CWnd* pWnd, CPoint point);
    virtual void OnTimer(UINT_PTR nIDEvent);
    virtual void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    virtual void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    // WM_VKEYTOITEM: a key pressed in a child list box with LBS_WANTKEYBOARDINPUT,
    // before the list box handles it. -1 lets the list box handle the key, -2
    // means it was handled here, an index selects that item instead.
    virtual int OnVKeyToItem(UINT nKey, CListBox* pListBox, UINT nIndex);
    // One call per GBK byte of a typed character.
    virtual void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    virtual void OnLButtonDown(UINT nFlags, CPoint point);
    virtual void OnLButtonUp(UINT nFlags, CPoint point);
    virtual void OnLButtonDblClk(UINT nFlags, CPoint point);
    virtual void OnRButtonDown(UINT nFlags, CPoint point);
    virtual void OnRButtonUp(UINT nFlags, CPoint point);
    virtual void OnMouseMove(UINT nFlags, CPoint point);
    // A turn of the mouse wheel over the window: zDelta is a multiple of WHEEL_DELTA
    // (positive away from the user), point in screen coordinates. TRUE when handled;
    // the default (FALSE) leaves the turn to the widget and the windows around it.
    virtual BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint point);
    virtual void OnSize(UINT nType, int cx, int cy);
    virtual void OnSetFocus(CWnd* pOldWnd);
    virtual void OnKillFocus(CWnd* pNewWnd);
    virtual void OnCaptureChanged(CWnd* pWnd);
    virtual void OnClose();
    virtual void OnDestroy();
    virtual BOOL OnHelpInfo(HELPINFO* pHelpInfo);
    // Colours of a child control: a brush for its background, or null for its own look.
    virtual CBrush* OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    // The kind of colour request this control makes (CTLCOLOR_EDIT, _STATIC, _BTN ...).
    virtual UINT GetCtlColorKind() const { return CTLCOLOR_STATIC; }
    // Window class name of the control ("Edit", "Static", "Button", ...).
    virtual CString GetClassName() const { return "VexlorWnd"; }
    // Enter or Esc that no control took: a dialog turns them into commands.
    virtual BOOL OnDialogKey(UINT nChar);
    // Whether the control takes Enter and Esc itself instead of its dialog.
    virtual BOOL WantsDialogKey(UINT nChar) const;
    // Asks the parent for the colours of every child again (after a background change).
    void ApplyChildColors();
    // After a change of state: when the kind of colour request differs from oldKind and the
    // parent is shown, the parent is asked for the colours again (a disabled or read-only
    // edit asks as a label does).
    void ColorKindChanged(UINT oldKind);

    // Sends a notification (WM_COMMAND with the code, or WM_NOTIFY) to the parent.
    void NotifyParent(UINT code);
    LRESULT NotifyParent(NMHDR* hdr);

protected:
    // Attaches a new control widget as a child of the parent with the style and id.
    BOOL CreateControl(QWidget* widget, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // Tells the window and then every window inside it that it is being destroyed (OnDestroy).
    void SendDestroyMessages();
    bool m_destroyNotified = false;
    // Strips of the widget that are not client area (scroll bars at the right
    // and bottom edges); GetClientRect leaves them out.
    void SetClientInset(int right, int bottom);
    // The window less the scroll bars inset at its right and bottom (the square
    // between two bars stays in): what painting the whole window paints.
    QRegion PaintedRegion() const;
    // Called once the widget is attached: connect signals to notifications, with
    // SignalContext() as the context so that they end with this window object.
    virtual void OnWidgetAttached() {}
    QObject* SignalContext() const { return m_context.get(); }
    // The style bits changed: bring the widget in line.
    virtual void ApplyStyle() {}

    QWidget* m_widget = nullptr;
    int m_nID = 0;
    DWORD m_style = 0;
    DWORD m_exStyle = 0;
    bool m_ownsWidget = false;
    bool m_customErase = false;  // windows that paint their own background (dialogs, drawn windows)
    CWnd* m_previousOwner = nullptr;  // the window object that had the widget before a subclass

private:
    friend class vx::win::WndBridge;
    friend vx::win::WndBridge* vx::win::BridgeOf(CWnd* wnd);
    void DetachWidget();
    void UpdateCaretArea(const QRegion& places);
    std::unique_ptr<vx::win::WndBridge> m_bridge;
    std::unique_ptr<QObject> m_context;
    CWnd* m_owner = nullptr;
    CFont* m_font = nullptr;
    CMenu* m_menu = nullptr;
    HICON m_bigIcon = nullptr;
    HICON m_smallIcon = nullptr;
    CPoint m_caretPos;
    CSize m_caretSize;
    CSize m_clientInset;
    bool m_caretVisible = false;
    std::map<UINT_PTR, void*> m_timers;
    const vx::win::AccelTableTemplate* m_accel = nullptr;
    std::vector<std::unique_ptr<CDC>> m_clientDCs;
};
