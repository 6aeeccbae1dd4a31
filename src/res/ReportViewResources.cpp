// Resources of the report view and its frame.
#include "res/ReportViewResources.h"

#include <QFont>
#include <QImage>
#include <QPainter>

#include <iterator>

#include "platform/win/Cursor.h"
#include "platform/win/Resources.h"
#include "res/DocumentToolBar.h"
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
    {IDC_LINE_COLOR_SAMPLE, DlgKind::Static, "", WS_BORDER, 0, 0, 1, 1, {35, 94, 38, 13}},
    {IDC_LINE_COLOR_BUTTON, DlgKind::Button, "...", WS_TABSTOP, 0, 0, 1, 1, {75, 94, 16, 13}},
    {-1, DlgKind::Static, "背景：", 0, 0, 0, 1, 1, {98, 96, 26, 10}},
    {IDC_LINE_BACK_SAMPLE, DlgKind::Static, "", WS_BORDER, 0, 0, 1, 1, {126, 94, 38, 13}},
    {IDC_LINE_BACK_BUTTON, DlgKind::Button, "...", WS_TABSTOP, 0, 0, 1, 1, {166, 94, 16, 13}},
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

// ---- the bars' pictures: one 16 x 15 face per button, drawn by its command ----

const QColor kFace(192, 192, 192);
const QColor kInk(0, 0, 0);
const QColor kFaint(128, 128, 128);
const QColor kBlue(20, 60, 160);
const QColor kGreen(0, 140, 40);
const QColor kRed(200, 0, 0);

// The places of the format bar's lists take no picture.
bool IsFormatPlace(UINT id) { return id >= 1070 && id <= 1072; }

void Pen(QPainter& p, const QColor& c, int width = 1, Qt::PenStyle style = Qt::SolidLine) {
    QPen pen(c, width, style, Qt::SquareCap, Qt::MiterJoin);
    p.setPen(pen);
}

// A line of pixels from (x0, y0) to (x1, y1), across or down: style 1 thin,
// 2 thick (a second line below or to the right), -1 dotted grey.
void GridLine(QPainter& p, int x0, int y0, int x1, int y1, int style) {
    const bool across = y0 == y1;
    for (int k = 0, n = across ? x1 - x0 : y1 - y0; k <= n; ++k) {
        const int px = across ? x0 + k : x0, py = across ? y0 : y0 + k;
        if (style == -1) {
            if (k % 2 == 0) p.fillRect(px, py, 1, 1, kFaint);
        } else {
            p.fillRect(px, py, across ? 1 : style, across ? style : 1, kInk);
        }
    }
}

// A 3 x 3 table of 13 x 13 pixels at (x + 1, 1): its frame and its inner
// lines each with a style: 0 none, 1 thin, 2 thick, -1 dotted grey (left as
// it is).
void TableFace(QPainter& p, int x, int outer, int inner) {
    const int l = x + 1, t = 1, r = l + 12, b = t + 12;
    p.fillRect(l, t, 13, 13, Qt::white);
    if (inner != 0)
        for (int k : {4, 8}) {
            GridLine(p, l + k, t, l + k, b, inner);
            GridLine(p, l, t + k, r, t + k, inner);
        }
    if (outer != 0) {
        const int w = outer == 2 ? 2 : 1;
        GridLine(p, l, t, r, t, outer);
        GridLine(p, l, t, l, b, outer);
        GridLine(p, l, b - (w - 1), r, b - (w - 1), outer);
        GridLine(p, r - (w - 1), t, r - (w - 1), b, outer);
    }
}

// A cross in red over the rectangle's diagonals.
void Cross(QPainter& p, int l, int t, int r, int b) {
    Pen(p, kRed, 2);
    p.drawLine(l, t, r, b);
    p.drawLine(r, t, l, b);
}

// Lines of text in a cell of the width at (l, top..), aligned 0 left, 1
// centre, 2 right, 3 spread over the width; a long and a short line in turn.
void TextLines(QPainter& p, int l, int width, int top, int lines, int align) {
    p.setPen(Qt::NoPen);
    for (int i = 0; i < lines; ++i) {
        const int len = align == 3 ? width : (i % 2 == 0 ? width : width * 3 / 5);
        const int at = align == 0 || align == 3 ? l : align == 1 ? l + (width - len) / 2 : l + width - len;
        p.fillRect(at, top + 3 * i, len, 2, kInk);
    }
}

