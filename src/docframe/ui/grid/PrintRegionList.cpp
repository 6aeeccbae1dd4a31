/*
 * Shows the fonts and colours of a print format as rows of text and passes edit requests on to the
 * page-setup dialog. Fill reads the format through m_pFormat and turns its values into words with
 * StyleName and ColorName; the rows hold copies, so Fill must run again after the format changes.
 * Open and modify both end in the dialog's EditRegionFont, while one table of refused commands
 * serves the menu and the command check alike.
 */
#include "docframe/ui/grid/PrintRegionList.h"

#include <cstdlib>

#include "docframe/ui/grid/FormPageSetupDlg.h"
#include "platform/win/Menu.h"
#include "res/GridPageSetupResources.h"
#include "res/ResourceIds.h"
#include "ui/QxPrintFormat.h"

namespace {

struct RegionColorName {
    COLORREF color;
    const char* name;
};

const RegionColorName kRegionColorNames[] = {
    {RGB(0, 0, 0), "黑色"},       {RGB(128, 0, 0), "深红色"},   {RGB(255, 0, 0), "红色"},
    {RGB(0, 128, 0), "绿色"},     {RGB(128, 128, 0), "橄榄色"}, {RGB(0, 255, 0), "浅绿色"},
    {RGB(255, 255, 0), "黄色"},   {RGB(0, 0, 128), "藏青色"},   {RGB(128, 0, 128), "紫色"},
    {RGB(0, 128, 128), "深青色"}, {RGB(128, 128, 128), "灰色"}, {RGB(192, 192, 192), "银色"},
    {RGB(0, 0, 255), "蓝色"},     {RGB(255, 0, 255), "紫红色"}, {RGB(0, 255, 255), "浅青色"},
    {RGB(255, 255, 255), "白色"},
};

// The commands a region list neither offers nor allows.
const UINT kRegionListRefused[] = {vxres::ID_NEW, vxres::ID_DELETE, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, ID_EDIT_SELECT_ALL};

}  // namespace

const char* const CPrintRegionList::kRegionNames[kRegions] = {"标题", "页头", "正文", "页脚"};

CPrintRegionList::CPrintRegionList() { vxres::InstallGridPageSetupResources(); }

// Returns a reference into the format, so a caller can set the colour through it as well as read
// it. Any number other than 0, 1 or 2 means the page foot.
COLORREF& CPrintRegionList::RegionColor(CQxPrintFormat& format, int nRegion) {
    switch (nRegion) {
    case 0: return format.TopicColor;
    case 1: return format.HeadColor;
    case 2: return format.TextColor;
    default: return format.TailColor;
    }
}

CString CPrintRegionList::ColorName(COLORREF color) {
    // Needs an exact match: RGB(255, 0, 0) is named, RGB(254, 0, 0) is already a custom colour.
    for (const RegionColorName& c : kRegionColorNames)
        if (c.color == color) return c.name;
    return "自定义色";
}

CString CPrintRegionList::StyleName(const LOGFONT& font) {
    if (font.lfItalic == 1) return font.lfWeight == FW_NORMAL ? "斜体" : "粗斜";
    return font.lfWeight == FW_NORMAL ? "常规" : "粗体";
}

void CPrintRegionList::Fill() {
    DeleteAllItems();
    // The old rows are gone by now, so without a format the list stays empty.
    if (!m_pFormat) return;
    for (int i = 0; i < kRegions; ++i) {
        const LOGFONT& font = m_pFormat->m_Font[i];
        CStringArray texts;
        texts.Add(kRegionNames[i]);
        CString face;
        face.Format("%s", font.lfFaceName);
        texts.Add(face);
        texts.Add(StyleName(font));
        CString size;
        // A LOGFONT height may be negative to mean character height; the sign is dropped for
        // display, so -16 shows as 16.
        size.Format("%d", std::abs(static_cast<int>(font.lfHeight)));
        texts.Add(size);
        texts.Add(font.lfStrikeOut == 1 ? "√" : "×");
        texts.Add(font.lfUnderline == 1 ? "√" : "×");
        texts.Add(ColorName(RegionColor(*m_pFormat, i)));
        InsertRow(texts, 0);
    }
}

void CPrintRegionList::AddMenuItems(CMenu* pPopup) {
    // Entries are found by their command id, so the order of the menu does not matter and removing
    // one does not shift the search for the next.
    for (UINT id : kRegionListRefused) pPopup->RemoveMenu(id, MF_BYCOMMAND);
}

BOOL CPrintRegionList::IsCommandAllowed(UINT nID) {
    for (UINT id : kRegionListRefused)
        if (id == nID) return FALSE;
    return TRUE;
}

void CPrintRegionList::GetIcons(CUIntArray& icons) { icons.Add(vxres::IDI_PRINT_REGION); }

void CPrintRegionList::OnOpen() { OnModify(); }

void CPrintRegionList::OnModify() {
    // Without a dialog attached, open and modify do nothing.
    if (m_pDialog) m_pDialog->EditRegionFont();
}

BOOL CPrintRegionList::WantsDialogKey(UINT nChar) const {
    // With no row selected, Enter is not claimed for the list, as there is nothing to edit.
    return nChar == VK_RETURN && GetSelectedCount() > 0;
}
