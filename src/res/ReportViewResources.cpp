// Resources of the report view and its frame.
#include "res/ReportViewResources.h"

#include <QImage>
#include <QPainter>

#include <iterator>

#include "platform/win/Cursor.h"
#include "platform/win/Resources.h"
#include "res/ModuleResources.h"
#include "res/ResourceTables.h"

namespace vxres {

using vx::win::DlgItemTemplate;
using vx::win::DlgKind;
using vx::win::DlgTemplate;

namespace {

constexpr DWORD kPopup = WS_POPUP | WS_CAPTION | WS_SYSMENU;

const DlgItemTemplate kFormulaItems[] = {
    {IDC_FORMULA_TEXT, DlgKind::Edit, "",
     WS_TABSTOP | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL, 0, 0, 1, 1,
     {7, 7, 300, 70}},
    {-1, DlgKind::Static, "测试结果：", 0, 0, 0, 1, 1, {7, 86, 42, 10}},
    {IDC_FORMULA_RESULT, DlgKind::Edit, "", ES_READONLY | ES_AUTOHSCROLL, 0, 0, 1, 1, {51, 84, 256, 13}},
    {IDC_FORMULA_TEST, DlgKind::Button, "&D.测试", WS_TABSTOP, 0, 0, 1, 1, {149, 104, 50, 14}},
    {IDOK, DlgKind::DefButton, "确定", WS_TABSTOP, 0, 0, 1, 1, {203, 104, 50, 14}},
    {IDCANCEL, DlgKind::Button, "取消", WS_TABSTOP, 0, 0, 1, 1, {257, 104, 50, 14}},
};
const DlgTemplate kFormula = {IDD_REPORT_FORMULA, "编辑报表公式", kPopup, 314, 125, kFormulaItems,
                              std::size(kFormulaItems)};

const DlgItemTemplate kLineItems[] = {
    {-1, DlgKind::Group, "表线", 0, 0, 0, 1, 1, {7, 4, 80, 84}},
    {IDC_LINE_KIND_TOP, DlgKind::Radio, "外框上边", WS_GROUP | WS_TABSTOP, 0, 0, 1, 1, {14, 16, 60, 10}},
    {IDC_LINE_KIND_BOTTOM, DlgKind::Radio, "外框下边", 0, 0, 0, 1, 1, {14, 29, 60, 10}},
    {IDC_LINE_KIND_LEFT, DlgKind::Radio, "外框左边", 0, 0, 0, 1, 1, {14, 42, 60, 10}},
    {IDC_LINE_KIND_RIGHT, DlgKind::Radio, "外框右边", 0, 0, 0, 1, 1, {14, 55, 60, 10}},
    {IDC_LINE_KIND_INNER, DlgKind::Radio, "网格线", 0, 0, 0, 1, 1, {14, 68, 60, 10}},
    {-1, DlgKind::Group, "线型", 0, 0, 0, 1, 1, {92, 4, 80, 84}},
    {IDC_LINE_STYLE_NONE, DlgKind::Radio, "无  线", WS_GROUP | WS_TABSTOP, 0, 0, 1, 1, {99, 16, 60, 10}},
    {IDC_LINE_STYLE_THIN, DlgKind::Radio, "细实线", 0, 0, 0, 1, 1, {99, 29, 60, 10}},
    {IDC_LINE_STYLE_THICK, DlgKind::Radio, "粗实线", 0, 0, 0, 1, 1, {99, 42, 60, 10}},
    {IDC_LINE_STYLE_DOTTED, DlgKind::Radio, "虚  线", 0, 0, 0, 1, 1, {99, 55, 60, 10}},
    {IDC_LINE_STYLE_KEEP, DlgKind::Radio, "保持原状", 0, 0, 0, 1, 1, {99, 68, 60, 10}},
    {-1, DlgKind::Static, "线色：", 0, 0, 0, 1, 1, {7, 96, 26, 10}},
    {IDC_LINE_COLOR_SAMPLE, DlgKind::Static, "", WS_BORDER, 0, 0, 1, 1, {35, 94, 40, 13}},
    {IDC_LINE_COLOR_BUTTON, DlgKind::Button, "...", WS_TABSTOP, 0, 0, 1, 1, {77, 94, 14, 13}},
    {-1, DlgKind::Static, "背景：", 0, 0, 0, 1, 1, {98, 96, 26, 10}},
    {IDC_LINE_BACK_SAMPLE, DlgKind::Static, "", WS_BORDER, 0, 0, 1, 1, {126, 94, 40, 13}},
    {IDC_LINE_BACK_BUTTON, DlgKind::Button, "...", WS_TABSTOP, 0, 0, 1, 1, {168, 94, 14, 13}},
    {IDC_LINE_PREVIEW, DlgKind::Static, "", WS_BORDER, 0, 0, 1, 1, {178, 8, 90, 80}},
    {IDOK, DlgKind::DefButton, "确定", WS_TABSTOP, 0, 0, 1, 1, {164, 114, 50, 14}},
    {IDCANCEL, DlgKind::Button, "取消", WS_TABSTOP, 0, 0, 1, 1, {218, 114, 50, 14}},
};
const DlgTemplate kLines = {IDD_REPORT_LINES, "表线设置", kPopup, 275, 135, kLineItems, std::size(kLineItems)};

// ---- the report frame: tool bars 304 and 411, accelerators and menu 304 ----

const UINT kReportButtons[] = {57600, 57601, 57603, 0,     43313, 43314, 43316, 43315, 0,     43325, 43326,
                               0,     57609, 57607, 0,     43319, 43320, 43323, 43002, 0,     57635, 57634,
                               57637, 0,     57643, 57644, 0,     57664, 57669, 0,     43339, 43340, 0,
                               43341, 43342, 43343, 33354};
const vx::win::ToolBarTemplate kReportToolBar = {IDR_REPORT_FRAME, 16, 15, kReportButtons, std::size(kReportButtons)};

// The format bar: the places of the three lists are set by the frame.
const UINT kFormatButtons[] = {1070,  0,     1071,  0,     32787, 43308, 43309, 0,     43310, 43311,
                               43312, 43327, 0,     43328, 43329, 43330, 43331, 0,     43332, 43334,
                               43333, 43335, 0,     43336, 43337, 43338, 0,     1072};
const vx::win::ToolBarTemplate kFormatToolBar = {IDR_REPORT_FORMAT, 16, 15, kFormatButtons, std::size(kFormatButtons)};

// Small pictures: a short label per button, drawn on the button face.
QImage LabelStrip(const char* const* labels, int count) {
    QImage img(16 * count, 15, QImage::Format_RGB32);
    img.fill(QColor(192, 192, 192));
    QPainter p(&img);
    QFont f = p.font();
    f.setPixelSize(9);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::black);
    for (int i = 0; i < count; ++i) p.drawText(QRect(16 * i, 0, 16, 15), Qt::AlignCenter, QString::fromLatin1(labels[i]));
    return img;
}

QImage ReportStrip() {
    static const char* const labels[] = {"N", "O", "S", "M", "C", "F", "A", "R", "L", "Pv", "P", "=", "?", "+",
                                         "Ca", "X", "Cp", "Pa", "<", ">", "i", "?", "[]", "[ ]", "#", "+", "-", "x"};
    return LabelStrip(labels, static_cast<int>(std::size(labels)));
}

QImage FormatStrip() {
    static const char* const labels[] = {"B", "I", "U", "|=", "=", "=|", "<>", "[|", "[=", "=]", "[<>",
                                         "^", "-", "v", "^v", "#", "[]", "##"};
    return LabelStrip(labels, static_cast<int>(std::size(labels)));
}

const vx::win::AccelTemplate kReportAccelEntries[] = {
    {vx::win::FCONTROL, VK_RETURN, 33359},
    {0, VK_F1, 57670},
    {vx::win::FSHIFT, VK_F1, 57669},
    {0, VK_F5, 43319},
    {vx::win::FCONTROL, 'N', 57600},
    {vx::win::FCONTROL, 'O', 57601},
    {vx::win::FCONTROL, 'S', 57603},
    {vx::win::FCONTROL, 'P', 57607},
    {vx::win::FCONTROL, 'X', 57635},
    {vx::win::FCONTROL, 'C', 57634},
    {vx::win::FCONTROL, 'V', 57637},
    {vx::win::FCONTROL, 'Z', 57643},
    {vx::win::FCONTROL, 'Y', 57644},
    {vx::win::FCONTROL, 'B', 32787},
    {vx::win::FCONTROL, 'I', 43308},
    {vx::win::FCONTROL, 'U', 43309},
};
const vx::win::AccelTableTemplate kReportAccel = {IDR_REPORT_FRAME, kReportAccelEntries, std::size(kReportAccelEntries)};

const vx::win::MenuItemTemplate kReportMenuItems[] = {
    {0, MF_POPUP, 0, "文件(&F)"},
    {1, 0, 57600, "新建(&N)\tCtrl+N"},
    {1, 0, 57601, "打开(&O)...\tCtrl+O"},
    {1, 0, 57603, "保存(&S)\tCtrl+S"},
    {1, 0, 57604, "另存为(&A)..."},
    {1, MF_SEPARATOR, 0, ""},
    {1, 0, 43349, "表保存格式：文件"},
    {1, 0, 32850, "表保存格式：数据库"},
    {1, 0, 43324, "报表加密..."},
    {1, MF_SEPARATOR, 0, ""},
    {1, 0, 57605, "打印页面设置 ..."},
    {1, 0, 57609, "打印预览(&V)"},
    {1, 0, 57607, "打印(&P)...\tCtrl+P"},
    {0, MF_POPUP, 0, "编辑(&E)"},
    {1, 0, 57643, "撤消(&U)\tCtrl+Z"},
    {1, 0, 57644, "重做(&R)\tCtrl+Y"},
    {1, MF_SEPARATOR, 0, ""},
    {1, 0, 57635, "剪切(&T)\tCtrl+X"},
    {1, 0, 57634, "复制(&C)\tCtrl+C"},
    {1, 0, 57637, "粘贴(&P)\tCtrl+V"},
    {1, MF_SEPARATOR, 0, ""},
    {1, 0, 33359, "单元格文本编辑 ...\tCtrl+Enter"},
    {1, MF_SEPARATOR, 0, ""},
    {1, 0, 43302, "增加行、栏 ..."},
    {1, 0, 43317, "删除行、栏 ..."},
    {1, 0, 43305, "设置行高、栏宽 ..."},
    {1, MF_SEPARATOR, 0, ""},
    {1, 0, 43119, "变量表..."},
    {0, MF_POPUP, 0, "格式(&O)"},
    {1, 0, 43301, "字体 ..."},
    {1, 0, 32787, "字体加粗"},
    {1, 0, 43308, "斜体字"},
    {1, 0, 43309, "加下划线"},
    {1, MF_SEPARATOR, 0, ""},
    {1, 0, 43303, "表线、背景色 ..."},
    {1, 0, 43304, "单元格版面 ..."},
    {1, 0, 43318, "单元格数值格式..."},
    {1, 0, 43336, "框粗网细"},
    {1, 0, 43337, "框粗网无"},
    {1, 0, 43338, "框网皆细"},
    {1, 0, 43339, "框粗"},
    {1, 0, 43340, "框细"},
    {1, 0, 43341, "网粗"},
    {1, 0, 43342, "网细"},
    {1, 0, 43343, "去掉网格线"},
    {1, 0, 33354, "去掉边框线"},
    {0, MF_POPUP, 0, "查看(&V)"},
    {1, 0, 43306, "对话栏(&D)"},
    {0, MF_POPUP, 0, "帮助(&H)"},
    {1, 0, 57670, "帮助主题(&H)\tF1"},
    {1, 0, 57664, "关于(&A)..."},
};
const vx::win::MenuTemplate kReportMenu = {IDR_REPORT_FRAME, kReportMenuItems, std::size(kReportMenuItems)};

// The view's context menu. The positions of the first items are fixed: the view greys them by position.
const vx::win::MenuItemTemplate kContextItems[] = {
    {0, MF_POPUP, 0, "报表编辑"},
    {1, 0, 57643, "撤消(&U)\tCtrl+Z"},
    {1, 0, 57644, "恢复撤消(&R)\tCtrl+Y"},
    {1, MF_SEPARATOR, 0, ""},
    {1, 0, 57635, "剪切(&T)\tCtrl+X"},
    {1, 0, 57634, "复制(&C)\tCtrl+C"},
    {1, 0, 57637, "粘贴(&P)\tCtrl+V"},
    {1, MF_SEPARATOR, 0, ""},
    {1, 0, 43319, "报表计算...\tF5"},
    {1, MF_SEPARATOR, 0, ""},
    {1, 0, 33359, "单元格文本编辑 ...\tCtrl+Enter"},
    {1, 0, 43301, "字体 ..."},
    {1, 0, 43303, "表线、背景色 ..."},
    {1, 0, 43304, "单元格版面 ..."},
    {1, 0, 43318, "单元格数值格式..."},
};
const vx::win::MenuTemplate kContext = {IDR_REPORT_VIEW_CONTEXT, kContextItems, std::size(kContextItems)};

}  // namespace

void InstallReportViewResources() {
    static bool done = false;
    if (done) return;
    done = true;
    ModuleResources r("report view");
    r.Dialog(&kFormula);
    r.Dialog(&kLines);
    r.ToolBar(&kReportToolBar);
    r.Bitmap(IDR_REPORT_FRAME, &ReportStrip);
    r.ToolBar(&kFormatToolBar);
    r.Bitmap(IDR_REPORT_FORMAT, &FormatStrip);
    r.Accelerators(&kReportAccel);
    r.Menu(&kReportMenu);
    r.Menu(&kContext);
    using vx::win::CursorShape;
    vx::win::RegisterCursor(IDC_REPORT_HIDDEN_ROW, CursorShape::SizeNS);
    vx::win::RegisterCursor(IDC_REPORT_HIDDEN_COLUMN, CursorShape::SizeWE);
    vx::win::RegisterCursor(IDC_REPORT_ROW_BORDER, CursorShape::SizeNS);
    vx::win::RegisterCursor(IDC_REPORT_COLUMN_BORDER, CursorShape::SizeWE);
    vx::win::RegisterCursor(IDC_REPORT_CELLS, CursorShape::Cross);
}

}  // namespace vxres
