#pragma once
// An entry field: one line (password and read-only styles) or several lines.
// Positions and the length limit count GBK bytes (a line break two, as the
// window text writes it "\r\n"). What the user brings in is cut to the limit
// and loses the characters GBK lacks, with a beep whenever the field takes less
// than was brought in (GbkLengthValidator.h). Sends EN_UPDATE and EN_CHANGE
// after every change of its text, EN_SETFOCUS and EN_KILLFOCUS.

#include "platform/win/Wnd.h"

class CEdit : public CWnd {
    DECLARE_DYNAMIC(CEdit)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // The widget of the style (single-line or multi-line).
    static QWidget* MakeWidget(DWORD dwStyle, QWidget* parent);

    void SetSel(int nStartChar, int nEndChar, BOOL bNoScroll = FALSE);
    void GetSel(int& nStartChar, int& nEndChar) const;
    DWORD GetSel() const;
    void ReplaceSel(LPCTSTR text, BOOL bCanUndo = FALSE);
    void SetLimitText(UINT nMax);
    void LimitText(int nChars = 0) { SetLimitText(static_cast<UINT>(nChars)); }
    UINT GetLimitText() const { return m_limit; }
    BOOL SetReadOnly(BOOL bReadOnly = TRUE);
    int GetLineCount() const;
    void SetPasswordChar(char ch);
    void Clear();
    void Copy();
    void Cut();
    void Paste();
    BOOL Undo();
    BOOL IsMultiLine() const { return (m_style & ES_MULTILINE) != 0; }

    CString GetClassName() const override { return "Edit"; }
    UINT GetCtlColorKind() const override;
    void OnSetFocus(CWnd* pOldWnd) override;
    void OnKillFocus(CWnd* pNewWnd) override;

protected:
    void OnWidgetAttached() override;
    void ApplyStyle() override;

private:
    UINT m_limit = 0;
};
