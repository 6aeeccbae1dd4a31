// The page-setup dialog of the card documents.
#include "res/CardResources.h"

#include <iterator>

#include "platform/win/Resources.h"
#include "res/ModuleResources.h"

namespace vxres {

using vx::win::DlgItemTemplate;
using vx::win::DlgKind;
using vx::win::DlgTemplate;

namespace {

// Shared by the seven edits of this dialog. ES_AUTOHSCROLL lets a text run past the visible width
// of its box; without it a single-line edit stops accepting characters at the border. No style
// limits the input to digits, so margins and screen sizes arrive as free text.
constexpr DWORD kCardSetupEdit = WS_TABSTOP | ES_AUTOHSCROLL;

// Laid out in dialog units: title and paper above, orientation and margins in
// the middle, fonts and the screen size below, the note and the buttons last.
const DlgItemTemplate kCardPageSetupItems[] = {
    {-1, DlgKind::Static, "&T.标题：", 0, 0, 0, 1, 1, {7, 9, 40, 10}},
    {IDC_CPS_TITLE, DlgKind::Edit, "", kCardSetupEdit, 0, 0, 1, 1, {50, 7, 220, 13}},
    {-1, DlgKind::Static, "&P.纸张：", 0, 0, 0, 1, 1, {7, 28, 40, 10}},
    {IDC_CPS_PAPER, DlgKind::Combo, "", WS_TABSTOP | CBS_DROPDOWN | WS_VSCROLL, 0, 0, 1, 1, {50, 26, 130, 100}},
    {-1, DlgKind::Group, "打印方向", 0, 0, 0, 1, 1, {186, 22, 84, 40}},
    {IDC_CPS_PORTRAIT, DlgKind::Radio, "纵向(正常)", WS_TABSTOP | WS_GROUP, 0, 0, 1, 1, {194, 33, 70, 11}},
    {IDC_CPS_LANDSCAPE, DlgKind::Radio, "横向", 0, 0, 0, 1, 1, {194, 46, 70, 11}},
    {-1, DlgKind::Group, "纸边距", 0, 0, 0, 1, 1, {7, 46, 173, 48}},
    {-1, DlgKind::Static, "左：", 0, 0, 0, 1, 1, {14, 60, 18, 10}},
    {IDC_CPS_LEFT, DlgKind::Edit, "", kCardSetupEdit, 0, 0, 1, 1, {34, 58, 50, 13}},
    {-1, DlgKind::Static, "上：", 0, 0, 0, 1, 1, {96, 60, 18, 10}},
    {IDC_CPS_TOP, DlgKind::Edit, "", kCardSetupEdit, 0, 0, 1, 1, {116, 58, 50, 13}},
    {-1, DlgKind::Static, "右：", 0, 0, 0, 1, 1, {14, 77, 18, 10}},
    {IDC_CPS_RIGHT, DlgKind::Edit, "", kCardSetupEdit, 0, 0, 1, 1, {34, 75, 50, 13}},
    {-1, DlgKind::Static, "下：", 0, 0, 0, 1, 1, {96, 77, 18, 10}},
    {IDC_CPS_BOTTOM, DlgKind::Edit, "", kCardSetupEdit, 0, 0, 1, 1, {116, 75, 50, 13}},
    {IDC_CPS_TITLE_FONT, DlgKind::Button, "&B.标题字体", WS_TABSTOP, 0, 0, 1, 1, {186, 66, 84, 14}},
    {IDC_CPS_BODY_FONT, DlgKind::Button, "&W.正文字体", WS_TABSTOP, 0, 0, 1, 1, {186, 82, 84, 14}},
    {-1, DlgKind::Group, "屏幕大小(单位：像素)", 0, 0, 0, 1, 1, {7, 98, 173, 30}},
    {IDC_CPS_SCREEN_WIDTH, DlgKind::Edit, "", kCardSetupEdit, 0, 0, 1, 1, {14, 110, 60, 13}},
    {-1, DlgKind::Static, "×", 0, 0, 0, 1, 1, {80, 112, 10, 10}},
    {IDC_CPS_SCREEN_HEIGHT, DlgKind::Edit, "", kCardSetupEdit, 0, 0, 1, 1, {94, 110, 60, 13}},
    {-1, DlgKind::Static, "注：纸张和纸边距的度量单位\n均为0.1毫米。", 0, 0, 0, 1, 1, {7, 134, 150, 20}},
    {IDC_CPS_APPLY, DlgKind::DefButton, "&S.确认", WS_TABSTOP, 0, 0, 1, 1, {160, 138, 52, 14}},
    {IDCANCEL, DlgKind::Button, "&X.取消", WS_TABSTOP, 0, 0, 1, 1, {218, 138, 52, 14}},
};
// The controls end at x = 270 (186 + 84 for the font buttons, 218 + 52 for cancel), which leaves 7
// units of the 277 as right margin; the note ends at 134 + 20 = 154 of 160. Keep both sums in step
// when a control moves. The default button carries IDC_CPS_APPLY instead of IDOK, so Enter reaches
// the dialog as that command, while Esc and the close box arrive as IDCANCEL.
const DlgTemplate kCardPageSetup = {IDD_CARD_PAGE_SETUP, "列表视图打印页面设置", WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                    277, 160, kCardPageSetupItems, std::size(kCardPageSetupItems)};

}  // namespace

// May be called before each use of the dialog: the static flag lets the first call through and
// turns the later ones into an immediate return.
void InstallCardResources() {
    static bool done = false;
    if (done) return;
    // Set before the registration starts, so a call that came in during it would also return at
    // once.
    done = true;
    ModuleResources r("docframe");
    r.Dialog(&kCardPageSetup);
}

}  // namespace vxres
