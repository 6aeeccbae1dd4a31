// Resources of the table documents: the file, edit and window popups every
// table document's menu bar is built from (307), and the operation log's
// document type (308): its own settings popup, tool bar and accelerators.
#include <iterator>

#include <QImage>
#include <QPainter>

#include "platform/win/Cursor.h"
#include "platform/win/Resources.h"
#include "res/ModuleIds.h"
#include "res/ModuleResources.h"
#include "res/ModuleTables.h"
#include "res/ResourceIds.h"

namespace vxres {

using vx::win::MenuItemTemplate;

namespace {

// The first number is the depth: an entry at 0 opens a popup, and the entries at 1 after it belong
// to that popup until the next 0. Separators carry command 0 and no text. The part after \t only
// displays a shortcut; the key itself works through an accelerator table, such as kLogAccel below.
const MenuItemTemplate kDocumentItems[] = {
    {0, MF_POPUP, 0, "文件(&F)"},
    {1, 0, ID_LOG_IN, "操作环境注册 ...\tAlt+1"},
    {1, 0, ID_PASSWORD, "设置或更改口令"},
    {1, MF_SEPARATOR, 0, ""},
    {1, 0, ID_FILE_NEW, "新建(&N)\tCtrl+N"},
    {1, 0, ID_FILE_OPEN, "打开(&O)...\tCtrl+O"},
    {1, 0, ID_FILE_SAVE, "保存(&S)\tCtrl+S"},
    {1, 0, ID_FILE_SAVE_AS, "另存为(&L)"},
    {1, 0, ID_TEXT_IMPORT, "从文本文档中载入 ..."},
    {1, 0, ID_FILE_CLOSE, "关闭(&C)\tCtrl+F4"},
    {1, MF_SEPARATOR, 0, ""},
    {1, 0, ID_CALCULATOR, "计算器(D)...\tF12"},
    {1, 0, ID_DATA_CHECK, "数据关系检测..."},
    {1, MF_SEPARATOR, 0, ""},
    {1, 0, ID_OVERPRINT, "套打(&T)\tCtrl+T"},
    {1, 0, ID_OVERPRINT_PREVIEW, "套打预览"},
    {1, 0, ID_FILE_PRINT, "打印(&P)...\tCtrl+P"},
    {1, 0, ID_FILE_PRINT_PREVIEW, "打印预览(&V)"},
    {1, 0, ID_FILE_PRINT_SETUP, "打印设置(&R)..."},
    {1, 0, ID_SPECIAL_PRINT, "特殊打印设置 ..."},
    {1, 0, ID_FILE_PAGE_SETUP, "打印页面设置 ..."},
    {1, MF_SEPARATOR, 0, ""},
    {1, 0, ID_DOCUMENT_PROPERTIES, "文档属性(&B)..."},
    {1, MF_SEPARATOR, 0, ""},
    {1, 0, ID_APP_EXIT, "退出(&X)"},
    {0, MF_POPUP, 0, "编辑(&E)"},
    {1, 0, ID_EDIT_UNDO, "撤消(&U)\tCtrl+Z"},
    {1, 0, ID_EDIT_REDO, "恢复撤消(&R)\tCtrl+Y"},
    {1, MF_SEPARATOR, 0, ""},
    {1, 0, ID_EDIT_COPY, "复制(&C)\tCtrl+C"},
    {1, 0, ID_EDIT_CUT, "剪切(&T)\tCtrl+X"},
    {1, 0, ID_EDIT_PASTE, "粘贴(&P)\tCtrl+V"},
    {1, 0, ID_PASTE_OVER_CELLS, "在多个单元格内粘贴(&B)\tCtrl+B"},
    {1, 0, ID_PASTE_DOWN_COLUMN, "将此单元格内容在整栏粘贴\tCtrl+L"},
    {1, MF_SEPARATOR, 0, ""},
    {1, 0, ID_INSERT_LINE_BEFORE, "在当前行处加一空行\tShift+Enter"},
    {1, 0, ID_INSERT_LINE_AFTER, "在当前行后加一空行\tCtrl+Enter"},
    {1, 0, ID_DELETE, "删除(D)\tDelete"},
    {1, 0, ID_EDIT_SELECT_ALL, "全选(&L)\tCtrl+A"},
    {1, MF_SEPARATOR, 0, ""},
    {1, 0, ID_EDIT_FIND, "查找(&F)...\tCtrl+F"},
    {1, 0, ID_EDIT_REPEAT, "查找下一个(&I)\tF3"},
    {1, 0, ID_EDIT_REPLACE, "替换(&E)\tCtrl+H"},
    {0, MF_POPUP, 0, "窗口(&W)"},
    {1, 0, ID_WINDOW_NEW, "新建窗口(&N)"},
    {1, 0, ID_WINDOW_CASCADE, "层叠(&C)"},
    {1, 0, ID_WINDOW_TILE_HORZ, "平铺(&T)"},
    {1, 0, ID_WINDOW_ARRANGE, "排列图标(&A)"},
};
const vx::win::MenuTemplate kDocumentMenu = {IDR_DOCUMENT, kDocumentItems, std::size(kDocumentItems)};

// The grid's context menu "QxFormMenu": the states are set by position (0 new,
// 2 save, 4 cut, 5 copy, 6 paste); the upper layers add their items.
const MenuItemTemplate kGridContextItems[] = {
    {0, MF_POPUP, 0, "QxFormMenu"},
    {1, 0, ID_FILE_NEW, "新建(&N)\tCtrl+N"},
    {1, MF_SEPARATOR, 0, ""},
    {1, 0, ID_FILE_SAVE, "保存(&S)\tCtrl+S"},
    {1, MF_SEPARATOR, 0, ""},
    {1, 0, ID_EDIT_CUT, "剪切(&T)\tCtrl+X"},
    {1, 0, ID_EDIT_COPY, "复制(&C)\tCtrl+C"},
    {1, 0, ID_EDIT_PASTE, "粘贴(&P)\tCtrl+V"},
};
// Separators count as positions: new is 0, its separator 1, save 2, the next separator 3 and cut
// 4. An entry inserted before paste shifts the positions by which the states are set, so additions
// belong at the end.
const vx::win::MenuTemplate kGridContextMenu = {IDR_GRID_CONTEXT, kGridContextItems, std::size(kGridContextItems)};

// Only the popup particular to the log; the file, edit and window popups come from kDocumentItems.
const MenuItemTemplate kLogItems[] = {
    {0, MF_POPUP, 0, "设置(&S)"},
    {1, 0, ID_VIEW_LOG, "查看日志 ..."},
};
const vx::win::MenuTemplate kLogMenu = {IDR_LOG, kLogItems, std::size(kLogItems)};

// A 0 is a gap between button groups and uses up no picture. The seven entries therefore need five
// pictures: the calculator is entry 6 but takes picture 4.
const UINT kLogButtons[] = {ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW, 0, ID_EDIT_COPY, ID_EDIT_FIND, 0, ID_CALCULATOR};
// 16 by 15 is the size of one picture and must agree with the strip that LogToolStrip paints.
const vx::win::ToolBarTemplate kLogToolBar = {IDR_LOG, 16, 15, kLogButtons, std::size(kLogButtons)};

// These keys match the shortcut texts of the same commands in the document menu. A change to one
// has to be made in both places.
const vx::win::AccelTemplate kLogAccelEntries[] = {
    {vx::win::FCONTROL, 'C', ID_EDIT_COPY},
    {vx::win::FCONTROL, 'P', ID_FILE_PRINT},
    {0, VK_F3, ID_EDIT_REPEAT},
    {0, VK_F12, ID_CALCULATOR},
};
const vx::win::AccelTableTemplate kLogAccel = {IDR_LOG, kLogAccelEntries, std::size(kLogAccelEntries)};

// Print, preview, copy, find and calculator on the tool bars' face colour.
QImage LogToolStrip() {
    // One cell of 16 pixels per button that is not a gap, in the order of kLogButtons. A new
    // button needs a wider strip and its picture at the same place in the order.
    QImage img(16 * 5, 15, QImage::Format_RGB32);
    img.fill(QColor(192, 192, 192));
    QPainter p(&img);
    p.setPen(Qt::black);
    // 0 print: a printer with a sheet.
    p.setBrush(Qt::white);
    // Without antialiasing an outlined rectangle covers one pixel more than its width and height:
    // this one spans columns 4 to 11. Shapes must leave room for that in their cell.
    p.drawRect(4, 1, 7, 5);
    p.setBrush(QColor(150, 150, 150));
    p.drawRect(1, 6, 13, 6);
    // 1 preview: a sheet and a lens.
    p.setBrush(Qt::white);
    // The first summand is the left edge of the cell, the second the offset within it.
    p.drawRect(16 + 2, 1, 9, 12);
    p.setBrush(QColor(200, 230, 255));
    p.drawEllipse(16 + 6, 6, 6, 6);
    // 2 copy: two sheets.
    p.setBrush(Qt::white);
    p.drawRect(32 + 1, 1, 8, 9);
    p.setBrush(QColor(220, 235, 255));
    p.drawRect(32 + 6, 5, 8, 9);
    // 3 find: binoculars.
    p.setBrush(QColor(60, 60, 60));
    p.drawEllipse(48 + 1, 6, 6, 6);
    p.drawEllipse(48 + 8, 6, 6, 6);
    p.drawRect(48 + 5, 3, 5, 4);
    // 4 calculator: a keypad.
    p.drawRect(64 + 3, 1, 10, 13);
    p.fillRect(64 + 5, 3, 7, 3, QColor(170, 220, 170));
    return img;
}

}  // namespace

void InstallDocFrameResources() {
    ModuleResources r("docframe");
    r.Menu(&kDocumentMenu);
    r.Menu(&kGridContextMenu);
    using vx::win::CursorShape;
    // Cursors are registered directly by id, not through the module object. Line spacing changes
    // by dragging up and down, column width by dragging sideways, hence the two arrows.
    vx::win::RegisterCursor(IDC_GRID_LINE_SPACING, CursorShape::SizeNS);
    vx::win::RegisterCursor(IDC_GRID_COLUMN_WIDTH, CursorShape::SizeWE);
    vx::win::RegisterCursor(IDC_GRID_ROW, CursorShape::RowArrow);
    vx::win::RegisterCursor(IDC_GRID_COLUMN, CursorShape::ColumnArrow);
    vx::win::RegisterCursor(IDC_GRID_ALL, CursorShape::SizeAll);
    r.Menu(&kLogMenu);
    r.ToolBar(&kLogToolBar);
    // The menu, tool bar, picture strip and accelerators of the log all use IDR_LOG; the id must
    // stay common to them so that they form one document type.
    r.Bitmap(IDR_LOG, &LogToolStrip);
    r.Accelerators(&kLogAccel);
}

}  // namespace vxres
