#pragma once
// One page of a property sheet: a dialog template shown as a child window in
// the sheet's page area, its caption the text of its tab.
//
//  1. The page's window is made when the page is first activated (its
//     OnInitDialog runs then), and lives until the sheet's window goes.
//  2. OnSetActive runs each time the page comes to the front; from the
//     second time on it exchanges the values into the controls first.
//     OnKillActive runs before another page comes to the front or the sheet
//     takes OK: it exchanges the values from the controls, and FALSE keeps
//     the page in front.
//  3. OK and Cancel of the sheet reach every page whose window exists
//     (OnOK, OnCancel); Enter and Esc in a page go to the sheet.

#include "platform/win/Dialog.h"

class CPropertySheet;

class CPropertyPage : public CDialog {
    DECLARE_DYNAMIC(CPropertyPage)
public:
    CPropertyPage();
    explicit CPropertyPage(UINT nIDTemplate, UINT nIDCaption = 0);

    virtual BOOL OnSetActive();
    virtual BOOL OnKillActive();
    // Applies the page: OnOK; TRUE.
    virtual BOOL OnApply();
    // Nothing more than the exchange OnKillActive did; the sheet ends the dialog.
    void OnOK() override;
    void OnCancel() override;

    // The tab text: the caption string resource when one was given, else the template's caption.
    CString GetCaption() const;
    // The page area's size the template asks for, in pixels (its rectangle in dialog units).
    CSize GetTemplateSize() const;
    // Makes the page's window inside the sheet (invariant 1); FALSE without a template.
    BOOL CreatePage(CPropertySheet* pSheet);
    CPropertySheet* GetSheet() const { return m_pSheet; }
    BOOL IsCreated() const { return m_widget != nullptr; }

private:
    UINT m_nIDCaption = 0;
    CPropertySheet* m_pSheet = nullptr;
    bool m_firstSetActive = true;
};
