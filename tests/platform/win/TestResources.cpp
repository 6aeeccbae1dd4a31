/*
 * Builds a fixed set of dialogs, menus, an accelerator table and two small pictures as constant
 * tables and functions, and enters them in the platform layer's resource registry. Each template
 * points at its item array and takes the count from std::size, so a row added to an array needs no
 * second edit. The tables have static storage, so the addresses handed over stay valid after
 * registration returns. Command ids tie the tables together: 100 and 101 stand in both menus and
 * in the accelerators.
 */
#include "TestResources.h"

#include <QImage>
#include <iterator>

#include "platform/win/Resources.h"

namespace wintest {

using vx::win::DlgItemTemplate;
using vx::win::DlgKind;

namespace {

// After the style come row, column, row span and column span. The edit 1001 with 0, 1, 1, 2 sits
// in row 0 and covers columns 1 and 2, beside its label in column 0.
const DlgItemTemplate kEntryItems[] = {
    {1000, DlgKind::Static, "名称(&N)：", 0, 0, 0, 1, 1},
    {1001, DlgKind::Edit, "", WS_TABSTOP, 0, 1, 1, 2},
    {1002, DlgKind::Static, "数量：", 0, 1, 0, 1, 1},
    {1003, DlgKind::Edit, "", WS_TABSTOP, 1, 1, 1, 2},
    {1004, DlgKind::Check, "含下级", WS_TABSTOP, 2, 1, 1, 2},
    {1005, DlgKind::Combo, "", CBS_DROPDOWN | WS_TABSTOP, 3, 1, 1, 2},
    {IDOK, DlgKind::DefButton, "&S.确认", WS_TABSTOP, 4, 1, 1, 1},
    {IDCANCEL, DlgKind::Button, "&X.取消", WS_TABSTOP, 4, 2, 1, 1},
};
const vx::win::DlgTemplate kEntry = {kDlgEntry, "录入", WS_POPUP | WS_CAPTION | WS_SYSMENU, 200, 100,
                                     kEntryItems, std::size(kEntryItems)};

const DlgItemTemplate kChineseItems[] = {
    {1000, DlgKind::Static, "会计科目：现金、银行存款", 0, 0, 0, 1, 2},
    {1001, DlgKind::Edit, "凭证摘要", 0, 1, 0, 1, 2},
    {IDOK, DlgKind::DefButton, "确定", 0, 2, 0, 1, 1},
    {IDCANCEL, DlgKind::Button, "取消", 0, 2, 1, 1, 1},
};
const vx::win::DlgTemplate kChinese = {kDlgChinese, "中文对话框", WS_POPUP | WS_CAPTION, 180, 70, kChineseItems,
                                       std::size(kChineseItems)};

// The edit 1105 comes before the spin 1104, so the rows are not in id order; the two share grid
// row 4, in columns 0 and 1.
const DlgItemTemplate kControlItems[] = {
    {1100, DlgKind::ListCtrl, "", LVS_REPORT | WS_TABSTOP, 0, 0, 1, 2},
    {1101, DlgKind::Tree, "", TVS_HASBUTTONS | TVS_LINESATROOT | TVS_CHECKBOXES | WS_TABSTOP, 1, 0, 1, 2},
    {1102, DlgKind::Tab, "", 0, 2, 0, 1, 2},
    {1103, DlgKind::Progress, "", 0, 3, 0, 1, 2},
    {1105, DlgKind::Edit, "", WS_TABSTOP, 4, 0, 1, 1},
    {1104, DlgKind::Spin, "", 0, 4, 1, 1, 1},
    {IDOK, DlgKind::DefButton, "确定", WS_TABSTOP, 5, 0, 1, 1},
};
const vx::win::DlgTemplate kControls = {kDlgControls, "控件", WS_POPUP | WS_CAPTION, 220, 200, kControlItems,
                                        std::size(kControlItems)};

// The group box covers rows 0 to 2 of column 0, the same cells as the three radio buttons.
// WS_GROUP on 1201 and again on 1203 splits them into two groups: 1201 with 1202, then 1203.
// kSizing uses this array too, so a change here alters both dialogs.
const DlgItemTemplate kChoiceItems[] = {
    {1200, DlgKind::Group, "方向", 0, 0, 0, 3, 1},
    {1201, DlgKind::Radio, "纵向(正常)", WS_GROUP | WS_TABSTOP, 0, 0, 1, 1},
    {1202, DlgKind::Radio, "横向", 0, 1, 0, 1, 1},
    {1203, DlgKind::Radio, "另一组", WS_GROUP, 2, 0, 1, 1},
    {1204, DlgKind::ListBox, "", LBS_SORT | WS_TABSTOP, 0, 1, 3, 1},
    {1205, DlgKind::Edit, "", ES_PASSWORD | WS_TABSTOP, 3, 0, 1, 2},
};
const vx::win::DlgTemplate kChoices = {kDlgChoices, "选择", WS_POPUP | WS_CAPTION, 160, 90, kChoiceItems,
                                       std::size(kChoiceItems)};

// Placed by rectangles in dialog units: a titled group box holding its radio buttons.
const DlgItemTemplate kBalanceItems[] = {
    {-1, DlgKind::Static, "科目名称：", 0, 0, 0, 1, 1, {7, 9, 40, 10}},
    {1301, DlgKind::Edit, "", WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 1, 1, {50, 7, 143, 13}},
    {1300, DlgKind::Group, "余额方向", 0, 0, 0, 1, 1, {7, 26, 90, 38}},
    {1302, DlgKind::Radio, "借方", WS_GROUP | WS_TABSTOP, 0, 0, 1, 1, {15, 42, 35, 10}},
    {1303, DlgKind::Radio, "贷方", 0, 0, 0, 1, 1, {55, 42, 35, 10}},
    {1304, DlgKind::Check, "数量核算", WS_GROUP | WS_TABSTOP, 0, 0, 1, 1, {107, 42, 80, 10}},
    {IDOK, DlgKind::DefButton, "&S.确认", WS_GROUP | WS_TABSTOP, 0, 0, 1, 1, {88, 72, 50, 14}},
    {IDCANCEL, DlgKind::Button, "&X.取消", WS_TABSTOP, 0, 0, 1, 1, {143, 72, 50, 14}},
};
// The items' grid cells are all the same, so only the rectangles tell them apart. The group box
// spans x 7 to 97 and y 26 to 64, which holds both radio buttons (x 15 to 50 and 55 to 90, y 42 to
// 52), while the check box at x 107 lies outside it.
const vx::win::DlgTemplate kBalance = {kDlgBalance, "科目", WS_POPUP | WS_CAPTION | WS_SYSMENU, 200, 92, kBalanceItems,
                                       std::size(kBalanceItems)};

// A grid dialog with a sizing frame and both boxes (which a modal run leaves out).
const vx::win::DlgTemplate kSizing = {kDlgSizing, "可调", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME |
                                                                WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
                                      160, 90, kChoiceItems, std::size(kChoiceItems)};

const vx::win::MenuItemTemplate kFrameMenuItems[] = {
    {0, MF_POPUP, 0, "文件(&F)"},
    {1, 0, 100, "新增(&N)\tCtrl+N"},
    {1, 0, 101, "删除(&R)"},
    {1, 0, 103, "无人处理"},
};
const vx::win::MenuTemplate kFrameMenu = {kMenuFrame, kFrameMenuItems, std::size(kFrameMenuItems)};

// The first number is the nesting level: the popup at level 1 holds the level 2 row after it, so
// row order matters. The separator has a null text.
const vx::win::MenuItemTemplate kMenuItems[] = {
    {0, MF_POPUP, 0, "右键"},
    {1, 0, 100, "新增(&N)\tCtrl+N"},
    {1, MF_SEPARATOR, 0, nullptr},
    {1, 0, 101, "删除(&R)\tDelete"},
    {1, MF_POPUP, 0, "更多"},
    {2, 0, 102, "打印"},
};
const vx::win::MenuTemplate kMenu = {kMenuContext, kMenuItems, std::size(kMenuItems)};

// Delete gives 101 alone and 202 with Shift, so the flags must tell the two rows apart. No menu
// here carries 202.
const vx::win::AccelTemplate kAccelEntries[] = {
    {vx::win::FCONTROL, 'N', 100},
    {0, VK_DELETE, 101},
    {vx::win::FSHIFT, VK_DELETE, 202},
};
const vx::win::AccelTableTemplate kAccel = {kAccelMain, kAccelEntries, std::size(kAccelEntries)};

// Two 4 x 4 pictures side by side; the left one is all mask colour (magenta).
QImage MaskStrip() {
    // RGB32 holds no alpha, so only the mask colour can mark the left picture as transparent.
    QImage img(8, 4, QImage::Format_RGB32);
    img.fill(QColor(255, 0, 255));
    for (int y = 0; y < 4; ++y)
        for (int x = 4; x < 8; ++x) img.setPixelColor(x, y, QColor(0, 128, 0));
    return img;
}

QImage SmallIcon() {
    QImage img(16, 16, QImage::Format_ARGB32);
    img.fill(Qt::darkBlue);
    return img;
}

}  // namespace

void RegisterTestResources() {
    vx::win::RegisterDialog(&kEntry);
    vx::win::RegisterDialog(&kChinese);
    vx::win::RegisterDialog(&kControls);
    vx::win::RegisterDialog(&kChoices);
    vx::win::RegisterDialog(&kBalance);
    vx::win::RegisterDialog(&kSizing);
    vx::win::RegisterMenu(&kFrameMenu);
    // The picture functions are passed, not called, so no image is made at this point.
    vx::win::RegisterBitmap(9202, &MaskStrip);
    vx::win::RegisterMenu(&kMenu);
    vx::win::RegisterAccelerators(&kAccel);
    vx::win::RegisterIcon(9201, &SmallIcon);
}

}  // namespace wintest
