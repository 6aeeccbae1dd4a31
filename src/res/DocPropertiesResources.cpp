// The document-properties sheet: its pages, the three editors, the icons of
// its lists and the picture of its general page.
#include "res/DocPropertiesResources.h"

#include <iterator>

#include <QImage>
#include <QPainter>

#include "platform/win/Resources.h"
#include "res/ModuleResources.h"

namespace vxres {

using vx::win::DlgItemTemplate;
using vx::win::DlgKind;
using vx::win::DlgTemplate;

namespace {

// ES_AUTOHSCROLL lets a text grow beyond the visible width of its field.
constexpr DWORD kEdit = WS_TABSTOP | ES_AUTOHSCROLL;
// The pages are children, placed inside the sheet. In a Win32 property sheet the page's caption
// supplies the text of its tab, so WS_CAPTION and the titles below matter even though no title bar
// is seen.
constexpr DWORD kPage = WS_CHILD | WS_CAPTION;
// The editors are windows of their own, opened apart from the sheet.
constexpr DWORD kEditor = WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kList = WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS;
constexpr DWORD kDropList = WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL;
// The four pages share one size, so the sheet need not change when the user switches tabs. A list
// of 306 by 156 placed at 7, 7 leaves a margin of 7 on each side.
constexpr int kPageWidth = 320;
constexpr int kPageHeight = 170;

// The type is a sunken static and can only be read, while the title and number beside it are edit
// fields. The spin button touches its field: 126 + 49 = 175 is where it starts, and it ends at
// 186, level with the fields above.
const DlgItemTemplate kGeneralItems[] = {
    {-1, DlgKind::Picture, "412", 0, 0, 0, 1, 1, {10, 10, 60, 60}},
    {-1, DlgKind::Static, "标题名称：", 0, 0, 0, 1, 1, {80, 14, 44, 10}},
    {IDC_GEN_TITLE, DlgKind::Edit, "", kEdit, 0, 0, 1, 1, {126, 12, 184, 13}},
    {-1, DlgKind::Static, "模 板 号：", 0, 0, 0, 1, 1, {80, 36, 44, 10}},
    {IDC_GEN_TYPE, DlgKind::Static, "", SS_SUNKEN, 0, 0, 1, 1, {126, 35, 60, 12}},
    {-1, DlgKind::Static, "序    号：", 0, 0, 0, 1, 1, {80, 58, 44, 10}},
    {IDC_GEN_NUMBER, DlgKind::Edit, "", kEdit, 0, 0, 1, 1, {126, 56, 60, 13}},
    {-1, DlgKind::Static, "栏头行数：", 0, 0, 0, 1, 1, {80, 80, 44, 10}},
    {IDC_GEN_TOP_ROWS, DlgKind::Edit, "", kEdit, 0, 0, 1, 1, {126, 78, 49, 13}},
    {IDC_GEN_TOP_ROWS_SPIN, DlgKind::Spin, "", 0, 0, 0, 1, 1, {175, 78, 11, 13}},
    {IDC_GEN_PAGE_TOTAL, DlgKind::Check, "打印输出时单页求和", WS_TABSTOP, 0, 0, 1, 1, {126, 102, 140, 12}},
};
const DlgTemplate kGeneral = {IDD_SHEET_GENERAL, "综合设置", kPage, kPageWidth, kPageHeight, kGeneralItems,
                              std::size(kGeneralItems)};

// Only this list has LVS_SINGLESEL, so one column at most is selected; the block and field lists
// allow several rows.
const DlgItemTemplate kColumnsItems[] = {
    {IDC_COLUMN_LIST, DlgKind::ListCtrl, "", kList | LVS_SINGLESEL, 0, 0, 1, 1, {7, 7, 306, 156}},
};
const DlgTemplate kColumns = {IDD_SHEET_COLUMNS, "栏 属 性  ", kPage, kPageWidth, kPageHeight, kColumnsItems,
                              std::size(kColumnsItems)};

const DlgItemTemplate kBlocksItems[] = {
    {IDC_BLOCK_LIST, DlgKind::ListCtrl, "", kList, 0, 0, 1, 1, {7, 7, 306, 156}},
};
const DlgTemplate kBlocks = {IDD_SHEET_BLOCKS, "栏头属性", kPage, kPageWidth, kPageHeight, kBlocksItems,
                             std::size(kBlocksItems)};

const DlgItemTemplate kFieldsItems[] = {
    {IDC_FIELD_LIST, DlgKind::ListCtrl, "", kList, 0, 0, 1, 1, {7, 7, 306, 156}},
};
const DlgTemplate kFields = {IDD_SHEET_FIELDS, "表头表尾属性", kPage, kPageWidth, kPageHeight, kFieldsItems,
                             std::size(kFieldsItems)};

// WS_GROUP starts a group of controls that lasts until the next item with the same style. The
// value type and the alignment thus form two separate sets of radio buttons, and the WS_GROUP on
// the display width closes the second. Without these marks choosing an alignment could clear the
// value type.
const DlgItemTemplate kColumnEditItems[] = {
    {-1, DlgKind::Static, "栏名称：", 0, 0, 0, 1, 1, {7, 9, 40, 10}},
    {IDC_COL_NAME, DlgKind::Edit, "", kEdit, 0, 0, 1, 1, {50, 7, 120, 13}},
    {-1, DlgKind::Static, "栏顺序：", 0, 0, 0, 1, 1, {180, 9, 36, 10}},
    {IDC_COL_ORDER, DlgKind::Edit, "", kEdit, 0, 0, 1, 1, {218, 7, 34, 13}},
    {IDC_COL_ORDER_SPIN, DlgKind::Spin, "", 0, 0, 0, 1, 1, {252, 7, 11, 13}},
    {-1, DlgKind::Static, "栏公式：", 0, 0, 0, 1, 1, {7, 27, 40, 10}},
    {IDC_COL_FORMULA, DlgKind::Edit, "", kEdit, 0, 0, 1, 1, {50, 25, 213, 13}},
    {-1, DlgKind::Static, "栏类型：", 0, 0, 0, 1, 1, {7, 45, 40, 10}},
    {IDC_COL_KIND, DlgKind::Combo, "", kDropList, 0, 0, 1, 1, {50, 43, 80, 60}},
    {-1, DlgKind::Static, "放缩因子：", 0, 0, 0, 1, 1, {140, 45, 40, 10}},
    {IDC_COL_SCALE, DlgKind::Combo, "", kDropList, 0, 0, 1, 1, {183, 43, 80, 120}},
    {-1, DlgKind::Group, "值类型", 0, 0, 0, 1, 1, {7, 61, 123, 30}},
    {IDC_COL_NUMBER, DlgKind::Radio, "数值", WS_TABSTOP | WS_GROUP, 0, 0, 1, 1, {15, 74, 44, 12}},
    {IDC_COL_TEXT, DlgKind::Radio, "文字", 0, 0, 0, 1, 1, {66, 74, 44, 12}},
    {-1, DlgKind::Group, "对齐方式", 0, 0, 0, 1, 1, {138, 61, 125, 30}},
    {IDC_COL_LEFT, DlgKind::Radio, "居左", WS_TABSTOP | WS_GROUP, 0, 0, 1, 1, {145, 74, 36, 12}},
    {IDC_COL_MID, DlgKind::Radio, "居中", 0, 0, 0, 1, 1, {183, 74, 36, 12}},
    {IDC_COL_RIGHT, DlgKind::Radio, "居右", 0, 0, 0, 1, 1, {221, 74, 36, 12}},
    {-1, DlgKind::Static, "显示宽度：", 0, 0, 0, 1, 1, {7, 101, 42, 10}},
    {IDC_COL_SHOW_WIDTH, DlgKind::Edit, "", kEdit | WS_GROUP, 0, 0, 1, 1, {50, 99, 30, 13}},
    {IDC_COL_SHOW_WIDTH_SPIN, DlgKind::Spin, "", 0, 0, 0, 1, 1, {80, 99, 11, 13}},
    {-1, DlgKind::Static, "编辑宽度：", 0, 0, 0, 1, 1, {140, 101, 42, 10}},
    {IDC_COL_EDIT_WIDTH, DlgKind::Edit, "", kEdit, 0, 0, 1, 1, {185, 99, 30, 13}},
    {IDC_COL_EDIT_WIDTH_SPIN, DlgKind::Spin, "", 0, 0, 0, 1, 1, {215, 99, 11, 13}},
    {-1, DlgKind::Static, "至少小数位：", 0, 0, 0, 1, 1, {7, 119, 48, 10}},
    {IDC_COL_LESS, DlgKind::Edit, "", kEdit, 0, 0, 1, 1, {56, 117, 24, 13}},
    {IDC_COL_LESS_SPIN, DlgKind::Spin, "", 0, 0, 0, 1, 1, {80, 117, 11, 13}},
    {-1, DlgKind::Static, "至多小数位：", 0, 0, 0, 1, 1, {140, 119, 48, 10}},
    {IDC_COL_MORE, DlgKind::Edit, "", kEdit, 0, 0, 1, 1, {191, 117, 24, 13}},
    {IDC_COL_MORE_SPIN, DlgKind::Spin, "", 0, 0, 0, 1, 1, {215, 117, 11, 13}},
    {-1, DlgKind::Static, "合计栏：", 0, 0, 0, 1, 1, {7, 137, 40, 10}},
    {IDC_COL_TOTAL, DlgKind::Combo, "", kDropList, 0, 0, 1, 1, {50, 135, 90, 60}},
    {IDOK, DlgKind::DefButton, "确定", WS_TABSTOP, 0, 0, 1, 1, {153, 162, 50, 14}},
    {IDCANCEL, DlgKind::Button, "取消", WS_TABSTOP, 0, 0, 1, 1, {213, 162, 50, 14}},
};
// The rightmost controls end at 263 and the buttons at 162 + 14 = 176, which leaves a margin of 7
// in the 270 by 183 window.
const DlgTemplate kColumnEdit = {IDD_COLUMN_EDIT, "栏属性修改", kEditor, 270, 183, kColumnEditItems,
                                 std::size(kColumnEditItems)};

// A block is given by two opposite corners, each with a column and a row. The right-hand group
// repeats the left one 110 units further on, so a change to one side should be repeated on the
// other.
const DlgItemTemplate kBlockEditItems[] = {
    {-1, DlgKind::Static, "栏名：", 0, 0, 0, 1, 1, {7, 9, 30, 10}},
    {IDC_BLK_NAME, DlgKind::Edit, "", kEdit, 0, 0, 1, 1, {40, 7, 182, 13}},
    {-1, DlgKind::Group, "左上角", 0, 0, 0, 1, 1, {7, 26, 105, 50}},
    {-1, DlgKind::Static, "栏：", 0, 0, 0, 1, 1, {15, 40, 20, 10}},
    {IDC_BLK_COL1, DlgKind::Edit, "", kEdit, 0, 0, 1, 1, {37, 38, 40, 13}},
    {IDC_BLK_COL1_SPIN, DlgKind::Spin, "", 0, 0, 0, 1, 1, {77, 38, 11, 13}},
    {-1, DlgKind::Static, "行：", 0, 0, 0, 1, 1, {15, 58, 20, 10}},
    {IDC_BLK_ROW1, DlgKind::Edit, "", kEdit, 0, 0, 1, 1, {37, 56, 40, 13}},
    {IDC_BLK_ROW1_SPIN, DlgKind::Spin, "", 0, 0, 0, 1, 1, {77, 56, 11, 13}},
    {-1, DlgKind::Group, "右下角", 0, 0, 0, 1, 1, {117, 26, 105, 50}},
    {-1, DlgKind::Static, "栏：", 0, 0, 0, 1, 1, {125, 40, 20, 10}},
    {IDC_BLK_COL2, DlgKind::Edit, "", kEdit, 0, 0, 1, 1, {147, 38, 40, 13}},
    {IDC_BLK_COL2_SPIN, DlgKind::Spin, "", 0, 0, 0, 1, 1, {187, 38, 11, 13}},
    {-1, DlgKind::Static, "行：", 0, 0, 0, 1, 1, {125, 58, 20, 10}},
    {IDC_BLK_ROW2, DlgKind::Edit, "", kEdit, 0, 0, 1, 1, {147, 56, 40, 13}},
    {IDC_BLK_ROW2_SPIN, DlgKind::Spin, "", 0, 0, 0, 1, 1, {187, 56, 11, 13}},
    {IDOK, DlgKind::DefButton, "确定", WS_TABSTOP, 0, 0, 1, 1, {112, 88, 50, 14}},
    {IDCANCEL, DlgKind::Button, "取消", WS_TABSTOP, 0, 0, 1, 1, {172, 88, 50, 14}},
};
const DlgTemplate kBlockEdit = {IDD_BLOCK_EDIT, "修改栏名、栏头单元块坐标", kEditor, 230, 110, kBlockEditItems,
                                std::size(kBlockEditItems)};

// The head or tail choice and the overprint choice are two radio sets, each started by WS_GROUP;
// the WS_GROUP on the line number ends the second. The length field is narrower because its label
// is longer: 56 + 26 and 52 + 30 both give 82, so the two spin buttons line up.
const DlgItemTemplate kFieldEditItems[] = {
    {-1, DlgKind::Static, "字域提示：", 0, 0, 0, 1, 1, {7, 9, 42, 10}},
    {IDC_FLD_PROMPT, DlgKind::Edit, "", kEdit, 0, 0, 1, 1, {52, 7, 190, 13}},
    {-1, DlgKind::Static, "显示内容：", 0, 0, 0, 1, 1, {7, 27, 42, 10}},
    {IDC_FLD_CONTENT, DlgKind::Edit, "", kEdit, 0, 0, 1, 1, {52, 25, 190, 13}},
    {-1, DlgKind::Group, "头或尾", 0, 0, 0, 1, 1, {7, 43, 120, 30}},
    {IDC_FLD_HEAD, DlgKind::Radio, "表头", WS_TABSTOP | WS_GROUP, 0, 0, 1, 1, {15, 56, 44, 12}},
    {IDC_FLD_TAIL, DlgKind::Radio, "表尾", 0, 0, 0, 1, 1, {66, 56, 44, 12}},
    {-1, DlgKind::Group, "套打吗", 0, 0, 0, 1, 1, {132, 43, 110, 30}},
    {IDC_FLD_PRINT, DlgKind::Radio, "套打", WS_TABSTOP | WS_GROUP, 0, 0, 1, 1, {140, 56, 44, 12}},
    {IDC_FLD_NO_PRINT, DlgKind::Radio, "不套打", 0, 0, 0, 1, 1, {188, 56, 50, 12}},
    {-1, DlgKind::Static, "显示行次：", 0, 0, 0, 1, 1, {7, 84, 44, 10}},
    {IDC_FLD_LINE, DlgKind::Edit, "", kEdit | WS_GROUP, 0, 0, 1, 1, {52, 82, 30, 13}},
    {IDC_FLD_LINE_SPIN, DlgKind::Spin, "", 0, 0, 0, 1, 1, {82, 82, 11, 13}},
    {-1, DlgKind::Static, "栏位置(％)：", 0, 0, 0, 1, 1, {132, 84, 50, 10}},
    {IDC_FLD_POSITION, DlgKind::Edit, "", kEdit, 0, 0, 1, 1, {184, 82, 30, 13}},
    {IDC_FLD_POSITION_SPIN, DlgKind::Spin, "", 0, 0, 0, 1, 1, {214, 82, 11, 13}},
    {-1, DlgKind::Static, "编辑框长度：", 0, 0, 0, 1, 1, {7, 102, 48, 10}},
    {IDC_FLD_LENGTH, DlgKind::Edit, "", kEdit, 0, 0, 1, 1, {56, 100, 26, 13}},
    {IDC_FLD_LENGTH_SPIN, DlgKind::Spin, "", 0, 0, 0, 1, 1, {82, 100, 11, 13}},
    {IDOK, DlgKind::DefButton, "确定", WS_TABSTOP, 0, 0, 1, 1, {132, 124, 50, 14}},
    {IDCANCEL, DlgKind::Button, "取消", WS_TABSTOP, 0, 0, 1, 1, {192, 124, 50, 14}},
};
const DlgTemplate kFieldEdit = {IDD_FIELD_EDIT, "表头表尾属性修改", kEditor, 250, 146, kFieldEditItems,
                                std::size(kFieldEditItems)};

// Gives the painters below a square, fully transparent picture. The fill cannot be left out, since
// a new QImage has undefined pixels.
QImage Canvas(int size) {
    QImage img(size, size, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    return img;
}

// A sheet of ruled paper with a pencil: the general page's picture.
QImage GeneralPicture() {
    QImage img = Canvas(90);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(70, 70, 90), 1.5));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(12, 6, 58, 76));
    p.setPen(QColor(90, 130, 200));
    // Seven rules, at y = 20, 28 and so on up to 68. The sheet ends at 82, so the last one keeps
    // clear of the lower edge.
    for (int y = 20; y < 76; y += 8) p.drawLine(18, y, 64, y);
    p.setPen(QPen(QColor(200, 60, 60), 2));
    p.drawLine(26, 8, 26, 80);
    p.setPen(QPen(QColor(60, 50, 30), 1));
    p.setBrush(QColor(240, 190, 60));
    QPolygonF pencil;
    // The first and last points form one long side and the second and third the other, both at 45
    // degrees. The point at 44, 74 is the tip, and drawPolygon closes the outline. Being painted
    // last, the pencil lies over the rules and sticks out past the sheet's right edge at 70.
    pencil << QPointF(80, 30) << QPointF(86, 36) << QPointF(52, 70) << QPointF(44, 74) << QPointF(46, 64);
    p.drawPolygon(pencil);
    return img;
}

