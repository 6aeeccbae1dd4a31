// Resources of the main frame: its menu bar and context menu, tool bar and
// accelerators, the command prompts, the module icons, the module tab bar's
// caption buttons and the rename dialog. Pictures are drawn at first use.
#include <iterator>

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

#include "platform/win/Resources.h"
#include "platform/win/StatusBar.h"
#include "platform/win/WinApp.h"
#include "res/ModuleIds.h"
#include "res/ModuleResources.h"
#include "res/ResourceIds.h"
#include "res/ResourceTables.h"

namespace vxres {

using vx::win::DlgItemTemplate;
using vx::win::DlgKind;
using vx::win::MenuItemTemplate;

namespace {

// ---- menus ----

const MenuItemTemplate kMainMenuItems[] = {
    {0, MF_POPUP, 0, "文件(&F)"},
    {1, 0, ID_FILE_NEW, "新建(&N)\tCtrl+N"},
    {1, 0, ID_FILE_OPEN, "打开(&O)...\tCtrl+O"},
    {1, MF_SEPARATOR, 0, ""},
    {1, 0, ID_FILE_PRINT_SETUP, "打印设置(&R)..."},
    {1, MF_SEPARATOR, 0, ""},
    {1, 0, ID_APP_EXIT, "退出(&X)"},
    {0, MF_POPUP, 0, "系统(&X)"},
    {1, 0, ID_LOG_IN, "操作环境注册 ...\tAlt+1"},
    {1, MF_SEPARATOR, 0, ""},
    {1, 0, ID_OPERATORS, "操作员及操作权限 ..."},
    {1, 0, ID_PASSWORD, "设置或更改口令"},
    {1, MF_SEPARATOR, 0, ""},
    {1, 0, ID_NEW_YEAR_FILE, "建立新年度数据文件 ..."},
    {1, 0, ID_YEAR_FILE_INFO, "年度文件信息 ..."},
    {1, 0, ID_YEAR_END, "年末转账..."},
    {1, 0, ID_BUSINESS_MONTHS, "设置业务月 ..."},
    {1, MF_SEPARATOR, 0, ""},
    {1, 0, ID_BACKUP, "数据备份 ..."},
    {1, 0, ID_RESTORE, "数据恢复 ..."},
    {1, 0, ID_COMPACT_YEAR_FILE, "整理当前年度数据文件"},
    {1, 0, ID_COMPACT_LOG_FILE, "整理当前年度日志文件"},
    {1, 0, ID_VIEW_LOG, "查看日志 ..."},
    {1, MF_SEPARATOR, 0, ""},
    {1, 0, ID_DATA_CHECK, "数据关系检测..."},
    {1, 0, ID_SPECIAL_PRINT, "特殊打印设置 ..."},
    {1, 0, ID_SQL_MAINTENANCE, "SQL语言数据维护 ..."},
    {1, 0, ID_EXPORT_INTERFACE, "导出标准接口数据 ..."},
    {0, MF_POPUP, 0, "查看(&V)"},
    {1, 0, ID_VIEW_TOOL_BAR, "工具栏(&T)"},
    {1, 0, ID_VIEW_STATUS, "状态栏(&S)"},
    {1, 0, ID_VIEW_TEMPLATE_BOX, "模板框(&G)\tAlt+2"},
    {1, MF_SEPARATOR, 0, ""},
    {1, 0, ID_RENAME_MODULE, "修改模块标签标题 ..."},
    {1, 0, ID_CHANGE_BACKGROUND, "改变框架背景图案..."},
    {1, MF_SEPARATOR, 0, ""},
    {1, 0, ID_CALCULATOR, "计算器(D)...\tF12"},
    {0, MF_POPUP, 0, "帮助(&H)"},
    {1, 0, ID_HELP, "帮助主题(&H)\tF1"},
    {1, 0, ID_CONTEXT_HELP, "敏感帮助"},
    {1, MF_SEPARATOR, 0, ""},
    {1, 0, ID_APP_ABOUT, "关于本软件(&A)..."},
};
const vx::win::MenuTemplate kMainMenu = {IDR_MAINFRAME_MENU, kMainMenuItems, std::size(kMainMenuItems)};

const MenuItemTemplate kFrameContextItems[] = {
    {0, MF_POPUP, 0, "查看(&V)"},
    {1, 0, ID_LOG_IN, "操作环境注册 ...\tAlt+1"},
    {1, MF_SEPARATOR, 0, ""},
    {1, 0, ID_VIEW_TOOL_BAR, "工具栏(&T)"},
    {1, 0, ID_VIEW_STATUS, "状态栏(&S)"},
    {1, 0, ID_VIEW_TEMPLATE_BOX, "模板框(&G)\tAlt+2"},
    {1, MF_SEPARATOR, 0, ""},
    {1, 0, ID_HELP, "帮助(&H)\tF1"},
    {1, 0, ID_CALCULATOR, "计算器(D)...\tF12"},
    {1, 0, ID_CHANGE_BACKGROUND, "改变框架背景图案..."},
};
const vx::win::MenuTemplate kFrameContext = {IDR_MAINFRAME_CONTEXT, kFrameContextItems, std::size(kFrameContextItems)};

// ---- tool bar and accelerators ----

const UINT kToolButtons[] = {ID_FILE_NEW, ID_FILE_OPEN,  0, ID_EDIT_COPY,    ID_EDIT_PASTE, 0,
                             ID_CALCULATOR, 0,           ID_APP_ABOUT,    ID_CONTEXT_HELP};
const vx::win::ToolBarTemplate kToolBar = {IDR_MAINFRAME_MENU, 16, 15, kToolButtons, std::size(kToolButtons)};

const vx::win::AccelTemplate kMainAccelEntries[] = {
    {vx::win::FCONTROL, 'N', ID_FILE_NEW},  {vx::win::FCONTROL, 'O', ID_FILE_OPEN},
    {vx::win::FCONTROL, 'S', ID_FILE_SAVE}, {vx::win::FCONTROL, 'T', ID_OVERPRINT},
    {vx::win::FALT, '1', ID_LOG_IN},        {vx::win::FALT, '2', ID_VIEW_TEMPLATE_BOX},
    {0, VK_F1, ID_HELP},                    {0, VK_F12, ID_CALCULATOR},
};
const vx::win::AccelTableTemplate kMainAccel = {IDR_MAINFRAME_MENU, kMainAccelEntries, std::size(kMainAccelEntries)};

// ---- the rename dialog ----

const DlgItemTemplate kRenameItems[] = {
    {-1, DlgKind::Icon, "128", 0, 0, 0, 1, 1, {8, 8, 20, 20}},
    {-1, DlgKind::Static, "软件模块名称：", 0, 0, 1, 1, 1, {36, 8, 70, 10}},
    {IDC_MODULE_NAME, DlgKind::Edit, "", WS_TABSTOP | ES_AUTOHSCROLL, 1, 1, 1, 2, {36, 20, 150, 13}},
    {IDOK, DlgKind::DefButton, "&S.确认", WS_TABSTOP, 2, 1, 1, 1, {82, 42, 50, 14}},
    {IDCANCEL, DlgKind::Button, "&X.取消", WS_TABSTOP, 2, 2, 1, 1, {136, 42, 50, 14}},
};
const vx::win::DlgTemplate kRename = {IDD_RENAME_MODULE, "修改软件模块名称", WS_POPUP | WS_CAPTION | WS_SYSMENU, 194, 62,
                                      kRenameItems, std::size(kRenameItems)};

// ---- pictures ----

// The face colour of tool bar pictures, which the tool bar takes as transparent.
const QColor kToolFace(192, 192, 192);

QImage ToolStrip() {
    const int n = 7;
    QImage img(16 * n, 15, QImage::Format_RGB32);
    img.fill(kToolFace);
    QPainter p(&img);
    auto page = [&](int x, int y, int w, int h, QColor fill) {
        p.setPen(QColor(0, 0, 0));
        p.setBrush(fill);
        QPolygon poly({QPoint(x, y), QPoint(x + w - 4, y), QPoint(x + w, y + 4), QPoint(x + w, y + h), QPoint(x, y + h)});
        p.drawPolygon(poly);
        p.drawLine(x + w - 4, y, x + w - 4, y + 4);
        p.drawLine(x + w - 4, y + 4, x + w, y + 4);
    };
    // 0 new: a blank page.
    page(3, 1, 9, 12, Qt::white);
    // 1 open: a yellow folder.
    p.setPen(Qt::black);
    p.setBrush(QColor(255, 214, 90));
    p.drawPolygon(QPolygon({QPoint(16 + 1, 3), QPoint(16 + 5, 3), QPoint(16 + 6, 5), QPoint(16 + 13, 5),
                            QPoint(16 + 13, 12), QPoint(16 + 1, 12)}));
    p.setBrush(QColor(230, 180, 40));
    p.drawPolygon(QPolygon({QPoint(16 + 3, 7), QPoint(16 + 15, 7), QPoint(16 + 13, 12), QPoint(16 + 1, 12)}));
    // 2 copy: two pages.
    page(32 + 1, 1, 8, 9, Qt::white);
    page(32 + 6, 5, 8, 9, QColor(220, 235, 255));
    // 3 paste: a clipboard with a page.
    p.setPen(Qt::black);
    p.setBrush(QColor(170, 110, 50));
    p.drawRect(48 + 1, 2, 10, 11);
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(48 + 4, 1, 4, 2);
    page(48 + 6, 5, 8, 9, Qt::white);
    // 4 calculator: a keypad.
    p.setBrush(QColor(60, 60, 60));
    p.drawRect(64 + 3, 1, 10, 13);
    p.fillRect(64 + 5, 3, 7, 3, QColor(170, 220, 170));
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) p.fillRect(64 + 5 + 2 * c + c / 2, 7 + 2 * r, 1 + (c == 2), 1, Qt::white);
    // 5 about: a blue round mark with "i".
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(20, 50, 140));
    p.setBrush(QColor(60, 110, 210));
    p.drawEllipse(QRectF(80 + 1.5, 1.5, 12, 12));
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(80 + 7, 4, 2, 2, Qt::white);
    p.fillRect(80 + 7, 7, 2, 5, Qt::white);
    // 6 context help: an arrow and a question mark.
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygon({QPoint(96 + 1, 1), QPoint(96 + 1, 11), QPoint(96 + 4, 8), QPoint(96 + 6, 12),
                            QPoint(96 + 7, 11), QPoint(96 + 5, 7), QPoint(96 + 8, 7)}));
    // The question mark pixel by pixel, like the "i" above: text drawn here would
    // make the start-up load a bold 11-pixel face for one character.
    const QColor mark(20, 50, 140);
    p.fillRect(96 + 10, 2, 4, 2, mark);  // the arc's top
    p.fillRect(96 + 9, 3, 2, 2, mark);   // its left end
    p.fillRect(96 + 13, 3, 2, 4, mark);  // its right side
    p.fillRect(96 + 12, 6, 2, 2, mark);  // turning in
    p.fillRect(96 + 11, 7, 2, 3, mark);  // the stem
    p.fillRect(96 + 11, 11, 2, 2, mark); // the dot
    return img;
}

