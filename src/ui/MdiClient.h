#pragma once
// The client area of the main frame, taken over from the frame so that it tiles
// a background picture the user chose ("<program>_MainFrm.bmp" beside the program).
//
// Design notes:
//  1. The picture is a CDib read from a file and owned here; none at construction.
//     Reading a new one replaces the old one whatever the result of the read.
//  2. The background is the picture tiled from the client's top-left corner in
//     steps of the picture's size, columns outer, rows inner.
//  3. A picture that yields no drawable bitmap (an empty, unreadable or damaged
//     file, or one of zero width or height) is never tiled: the steps would be
//     zero and the loop would not end. The client then shows its default background.
//  4. Each change of size repaints the whole area while a picture is held.

#include <memory>

#include "platform/win/Wnd.h"

class CDib;

class CMdiClient : public CWnd {
    DECLARE_DYNCREATE(CMdiClient)
public:
    CMdiClient();
    ~CMdiClient() override;

    // Reads the picture from the path in place of the held one; answers the read's result.
    BOOL SetBitmapFile(LPCTSTR lpszPath);
    // Whether a picture is held and can be tiled.
    BOOL HasPicture() const;

    // Tiles the held picture over the client rectangle; FALSE (default background) without one.
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnSize(UINT nType, int cx, int cy) override;

protected:
    void OnWidgetAttached() override;

private:
    // Gives the area the tiled picture as its background, or its default one.
    void ShowBackground();

    std::unique_ptr<CDib> m_pDib;
};