// A column of cells with its header: a row of the column list.
QImage ColumnIcon() {
    QImage img = Canvas(32);
    QPainter p(&img);
    // Antialiasing stays off in the three list icons, since their straight lines on whole pixels
    // are sharp without it.
    p.setPen(QColor(50, 70, 120));
    p.setBrush(QColor(120, 160, 220));
    p.drawRect(9, 3, 14, 6);
    p.setBrush(Qt::white);
    // Four cells, at y = 9, 14, 19 and 24. Each is 5 high, so its lower line falls on the upper
    // line of the next and the borders stay one pixel wide; the first shares its line with the
    // header, which ends at 3 + 6 = 9.
    for (int y = 9; y < 29; y += 5) p.drawRect(9, y, 14, 5);
    return img;
}

// A wide header cell over two narrow ones: a row of the block list.
QImage BlockIcon() {
    QImage img = Canvas(32);
    QPainter p(&img);
    p.setPen(QColor(50, 70, 120));
    p.setBrush(QColor(250, 220, 120));
    p.drawRect(3, 6, 26, 9);
    p.setBrush(Qt::white);
    // The two lower cells meet at x = 16 and together span the 26 pixels of the header, from 3 to
    // 29.
    p.drawRect(3, 15, 13, 9);
    p.drawRect(16, 15, 13, 9);
    return img;
}

