#pragma once
// A device context: draws with the selected font, pen and brush on a window,
// an image (memory bitmap) or a printer page. Texts are GBK. Every drawing call
// can also be recorded as a line of text, for tests that check what was drawn.

#include <memory>
#include <vector>

#include <QFont>
#include <QRect>
#include <QRegion>
#include <QStringList>

#include "platform/base/Gdi.h"
#include "platform/base/String.h"
#include "platform/win/Geometry.h"
#include "platform/win/WinDefs.h"

class QPainter;
class QPrinter;
class QImage;
class QPaintDevice;
class QFont;
class CFont;
class CPen;
class CBrush;
class CBitmap;
class CGdiObject;
struct DibView;

struct TEXTMETRIC {
    LONG tmHeight = 0;
    LONG tmAscent = 0;
    LONG tmDescent = 0;
    LONG tmInternalLeading = 0;
    LONG tmExternalLeading = 0;
    LONG tmAveCharWidth = 0;
    LONG tmMaxCharWidth = 0;
};

// What GetClipBox answers.
constexpr int NULLREGION = 1, SIMPLEREGION = 2;

class CDC {
public:
    CDC();
    virtual ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    // ---- the device (window layer) ----
    // Draws through a painter owned by somebody else (a window being painted, a printer page).
    void AttachPainter(QPainter* painter);
    // Draws on the image until DeleteDC or destruction.
    BOOL BeginImage(QImage* image);
    QPainter* GetPainter() const;
    // A memory device: draws on the bitmap selected into it.
    BOOL CreateCompatibleDC(CDC* pDC);
    BOOL DeleteDC();
    void SetPrinting(BOOL printing);
    BOOL IsPrinting() const;
    // A printer device: the named printer, or a PDF file at outputFile when the name is empty.
    // Pages are drawn between StartDoc and EndDoc, each between StartPage and EndPage.
    BOOL CreatePrinterDC(const char* printerName, const char* outputFile);
    int StartDoc(const char* docName);
    // A document written into the file instead of going to the printer (print to file); none: the printer.
    int StartDoc(const char* docName, const char* outputFile);
    int StartPage();
    int EndPage();
    int EndDoc();
    int AbortDoc();
    // Device questions (GetDeviceCaps) answered by another device, which must outlive
    // this one (null: this device's own): a print preview draws a printer's page on a picture.
    void SetAttribDC(CDC* pAttribDC);
    CDC* GetAttribDC() const;
    // Window layer: the printer of a printer device, or null.
    QPrinter* GetPrinter() const;
    // Qt font of a LOGFONT (face from GBK).
    static QFont MakeQFont(const LOGFONT& lf);

    // ---- recording ----
    void StartRecording();
    const std::vector<CString>& GetRecording() const;

    // ---- objects and attributes ----
    CFont* SelectObject(CFont* pFont);
    CPen* SelectObject(CPen* pPen);
    CBrush* SelectObject(CBrush* pBrush);
    CBitmap* SelectObject(CBitmap* pBitmap);
    // NULL_BRUSH, WHITE_BRUSH, BLACK_PEN, NULL_PEN, DEFAULT_GUI_FONT ...; returns the previous object.
    CGdiObject* SelectStockObject(int nIndex);
    CFont* GetCurrentFont() const;
    COLORREF SetTextColor(COLORREF c);
    COLORREF GetTextColor() const;
    COLORREF SetBkColor(COLORREF c);
    COLORREF GetBkColor() const;
    int SetBkMode(int nMode);
    int GetBkMode() const;
    UINT SetTextAlign(UINT nFlags);
    UINT GetTextAlign() const;
    int SetStretchBltMode(int nMode);
    int SaveDC();
    BOOL RestoreDC(int nSavedDC);
    int IntersectClipRect(LPCRECT rect);
    // The logical rectangle bounding what drawing can still change: the
    // device, within the part a window's paint covers and the clip. NULLREGION
    // when nothing, else SIMPLEREGION.
    int GetClipBox(LPRECT rect) const;
    // Whether drawing can change any pixel of the logical rectangle.
    BOOL RectVisible(LPCRECT rect) const;
    // Window layer: the device pixels a paint covers (a window's paint); the
    // whole device when never set.
    void SetPaintRegion(const QRegion& device);
    int IntersectClipRect(int l, int t, int r, int b) {
        CRect rc(l, t, r, b);
        return IntersectClipRect(&rc);
    }
    int GetDeviceCaps(int nIndex) const;