// The caption buttons of the module tab bar: 0 hide (a cross), 1 minimize at the
// left or right (a bar at the top), 2 minimize at the top or bottom (a bar at the left).
QImage CaptionButtons() {
    QImage img(39, 13, QImage::Format_RGB32);
    img.fill(QColor(0, 255, 0));
    QPainter p(&img);
    p.setPen(QPen(Qt::black, 1));
    for (int k = 0; k < 6; ++k) {
        p.drawPoint(3 + k, 3 + k);
        p.drawPoint(4 + k, 3 + k);
        p.drawPoint(8 - k, 3 + k);
        p.drawPoint(9 - k, 3 + k);
    }
    p.fillRect(13 + 3, 3, 7, 2, Qt::black);
    p.drawLine(13 + 3, 9, 13 + 9, 9);
    p.fillRect(26 + 3, 3, 2, 7, Qt::black);
    p.drawLine(26 + 9, 3, 26 + 9, 9);
    return img;
}

QImage BlankIcon() {
    QImage img(16, 16, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    return img;
}

// Reports: a small sheet with a grid.
QImage ReportIcon() {
    QImage img = BlankIcon();
    QPainter p(&img);
    p.fillRect(1, 2, 14, 12, Qt::white);
    p.fillRect(1, 2, 14, 3, QColor(40, 120, 60));
    p.setPen(QColor(90, 90, 90));
    p.drawRect(1, 2, 13, 11);
    for (int y = 8; y < 13; y += 3) p.drawLine(1, y, 14, y);
    for (int x = 6; x < 14; x += 4) p.drawLine(x, 5, x, 13);
    return img;
}

// General ledger: a bound book.
QImage LedgerIcon() {
    QImage img = BlankIcon();
    QPainter p(&img);
    p.fillRect(3, 1, 11, 14, QColor(250, 246, 225));
    p.fillRect(2, 1, 3, 14, QColor(30, 70, 150));
    p.setPen(QColor(60, 60, 60));
    p.drawRect(2, 1, 11, 13);
    p.setPen(QColor(200, 40, 40));
    for (int y = 5; y <= 11; y += 3) p.drawLine(7, y, 12, y);
    return img;
}

// Cashier book: a coin before a note.
QImage CashbookIcon() {
    QImage img = BlankIcon();
    QPainter p(&img);
    p.fillRect(1, 3, 12, 8, QColor(120, 190, 120));
    p.setPen(QColor(30, 90, 40));
    p.drawRect(1, 3, 11, 7);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(240, 200, 60));
    p.setPen(QColor(150, 110, 20));
    p.drawEllipse(QRectF(7.5, 7.5, 7, 7));
    return img;
}

