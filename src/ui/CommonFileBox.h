#pragma once
// A browse-only file box: an open dialog without default extension, file name
// or filter whose OK button is disabled once it is set up, so that it only shows
// files and closes by Cancel.

#include "platform/win/FileDialog.h"

class CCommonFileBox : public CFileDialog {
public:
    explicit CCommonFileBox(CWnd* pParentWnd = nullptr);

protected:
    void OnInitDone() override;
};