// A sheet of paper.
void Sheet(QPainter& p, int l, int t, int w, int h) {
    Pen(p, kInk);
    p.setBrush(Qt::white);
    p.drawRect(l, t, w, h);
}

// Lines of text aligned in one cell, or across two cells (a dotted border
// between them).
void AlignFace(QPainter& p, int x, int align, bool acrossColumns) {
    if (acrossColumns) {
        Pen(p, kFaint);
        p.setBrush(Qt::white);
        p.drawRect(x + 0, 2, 15, 11);
        Pen(p, kFaint, 1, Qt::DotLine);
        p.drawLine(x + 8, 3, x + 8, 12);
        TextLines(p, x + 2, 12, 4, 3, align);
    } else {
        TextLines(p, x + 1, 14, 2, 4, align);
    }
}

// Vertical alignment: a bar of text at the top (0), centre (1) or bottom (2)
// of one cell, or of two rows (a dotted border between them).
void VerticalFace(QPainter& p, int x, int where, bool acrossRows) {
    Pen(p, kFaint);
    p.setBrush(Qt::white);
    const int t = acrossRows ? 0 : 3, b = acrossRows ? 14 : 11;
    p.drawRect(x + 1, t, 13, b - t);
    if (acrossRows) {
        Pen(p, kFaint, 1, Qt::DotLine);
        p.drawLine(x + 2, 7, x + 13, 7);
    }
    const int y = where == 0 ? t + 2 : where == 2 ? b - 4 : (t + b) / 2 - 1;
    p.setPen(Qt::NoPen);
    p.fillRect(x + 3, y, 10, 3, kBlue);
}

