/*
 * Keeps a font as the LOGFONT it was made from; GetLogFont answers 0 until a create call has
 * filled it.
 */
#include "platform/win/Font.h"

#include <cstring>

#include "platform/win/DC.h"

BOOL CFont::CreateFontIndirect(const LOGFONT* lf) {
    if (!lf) return FALSE;
    m_lf = *lf;
    // Ensures a terminated face name whatever the caller passed.
    m_lf.lfFaceName[LF_FACESIZE - 1] = 0;
    m_created = true;
    return TRUE;
}

BOOL CFont::CreatePointFont(int nPointSize, const char* face, CDC* pDC) {
    LOGFONT lf;
    const int dpi = pDC && pDC->GetDeviceCaps(LOGPIXELSY) > 0 ? pDC->GetDeviceCaps(LOGPIXELSY) : 96;
    // Adding 360 rounds to the nearest pixel: 90 at 96 dpi is 9000 / 720 = 12, stored as -12.
    lf.lfHeight = -static_cast<LONG>((static_cast<long long>(nPointSize) * dpi + 360) / 720);
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = GB2312_CHARSET;
    if (face) std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

int CFont::GetLogFont(LOGFONT* lf) const {
    if (!lf || !m_created) return 0;
    *lf = m_lf;
    return static_cast<int>(sizeof(LOGFONT));
}

CFont* CFont::GetDefaultGuiFont() {
    static CFont font;
    if (!font.IsCreated()) font.CreatePointFont(90, "宋体");
    return &font;
}
