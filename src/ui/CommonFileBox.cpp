/*
 * Disables OK only in OnInitDone, once the dialog has been set up.
 */
#include "ui/CommonFileBox.h"

CCommonFileBox::CCommonFileBox(CWnd* pParentWnd)
    : CFileDialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_PATHMUSTEXIST, nullptr, pParentWnd) {}

void CCommonFileBox::OnInitDone() { EnableOkButton(FALSE); }