void DrawReportGlyph(QPainter& p, UINT id, int x) {
    using vxres::ToolGlyph;
    Pen(p, kInk);
    switch (id) {
    case 57600: DrawToolGlyph(p, ToolGlyph::New, x); break;
    case 57601: DrawToolGlyph(p, ToolGlyph::Open, x); break;
    case 57603: DrawToolGlyph(p, ToolGlyph::Save, x); break;
    case 57609: DrawToolGlyph(p, ToolGlyph::Preview, x); break;
    case 57607: DrawToolGlyph(p, ToolGlyph::Print, x); break;
    case 43002: DrawToolGlyph(p, ToolGlyph::Calculator, x); break;
    case 57635: DrawToolGlyph(p, ToolGlyph::Cut, x); break;
    case 57634: DrawToolGlyph(p, ToolGlyph::Copy, x); break;
    case 57637: DrawToolGlyph(p, ToolGlyph::Paste, x); break;
    case 57643: DrawToolGlyph(p, ToolGlyph::Undo, x); break;
    case 57644: DrawToolGlyph(p, ToolGlyph::Redo, x); break;
    case 57664: DrawToolGlyph(p, ToolGlyph::About, x); break;
    case 57669: DrawToolGlyph(p, ToolGlyph::ContextHelp, x); break;
    case 43313:  // the mother's text: one sheet with black lines of text
        Sheet(p, x + 1, 1, 13, 12);
        TextLines(p, x + 3, 10, 3, 3, 0);
        break;
    case 43314:  // a child's text: a sheet before the mother, blue lines of text
        Sheet(p, x + 5, 0, 10, 9);
        Sheet(p, x + 1, 4, 10, 10);
        p.setPen(Qt::NoPen);
        for (int y : {7, 10}) p.fillRect(x + 3, y, 7, 2, kBlue);
        break;
    case 43316: {  // fetch formulas: "fx" on a sheet
        Sheet(p, x + 1, 1, 13, 12);
        QFont f(QStringLiteral("DejaVu Serif"));
        f.setPixelSize(11);
        f.setItalic(true);
        f.setBold(true);
        p.setFont(f);
        Pen(p, kBlue);
        p.drawText(QRect(x + 1, 1, 14, 13), Qt::AlignCenter, QStringLiteral("fx"));
        break;
    }
    case 43315:  // audit formulas: a tick on a sheet
        Sheet(p, x + 1, 1, 13, 12);
        Pen(p, kGreen, 2);
        p.drawLine(x + 4, 7, x + 6, 10);
        p.drawLine(x + 6, 10, x + 11, 4);
        break;
    case 43325:  // printing by row: a page of strips one below the other, each a header and a row
        Sheet(p, x + 2, 0, 11, 14);
        p.setPen(Qt::NoPen);
        for (int y : {2, 6, 10}) {
            p.fillRect(x + 4, y, 7, 1, kBlue);
            p.fillRect(x + 4, y + 1, 7, 2, kFaint);
        }
        break;
    case 43326:  // printing by column: strips side by side, each a header and a column
        Sheet(p, x + 0, 1, 15, 12);
        p.setPen(Qt::NoPen);
        for (int c : {2, 6, 10}) {
            p.fillRect(x + c, 3, 1, 8, kBlue);
            p.fillRect(x + c + 1, 3, 2, 8, kFaint);
        }
        break;
    case 43319:  // calculation: figures fetched from the books into the table
        p.setBrush(QColor(240, 200, 60));
        p.drawRect(x + 0, 3, 6, 9);
        p.drawEllipse(x + 0, 1, 6, 4);
        Pen(p, kRed, 2);
        p.drawLine(x + 7, 7, x + 11, 7);
        p.drawLine(x + 9, 5, x + 11, 7);
        p.drawLine(x + 9, 9, x + 11, 7);
        Pen(p, kInk);
        p.setBrush(Qt::white);
        p.drawRect(x + 12, 2, 3, 10);
        p.drawLine(x + 12, 7, x + 15, 7);
        break;
    case 43320:  // audit: a lens over a tick
        Pen(p, kInk, 2);
        p.setBrush(Qt::white);
        p.drawEllipse(x + 1, 1, 9, 9);
        p.drawLine(x + 9, 9, x + 14, 14);
        Pen(p, kGreen, 2);
        p.drawLine(x + 3, 5, x + 5, 7);
        p.drawLine(x + 5, 7, x + 8, 3);
        break;
    case 43323: {  // consolidation: a sum sign
        Pen(p, kBlue, 2);
        const QPoint sigma[] = {QPoint(x + 12, 2), QPoint(x + 3, 2), QPoint(x + 8, 7), QPoint(x + 3, 12),
                                QPoint(x + 12, 12)};
        p.drawPolyline(sigma, 5);
        break;
    }
    case 43339: TableFace(p, x, 2, -1); break;  // 框粗: a thick frame, the grid as it is
    case 43340: TableFace(p, x, 1, -1); break;  // 框细
    case 43341: TableFace(p, x, -1, 2); break;  // 网粗: a thick grid, the frame as it is
    case 43342: TableFace(p, x, -1, 1); break;  // 网细
    case 43343:  // 去掉网格线: the frame kept, the grid crossed out
        TableFace(p, x, -1, 0);
        Cross(p, x + 4, 4, x + 10, 10);
        break;
    case 33354:  // 去掉边框线: frame and grid crossed out
        TableFace(p, x, -1, -1);
        Cross(p, x + 2, 2, x + 12, 12);
        break;
    case 32787:
    case 43308:
    case 43309: {  // bold, italic, underline: the letter as it prints
        QFont f(QStringLiteral("DejaVu Serif"));
        f.setPixelSize(13);
        f.setBold(id == 32787);
        f.setItalic(id == 43308);
        f.setUnderline(id == 43309);
        p.setFont(f);
        Pen(p, kInk);
        p.drawText(QRect(x, 0, 16, 15), Qt::AlignCenter,
                   id == 32787 ? QStringLiteral("B") : id == 43308 ? QStringLiteral("I") : QStringLiteral("U"));
        break;
    }
    case 43310: AlignFace(p, x, 0, false); break;  // 居左
    case 43311: AlignFace(p, x, 1, false); break;  // 居中
    case 43312: AlignFace(p, x, 2, false); break;  // 居右
    case 43327: AlignFace(p, x, 3, false); break;  // 分散居中
    case 43328: AlignFace(p, x, 0, true); break;   // 跨栏居左
    case 43329: AlignFace(p, x, 1, true); break;   // 跨栏居中
    case 43330: AlignFace(p, x, 2, true); break;   // 跨栏居右
    case 43331: AlignFace(p, x, 3, true); break;   // 跨栏分散居中
    case 43332: VerticalFace(p, x, 0, true); break;   // 跨行靠上
    case 43334: VerticalFace(p, x, 1, false); break;  // 垂直居中
    case 43333: VerticalFace(p, x, 2, true); break;   // 跨行靠下
    case 43335: VerticalFace(p, x, 1, true); break;   // 跨行居中
    case 43336: TableFace(p, x, 2, 1); break;  // 框粗网细
    case 43337: TableFace(p, x, 2, 0); break;  // 框粗网无
    case 43338: TableFace(p, x, 1, 1); break;  // 框网皆细
    default: break;
    }
}

