// The inventory documents' frames: tool bar and accelerators of 314.
#include "res/InventoryDocumentResources.h"

#include <iterator>

#include "platform/win/Resources.h"
#include "res/DocumentToolBar.h"
#include "res/ModuleIds.h"
#include "res/ModuleResources.h"
#include "res/ResourceIds.h"

namespace vxres {

namespace {

// Holds the fixed window data for the inventory's document frames and four of its dialogs, and
// hands it to a ModuleResources registrar. Item arrays feed the dialog templates and an entry
// array feeds the accelerator table; InstallInventoryDocumentResources then passes the addresses
// of these namespace-scope constants on. Tool bar, tool picture and accelerators all go under
// IDR_INVENTORY, so the three have to keep the same id.
constexpr UINT kInventoryPreviousDocument = 43012;
constexpr UINT kInventoryNextDocument = 43013;
constexpr UINT kInventoryActivateCell = 43201;
constexpr UINT kInventoryLargestNumber = 43202;
constexpr UINT kInventoryCostWindow = 44252;

const vx::win::ToolBarTemplate kInventoryToolBar = DocumentToolBar(IDR_INVENTORY);

// Two rows may share a key as long as the modifier differs: F2 alone sends 43201, Ctrl+F2 sends
// 43202. Letters stand as upper-case characters because a letter's virtual-key code equals its
// capital; 'S' is 0x53. VK_PRIOR and VK_NEXT are Page Up and Page Down.
const vx::win::AccelTemplate kInventoryAccelEntries[] = {
    {0, VK_F2, kInventoryActivateCell},
    {vx::win::FCONTROL, VK_F2, kInventoryLargestNumber},
    {0, VK_ESCAPE, kInventoryCostWindow},
    {vx::win::FCONTROL, VK_PRIOR, kInventoryPreviousDocument},
    {vx::win::FCONTROL, VK_NEXT, kInventoryNextDocument},
    {vx::win::FCONTROL, 'S', ID_FILE_SAVE},
    {vx::win::FCONTROL, 'P', ID_FILE_PRINT},
    {0, VK_F12, ID_CALCULATOR},
};
const vx::win::AccelTableTemplate kInventoryAccel = {IDR_INVENTORY, kInventoryAccelEntries,
                                                     std::size(kInventoryAccelEntries)};

using vx::win::DlgItemTemplate;
using vx::win::DlgKind;
using vx::win::DlgTemplate;

constexpr DWORD kChDocumentPopup = WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kChDocumentDropList = WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;

// Array order is tab order, and a label with an & must stand directly before its control, because
// its Alt key moves the focus to the next item that can take it. Combo heights such as 160 include
// the dropped list; closed, the box is one row and stays clear of the list at y 24. The party box
// is read-only, so its value comes through the "…" button beside it.
const DlgItemTemplate kChDocumentListItems[] = {
    {IDC_CHDJ_LIST, DlgKind::ListCtrl, "", WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS, 0, 0, 1, 1,
     {7, 24, 446, 190}},
    {-1, DlgKind::Static, "&D开单", 0, 0, 0, 1, 1, {7, 9, 24, 10}},
    {IDC_CHDJ_ISSUER, DlgKind::Combo, "", kChDocumentDropList, 0, 0, 1, 1, {32, 7, 80, 120}},
    {-1, DlgKind::Static, "&M月份", 0, 0, 0, 1, 1, {120, 9, 24, 10}},
    {IDC_CHDJ_MONTH, DlgKind::Combo, "", kChDocumentDropList, 0, 0, 1, 1, {146, 7, 50, 160}},
    {IDC_CHDJ_PARTY_LABEL, DlgKind::Static, "", 0, 0, 0, 1, 1, {204, 9, 26, 10}},
    {IDC_CHDJ_PARTY, DlgKind::Edit, "", WS_TABSTOP | ES_AUTOHSCROLL | ES_READONLY, 0, 0, 1, 1, {232, 7, 150, 13}},
    {IDC_CHDJ_PARTY_PICK, DlgKind::Button, "…", WS_TABSTOP, 0, 0, 1, 1, {384, 7, 14, 13}},
    {IDOK, DlgKind::DefButton, "&O.打开", WS_TABSTOP, 0, 0, 1, 1, {459, 24, 50, 14}},
    {IDCANCEL, DlgKind::Button, "&X.关闭", WS_TABSTOP, 0, 0, 1, 1, {459, 42, 50, 14}},
};

const DlgItemTemplate kChCostMonthItems[] = {
    {IDC_CHBEN_LIST, DlgKind::ListCtrl, "", WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS, 0, 0, 1, 1,
     {7, 7, 150, 150}},
    {IDOK, DlgKind::DefButton, "打开(&S)", WS_TABSTOP, 0, 0, 1, 1, {163, 7, 50, 14}},
    {IDCANCEL, DlgKind::Button, "关闭(&X)", WS_TABSTOP, 0, 0, 1, 1, {163, 25, 50, 14}},
};

constexpr DWORD kChQueryEdit = WS_TABSTOP | ES_AUTOHSCROLL;

// The two mode radios have no caption here, and the dialog's title in kChDocumentDialogs is empty
// too, so the code that opens it has to supply these texts. WS_GROUP on the first radio starts
// their set; without it, earlier items would belong to the same group. A date is three separate
// edit boxes, so year, month and day have to be joined and checked by the reader of the dialog.
const DlgItemTemplate kChReportQueryItems[] = {
    {-1, DlgKind::Static, "输 入 查 询 条 件", 0, 0, 0, 1, 1, {80, 6, 100, 10}},
    {-1, DlgKind::Static, "时    间：", 0, 0, 0, 1, 1, {7, 24, 40, 10}},
    {IDC_CHRQ_START_YEAR, DlgKind::Edit, "", kChQueryEdit, 0, 0, 1, 1, {48, 22, 24, 13}},
    {-1, DlgKind::Static, "年", 0, 0, 0, 1, 1, {74, 24, 10, 10}},
    {IDC_CHRQ_START_MONTH, DlgKind::Edit, "", kChQueryEdit, 0, 0, 1, 1, {85, 22, 14, 13}},
    {-1, DlgKind::Static, "月", 0, 0, 0, 1, 1, {101, 24, 10, 10}},
    {IDC_CHRQ_START_DAY, DlgKind::Edit, "", kChQueryEdit, 0, 0, 1, 1, {112, 22, 14, 13}},
    {-1, DlgKind::Static, "日至", 0, 0, 0, 1, 1, {128, 24, 18, 10}},
    {IDC_CHRQ_END_YEAR, DlgKind::Edit, "", kChQueryEdit, 0, 0, 1, 1, {148, 22, 24, 13}},
    {-1, DlgKind::Static, "年", 0, 0, 0, 1, 1, {174, 24, 10, 10}},
    {IDC_CHRQ_END_MONTH, DlgKind::Edit, "", kChQueryEdit, 0, 0, 1, 1, {185, 22, 14, 13}},
    {-1, DlgKind::Static, "月", 0, 0, 0, 1, 1, {201, 24, 10, 10}},
    {IDC_CHRQ_END_DAY, DlgKind::Edit, "", kChQueryEdit, 0, 0, 1, 1, {212, 22, 14, 13}},
    {-1, DlgKind::Static, "日", 0, 0, 0, 1, 1, {228, 24, 10, 10}},
    {-1, DlgKind::Static, "存货代码：", 0, 0, 0, 1, 1, {7, 42, 40, 10}},
    {IDC_CHRQ_GOODS, DlgKind::Edit, "", kChQueryEdit, 0, 0, 1, 1, {48, 40, 100, 13}},
    {IDC_CHRQ_BROWSE_GOODS, DlgKind::Button, "浏览存货", WS_TABSTOP, 0, 0, 1, 1, {152, 40, 50, 14}},
    {-1, DlgKind::Static, "仓    库：", 0, 0, 0, 1, 1, {7, 60, 40, 10}},
    {IDC_CHRQ_WAREHOUSE, DlgKind::Combo, "", kChDocumentDropList, 0, 0, 1, 1, {48, 58, 100, 120}},
    {-1, DlgKind::Static, "业务类型：", 0, 0, 0, 1, 1, {7, 78, 40, 10}},
    {IDC_CHRQ_KIND, DlgKind::Combo, "", kChDocumentDropList, 0, 0, 1, 1, {48, 76, 100, 120}},
    {-1, DlgKind::Static, "客    户：", 0, 0, 0, 1, 1, {7, 96, 40, 10}},
    {IDC_CHRQ_CUSTOMER, DlgKind::Edit, "", kChQueryEdit, 0, 0, 1, 1, {48, 94, 100, 13}},
    {IDC_CHRQ_BROWSE_CUSTOMER, DlgKind::Button, "浏览客户", WS_TABSTOP, 0, 0, 1, 1, {152, 94, 50, 14}},
    {IDC_CHRQ_REMOVE_EMPTY, DlgKind::Check, "去掉空行： ", WS_TABSTOP | BS_AUTOCHECKBOX, 0, 0, 1, 1,
     {7, 114, 60, 10}},
    {IDC_CHRQ_MODE, DlgKind::Radio, "", WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 0, 0, 1, 1, {80, 114, 40, 10}},
    {IDC_CHRQ_OTHER_MODE, DlgKind::Radio, "", BS_AUTORADIOBUTTON, 0, 0, 1, 1, {124, 114, 40, 10}},
    {IDOK, DlgKind::DefButton, "&O.打开", WS_TABSTOP, 0, 0, 1, 1, {212, 40, 50, 14}},
    {IDCANCEL, DlgKind::Button, "&X.取消", WS_TABSTOP, 0, 0, 1, 1, {212, 58, 50, 14}},
};

// The Alt letters T, L, C, H, Q, O and X are distinct; a new row needs a letter of its own. The 至
// between the two period combos has none, so the second combo is reached by Tab or mouse.
const DlgItemTemplate kChBookQueryItems[] = {
    {-1, DlgKind::Static, "&T.时间：", 0, 0, 0, 1, 1, {7, 9, 36, 10}},
    {IDC_CHBQ_FROM, DlgKind::Combo, "", kChDocumentDropList, 0, 0, 1, 1, {46, 7, 50, 150}},
    {-1, DlgKind::Static, "至", 0, 0, 0, 1, 1, {100, 9, 10, 10}},
    {IDC_CHBQ_TO, DlgKind::Combo, "", kChDocumentDropList, 0, 0, 1, 1, {112, 7, 50, 150}},
    {-1, DlgKind::Static, "&L.类别：", 0, 0, 0, 1, 1, {7, 27, 36, 10}},
    {IDC_CHBQ_KIND, DlgKind::Combo, "", kChDocumentDropList, 0, 0, 1, 1, {46, 25, 116, 120}},
    {-1, DlgKind::Static, "&C.仓库：", 0, 0, 0, 1, 1, {7, 45, 36, 10}},
    {IDC_CHBQ_WAREHOUSE, DlgKind::Edit, "", kChQueryEdit, 0, 0, 1, 1, {46, 43, 100, 13}},
    {IDC_CHBQ_BROWSE_WAREHOUSE, DlgKind::Button, "…", WS_TABSTOP, 0, 0, 1, 1, {148, 43, 14, 13}},
    {-1, DlgKind::Static, "&H.货物：", 0, 0, 0, 1, 1, {7, 63, 36, 10}},
    {IDC_CHBQ_GOODS, DlgKind::Edit, "", kChQueryEdit, 0, 0, 1, 1, {46, 61, 100, 13}},
    {IDC_CHBQ_BROWSE_GOODS, DlgKind::Button, "…", WS_TABSTOP, 0, 0, 1, 1, {148, 61, 14, 13}},
    {-1, DlgKind::Static, "&Q.客户：", 0, 0, 0, 1, 1, {7, 81, 36, 10}},
    {IDC_CHBQ_CUSTOMER, DlgKind::Edit, "", kChQueryEdit, 0, 0, 1, 1, {46, 79, 100, 13}},
    {IDC_CHBQ_BROWSE_CUSTOMER, DlgKind::Button, "…", WS_TABSTOP, 0, 0, 1, 1, {148, 79, 14, 13}},
    {IDOK, DlgKind::DefButton, "&O.打开", WS_TABSTOP, 0, 0, 1, 1, {172, 7, 50, 14}},
    {IDCANCEL, DlgKind::Button, "&X.取消", WS_TABSTOP, 0, 0, 1, 1, {172, 25, 50, 14}},
};

// The sizes follow from the outermost items plus a margin. For the document list the buttons end
// at 459 + 50 = 509, and 7 more gives 516; the list ends at 24 + 190 = 214, and 7 more gives 221.
// Moving an item outwards means changing the size here as well.
const DlgTemplate kChDocumentDialogs[] = {
    {IDD_CH_BOOK_QUERY, "打开存货业务账", kChDocumentPopup, 230, 100, kChBookQueryItems, std::size(kChBookQueryItems)},
    {IDD_CH_REPORT_QUERY, "", kChDocumentPopup, 270, 134, kChReportQueryItems, std::size(kChReportQueryItems)},
    {IDD_CH_DOCUMENT_LIST, "存货单据目录", kChDocumentPopup, 516, 221, kChDocumentListItems, std::size(kChDocumentListItems)},
    {IDD_CH_COST_MONTHS, "出库存货成本计算单", kChDocumentPopup, 220, 164, kChCostMonthItems, std::size(kChCostMonthItems)},
};

}  // namespace

// There is no run-once flag here, unlike in InstallInventoryDialogResources, so each call makes
// all the registrations again.
void InstallInventoryDocumentResources() {
    ModuleResources r("inventory documents");
    r.ToolBar(&kInventoryToolBar);
    r.Bitmap(IDR_INVENTORY, &DocumentToolStrip);
    r.Accelerators(&kInventoryAccel);
    // The loop variable must stay a reference: &t is then the address of the array element, which
    // lives as long as the program. With a copy it would point to a local that is gone after each
    // turn.
    for (const DlgTemplate& t : kChDocumentDialogs) r.Dialog(&t);
}

}  // namespace vxres