// Payroll: a person.
QImage PayrollIcon() {
    QImage img = BlankIcon();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(40, 60, 120));
    p.setBrush(QColor(240, 200, 160));
    p.drawEllipse(QRectF(5, 1, 6, 6));
    p.setBrush(QColor(60, 100, 190));
    p.drawRoundedRect(QRectF(2.5, 8, 11, 7), 3, 3);
    return img;
}

// Inventory: a closed box.
QImage InventoryIcon() {
    QImage img = BlankIcon();
    QPainter p(&img);
    p.setPen(QColor(110, 70, 20));
    p.setBrush(QColor(215, 160, 90));
    p.drawRect(2, 5, 11, 9);
    p.setBrush(QColor(235, 190, 120));
    p.drawPolygon(QPolygon({QPoint(2, 5), QPoint(5, 2), QPoint(15, 2), QPoint(13, 5)}));
    p.drawLine(7, 5, 7, 14);
    return img;
}

}  // namespace

void InstallMainFrameResources() {
    ModuleResources r(kFoundation);
    r.Menu(&kMainMenu);
    r.Menu(&kFrameContext);
    r.ToolBar(&kToolBar);
    r.Bitmap(IDR_MAINFRAME_MENU, &ToolStrip);
    r.Accelerators(&kMainAccel);
    r.Dialog(&kRename);
    r.Bitmap(IDB_BAR_BUTTONS, &CaptionButtons);
    r.Icon(IDR_REPORT, &ReportIcon);
    r.Icon(IDR_LEDGER, &LedgerIcon);
    r.Icon(IDR_CASHBOOK, &CashbookIcon);
    r.Icon(IDR_CASHBOOK_INTEREST, &CashbookIcon);
    r.Icon(IDR_PAYROLL, &PayrollIcon);
    r.Icon(IDR_INVENTORY, &InventoryIcon);
    // Prompts ("prompt\ntip") of the tool bar's commands, the indicators, the idle prompt.
    r.String(AFX_IDS_APP_TITLE, "Vexlor财务软件(A4.6企业版)");
    r.String(AFX_IDS_IDLEMESSAGE, "就绪");
    r.String(ID_INDICATOR_CAPS, "大写");
    r.String(ID_INDICATOR_NUM, "数字");
    r.String(ID_FILE_NEW, "在当前模块中新建一个文档\n新建");
    r.String(ID_FILE_OPEN, "打开当前模块的一个文档\n打开");
    r.String(ID_EDIT_COPY, "复制选定内容到剪贴板\n复制");
    r.String(ID_EDIT_PASTE, "插入剪贴板中的内容\n粘贴");
    r.String(ID_CALCULATOR, "打开计算器\n计算器");
    r.String(ID_APP_ABOUT, "显示本软件的版本和版权信息\n关于");
    r.String(ID_CONTEXT_HELP, "显示所单击对象的帮助\n敏感帮助");
    // The framework's commands that the document frames' bars carry.
    r.String(ID_FILE_SAVE, "保存当前文档\n保存");
    r.String(ID_FILE_PRINT, "打印当前文档\n打印");
    r.String(ID_FILE_PRINT_PREVIEW, "按打印的样子显示当前文档\n打印预览");
    r.String(ID_EDIT_CUT, "剪切选定内容并放到剪贴板\n剪切");
    r.String(ID_EDIT_UNDO, "撤消最后一步操作\n撤消");
    r.String(ID_EDIT_REDO, "恢复刚撤消的操作\n恢复撤消");
}

}  // namespace vxres
