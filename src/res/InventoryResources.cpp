// Resources of inventory: its settings menu and the templates of its set-up dialogs.
#include <QImage>
#include <QPainter>
#include <iterator>

#include "res/InventoryDialogResources.h"
#include "res/SetupDialogResources.h"

#include "platform/win/Resources.h"
#include "res/ModuleIds.h"
#include "res/ModuleResources.h"
#include "res/ModuleTables.h"

namespace vxres {

namespace {

// Describes the inventory's settings menu and its set-up dialogs as constant tables, and paints
// two small list icons. Two installers hand these to ModuleResources: InstallInventoryResources
// registers the menu, and InstallInventoryDialogResources registers the dialogs and icons, doing
// its work on the first call alone. Neither calls the other, so a program that needs both has to
// call both. In the menu rows the first number is the nesting depth, so the rows of depth 1 belong
// to the popup row above them and must follow it.
const vx::win::MenuItemTemplate kInventorySettingsItems[] = {
    {0, MF_POPUP, 0, "设置(&S)"},
    {1, 0, ID_WAREHOUSES, "仓库..."},
    {1, 0, ID_GOODS_CATALOGUE, "存货目录设置..."},
    {1, 0, ID_GOODS_OPENING, "存货年初余额..."},
    {1, 0, ID_INVENTORY_ACCOUNTS, "会计科目..."},
    {1, MF_SEPARATOR, 0, ""},
    {1, 0, ID_INVENTORY_FORMATS, "数据格式..."},
    {1, 0, ID_COSTING_METHOD, "核算方法..."},
};
// IDR_INVENTORY is also the id of the document frames' tool bar, tool picture and accelerators;
// the kinds are registered through different calls, so one number serves them all.
const vx::win::MenuTemplate kInventorySettings = {IDR_INVENTORY, kInventorySettingsItems, std::size(kInventorySettingsItems)};

using vx::win::DlgItemTemplate;
using vx::win::DlgKind;
using vx::win::DlgTemplate;

constexpr DWORD kInventoryPopup = WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kWarehouseFieldEdit = WS_TABSTOP | ES_AUTOHSCROLL;

// The buttons start at x 343, 6 units right of the list, which ends at 7 + 330 = 337. Widening a
// list column area means moving both buttons and the template's width of 400.
const DlgItemTemplate kWarehouseListItems[] = {
    {IDC_WAREHOUSE_LIST, DlgKind::ListCtrl, "", WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS, 0, 0, 1, 1,
     {7, 7, 330, 150}},
    {IDOK, DlgKind::DefButton, "确定", WS_TABSTOP, 0, 0, 1, 1, {343, 7, 50, 14}},
    {IDCANCEL, DlgKind::Button, "取消", WS_TABSTOP, 0, 0, 1, 1, {343, 25, 50, 14}},
};

// The code, the name and ten attribute rows 16 units apart; the buttons below the tenth.
#define VX_WAREHOUSE_ROW(i)                                                                                  \
    {static_cast<int>(IDC_WAREHOUSE_ATTRIBUTE_LABEL0 + 2 * (i)), DlgKind::Static, "", 0, 0, 0, 1, 1,         \
     {7, 41 + 16 * (i), 60, 10}},                                                                            \
    {static_cast<int>(IDC_WAREHOUSE_ATTRIBUTE0 + 2 * (i)), DlgKind::Edit, "", kWarehouseFieldEdit, 0, 0, 1, 1,        \
     {70, 39 + 16 * (i), 150, 13}}
// Each VX_WAREHOUSE_ROW gives two items, a label and its edit box, with ids stepping by 2. Row 3
// has the ids LABEL0 + 6 and ATTRIBUTE0 + 6, its label at y 41 + 48 = 89 and its box at 39 + 48 =
// 87. Row 9 ends at 39 + 144 + 13 = 196, just above the buttons at 203, so an eleventh row would
// run into them.
const DlgItemTemplate kWarehouseItems[] = {
    {IDC_WAREHOUSE_CODE_LABEL, DlgKind::Static, "仓库代码", 0, 0, 0, 1, 1, {7, 9, 60, 10}},
    {IDC_WAREHOUSE_CODE, DlgKind::Edit, "", kWarehouseFieldEdit, 0, 0, 1, 1, {70, 7, 30, 13}},
    {IDC_WAREHOUSE_NAME_LABEL, DlgKind::Static, "仓库名称", 0, 0, 0, 1, 1, {7, 25, 60, 10}},
    {IDC_WAREHOUSE_NAME, DlgKind::Edit, "", kWarehouseFieldEdit, 0, 0, 1, 1, {70, 23, 150, 13}},
    VX_WAREHOUSE_ROW(0), VX_WAREHOUSE_ROW(1), VX_WAREHOUSE_ROW(2), VX_WAREHOUSE_ROW(3), VX_WAREHOUSE_ROW(4),
    VX_WAREHOUSE_ROW(5), VX_WAREHOUSE_ROW(6), VX_WAREHOUSE_ROW(7), VX_WAREHOUSE_ROW(8), VX_WAREHOUSE_ROW(9),
    {IDOK, DlgKind::DefButton, "&S.确认", WS_TABSTOP, 0, 0, 1, 1, {66, 203, 50, 14}},
    {IDCANCEL, DlgKind::Button, "&X.取消", WS_TABSTOP, 0, 0, 1, 1, {120, 203, 50, 14}},
};
#undef VX_WAREHOUSE_ROW


constexpr DWORD kMethodCheck = WS_TABSTOP | BS_AUTOCHECKBOX;
constexpr DWORD kMethodCombo = WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL;
// For the check boxes 1009 to 1017 the caption's digit n fits the id 1008 + n and the height 7 +
// 13 * (n - 1); number 5 is 1013 at y 59. The account boxes follow no such rule: 1107 and 1108
// have their buttons two ids higher, 1111 and 1113 one higher, so a handler must map each pair by
// itself. The four boxes stand 83 units apart, each with its button 62 units from the box's left
// edge.
const DlgItemTemplate kMethodItems[] = {
    {1008, DlgKind::Check, "&0.空", kMethodCheck | WS_DISABLED, 0, 0, 1, 1, {7, 7, 1, 1}},  // hidden at start
    {1009, DlgKind::Check, "&1.采用顺价销售", kMethodCheck, 0, 0, 1, 1, {7, 7, 150, 10}},
    {1010, DlgKind::Check, "&2.存货进价含税（存货模块）", kMethodCheck, 0, 0, 1, 1, {7, 20, 150, 10}},
    {1011, DlgKind::Check, "&3.存货售价含税（存货模块）", kMethodCheck, 0, 0, 1, 1, {7, 33, 150, 10}},
    {1012, DlgKind::Check, "&4.逐单计算进项税", kMethodCheck, 0, 0, 1, 1, {7, 46, 150, 10}},
    {1013, DlgKind::Check, "&5.逐单计算销项税", kMethodCheck, 0, 0, 1, 1, {7, 59, 150, 10}},
    {1014, DlgKind::Check, "&6.库存成本含税（会计账）", kMethodCheck, 0, 0, 1, 1, {7, 72, 150, 10}},
    {1015, DlgKind::Check, "&7.销售收入含税（会计账）", kMethodCheck, 0, 0, 1, 1, {7, 85, 150, 10}},
    {1016, DlgKind::Check, "&8.单据与会计凭证同时处理", kMethodCheck, 0, 0, 1, 1, {7, 98, 150, 10}},
    {1017, DlgKind::Check, "&9.收入、销售成本凭证同时生成", kMethodCheck, 0, 0, 1, 1, {7, 111, 150, 10}},
    {-1, DlgKind::Static, "  &A.存货成本计算方法：", 0, 0, 0, 1, 1, {165, 7, 100, 10}},
    {1098, DlgKind::Combo, "", kMethodCombo, 0, 0, 1, 1, {165, 19, 50, 60}},
    {1099, DlgKind::Combo, "", kMethodCombo, 0, 0, 1, 1, {220, 19, 70, 60}},
    {-1, DlgKind::Static, "  &B.数量小数位数：", 0, 0, 0, 1, 1, {165, 38, 80, 10}},
    {1100, DlgKind::Combo, "", kMethodCombo, 0, 0, 1, 1, {250, 36, 40, 80}},
    {-1, DlgKind::Static, "  &C.单价小数位数：", 0, 0, 0, 1, 1, {165, 54, 80, 10}},
    {1102, DlgKind::Combo, "", kMethodCombo, 0, 0, 1, 1, {250, 52, 40, 80}},
    {-1, DlgKind::Static, "&D.应付账款根科目", 0, 0, 0, 1, 1, {7, 130, 80, 10}},
    {1107, DlgKind::Edit, "", WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 1, 1, {7, 142, 60, 13}},
    {1109, DlgKind::Button, "…", WS_TABSTOP, 0, 0, 1, 1, {69, 142, 12, 13}},
    {-1, DlgKind::Static, "&E.应收账款根科目", 0, 0, 0, 1, 1, {90, 130, 80, 10}},
    {1108, DlgKind::Edit, "", WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 1, 1, {90, 142, 60, 13}},
    {1110, DlgKind::Button, "…", WS_TABSTOP, 0, 0, 1, 1, {152, 142, 12, 13}},
    {-1, DlgKind::Static, "&F.存货(售价)根科目", 0, 0, 0, 1, 1, {173, 130, 80, 10}},
    {1111, DlgKind::Edit, "", WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 1, 1, {173, 142, 60, 13}},
    {1112, DlgKind::Button, "…", WS_TABSTOP, 0, 0, 1, 1, {235, 142, 12, 13}},
    {-1, DlgKind::Static, "&G.进销差价根科目", 0, 0, 0, 1, 1, {256, 130, 80, 10}},
    {1113, DlgKind::Edit, "", WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 1, 1, {256, 142, 60, 13}},
    {1114, DlgKind::Button, "…", WS_TABSTOP, 0, 0, 1, 1, {318, 142, 12, 13}},
    {IDOK, DlgKind::DefButton, "确定", WS_TABSTOP, 0, 0, 1, 1, {228, 166, 50, 14}},
    {IDCANCEL, DlgKind::Button, "取消", WS_TABSTOP, 0, 0, 1, 1, {282, 166, 50, 14}},
};

// The catalogue: the list with the buttons beside it, the bottom row under it.
constexpr DWORD kCatalogButton = WS_TABSTOP;
// The check box for accounted records and the total overlap at x 268 in the bottom row, so they
// are alternatives; shown together, one would cover the other. The total is right-aligned and ends
// at 268 + 139 = 407, flush with the list above it.
const DlgItemTemplate kCatalogItems[] = {
    {-1, DlgKind::Static, "父类组：", 0, 0, 0, 1, 1, {7, 8, 34, 10}},
    {IDC_CATALOG_PARENT, DlgKind::Static, "", 0, 0, 0, 1, 1, {42, 8, 200, 10}},
    {-1, DlgKind::Static, "名称中包含：", 0, 0, 0, 1, 1, {262, 8, 52, 10}},
    {IDC_CATALOG_FILTER, DlgKind::Edit, "", WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 1, 1, {316, 6, 91, 13}},
    {IDC_CATALOG_LIST, DlgKind::ListCtrl, "", WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS, 0, 0, 1, 1,
     {7, 22, 400, 172}},
    {IDC_CATALOG_OPEN, DlgKind::DefButton, "&O.打开", kCatalogButton, 0, 0, 1, 1, {413, 22, 50, 14}},
    {IDC_CATALOG_ENTER, DlgKind::Button, "&I.进下级", kCatalogButton, 0, 0, 1, 1, {413, 40, 50, 14}},
    {IDC_CATALOG_CLOSE, DlgKind::Button, "&X.关闭", kCatalogButton, 0, 0, 1, 1, {413, 58, 50, 14}},
    {IDC_CATALOG_ADD_CLASS, DlgKind::Button, "&Z.增类组", kCatalogButton, 0, 0, 1, 1, {413, 86, 50, 14}},
    {IDC_CATALOG_ADD_GOODS, DlgKind::Button, "&N.增存货", kCatalogButton, 0, 0, 1, 1, {413, 104, 50, 14}},
    {IDC_CATALOG_MODIFY, DlgKind::Button, "&M.修改", kCatalogButton, 0, 0, 1, 1, {413, 122, 50, 14}},
    {IDC_CATALOG_DELETE, DlgKind::Button, "&D.删除", kCatalogButton, 0, 0, 1, 1, {413, 140, 50, 14}},
    {IDC_CATALOG_TIME, DlgKind::Static, "时间：", 0, 0, 0, 1, 1, {7, 202, 70, 10}},
    {IDC_CATALOG_FROM_MONTH, DlgKind::Edit, "", WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 1, 1, {78, 200, 16, 13}},
    {IDC_CATALOG_MONTH_TO, DlgKind::Static, "月至", 0, 0, 0, 1, 1, {96, 202, 18, 10}},
    {IDC_CATALOG_TO_MONTH, DlgKind::Edit, "", WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 1, 1, {115, 200, 16, 13}},
    {IDC_CATALOG_WAREHOUSE_LABEL, DlgKind::Static, "月 仓库：", 0, 0, 0, 1, 1, {133, 202, 38, 10}},
    {IDC_CATALOG_WAREHOUSE, DlgKind::Combo, "", WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL, 0, 0, 1, 1,
     {172, 200, 90, 80}},
    {IDC_CATALOG_ACCOUNTED, DlgKind::Check, "&K.已作会计处理", WS_TABSTOP | BS_AUTOCHECKBOX, 0, 0, 1, 1,
     {268, 201, 80, 10}},
    {IDC_CATALOG_TOTAL, DlgKind::Static, "", SS_RIGHT, 0, 0, 1, 1, {268, 202, 139, 10}},
};

// The goods editor: code and tax, the name, ten attribute rows two per line
// (the first five with their account buttons), then quantity, unit price and amount.
constexpr DWORD kGoodsEdit = WS_TABSTOP | ES_AUTOHSCROLL;
// Lays item i out in two columns: i % 2 picks the column, 150 units apart, and i / 2 the line, 16
// units apart. For i = 3 the caption is at x 157, y 59 and the box at x 208, y 57. Unlike the
// warehouse rows, the ids step by 1, so the caption and attribute ranges each need ten free
// numbers in a row.
#define VX_GOODS_ROW(i)                                                                                       \
    {static_cast<int>(IDC_GOODS_CAPTION0 + (i)), DlgKind::Static, "", 0, 0, 0, 1, 1,                           \
     {7 + 150 * ((i) % 2), 43 + 16 * ((i) / 2), 50, 10}},                                                     \
    {static_cast<int>(IDC_GOODS_ATTRIBUTE0 + (i)), DlgKind::Edit, "", kGoodsEdit, 0, 0, 1, 1,                 \
     {58 + 150 * ((i) % 2), 41 + 16 * ((i) / 2), 80, 13}}
// Must use the same i as VX_GOODS_ROW to land beside that row's box. For i = 3 the box ends at 208
// + 80 = 288 and the button starts at 289.
#define VX_GOODS_ACCOUNT(i)                                                                                   \
    {static_cast<int>(IDC_GOODS_ACCOUNT0 + (i)), DlgKind::Button, "…", WS_TABSTOP, 0, 0, 1, 1,                 \
     {139 + 150 * ((i) % 2), 41 + 16 * ((i) / 2), 12, 13}}
// The account buttons stand after the ten rows, so Tab goes through the attribute boxes first and
// the buttons next. The prefix is right-aligned and ends at x 114, against the code box at 116, so
// the two read as one code. ES_NUMBER keeps typing in that box to digits.
const DlgItemTemplate kGoodsItems[] = {
    {1000, DlgKind::Static, "代  码:", 0, 0, 0, 1, 1, {7, 9, 30, 10}},
    {IDC_GOODS_PREFIX, DlgKind::Static, "", SS_RIGHT, 0, 0, 1, 1, {38, 9, 76, 10}},
    {IDC_GOODS_CODE, DlgKind::Edit, "", kGoodsEdit | ES_NUMBER, 0, 0, 1, 1, {116, 7, 40, 13}},
    {IDC_GOODS_TAX_LABEL, DlgKind::Static, "税率：", 0, 0, 0, 1, 1, {176, 9, 26, 10}},
    {IDC_GOODS_TAX, DlgKind::Edit, "", kGoodsEdit, 0, 0, 1, 1, {204, 7, 50, 13}},
    {IDC_GOODS_TAX_UNIT, DlgKind::Static, "％", 0, 0, 0, 1, 1, {256, 9, 10, 10}},
    {1002, DlgKind::Static, "名  称:", 0, 0, 0, 1, 1, {7, 25, 30, 10}},
    {IDC_GOODS_NAME, DlgKind::Edit, "", kGoodsEdit, 0, 0, 1, 1, {58, 23, 243, 13}},
    VX_GOODS_ROW(0), VX_GOODS_ROW(1), VX_GOODS_ROW(2), VX_GOODS_ROW(3), VX_GOODS_ROW(4),
    VX_GOODS_ROW(5), VX_GOODS_ROW(6), VX_GOODS_ROW(7), VX_GOODS_ROW(8), VX_GOODS_ROW(9),
    VX_GOODS_ACCOUNT(0), VX_GOODS_ACCOUNT(1), VX_GOODS_ACCOUNT(2), VX_GOODS_ACCOUNT(3), VX_GOODS_ACCOUNT(4),
    {IDC_GOODS_QUANTITY_LABEL, DlgKind::Static, "数   量：", 0, 0, 0, 1, 1, {7, 125, 36, 10}},
    {IDC_GOODS_QUANTITY, DlgKind::Edit, "", kGoodsEdit, 0, 0, 1, 1, {44, 123, 60, 13}},
    {IDC_GOODS_PRICE_LABEL, DlgKind::Static, "单价：", 0, 0, 0, 1, 1, {108, 125, 26, 10}},
    {IDC_GOODS_PRICE, DlgKind::Edit, "", kGoodsEdit, 0, 0, 1, 1, {134, 123, 60, 13}},
    {IDC_GOODS_AMOUNT_LABEL, DlgKind::Static, "金额：", 0, 0, 0, 1, 1, {198, 125, 26, 10}},
    {IDC_GOODS_AMOUNT, DlgKind::Edit, "", kGoodsEdit, 0, 0, 1, 1, {224, 123, 77, 13}},
    {IDOK, DlgKind::DefButton, "&S.确认", WS_TABSTOP, 0, 0, 1, 1, {194, 143, 50, 14}},
    {IDCANCEL, DlgKind::Button, "&X.取消", WS_TABSTOP, 0, 0, 1, 1, {251, 143, 50, 14}},
};
#undef VX_GOODS_ROW
#undef VX_GOODS_ACCOUNT

// The data formats: the groups, ">>", the items, the count between its texts; no OK.
const DlgItemTemplate kFormatItems[] = {
    {IDC_FORMAT_GROUPS, DlgKind::ListCtrl, "",
     WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SINGLESEL, 0, 0, 1, 1, {7, 7, 190, 170}},
    {-1, DlgKind::Static, ">>", 0, 0, 0, 1, 1, {201, 88, 12, 10}},
    {IDC_FORMAT_ITEMS, DlgKind::ListCtrl, "", WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS, 0, 0, 1, 1,
     {217, 25, 130, 152}},
    {-1, DlgKind::Static, "以下有", 0, 0, 0, 1, 1, {217, 9, 26, 10}},
    {IDC_FORMAT_COUNT, DlgKind::Combo, "", WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL, 0, 0, 1, 1, {245, 7, 40, 90}},
    {-1, DlgKind::Static, "项", 0, 0, 0, 1, 1, {288, 9, 12, 10}},
    {IDCANCEL, DlgKind::Button, "&X.关闭", WS_TABSTOP, 0, 0, 1, 1, {297, 183, 50, 14}},
};

// Each row must pair an item array with std::size of that same array; the compiler does not notice
// a mismatch.
const DlgTemplate kInventoryDialogTemplates[] = {
    {IDD_CH_WAREHOUSE_LIST, "存货存放仓库目录", kInventoryPopup, 400, 164, kWarehouseListItems,
     std::size(kWarehouseListItems)},
    {IDD_CH_WAREHOUSE, "存货存放仓库设置", kInventoryPopup, 228, 224, kWarehouseItems, std::size(kWarehouseItems)},
    {IDD_CH_METHOD, "设置核算方法", kInventoryPopup, 340, 187, kMethodItems, std::size(kMethodItems)},
    {IDD_CH_CATALOG, "存货目录...", kInventoryPopup, 470, 218, kCatalogItems, std::size(kCatalogItems)},
    {IDD_CH_GOODS, "存货", kInventoryPopup, 308, 164, kGoodsItems, std::size(kGoodsItems)},
    {IDD_CH_FORMAT, "数据格式...", kInventoryPopup, 354, 204, kFormatItems, std::size(kFormatItems)},
};

// A goods: a small box in the list's 16 x 16 cell.
QImage GoodsIcon() {
    QImage img(16, 16, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so without this fill the area around the box would show
    // random data instead of the list behind it.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setPen(QColor(120, 80, 30));
    p.setBrush(QColor(215, 170, 100));
    // With a one-pixel pen drawRect reaches one pixel past the given size, here x 2 to 13 and y 5
    // to 14. The later lines rely on that: the right edge of the lid starts at 13 and the seam
    // ends at 14.
    p.drawRect(2, 5, 11, 9);
    p.drawLine(2, 5, 5, 2);
    p.drawLine(13, 5, 15, 2);
    p.drawLine(5, 2, 15, 2);
    p.drawLine(7, 5, 7, 14);
    return img;
}

// A format item: a ruled sheet.
QImage FormatItemIcon() {
    QImage img(16, 16, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setPen(QColor(70, 90, 130));
    p.setBrush(QColor(245, 245, 250));
    p.drawRect(3, 1, 10, 13);
    // Runs for y = 4, 7 and 10; 13 ends the loop, so the three rules stay inside the sheet, whose
    // outline covers y 1 to 14.
    for (int y = 4; y <= 11; y += 3) p.drawLine(5, y, 11, y);
    return img;
}

}  // namespace

void InstallInventoryDialogResources() {
    // A plain static flag without a lock, so the calls are expected to come from one thread. It is
    // set before the registering starts, so a nested call would return at once.
    static bool done = false;
    if (done) return;
    done = true;
    ModuleResources r("inventory dialogs");
    for (const DlgTemplate& t : kInventoryDialogTemplates) r.Dialog(&t);
    // Passes the painting function, not a finished picture; the function must therefore work
    // without arguments and build its image anew on each call.
    r.Icon(IDI_CH_GOODS, &GoodsIcon);
    r.Icon(IDI_CH_FORMAT_ITEM, &FormatItemIcon);
}

void InstallInventoryResources() {
    ModuleResources r("inventory");
    r.Menu(&kInventorySettings);
}

}  // namespace vxres
