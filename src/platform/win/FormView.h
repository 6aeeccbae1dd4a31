#pragma once
// A form view: a scrolling view whose client area holds the controls of a
// dialog template (edits, buttons, combo boxes ...), as a dialog would, inside
// a document frame. Derived views exchange data with the controls
// (DoDataExchange, UpdateData), handle their notifications in their message
// maps and may draw behind them (OnDraw).
//
//  1. Create builds the controls of the template as children of the view at
//     the template's places (rectangles in dialog units, or the template's
//     grid laid out once), and sets the scroll sizes to the template's size.
//     The view owns the control objects; they die with its window.
//  2. The controls move with the scroll position, as the drawing does: a
//     control placed at client point p when the view is scrolled to s stands
//     for the logical point p + s (LogicalToClient gives the client point of a
//     logical one).
//  3. Enter in a control that does not take it itself sends the default
//     button's command (BN_CLICKED) to the view, unless that button is
//     disabled; Esc does nothing (a view does not close).
//  4. OnInitialUpdate puts the members into the controls (UpdateData(FALSE))
//     and then runs the scroll view's initial update (OnUpdate).

#include <memory>
#include <vector>

#include "platform/win/ScrollView.h"

class CDataExchange;

class CFormView : public CScrollView {
    DECLARE_DYNAMIC(CFormView)
public:
    explicit CFormView(UINT nIDTemplate);
    ~CFormView() override;

    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                CWnd* pParentWnd, UINT nID, CCreateContext* pContext = nullptr) override;
    BOOL DestroyWindow() override;

    void OnInitialUpdate() override;
    // Draws nothing: the controls are the form.
    void OnDraw(CDC* pDC) override;
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

    UINT GetTemplateID() const { return m_nIDTemplate; }
    // The command Enter sends (the template's default button, else IDOK).
    void SetDefID(UINT nID) { m_defID = nID; }
    UINT GetDefID() const { return m_defID; }
    // Enter in a control (note 3); TRUE when it was taken.
    BOOL OnDialogKey(UINT nChar) override;
    // The client point of a logical point of the form (note 2).
    CPoint LogicalToClient(CPoint point) const;

    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;
    BOOL OnScrollBy(CSize sizeScroll, BOOL bDoScroll = TRUE) override;
    void OnSize(UINT nType, int cx, int cy) override;

protected:
    virtual void DoDataExchange(CDataExchange* pDX);

private:
    // Builds the template's controls (note 1); the template's size in pixels.
    CSize BuildControls();
    // Moves the controls to the scroll position (note 2).
    void FollowScroll();

    UINT m_nIDTemplate;
    UINT m_defID = IDOK;
    CPoint m_controlsAt;  // the scroll position the controls stand at
    std::vector<std::unique_ptr<CWnd>> m_controls;
};