    // ---- coordinates ----
    // Only MM_TEXT (1): one logical unit is one device pixel. The viewport origin
    // is where logical (0, 0) lands on the device; drawing calls and the
    // recording keep logical coordinates. SaveDC/RestoreDC keep the origin.
    int SetMapMode(int nMapMode);
    int GetMapMode() const;
    CPoint SetViewportOrg(int x, int y);
    CPoint SetViewportOrg(POINT p) { return SetViewportOrg(p.x, p.y); }
    CPoint OffsetViewportOrg(int dx, int dy);
    CPoint GetViewportOrg() const;
    // Device points to logical points and back.
    void DPtoLP(LPPOINT p, int count = 1) const;
    void LPtoDP(LPPOINT p, int count = 1) const;

    // ---- text ----
    BOOL TextOut(int x, int y, const CString& text);
    BOOL ExtTextOut(int x, int y, UINT nOptions, LPCRECT rect, const CString& text);
    int DrawText(const CString& text, LPRECT rect, UINT nFormat);
    CSize GetTextExtent(const CString& text) const;
    BOOL GetTextMetrics(TEXTMETRIC* tm) const;

    // ---- lines, shapes, fills ----
    CPoint MoveTo(int x, int y);
    CPoint MoveTo(POINT p) { return MoveTo(p.x, p.y); }
    BOOL LineTo(int x, int y);
    BOOL LineTo(POINT p) { return LineTo(p.x, p.y); }
    BOOL Rectangle(int l, int t, int r, int b);
    BOOL Rectangle(LPCRECT rc) { return Rectangle(rc->left, rc->top, rc->right, rc->bottom); }
    BOOL Ellipse(int l, int t, int r, int b);
    void FillRect(LPCRECT rect, CBrush* pBrush);
    void FillSolidRect(LPCRECT rect, COLORREF c);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF c) {
        CRect rc(x, y, x + cx, y + cy);
        FillSolidRect(&rc, c);
    }
    void FrameRect(LPCRECT rect, CBrush* pBrush);
    void Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight);
    void InvertRect(LPCRECT rect);
    BOOL PatBlt(int x, int y, int w, int h, DWORD rop);
    COLORREF GetPixel(int x, int y) const;
    COLORREF SetPixel(int x, int y, COLORREF c);

    // ---- pictures ----
    BOOL BitBlt(int x, int y, int w, int h, CDC* pSrc, int xSrc, int ySrc, DWORD rop);
    BOOL StretchBlt(int x, int y, int w, int h, CDC* pSrc, int xSrc, int ySrc, int wSrc, int hSrc, DWORD rop);
    BOOL DrawIcon(int x, int y, HICON hIcon);
    BOOL DrawIconEx(int x, int y, HICON hIcon, int cx, int cy);
    void DrawImage(const CRect& dst, const QImage& image, const CRect& src);
    // Copies a part of a picture at its own size; ySrc counts from the picture's bottom. Returns scan lines drawn.
    int SetDIBitsToDevice(int xDest, int yDest, int w, int h, int xSrc, int ySrc, const DibView& dib);
    // Stretches a part of a picture; ySrc counts from the picture's bottom. Returns scan lines drawn.
    int StretchDIBits(int xDest, int yDest, int wDest, int hDest, int xSrc, int ySrc, int wSrc, int hSrc,
                      const DibView& dib, DWORD rop);

protected:
    // The device pixels drawn on since the device began (a bound: it may hold
    // more than was drawn, never less); the whole device once the painter was
    // handed out, as then anything may have been drawn.
    QRect DrawnRect() const;
    void Record(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    struct Impl;
    std::unique_ptr<Impl> d;
};

namespace vx::win {
// The installed font families that draw a face name (GBK), best first.
QStringList FontFamiliesOf(const char* face, QFont::StyleHint* hint = nullptr);
// The pixels of a picture that DibIsDrawable accepted, as an image, top row first.
QImage DibToImage(const DibView& dib);
}  // namespace vx::win

// Windows' system colours as the program uses them.
COLORREF GetSysColor(int nIndex);