// A label with an entry line: a row of the field list.
QImage FieldIcon() {
    QImage img = Canvas(32);
    QPainter p(&img);
    // The thick pen draws the label's strokes; the box then gets a thin one, which must be set
    // again because a pen stays in force until it is replaced.
    p.setPen(QPen(QColor(40, 40, 40), 2));
    p.drawLine(3, 12, 12, 12);
    p.drawLine(3, 18, 10, 18);
    p.setPen(QColor(50, 70, 120));
    p.setBrush(Qt::white);
    p.drawRect(15, 9, 14, 12);
    p.setPen(QPen(QColor(40, 40, 40), 1));
    // The upright stroke inside the box stands for the text cursor and marks it as an entry field.
    p.drawLine(18, 12, 18, 18);
    return img;
}

}  // namespace

// May be called repeatedly: the flag is set before the work starts, so the registrations run once.
void InstallDocPropertiesResources() {
    static bool done = false;
    if (done) return;
    done = true;
    // The same module name as in InstallDocFrameResources, so the sheet's resources are registered
    // under the table documents' module.
    ModuleResources r("docframe");
    // Pages and editors are registered alike. A new template must be added to this list, since
    // defining it above does not register it.
    for (const DlgTemplate* t : {&kGeneral, &kColumns, &kColumnEdit, &kBlocks, &kBlockEdit, &kFields, &kFieldEdit})
        r.Dialog(t);
    // The bitmap and icons are passed as functions that paint them. The general page refers to its
    // picture by number in its item text, so that text and the id used here have to agree.
    r.Bitmap(IDB_SHEET_GENERAL, &GeneralPicture);
    r.Icon(IDI_SHEET_COLUMN, &ColumnIcon);
    r.Icon(IDI_SHEET_BLOCK, &BlockIcon);
    r.Icon(IDI_SHEET_FIELD, &FieldIcon);
}

}  // namespace vxres
