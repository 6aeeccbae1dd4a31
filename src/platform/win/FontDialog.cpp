/*
 * Runs the font chooser on local copies of font and colour and writes them back to m_cf after OK,
 * so that Cancel leaves the caller's values as they were.
 */
#include "platform/win/FontDialog.h"

#include <cstdlib>

#include "platform/win/Font.h"
#include "platform/win/Prompts.h"

namespace {
// The screen's pixels per inch, in which a font's height is given.
constexpr int kFontScreenDpi = 96;
}  // namespace

CFontDialog::CFontDialog(const LOGFONT* lplfInitial, DWORD dwFlags, CDC* pdcPrinter, CWnd* pParentWnd)
    : m_pParentWnd(pParentWnd) {
    if (lplfInitial) {
        m_lf = *lplfInitial;
        // Without this flag DoModal would ignore the copied font and open on the default one.
        dwFlags |= CF_INITTOLOGFONTSTRUCT;
    }
    m_cf.Flags = dwFlags;
    m_cf.lpLogFont = &m_lf;
    m_cf.hDC = pdcPrinter;
}

INT_PTR CFontDialog::DoModal() {
    LOGFONT font;
    if ((m_cf.Flags & CF_INITTOLOGFONTSTRUCT) && m_cf.lpLogFont) font = *m_cf.lpLogFont;
    else font = CFont::GetDefaultGuiFont()->LogFont();
    COLORREF color = (m_cf.Flags & CF_EFFECTS) ? m_cf.rgbColors : RGB(0, 0, 0);
    if (!vx::win::GetPromptHook().ChooseFont(m_pParentWnd, font, color, m_cf.Flags)) return IDCANCEL;
    // A caller may have cleared the pointer; the result then goes to m_lf.
    if (!m_cf.lpLogFont) m_cf.lpLogFont = &m_lf;
    *m_cf.lpLogFont = font;
    // The height may be negative, hence abs: -12 gives 12 * 720 / 96 = 90, nine points.
    m_cf.iPointSize = std::abs(static_cast<int>(font.lfHeight)) * 720 / kFontScreenDpi;
    if (m_cf.Flags & CF_EFFECTS) m_cf.rgbColors = color;
    return IDOK;
}

void CFontDialog::GetCurrentFont(LPLOGFONT lplf) const {
    if (lplf && m_cf.lpLogFont) *lplf = *m_cf.lpLogFont;
}

CString CFontDialog::GetFaceName() const { return m_cf.lpLogFont ? CString(m_cf.lpLogFont->lfFaceName) : CString(); }