// The faces of a bar's buttons in order (separators and lists take none).
QImage GlyphStrip(const UINT* buttons, std::size_t count) {
    int images = 0;
    for (std::size_t i = 0; i < count; ++i)
        if (buttons[i] != 0 && !IsFormatPlace(buttons[i])) ++images;
    QImage img(16 * images, 15, QImage::Format_RGB32);
    img.fill(kFace);
    QPainter p(&img);
    int x = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (buttons[i] == 0 || IsFormatPlace(buttons[i])) continue;
        p.save();
        DrawReportGlyph(p, buttons[i], x);
        p.restore();
        x += 16;
    }
    return img;
}

QImage ReportStrip() { return GlyphStrip(kReportButtons, std::size(kReportButtons)); }
QImage FormatStrip() { return GlyphStrip(kFormatButtons, std::size(kFormatButtons)); }

const vx::win::AccelTemplate kReportAccelEntries[] = {
    {vx::win::FCONTROL, VK_RETURN, 33359},
    {0, VK_F1, 57670},
    {vx::win::FSHIFT, VK_F1, 57669},
    {0, VK_F2, 43313},
    {0, VK_F3, 43314},
    {0, VK_F4, 43316},
    {0, VK_F5, 43319},
    {0, VK_F7, 43320},
    {0, VK_F8, 43323},
    {0, VK_F12, 43002},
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

// The report frame's menu: every command of the view, its bars and its document.
const vx::win::MenuItemTemplate kReportMenuItems[] = {
    {0, MF_POPUP, 0, "文件(&F)"},
    {1, 0, 57600, "新建(&N)\tCtrl+N"},
    {1, 0, 57601, "打开(&O)...\tCtrl+O"},
    {1, 0, 57603, "保存(&S)\tCtrl+S"},
    {1, 0, 57604, "另存为(&A)..."},
    {1, MF_SEPARATOR, 0, ""},
    {1, 0, 43349, "表保存格式：文件"},
    {1, 0, 32850, "表保存格式：数据库"},
    {1, MF_SEPARATOR, 0, ""},
    {1, 0, 57605, "打印页面设置 ..."},
    {1, 0, 57609, "打印预览(&V)"},
    {1, 0, 57607, "打印 ...\tCtrl+P"},
    {1, MF_SEPARATOR, 0, ""},
    {1, 0, 57665, "退出(&X)"},
    {0, MF_POPUP, 0, "编辑(&E)"},
    {1, 0, 57643, "撤消(&U)\tCtrl+Z"},
    {1, 0, 57644, "恢复撤消(&R)\tCtrl+Y"},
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
    {0, MF_POPUP, 0, "查看(&V)"},
    {1, 0, 43313, "母表正文编辑状态\tF2"},
    {1, 0, 43314, "子表正文编辑状态\tF3"},
    {1, 0, 43316, "取数公式编辑状态\tF4"},
    {1, 0, 43315, "审核公式编辑状态"},
    {1, MF_SEPARATOR, 0, ""},
    {1, 0, 43325, "逐行打印状态(&H)"},
    {1, 0, 43326, "逐栏打印状态(&L)"},
    {1, MF_SEPARATOR, 0, ""},
    {1, 0, 43306, "对话栏(&D)"},
    {0, MF_POPUP, 0, "格式(&O)"},
    {1, 0, 43301, "字体 ..."},
    {1, 0, 32787, "字体加粗\tCtrl+B"},
    {1, 0, 43308, "斜体字\tCtrl+I"},
    {1, 0, 43309, "加下划线\tCtrl+U"},
    {1, MF_SEPARATOR, 0, ""},
    {1, 0, 43304, "单元格版面 ..."},
    {1, 0, 43318, "单元格数值格式..."},
    {1, MF_SEPARATOR, 0, ""},
    {1, 0, 43310, "居左"},
    {1, 0, 43311, "居中"},
    {1, 0, 43312, "居右"},
    {1, 0, 43327, "分散居中"},
    {1, MF_SEPARATOR, 0, ""},
    {1, 0, 43328, "跨栏居左"},
    {1, 0, 43329, "跨栏居中"},
    {1, 0, 43330, "跨栏居右"},
    {1, 0, 43331, "跨栏分散居中"},
    {1, MF_SEPARATOR, 0, ""},
    {1, 0, 43332, "跨行靠上"},
    {1, 0, 43334, "垂直居中"},
    {1, 0, 43333, "跨行靠下"},
    {1, 0, 43335, "跨行居中"},
    {0, MF_POPUP, 0, "表线(&L)"},
    {1, 0, 43303, "表线、背景色 ..."},
    {1, MF_SEPARATOR, 0, ""},
    {1, 0, 43336, "框粗网细"},
    {1, 0, 43337, "框粗网无"},
    {1, 0, 43338, "框网皆细"},
    {1, MF_SEPARATOR, 0, ""},
    {1, 0, 43339, "框粗"},
    {1, 0, 43340, "框细"},
    {1, 0, 43341, "网粗"},
    {1, 0, 43342, "网细"},
    {1, 0, 43343, "去掉网格线"},
    {1, 0, 33354, "去掉边框线"},
    {0, MF_POPUP, 0, "工具(&T)"},
    {1, 0, 43319, "报表计算(&R)...\tF5"},
    {1, 0, 43320, "报表审核(&S)...\tF7"},
    {1, 0, 43323, "报表汇总(&H)...\tF8"},
    {1, MF_SEPARATOR, 0, ""},
    {1, 0, 43324, "报表加密..."},
    {1, 0, 43119, "变量表..."},
    {1, MF_SEPARATOR, 0, ""},
    {1, 0, 43002, "计算器(D)...\tF12"},
    {0, MF_POPUP, 0, "帮助(&H)"},
    {1, 0, 57670, "帮助主题(&H)\tF1"},
    {1, 0, 57669, "敏感帮助\tShift+F1"},
    {1, 0, 57664, "关于本软件(&A)..."},
};
const vx::win::MenuTemplate kReportMenu = {IDR_REPORT_FRAME, kReportMenuItems, std::size(kReportMenuItems)};

// The prompts ("prompt\ntip") of the report's own commands on the bars; the
// framework's commands have theirs from the foundation.
struct Prompt {
    UINT id;
    const char* text;
};
const Prompt kPrompts[] = {
    {32787, "字体加粗\n字体加粗"},
    {43308, "斜体字\n斜体字"},
    {43309, "加下划线\n加下划线"},
    {1070, "设置字体\n设置字体"},
    {1071, "设置字体大小\n设置字体大小"},
    {1072, "显示百分比\n显示百分比"},
    {43336, "框粗网细\n框粗网细"},
    {43337, "框粗网无\n框粗网无"},
    {43338, "框网皆细\n框网皆细"},
    {43339, "框粗\n框粗"},
    {43340, "框细\n框细"},
    {43341, "网粗\n网粗"},
    {43342, "网细\n网细"},
    {43343, "去掉网格线\n去掉网格线"},
    {33354, "去掉边框线\n去掉边框线"},
    {43310, "居左\n居左"},
    {43312, "居右\n居右"},
    {43311, "居中\n居中"},
    {43327, "分散居中\n分散居中"},
    {43328, "跨栏居左\n跨栏居左"},
    {43330, "跨栏居右\n跨栏居右"},
    {43329, "跨栏居中\n跨栏居中"},
    {43331, "跨栏分散居中\n跨栏分散居中"},
    {43334, "垂直居中\n垂直居中"},
    {43333, "跨行靠下\n跨行靠下"},
    {43332, "跨行靠上\n跨行靠上"},
    {43335, "跨行居中\n跨行居中"},
    {43313, "母表正文编辑状态\n母表正文编辑状态"},
    {43314, "子表正文编辑状态\n子表正文编辑状态"},
    {43316, "取数公式编辑状态\n取数公式编辑状态"},
    {43315, "审核公式编辑状态\n审核公式编辑状态"},
    {43325, "逐行打印状态\n逐行打印状态"},
    {43326, "逐栏打印状态\n逐栏打印状态"},
    {43319, "报表计算\n报表计算"},
    {43320, "报表审核\n报表审核"},
    {43323, "报表汇总\n报表汇总"},
};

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
    for (const Prompt& prompt : kPrompts) r.String(prompt.id, prompt.text);
    using vx::win::CursorShape;
    vx::win::RegisterCursor(IDC_REPORT_HIDDEN_ROW, CursorShape::SizeNS);
    vx::win::RegisterCursor(IDC_REPORT_HIDDEN_COLUMN, CursorShape::SizeWE);
    vx::win::RegisterCursor(IDC_REPORT_ROW_BORDER, CursorShape::SizeNS);
    vx::win::RegisterCursor(IDC_REPORT_COLUMN_BORDER, CursorShape::SizeWE);
    vx::win::RegisterCursor(IDC_REPORT_CELLS, CursorShape::Cross);
}

}  // namespace vxres
