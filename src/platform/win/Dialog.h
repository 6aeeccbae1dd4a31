#pragma once
// A dialog built from a template of the program's resources: modal (DoModal,
// through the prompt hook) or modeless (Create). Enter sends the default
// button's command, Esc and the close box send IDCANCEL.
//
// Invariants:
// 1. The dialog keeps its size unless its template has WS_THICKFRAME; a template
//    placed in dialog units gets exactly its size (Resources.h).
// 2. A modal dialog has no minimise or maximise box (and comes back if a window
//    manager minimises it anyway); a modeless one has those its template asks for.
// 3. A modal dialog without a parent belongs to the modal window in front, else to
//    the main window, and stands centred over it, clear of the field it works in.
// 4. Moving the focus into an edit (GotoDlgCtrl, NextDlgCtrl) selects its text.
// 5. Alt and the mnemonic of a label ("&C.操作员:") moves the focus to the control
//    after the label in the tab order, as GotoDlgCtrl does (the key handling of
//    every window, after its accelerators; a button's mnemonic presses it instead).

#include <memory>
#include <vector>

#include "platform/win/Wnd.h"

class CDataExchange;

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    CDialog();
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    virtual INT_PTR DoModal();
    // Modeless: builds and initialises the dialog; shown when its template says visible.
    BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    void EndDialog(int nResult);

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

    void NextDlgCtrl();
    void PrevDlgCtrl();
    void GotoDlgCtrl(CWnd* pWndCtrl);
    void SetDefID(UINT nID) { m_defID = nID; }
    DWORD GetDefID() const { return m_defID; }

    UINT GetTemplateID() const { return m_nIDTemplate; }
    BOOL IsModal() const { return m_modal; }
    // Whether EndDialog ran since the dialog was built, and with which result.
    BOOL IsEnded() const { return m_ended; }
    INT_PTR GetModalResult() const { return m_result; }
    BOOL DestroyWindow() override;

    CString GetClassName() const override { return "#32770"; }
    BOOL OnDialogKey(UINT nChar) override;

protected:
    virtual void DoDataExchange(CDataExchange* pDX);
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnClose() override;
    // Builds the dialog's window (DoModal, Create): from its template unless a
    // subclass assembles its own (a property sheet).
    virtual BOOL BuildWindow(CWnd* pParentWnd, bool modal);
    // Builds the window and its controls from the template. A child dialog (a
    // property page) is a window inside its parent, without caption or frame.
    BOOL BuildFromTemplate(CWnd* pParentWnd, bool modal, bool child = false);
    // The empty dialog window with its caption and style (no controls yet).
    void BuildShell(CWnd* pParentWnd, bool modal, bool child, const char* caption, DWORD style, bool dialogUnitFont);
    // Makes the control one of the dialog's own: it lives and dies with the window.
    CWnd* AdoptControl(std::unique_ptr<CWnd> ctrl);

    UINT m_nIDTemplate = 0;
    CWnd* m_pParentWnd = nullptr;

    DECLARE_MESSAGE_MAP()

private:
    void FocusFirstControl();
    // A modal dialog stands centred over its owner, clear of the field the owner works in.
    void PlaceOverOwner();
    UINT m_defID = IDOK;
    bool m_modal = false;
    bool m_ended = false;
    bool m_inExec = false;
    INT_PTR m_result = -1;
    std::vector<std::unique_ptr<CWnd>> m_controls;
};
