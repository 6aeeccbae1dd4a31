#pragma once
// The text format dialog (830 "字体"): face, size, colour, bold, italic,
// underline and strikeout of a piece of text. It opens with a font, a colour
// and format codes naming the attributes that are mixed in the selection
// (ESC + O face, P size, Q colour, G/H bold, A/B italic, C/D underline, E/F
// strikeout); a mixed attribute is offered as "保持原状". After OK, GetFormat
// gives the font and colour with the choices applied and the codes of the
// attributes the user set, in the order O, P, Q, bold, italic, underline,
// strikeout.
//
//  1. Bold means a weight of exactly 700: any other weight opens as "不需要"
//     and leaves with 400 unless kept.
//  2. Only a face or size picked from its list counts as chosen; the colour
//     counts only when picked in the colour picker.
//  3. With empty input codes every style is definite, so the output holds one
//     code of each pair.

#include "platform/base/Gdi.h"
#include "platform/base/String.h"
#include "ui/QxDlg.h"

class CComboBox;
class CDC;

// Adds the face name of every installed font family once (the font dialog's
// and the report format bar's face lists).
void FillInstalledFaces(CComboBox& list);

class CQxFontDlg : public CQxDlg {
public:
    enum Style { kBold = 0, kItalic = 1, kUnderline = 2, kStrikeOut = 3, kStyles = 4 };

    CQxFontDlg(const LOGFONT& font, COLORREF color, const CString& codes, CWnd* pParentWnd = nullptr);

    // After OK: the choices into the caller's font and colour, the output codes into the text.
    void GetFormat(LOGFONT& font, COLORREF& color, CString& codes) const;

    // The state as the user left it.
    BOOL IsYes(int style) const { return m_bYes[style]; }
    BOOL IsNo(int style) const { return m_bNo[style]; }
    BOOL IsKeep(int style) const { return m_bKeep[style]; }
    int GetCurrentTab() const { return m_nTab; }
    BOOL IsColorSet() const { return m_nColorSet != 0; }
    COLORREF GetChosenColor() const { return m_crChosen; }

    // Drawing of the swatch and the preview (on their controls while open; any device context for tests).
    void DrawSwatch(CDC* pDC, const CRect& rect);
    void DrawPreview(CDC* pDC, const CRect& rect);

    // The colour button: opens the picker below the swatch.
    void OnColorButton();
    // The sizes offered.
    static const char* const kSizes[16];

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnFaceChange();
    void OnSizeChange();
    void OnYes();
    void OnNo();
    void OnKeep();
    void OnTabChange(NMHDR* pNMHDR, LRESULT* pResult);

    void ShowStyle();
    void ReadStyle();
    void SetStyle(BOOL yes, BOOL no, BOOL keep);
    void RedrawSwatch();
    void RedrawPreview();
    CComboBox* FaceList() const;
    CComboBox* SizeList() const;

    LOGFONT m_lf;
    CString m_strFace;
    CString m_strSize;
    CString m_strCodes;
    int m_nTab = kBold;
    COLORREF m_crChosen;
    COLORREF m_crGiven;
    BOOL m_bColorChosen = FALSE;
    BOOL m_bFaceChosen = FALSE;
    BOOL m_bSizeChosen = FALSE;
    int m_nColorSet = 1;
    BOOL m_bYes[kStyles] = {};
    BOOL m_bNo[kStyles] = {};
    BOOL m_bKeep[kStyles] = {};

    DECLARE_MESSAGE_MAP()
};
