// Dialog templates and the context menu of the list and print bases.
#include "res/ListPrintResources.h"

#include <iterator>

#include "platform/win/Resources.h"
#include "res/ModuleResources.h"
#include "res/ResourceIds.h"
#include "res/ResourceTables.h"

namespace vxres {

using vx::win::DlgItemTemplate;
using vx::win::DlgKind;
using vx::win::DlgTemplate;

namespace {

// Describes four dialogs and two context menus as constant tables and hands them to the
// foundation's resources. Each item array is paired with a template that points at it and takes
// its length from std::size. Nothing here answers a command or fills a control; the tables take
// effect through InstallListPrintResources, which passes on their addresses. Control ids repeat
// from one dialog to another, for example 1000 is both the find text and the font face list, so an
// id means something only together with its dialog.
constexpr DWORD kPopup = WS_POPUP | WS_CAPTION | WS_SYSMENU;

// An item gives id, kind, text and style, then row, column, rows spanned and columns spanned: the
// combo at 0, 1, 1, 3 fills columns 1 to 3 of the top row. Labels have no id of their own and
// carry -1. CBS_DROPDOWN lets the user type a text as well as pick one.
const DlgItemTemplate kFindItems[] = {
    {-1, DlgKind::Static, "查找目标", 0, 0, 0, 1, 1},
    {IDC_FIND_TEXT, DlgKind::Combo, "", WS_TABSTOP | CBS_DROPDOWN, 0, 1, 1, 3},
    {IDC_FIND_NOTE, DlgKind::Static, "", 0, 1, 0, 1, 3},
    {IDOK, DlgKind::DefButton, "确认(&S)", WS_TABSTOP, 1, 3, 1, 1},
};
// The count follows the array, so a row can be added above without a number to keep in step.
const DlgTemplate kFind = {IDD_LIST_FIND, "在列表框中查找", kPopup, 220, 50, kFindItems, std::size(kFindItems)};

// The colour cells are drawn inside the area; the labels stand beside them, the
// left column holding colours 0 to 7 and the right one 8 to 15, each label
// naming the colour of its own cell.
const DlgItemTemplate kColorItems[] = {
    {IDC_COLOR_AREA, DlgKind::Picture, "", 0, 0, 0, 8, 4},
    {-1, DlgKind::Static, "黑色", 0, 0, 1, 1, 1},
    {-1, DlgKind::Static, "白色", 0, 1, 1, 1, 1},
    {-1, DlgKind::Static, "深灰", 0, 2, 1, 1, 1},
    {-1, DlgKind::Static, "灰色", 0, 3, 1, 1, 1},
    {-1, DlgKind::Static, "深红", 0, 4, 1, 1, 1},
    {-1, DlgKind::Static, "红色", 0, 5, 1, 1, 1},
    {-1, DlgKind::Static, "深黄", 0, 6, 1, 1, 1},
    {-1, DlgKind::Static, "黄色", 0, 7, 1, 1, 1},
    {-1, DlgKind::Static, "绿色", 0, 0, 3, 1, 1},
    {-1, DlgKind::Static, "鲜绿", 0, 1, 3, 1, 1},
    {-1, DlgKind::Static, "蓝绿", 0, 2, 3, 1, 1},
    {-1, DlgKind::Static, "青色", 0, 3, 3, 1, 1},
    {-1, DlgKind::Static, "深蓝", 0, 4, 3, 1, 1},
    {-1, DlgKind::Static, "蓝色", 0, 5, 3, 1, 1},
    {-1, DlgKind::Static, "紫色", 0, 6, 3, 1, 1},
    {-1, DlgKind::Static, "粉红", 0, 7, 3, 1, 1},
    {IDC_COLOR_KEEP, DlgKind::Button, "保持原状", WS_TABSTOP, 8, 0, 1, 2},
    {IDCANCEL, DlgKind::Button, "取消选择", WS_TABSTOP, 8, 2, 1, 2},
};
// The area covers rows 0 to 7 and columns 0 to 3, with the labels in columns 1 and 3: the one at
// row 2, column 3 names colour 8 + 2 = 10. Moving a label to another row therefore makes it name
// the wrong cell. The two buttons share row 8 below the area. The style has no caption and so no
// close box, which leaves the IDCANCEL button as the visible way out.
const DlgTemplate kColor = {IDD_COLOR_PICKER, "", WS_POPUP | WS_BORDER, 110, 120, kColorItems, std::size(kColorItems)};

// The faces are sorted but the sizes are not, because CBS_SORT compares text and would put 10
// before 9. WS_GROUP on the first radio button opens the group that the next two belong to, so the
// three must stay together and in this order. The preview picture takes the same cells as the
// group box around it, rows 6 and 7 and columns 0 to 4.
const DlgItemTemplate kFontItems[] = {
    {-1, DlgKind::Static, "字体", 0, 0, 0, 1, 2},
    {-1, DlgKind::Static, "字号", 0, 0, 2, 1, 1},
    {IDC_FONT_FACE, DlgKind::Combo, "", WS_TABSTOP | CBS_SIMPLE | CBS_SORT, 1, 0, 5, 2},
    {IDC_FONT_SIZE, DlgKind::Combo, "", WS_TABSTOP | CBS_SIMPLE, 1, 2, 5, 1},
    {IDC_FONT_TABS, DlgKind::Tab, "", WS_TABSTOP, 0, 3, 1, 2},
    {IDC_FONT_YES, DlgKind::Radio, "需要", WS_TABSTOP | WS_GROUP, 1, 3, 1, 2},
    {IDC_FONT_NO, DlgKind::Radio, "不需要", 0, 2, 3, 1, 2},
    {IDC_FONT_KEEP, DlgKind::Radio, "保持原状", 0, 3, 3, 1, 2},
    {IDC_FONT_SWATCH, DlgKind::Picture, "", SS_SUNKEN, 4, 3, 1, 1},
    {IDC_FONT_COLOR_BUTTON, DlgKind::Button, "颜色▼", WS_TABSTOP, 4, 4, 1, 1},
    {-1, DlgKind::Group, "预  览", 0, 6, 0, 2, 5},
    {IDC_FONT_PREVIEW, DlgKind::Picture, "", 0, 6, 0, 2, 5},
    {IDOK, DlgKind::DefButton, "确定", WS_TABSTOP, 8, 3, 1, 1},
    {IDCANCEL, DlgKind::Button, "取消", WS_TABSTOP, 8, 4, 1, 1},
};
const DlgTemplate kFont = {IDD_FONT, "字体", kPopup, 300, 200, kFontItems, std::size(kFontItems)};

// The head and foot edits take several lines, and ES_WANTRETURN makes Enter start a new line there
// instead of pressing the default button. Heights and margins are in tenths of a millimetre, as
// the note in row 10 tells the user: a margin of 25 mm is entered as 250.
const DlgItemTemplate kPageSetupItems[] = {
    {-1, DlgKind::Static, "标题", 0, 0, 0, 1, 1},
    {IDC_PS_TITLE, DlgKind::Edit, "", WS_TABSTOP | ES_AUTOHSCROLL, 0, 1, 1, 5},
    {-1, DlgKind::Static, "页头", 0, 1, 0, 1, 1},
    {IDC_PS_HEAD, DlgKind::Edit, "", WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN, 1, 1, 2, 5},
    {-1, DlgKind::Static, "页脚", 0, 3, 0, 1, 1},
    {IDC_PS_FOOT, DlgKind::Edit, "", WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN, 3, 1, 2, 5},
    {-1, DlgKind::Static, "纸张", 0, 5, 0, 1, 1},
    {IDC_PS_PAPER, DlgKind::Combo, "", WS_TABSTOP | CBS_DROPDOWN, 5, 1, 1, 3},
    {IDC_PS_PORTRAIT, DlgKind::Radio, "纵向(正常)", WS_TABSTOP | WS_GROUP, 5, 4, 1, 1},
    {IDC_PS_LANDSCAPE, DlgKind::Radio, "横向", 0, 5, 5, 1, 1},
    {-1, DlgKind::Static, "标题行高", 0, 6, 0, 1, 1},
    {IDC_PS_TITLE_HEIGHT, DlgKind::Edit, "", WS_TABSTOP, 6, 1, 1, 1},
    {-1, DlgKind::Static, "页头行高", 0, 6, 2, 1, 1},
    {IDC_PS_HEAD_HEIGHT, DlgKind::Edit, "", WS_TABSTOP, 6, 3, 1, 1},
    {-1, DlgKind::Static, "正文行高", 0, 7, 0, 1, 1},
    {IDC_PS_BODY_HEIGHT, DlgKind::Edit, "", WS_TABSTOP, 7, 1, 1, 1},
    {-1, DlgKind::Static, "页脚行高", 0, 7, 2, 1, 1},
    {IDC_PS_FOOT_HEIGHT, DlgKind::Edit, "", WS_TABSTOP, 7, 3, 1, 1},
    {-1, DlgKind::Static, "左边距", 0, 8, 0, 1, 1},
    {IDC_PS_LEFT, DlgKind::Edit, "", WS_TABSTOP, 8, 1, 1, 1},
    {-1, DlgKind::Static, "上边距", 0, 8, 2, 1, 1},
    {IDC_PS_TOP, DlgKind::Edit, "", WS_TABSTOP, 8, 3, 1, 1},
    {-1, DlgKind::Static, "右边距", 0, 9, 0, 1, 1},
    {IDC_PS_RIGHT, DlgKind::Edit, "", WS_TABSTOP, 9, 1, 1, 1},
    {-1, DlgKind::Static, "下边距", 0, 9, 2, 1, 1},
    {IDC_PS_BOTTOM, DlgKind::Edit, "", WS_TABSTOP, 9, 3, 1, 1},
    {-1, DlgKind::Group, "字体", 0, 6, 4, 4, 2},
    {IDC_PS_TITLE_FONT, DlgKind::Button, "标题", WS_TABSTOP, 6, 4, 1, 1},
    {IDC_PS_HEAD_FONT, DlgKind::Button, "页头", WS_TABSTOP, 6, 5, 1, 1},
    {IDC_PS_BODY_FONT, DlgKind::Button, "正文", WS_TABSTOP, 7, 4, 1, 1},
    {IDC_PS_FOOT_FONT, DlgKind::Button, "页脚", WS_TABSTOP, 7, 5, 1, 1},
    {-1, DlgKind::Static, "    注：行高、纸张和纸边距的度量单位均为0.1毫米。", 0, 10, 0, 1, 6},
    {IDC_PS_APPLY, DlgKind::DefButton, "&S.确认", WS_TABSTOP, 11, 4, 1, 1},
    {IDCANCEL, DlgKind::Button, "&X.取消", WS_TABSTOP, 11, 5, 1, 1},
};
// The default button here has the id IDC_PS_APPLY, not IDOK as in the find and font dialogs, so
// the dialog's code has to answer that id to take the values.
const DlgTemplate kPageSetup = {IDD_LIST_PAGE_SETUP, "列表视图打印页面设置", kPopup, 320, 230, kPageSetupItems,
                                std::size(kPageSetupItems)};

// An entry gives level, flags, command and text: the level 0 popup holds the level 1 entries after
// it. The key named after the tab is only shown; this table does not bind it.
const vx::win::MenuItemTemplate kListContextItems[] = {
    {0, MF_POPUP, 0, "列表框右键菜单"},
    {1, 0, ID_NEW, "新增(&N)...\tCtrl+N"},
    {1, 0, ID_OPEN, "打开(&O)...\tCtrl+O"},
    {1, 0, ID_MODIFY, "修改(&S)...\tCtrl+M"},
    {1, 0, ID_DELETE, "删除(&R)\tDelete"},
    {1, MF_SEPARATOR, 0, nullptr},
    {1, 0, ID_EDIT_CUT, "剪切(&T)\tCtrl+X"},
    {1, 0, ID_EDIT_COPY, "复制(&C)\tCtrl+C"},
    {1, 0, ID_EDIT_PASTE, "粘贴(&P)\tCtrl+V"},
    {1, 0, ID_EDIT_SELECT_ALL, "全选(&A)\tCtrl+A"},
    {1, 0, ID_INVERT_SELECTION, "反向选择(&F)\tCtrl+R"},
    {1, 0, ID_EDIT_FIND, "查找(&F)\tCtrl+F"},
    {1, 0, ID_EDIT_REPEAT, "查找下一个(&E)\tF3"},
    {1, MF_SEPARATOR, 0, nullptr},
    {1, 0, ID_HELP, "帮助(&H)\tF1"},
    {1, 0, ID_CALCULATOR, "计算器(&B)\tF12"},
    {1, MF_SEPARATOR, 0, nullptr},
    {1, 0, ID_FILE_PRINT, "打印 ...\tCtrl+P"},
    {1, 0, ID_FILE_PAGE_SETUP, "打印页面设置 ..."},
    {1, 0, ID_FILE_PRINT_SETUP, "打印机设置 ..."},
    {1, MF_SEPARATOR, 0, nullptr},
    {1, 0, ID_VIEW_LARGEICON, "大图标(&G)"},
    {1, 0, ID_VIEW_SMALLICON, "小图标(&M)"},
    {1, 0, ID_VIEW_LIST, "列表(&L)"},
    {1, 0, ID_VIEW_DETAILS, "详细资料(&D)"},
};
const vx::win::MenuTemplate kListContext = {IDR_LIST_CONTEXT, kListContextItems, std::size(kListContextItems)};

// Uses the same command ids as the list menu for the entries they share, so a new meaning for one
// of them changes both menus. Selecting, finding, printing and the view modes are left out here.
const vx::win::MenuItemTemplate kTreeContextItems[] = {
    {0, MF_POPUP, 0, "树视右键菜单"},
    {1, 0, ID_NEW, "新增(&N)...\tCtrl+N"},
    {1, 0, ID_OPEN, "打开(&O)...\tCtrl+O"},
    {1, 0, ID_MODIFY, "修改(&S)...\tCtrl+M"},
    {1, 0, ID_DELETE, "删除(&R)\tDelete"},
    {1, MF_SEPARATOR, 0, nullptr},
    {1, 0, ID_EDIT_CUT, "剪切(&T)\tCtrl+X"},
    {1, 0, ID_EDIT_COPY, "复制(&C)\tCtrl+C"},
    {1, 0, ID_EDIT_PASTE, "粘贴(&P)\tCtrl+V"},
    {1, MF_SEPARATOR, 0, nullptr},
    {1, 0, ID_HELP, "帮助(&H)\tF1"},
    {1, 0, ID_CALCULATOR, "计算器(&B)\tF12"},
};
const vx::win::MenuTemplate kTreeContext = {IDR_TREE_CONTEXT, kTreeContextItems, std::size(kTreeContextItems)};

}  // namespace

// The templates are objects of static storage, so the addresses passed on stay valid as long as
// the program runs.
void InstallListPrintResources() {
    static bool done = false;
    if (done) return;
    // Set before the registration, so a further call returns at once and no template is registered
    // twice.
    done = true;
    ModuleResources r(kFoundation);
    r.Dialog(&kFind);
    r.Dialog(&kColor);
    r.Dialog(&kFont);
    r.Dialog(&kPageSetup);
    r.Menu(&kListContext);
    r.Menu(&kTreeContext);
}

}  // namespace vxres
