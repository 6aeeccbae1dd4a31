// Dialog templates of the report module.
#include "res/ReportResources.h"

#include <QImage>
#include <QPainter>

#include <iterator>

#include "platform/win/Resources.h"
#include "res/ModuleResources.h"
#include "res/ResourceTables.h"

namespace vxres {

using vx::win::DlgItemTemplate;
using vx::win::DlgKind;
using vx::win::DlgTemplate;

namespace {

// The frame of every report dialog: caption and system menu, without a resizing border, since the
// items have fixed positions.
constexpr DWORD kReportPopup = WS_POPUP | WS_CAPTION | WS_SYSMENU;
// Used for fields that accept typing. ES_AUTOHSCROLL lets the text run past the visible width;
// fields that a spin button alone should change use ES_READONLY instead.
constexpr DWORD kField = WS_TABSTOP | ES_AUTOHSCROLL;

// The lower group repeats the upper one 66 units further down: the number fields stand at 15 and
// 81, the names at 31 and 97, the upload numbers at 47 and 113. The mnemonics stay distinct by
// using 1 to 3 above and A to C below. Rows moved in one group should move in the other.
const DlgItemTemplate kSaveTableItems[] = {
    {-1, DlgKind::Group, "母表", 0, 0, 0, 1, 1, {7, 4, 206, 62}},
    {-1, DlgKind::Static, "&1.表    号：", 0, 0, 0, 1, 1, {15, 17, 52, 10}},
    {IDC_REPORT_MOTHER_NO, DlgKind::Edit, "", kField, 0, 0, 1, 1, {70, 15, 40, 13}},
    {-1, DlgKind::Static, "&2.表    名：", 0, 0, 0, 1, 1, {15, 33, 52, 10}},
    {IDC_REPORT_MOTHER_NAME, DlgKind::Edit, "", kField, 0, 0, 1, 1, {70, 31, 135, 13}},
    {-1, DlgKind::Static, "&3.上报表号：", 0, 0, 0, 1, 1, {15, 49, 52, 10}},
    {IDC_REPORT_MOTHER_UPLOAD, DlgKind::Edit, "", kField, 0, 0, 1, 1, {70, 47, 80, 13}},
    {-1, DlgKind::Group, "子表", 0, 0, 0, 1, 1, {7, 70, 206, 62}},
    {-1, DlgKind::Static, "&A.表    号：", 0, 0, 0, 1, 1, {15, 83, 52, 10}},
    {IDC_REPORT_CHILD_NO, DlgKind::Edit, "", kField, 0, 0, 1, 1, {70, 81, 80, 13}},
    {-1, DlgKind::Static, "&B.表    名：", 0, 0, 0, 1, 1, {15, 99, 52, 10}},
    {IDC_REPORT_CHILD_NAME, DlgKind::Edit, "", kField, 0, 0, 1, 1, {70, 97, 135, 13}},
    {-1, DlgKind::Static, "&C.上报表号：", 0, 0, 0, 1, 1, {15, 115, 52, 10}},
    {IDC_REPORT_CHILD_UPLOAD, DlgKind::Edit, "", kField, 0, 0, 1, 1, {70, 113, 80, 13}},
    {IDOK, DlgKind::DefButton, "&S.确认", WS_TABSTOP, 0, 0, 1, 1, {105, 138, 50, 14}},
    {IDCANCEL, DlgKind::Button, "&X.取消", WS_TABSTOP, 0, 0, 1, 1, {160, 138, 50, 14}},
};
// Buttons start at 138, 6 units below the end of the lower group at 70 + 62 = 132, so a further
// row in either group means moving the buttons and raising the height of 159 too.
const DlgTemplate kSaveTable = {IDD_REPORT_SAVE_TABLE, "文件保存", kReportPopup, 220, 159, kSaveTableItems,
                                std::size(kSaveTableItems)};

// The prompt has an id so that the dialog's code can set its text, and its height of 20 leaves
// room for two lines of 8 units. ES_PASSWORD is added to the common style so that typed characters
// are masked.
const DlgItemTemplate kPasswordItems[] = {
    {IDC_REPORT_PASSWORD_PROMPT, DlgKind::Static, "", 0, 0, 0, 1, 1, {7, 7, 170, 20}},
    {-1, DlgKind::Static, "密码(&P):", 0, 0, 0, 1, 1, {7, 33, 40, 10}},
    {IDC_REPORT_PASSWORD, DlgKind::Edit, "", kField | ES_PASSWORD, 0, 0, 1, 1, {50, 31, 127, 13}},
    {IDOK, DlgKind::DefButton, "确认", WS_TABSTOP, 0, 0, 1, 1, {73, 52, 50, 14}},
    {IDCANCEL, DlgKind::Button, "取消", WS_TABSTOP, 0, 0, 1, 1, {127, 52, 50, 14}},
};
// This dialog only asks for a password; choosing new ones takes the two dialogs
// IDD_REPORT_SET_PASSWORD and IDD_REPORT_CONFIRM_PASSWORD.
const DlgTemplate kPassword = {IDD_REPORT_PASSWORD, "密码", kReportPopup, 184, 73, kPasswordItems,
                               std::size(kPasswordItems)};

// ---- Page setup (831), passwords (836, 837) and report exchange (794) ----

const DlgItemTemplate kPageSetupItems[] = {
    {-1, DlgKind::Group, "纸张", 0, 0, 0, 1, 1, {7, 4, 150, 50}},
    {-1, DlgKind::Static, "宽:", 0, 0, 0, 1, 1, {14, 17, 20, 10}},
    {IDC_BPS_WIDTH, DlgKind::Edit, "", kField, 0, 0, 1, 1, {36, 15, 50, 13}},
    {IDC_BPS_WIDTH_SPIN, DlgKind::Spin, "", 0, 0, 0, 1, 1, {86, 15, 11, 13}},
    {-1, DlgKind::Static, "长:", 0, 0, 0, 1, 1, {14, 35, 20, 10}},
    {IDC_BPS_LENGTH, DlgKind::Edit, "", kField, 0, 0, 1, 1, {36, 33, 50, 13}},
    {IDC_BPS_LENGTH_SPIN, DlgKind::Spin, "", 0, 0, 0, 1, 1, {86, 33, 11, 13}},
    {IDC_BPS_MILLIMETRES, DlgKind::Radio, "毫米", WS_TABSTOP | WS_GROUP, 0, 0, 1, 1, {104, 15, 44, 12}},
    {IDC_BPS_CENTIMETRES, DlgKind::Radio, "厘米", 0, 0, 0, 1, 1, {104, 33, 44, 12}},
    {-1, DlgKind::Group, "页边距", 0, 0, 0, 1, 1, {7, 58, 150, 50}},
    {-1, DlgKind::Static, "上", 0, 0, 0, 1, 1, {14, 71, 10, 10}},
    {IDC_BPS_TOP, DlgKind::Edit, "", kField, 0, 0, 1, 1, {26, 69, 40, 13}},
    {IDC_BPS_TOP_SPIN, DlgKind::Spin, "", 0, 0, 0, 1, 1, {66, 69, 11, 13}},
    {-1, DlgKind::Static, "下", 0, 0, 0, 1, 1, {84, 71, 10, 10}},
    {IDC_BPS_BOTTOM, DlgKind::Edit, "", kField, 0, 0, 1, 1, {96, 69, 40, 13}},
    {IDC_BPS_BOTTOM_SPIN, DlgKind::Spin, "", 0, 0, 0, 1, 1, {136, 69, 11, 13}},
    {-1, DlgKind::Static, "左", 0, 0, 0, 1, 1, {14, 89, 10, 10}},
    {IDC_BPS_LEFT, DlgKind::Edit, "", kField, 0, 0, 1, 1, {26, 87, 40, 13}},
    {IDC_BPS_LEFT_SPIN, DlgKind::Spin, "", 0, 0, 0, 1, 1, {66, 87, 11, 13}},
    {-1, DlgKind::Static, "右", 0, 0, 0, 1, 1, {84, 89, 10, 10}},
    {IDC_BPS_RIGHT, DlgKind::Edit, "", kField, 0, 0, 1, 1, {96, 87, 40, 13}},
    {IDC_BPS_RIGHT_SPIN, DlgKind::Spin, "", 0, 0, 0, 1, 1, {136, 87, 11, 13}},
    {-1, DlgKind::Group, "固定参照行栏", 0, 0, 0, 1, 1, {7, 112, 150, 50}},
    {-1, DlgKind::Static, "上边固定", 0, 0, 0, 1, 1, {12, 125, 34, 10}},
    {IDC_BPS_TOP_FIXED, DlgKind::Edit, "", kField, 0, 0, 1, 1, {46, 123, 20, 13}},
    {IDC_BPS_TOP_FIXED_SPIN, DlgKind::Spin, "", 0, 0, 0, 1, 1, {66, 123, 11, 13}},
    {-1, DlgKind::Static, "下边固定", 0, 0, 0, 1, 1, {82, 125, 34, 10}},
    {IDC_BPS_BOTTOM_FIXED, DlgKind::Edit, "", kField, 0, 0, 1, 1, {116, 123, 20, 13}},
    {IDC_BPS_BOTTOM_FIXED_SPIN, DlgKind::Spin, "", 0, 0, 0, 1, 1, {136, 123, 11, 13}},
    {-1, DlgKind::Static, "左边固定", 0, 0, 0, 1, 1, {12, 143, 34, 10}},
    {IDC_BPS_LEFT_FIXED, DlgKind::Edit, "", kField, 0, 0, 1, 1, {46, 141, 20, 13}},
    {IDC_BPS_LEFT_FIXED_SPIN, DlgKind::Spin, "", 0, 0, 0, 1, 1, {66, 141, 11, 13}},
    {-1, DlgKind::Static, "右边固定", 0, 0, 0, 1, 1, {82, 143, 34, 10}},
    {IDC_BPS_RIGHT_FIXED, DlgKind::Edit, "", kField, 0, 0, 1, 1, {116, 141, 20, 13}},
    {IDC_BPS_RIGHT_FIXED_SPIN, DlgKind::Spin, "", 0, 0, 0, 1, 1, {136, 141, 11, 13}},
    {-1, DlgKind::Static, "行分页(&V)", 0, 0, 0, 1, 1, {164, 4, 50, 10}},
    {IDC_BPS_ROW_BREAKS, DlgKind::ListBox, "", WS_TABSTOP | WS_VSCROLL | LBS_MULTIPLESEL | LBS_NOTIFY, 0, 0, 1, 1,
     {164, 15, 50, 147}},
    {-1, DlgKind::Static, "栏分页(&H)", 0, 0, 0, 1, 1, {220, 4, 50, 10}},
    {IDC_BPS_COLUMN_BREAKS, DlgKind::ListBox, "", WS_TABSTOP | WS_VSCROLL | LBS_MULTIPLESEL | LBS_NOTIFY, 0, 0, 1,
     1, {220, 15, 50, 147}},
    {-1, DlgKind::Group, "预览", 0, 0, 0, 1, 1, {277, 4, 120, 110}},
    {IDC_BPS_PREVIEW, DlgKind::Picture, "", 0, 0, 0, 1, 1, {283, 15, 108, 94}},
    {IDC_BPS_WIDTH_LABEL, DlgKind::Static, "", 0, 0, 0, 1, 1, {277, 118, 120, 10}},
    {IDC_BPS_LENGTH_LABEL, DlgKind::Static, "", 0, 0, 0, 1, 1, {277, 130, 120, 10}},
    {-1, DlgKind::Static, "打印缩放", 0, 0, 0, 1, 1, {277, 146, 36, 10}},
    {IDC_BPS_ZOOM, DlgKind::Combo, "", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0, 0, 1, 1, {315, 144, 50, 120}},
    {IDC_BPS_ORDER_GROUP, DlgKind::Group, "打印顺序", 0, 0, 0, 1, 1, {7, 166, 200, 48}},
    {IDC_BPS_ROWS_FIRST, DlgKind::Radio, "先行后栏", WS_TABSTOP | WS_GROUP, 0, 0, 1, 1, {14, 178, 56, 12}},
    {IDC_BPS_COLUMNS_FIRST, DlgKind::Radio, "先栏后行", 0, 0, 0, 1, 1, {14, 194, 56, 12}},
    {-1, DlgKind::Group, "方向", 0, 0, 0, 1, 1, {212, 166, 90, 48}},
    {IDC_BPS_PORTRAIT, DlgKind::Radio, "纵向(正常)", WS_TABSTOP | WS_GROUP, 0, 0, 1, 1, {219, 178, 70, 12}},
    {IDC_BPS_LANDSCAPE, DlgKind::Radio, "横向", 0, 0, 0, 1, 1, {219, 194, 70, 12}},
    {IDOK, DlgKind::DefButton, "确定", WS_TABSTOP | WS_GROUP, 0, 0, 1, 1, {317, 172, 80, 14}},
    {IDCANCEL, DlgKind::Button, "取消", WS_TABSTOP, 0, 0, 1, 1, {317, 194, 80, 14}},
};
// Three radio pairs (unit, print order, direction) each begin with WS_GROUP, so a choice in one
// pair leaves the others alone, and WS_GROUP on the OK button closes the last. Each spin button
// touches its field, such as 36 + 50 = 86 for the width, and has no tab stop, so Tab goes from
// field to field. The two break lists use LBS_MULTIPLESEL, as a sheet can break at several rows or
// columns, and LBS_NOTIFY, so that the dialog hears of each change.
const DlgTemplate kPageSetup = {IDD_REPORT_PAGE_SETUP, "Vexlor软件--页面设置", kReportPopup, 404, 220,
                                kPageSetupItems, std::size(kPageSetupItems)};

// Both password fields are masked. The file name is a Static with an id so that the code can
// address it, while the plain captions share -1 because nothing needs to look them up.
const DlgItemTemplate kSetPasswordItems[] = {
    {-1, DlgKind::Static, "文件:", 0, 0, 0, 1, 1, {7, 9, 30, 10}},
    {IDC_SETPSD_NAME, DlgKind::Static, "", 0, 0, 0, 1, 1, {40, 9, 150, 10}},
    {-1, DlgKind::Static, "&M.修改权限密码:", 0, 0, 0, 1, 1, {7, 29, 70, 10}},
    {IDC_SETPSD_WRITE, DlgKind::Edit, "", kField | ES_PASSWORD, 0, 0, 1, 1, {80, 27, 110, 13}},
    {-1, DlgKind::Static, "&R.只读权限密码:", 0, 0, 0, 1, 1, {7, 49, 70, 10}},
    {IDC_SETPSD_READ, DlgKind::Edit, "", kField | ES_PASSWORD, 0, 0, 1, 1, {80, 47, 110, 13}},
    {IDC_SETPSD_CONFIRM, DlgKind::Button, "确认", WS_TABSTOP, 0, 0, 1, 1, {85, 70, 50, 14}},
    {IDCANCEL, DlgKind::Button, "取消", WS_TABSTOP, 0, 0, 1, 1, {140, 70, 50, 14}},
};
// The confirm button has its own id and is not a default button, so it does not get the standard
// treatment of IDOK; the dialog must handle the press and decide itself when to close.
const DlgTemplate kSetPassword = {IDD_REPORT_SET_PASSWORD, "密码设置", kReportPopup, 197, 91, kSetPasswordItems,
                                  std::size(kSetPasswordItems)};

// Asks for the passwords in the same order as the dialog before it, modify then read-only, with
// the same mnemonics M and R. The warning tells the user that the file must be saved once before
// the passwords take effect and that a forgotten one cannot be recovered. Its box of 40 units
// gives the wrapped text five lines of 8.
const DlgItemTemplate kConfirmPasswordItems[] = {
    {-1, DlgKind::Static,
     "    警告：设置了密码之后，必须保存文件一次，以便使所设置的密码有效。并且要牢牢记住密码，一旦忘记了密码，将永远无法打开这个文件。",
     0, 0, 0, 1, 1, {7, 7, 200, 40}},
    {-1, DlgKind::Static, "&M.确认修改权限密码:", 0, 0, 0, 1, 1, {7, 55, 85, 10}},
    {IDC_CONFIRMPSD_WRITE, DlgKind::Edit, "", kField | ES_PASSWORD, 0, 0, 1, 1, {95, 53, 112, 13}},
    {-1, DlgKind::Static, "&R.确认只读权限密码:", 0, 0, 0, 1, 1, {7, 75, 85, 10}},
    {IDC_CONFIRMPSD_READ, DlgKind::Edit, "", kField | ES_PASSWORD, 0, 0, 1, 1, {95, 73, 112, 13}},
    {IDOK, DlgKind::DefButton, "确认", WS_TABSTOP, 0, 0, 1, 1, {102, 96, 50, 14}},
    {IDCANCEL, DlgKind::Button, "取消", WS_TABSTOP, 0, 0, 1, 1, {157, 96, 50, 14}},
};
// Here the confirming button is IDOK and the default, so Enter accepts, unlike in the dialog that
// sets the passwords.
const DlgTemplate kConfirmPassword = {IDD_REPORT_CONFIRM_PASSWORD, "确认密码", kReportPopup, 214, 117,
                                      kConfirmPasswordItems, std::size(kConfirmPasswordItems)};

// The file field is read-only, so a path gets there through the browse button and not by typing;
// it keeps its tab stop so that its text can still be reached and copied. The tree and the list
// share one height, and the list allows a single selected row. IDOK is captioned as the export
// command, so the dialog's OK handling is where the export starts.
const DlgItemTemplate kExchangeItems[] = {
    {-1, DlgKind::Static, "&K.备份件：", 0, 0, 0, 1, 1, {7, 9, 45, 10}},
    {IDC_EXCHANGE_FILE, DlgKind::Edit, "", WS_TABSTOP | ES_AUTOHSCROLL | ES_READONLY, 0, 0, 1, 1, {54, 7, 300, 13}},
    {IDC_EXCHANGE_BROWSE, DlgKind::Button, "&B", WS_TABSTOP, 0, 0, 1, 1, {356, 7, 16, 13}},
    {IDC_EXCHANGE_TREE, DlgKind::Tree, "",
     WS_TABSTOP | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS, 0, 0, 1, 1,
     {7, 26, 150, 170}},
    {IDC_EXCHANGE_LIST, DlgKind::ListCtrl, "",
     WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, 0, 0, 1, 1,
     {162, 26, 210, 170}},
    {-1, DlgKind::Static, "&R.上报单位：", 0, 0, 0, 1, 1, {7, 206, 50, 10}},
    {IDC_EXCHANGE_UNIT, DlgKind::Edit, "", kField, 0, 0, 1, 1, {58, 204, 180, 13}},
    {IDOK, DlgKind::DefButton, "&S.导出", WS_TABSTOP, 0, 0, 1, 1, {262, 203, 52, 14}},
    {IDCANCEL, DlgKind::Button, "&X.关闭", WS_TABSTOP, 0, 0, 1, 1, {320, 203, 52, 14}},
};
// The page-order pictures (71 x 47): four numbered pages and the path the
// printing takes, across first (columns first) or down first (rows first).
QImage PageOrder(bool columnsFirst) {
    // RGB32 has no transparency, so the grey fill becomes the visible background around the pages.
    // It also replaces the undefined pixels of a new image.
    QImage img(71, 47, QImage::Format_RGB32);
    img.fill(QColor(192, 192, 192));
    QPainter p(&img);
    // Index 0 is top left, 1 top right, 2 bottom left and 3 bottom right. The pages leave a gap of
    // 10 pixels across (30 to 40) and 5 down (21 to 26), which the path line below has to bridge.
    const QRect pages[] = {{8, 4, 22, 17}, {40, 4, 22, 17}, {8, 26, 22, 17}, {40, 26, 22, 17}};
    // Entry i is the page printed as number i + 1. Across first gives 0, 1, 2, 3, so the top right
    // page is number 2; down first gives 0, 2, 1, 3, so the bottom left page is. The first and
    // last pages are the same either way.
    const int order[] = {0, columnsFirst ? 1 : 2, columnsFirst ? 2 : 1, 3};
    QFont font = p.font();
    // A size in pixels rather than points keeps the digits the same height whatever the screen
    // resolution, so they fit the 17-pixel pages.
    font.setPixelSize(11);
    p.setFont(font);
    for (int i = 0; i < 4; ++i) {
        p.setPen(Qt::black);
        p.setBrush(Qt::white);
        p.drawRect(pages[order[i]]);
        // The number comes from the loop counter and the place from order, so with down first the
        // second pass writes 2 on pages[2], the bottom left one.
        p.drawText(pages[order[i]], Qt::AlignCenter, QString::number(i + 1));
    }
    // Set after the loop, because the loop changes the pen for each page, and drawn last so that
    // the line lies over the page borders.
    p.setPen(QPen(QColor(0, 0, 160), 2));
    // Only the step from the first to the second page is drawn, which is enough to tell the two
    // pictures apart. QRect::center rounds down to whole pixels: the first page gives (18, 12),
    // the page to its right (50, 12) and the page below it (18, 34).
    const QPoint a = pages[order[0]].center(), b = pages[order[1]].center();
    // Both ends are pulled in from the centres to keep the line off the digits. Across first runs
    // from (26, 12) to (42, 12), down first from (18, 18) to (18, 28); either way the line crosses
    // the gap and ends just inside both pages.
    p.drawLine(a + QPoint(columnsFirst ? 8 : 0, columnsFirst ? 0 : 6), b - QPoint(columnsFirst ? 8 : 0, columnsFirst ? 0 : 6));
    return img;
}
// The exchange list's rows: a sheet with a tick for a valid place, with a
// cross for none.
QImage ExchangeRow(bool valid) {
    QImage img(16, 16, QImage::Format_ARGB32);
    // Clears the undefined pixels, and leaves the area around the sheet transparent so that the
    // list's own background shows through.
    img.fill(Qt::transparent);
    QPainter p(&img);
    // Smooths the slanted strokes of the tick and the cross.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(60, 60, 60));
    p.setBrush(Qt::white);
    p.drawRect(2, 1, 10, 13);
    // The mark is two pixels wide and differs in shape as well as colour, so the rows can be told
    // apart without relying on green and red.
    p.setPen(QPen(valid ? QColor(0, 140, 0) : QColor(200, 0, 0), 2));
    if (valid) {
        // The two strokes meet at (9, 13) to form the tick, and the long one runs past the sheet's
        // right edge at 12 up to column 15.
        p.drawLine(6, 10, 9, 13);
        p.drawLine(9, 13, 15, 5);
    } else {
        // Two diagonals over one square from 7 to 14, so the cross overlaps the lower right of the
        // sheet just as the tick does.
        p.drawLine(7, 7, 14, 14);
        p.drawLine(14, 7, 7, 14);
    }
    return img;
}
// An image factory is a plain function pointer without arguments, so the flag is fixed by a named
// function for each picture. Separate functions also give the two icons distinct addresses, which
// is what Claim records.
QImage ExchangeValidIcon() { return ExchangeRow(true); }
QImage ExchangeInvalidIcon() { return ExchangeRow(false); }

// True means the path goes across to the next page on the right, and false means it goes down to
// the page below.
QImage ColumnsFirstPicture() { return PageOrder(true); }
QImage RowsFirstPicture() { return PageOrder(false); }

// The right margin is 7: the list ends at 162 + 210 = 372, in line with the browse and close
// buttons, and the dialog is 379 wide.
const DlgTemplate kExchange = {IDD_REPORT_EXCHANGE, "", kReportPopup, 379, 224, kExchangeItems,
                               std::size(kExchangeItems)};
// Only the formula can be typed. Cell, hint, result and area are Static items with their own ids,
// so the code can write to them while the user cannot. The pause option is a single Radio in its
// own group, not a Check, and code that reads or changes it has to treat it as one.
const DlgItemTemplate kCalculateItems[] = {
    {-1, DlgKind::Static, "单元格：", 0, 0, 0, 1, 1, {7, 9, 36, 10}},
    {IDC_REPORT_CALC_CELL, DlgKind::Static, "", 0, 0, 0, 1, 1, {45, 9, 80, 10}},
    {-1, DlgKind::Static, "公  式：", 0, 0, 0, 1, 1, {7, 25, 36, 10}},
    {IDC_REPORT_CALC_FORMULA, DlgKind::Edit, "", kField, 0, 0, 1, 1, {45, 23, 220, 13}},
    {-1, DlgKind::Static, "提  示：", 0, 0, 0, 1, 1, {7, 43, 36, 10}},
    {IDC_REPORT_CALC_HINT, DlgKind::Static, "", 0, 0, 0, 1, 1, {45, 43, 220, 10}},
    {-1, DlgKind::Static, "结  果：", 0, 0, 0, 1, 1, {7, 59, 36, 10}},
    {IDC_REPORT_CALC_RESULT, DlgKind::Static, "", 0, 0, 0, 1, 1, {45, 59, 220, 10}},
    {-1, DlgKind::Static, "区  域：", 0, 0, 0, 1, 1, {7, 75, 36, 10}},
    {IDC_REPORT_CALC_AREA, DlgKind::Static, "", 0, 0, 0, 1, 1, {45, 75, 220, 10}},
    {IDC_REPORT_CALC_PAUSE, DlgKind::Radio, "在公式错误处暂停", WS_GROUP | WS_TABSTOP, 0, 0, 1, 1, {7, 93, 100, 12}},
    {IDC_REPORT_CALC_RUN, DlgKind::DefButton, "&B.开始", WS_TABSTOP, 0, 0, 1, 1, {107, 112, 50, 14}},
    {IDC_REPORT_CALC_NEXT, DlgKind::Button, "&N.下一个", WS_TABSTOP, 0, 0, 1, 1, {161, 112, 50, 14}},
    {IDCANCEL, DlgKind::Button, "&X.取消", WS_TABSTOP, 0, 0, 1, 1, {215, 112, 50, 14}},
};
// There is no IDOK here: the default button is the start command, so Enter begins the calculation
// instead of accepting and closing. The buttons end at 215 + 50 = 265, level with the formula
// field.
const DlgTemplate kCalculate = {IDD_REPORT_CALCULATE, "按公式填制报表:", kReportPopup, 272, 133, kCalculateItems,
                                std::size(kCalculateItems)};

// Start, next and pause work on the same plan as in the calculation dialog but have ids of their
// own, so handlers cannot be shared by id alone. The list allows one selected row, so at most one
// entry is current at a time.
const DlgItemTemplate kAuditItems[] = {
    {IDC_REPORT_AUDIT_LIST, DlgKind::ListCtrl, "", WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS,
     0, 0, 1, 1, {7, 7, 330, 140}},
    {-1, DlgKind::Static, "审核区域：", 0, 0, 0, 1, 1, {7, 155, 40, 10}},
    {IDC_REPORT_AUDIT_AREA, DlgKind::Static, "", 0, 0, 0, 1, 1, {50, 155, 200, 10}},
    {IDC_REPORT_AUDIT_PAUSE, DlgKind::Radio, "&E.在公式错误处暂停", WS_GROUP | WS_TABSTOP, 0, 0, 1, 1, {7, 170, 110, 12}},
    {IDC_REPORT_AUDIT_RUN, DlgKind::DefButton, "&B.开始", WS_TABSTOP, 0, 0, 1, 1, {179, 188, 50, 14}},
    {IDC_REPORT_AUDIT_NEXT, DlgKind::Button, "&N.下一个", WS_TABSTOP, 0, 0, 1, 1, {233, 188, 50, 14}},
    {IDCANCEL, DlgKind::Button, "&X.取消", WS_TABSTOP, 0, 0, 1, 1, {287, 188, 50, 14}},
};
// Enter reaches the start button here too, as it is the default and no item uses IDOK. List and
// buttons both end at 337, which leaves a margin of 7 in the width of 344.
const DlgTemplate kAudit = {IDD_REPORT_AUDIT, "报表审核", kReportPopup, 344, 209, kAuditItems, std::size(kAuditItems)};

// ES_WANTRETURN makes Enter insert a line break in the text box; without it, Enter would press the
// default button and start the summing while the user was still typing. Scale and decimals are
// read-only fields without a tab stop, so their values change through the spin buttons beside
// them, at 137 + 40 = 177 and 247 + 29 = 276.
const DlgItemTemplate kConsolidateItems[] = {
    {IDC_REPORT_SUM_TEXT, DlgKind::Edit, "",
     WS_TABSTOP | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL, 0, 0, 1, 1,
     {7, 7, 326, 120}},
    {-1, DlgKind::Static, "目标报表：", 0, 0, 0, 1, 1, {7, 135, 40, 10}},
    {IDC_REPORT_SUM_TARGET, DlgKind::Static, "", 0, 0, 0, 1, 1, {50, 135, 283, 10}},
    {IDC_REPORT_SUM_CLEAR, DlgKind::Check, "&Q.清空目标表", WS_TABSTOP, 0, 0, 1, 1, {7, 150, 70, 12}},
    {-1, DlgKind::Static, "&A.缩小倍数：", 0, 0, 0, 1, 1, {85, 152, 50, 10}},
    {IDC_REPORT_SUM_SCALE, DlgKind::Edit, "", ES_READONLY, 0, 0, 1, 1, {137, 150, 40, 13}},
    {IDC_REPORT_SUM_SCALE_SPIN, DlgKind::Spin, "", 0, 0, 0, 1, 1, {177, 150, 11, 13}},
    {-1, DlgKind::Static, "&B.小数位数：", 0, 0, 0, 1, 1, {195, 152, 50, 10}},
    {IDC_REPORT_SUM_DECIMALS, DlgKind::Edit, "", ES_READONLY, 0, 0, 1, 1, {247, 150, 29, 13}},
    {IDC_REPORT_SUM_DECIMALS_SPIN, DlgKind::Spin, "", 0, 0, 0, 1, 1, {276, 150, 11, 13}},
    {IDC_REPORT_SUM_EDIT_PROGRAM, DlgKind::Button, "&E.编辑“源报表生成程序”", WS_TABSTOP, 0, 0, 1, 1,
     {7, 170, 106, 14}},
    {IDC_REPORT_SUM_GENERATE, DlgKind::Button, "&R.用源报表程序生成源报表", WS_TABSTOP, 0, 0, 1, 1,
     {117, 170, 106, 14}},
    {IDC_REPORT_SUM_EDIT_SOURCES, DlgKind::Button, "&F.编辑参与汇总的源报表", WS_TABSTOP, 0, 0, 1, 1,
     {227, 170, 106, 14}},
    {IDOK, DlgKind::DefButton, "汇总(&S)", WS_TABSTOP, 0, 0, 1, 1, {229, 190, 50, 14}},
    {IDCANCEL, DlgKind::Button, "取消(&X)", WS_TABSTOP, 0, 0, 1, 1, {283, 190, 50, 14}},
};
// The three buttons for the source reports are 106 wide with gaps of 4 (7 to 113, 117 to 223, 227
// to 333) and so end level with the text box. A longer caption has no spare width to grow into.
const DlgTemplate kConsolidate = {IDD_REPORT_CONSOLIDATE, "报表汇总", kReportPopup, 340, 211, kConsolidateItems,
                                  std::size(kConsolidateItems)};

// ---- Cell dialogs: rows and columns (825), alignment (826), sizes (829), number format (833) ----

const DlgItemTemplate kRowColumnItems[] = {
    {-1, DlgKind::Static, "从第", 0, 0, 0, 1, 1, {10, 12, 20, 10}},
    {IDC_BRC_START_ROW, DlgKind::Edit, "", kField, 0, 0, 1, 1, {32, 10, 36, 13}},
    {IDC_BRC_START_ROW_SPIN, DlgKind::Spin, "", 0, 0, 0, 1, 1, {68, 10, 11, 13}},
    {IDC_BRC_ROW_LABEL, DlgKind::Static, "", 0, 0, 0, 1, 1, {84, 12, 60, 10}},
    {-1, DlgKind::Static, "从第", 0, 0, 0, 1, 1, {10, 30, 20, 10}},
    {IDC_BRC_START_COLUMN, DlgKind::Edit, "", kField, 0, 0, 1, 1, {32, 28, 36, 13}},
    {IDC_BRC_START_COLUMN_SPIN, DlgKind::Spin, "", 0, 0, 0, 1, 1, {68, 28, 11, 13}},
    {IDC_BRC_COLUMN_LABEL, DlgKind::Static, "", 0, 0, 0, 1, 1, {84, 30, 60, 10}},
    {-1, DlgKind::Static, "行数：", 0, 0, 0, 1, 1, {10, 52, 24, 10}},
    {IDC_BRC_ROWS, DlgKind::Edit, "", kField, 0, 0, 1, 1, {36, 50, 32, 13}},
    {IDC_BRC_ROWS_SPIN, DlgKind::Spin, "", 0, 0, 0, 1, 1, {68, 50, 11, 13}},
    {-1, DlgKind::Static, "栏数：", 0, 0, 0, 1, 1, {84, 52, 24, 10}},
    {IDC_BRC_COLUMNS, DlgKind::Edit, "", kField, 0, 0, 1, 1, {110, 50, 32, 13}},
    {IDC_BRC_COLUMNS_SPIN, DlgKind::Spin, "", 0, 0, 0, 1, 1, {142, 50, 11, 13}},
    {IDOK, DlgKind::DefButton, "确定", WS_TABSTOP, 0, 0, 1, 1, {162, 10, 50, 14}},
    {IDCANCEL, DlgKind::Button, "取消", WS_TABSTOP, 0, 0, 1, 1, {162, 30, 50, 14}},
};
// The first two lines set the starting row and column, and the third sets how many of each. The
// labels after the starting fields have ids, so the dialog's code can change their wording. Fields
// here accept typing as well as the spin buttons, so the template alone does not keep a value in
// range.
const DlgTemplate kRowColumn = {IDD_REPORT_ROW_COLUMN, "行、栏操作", kReportPopup, 220, 72, kRowColumnItems,
                                std::size(kRowColumnItems)};

// The ids are consecutive numbers in template order: 1041 to 1048 for horizontal and 1049 to 1052
// for vertical alignment. Adding 4 to a choice in the left column gives its across-columns form,
// such as 1041 (left) and 1045 (left across columns). Renumbering has to go together with the code
// that reads these buttons.
const DlgItemTemplate kAlignItems[] = {
    {-1, DlgKind::Group, "水平对齐", 0, 0, 0, 1, 1, {7, 4, 130, 84}},
    {1041, DlgKind::Radio, "居左(&A)", WS_TABSTOP | WS_GROUP, 0, 0, 1, 1, {14, 16, 56, 12}},
    {1042, DlgKind::Radio, "居右(&B)", 0, 0, 0, 1, 1, {14, 32, 56, 12}},
    {1043, DlgKind::Radio, "居中(&C)", 0, 0, 0, 1, 1, {14, 48, 56, 12}},
    {1044, DlgKind::Radio, "分散(&D)", 0, 0, 0, 1, 1, {14, 64, 56, 12}},
    {1045, DlgKind::Radio, "跨栏居左(&E)", 0, 0, 0, 1, 1, {72, 16, 62, 12}},
    {1046, DlgKind::Radio, "跨栏居右(&F)", 0, 0, 0, 1, 1, {72, 32, 62, 12}},
    {1047, DlgKind::Radio, "跨栏居中(&G)", 0, 0, 0, 1, 1, {72, 48, 62, 12}},
    {1048, DlgKind::Radio, "跨栏分散(&H)", 0, 0, 0, 1, 1, {72, 64, 62, 12}},
    {-1, DlgKind::Group, "垂直对齐", 0, 0, 0, 1, 1, {142, 4, 70, 84}},
    {1049, DlgKind::Radio, "居中(&I)", WS_TABSTOP | WS_GROUP, 0, 0, 1, 1, {150, 16, 56, 12}},
    {1050, DlgKind::Radio, "靠下(&J)", 0, 0, 0, 1, 1, {150, 32, 56, 12}},
    {1051, DlgKind::Radio, "靠上(&K)", 0, 0, 0, 1, 1, {150, 48, 56, 12}},
    {1052, DlgKind::Radio, "跨行(&L)", 0, 0, 0, 1, 1, {150, 64, 56, 12}},
    {IDOK, DlgKind::DefButton, "确定", WS_TABSTOP | WS_GROUP, 0, 0, 1, 1, {106, 94, 50, 14}},
    {IDCANCEL, DlgKind::Button, "取消", WS_TABSTOP, 0, 0, 1, 1, {162, 94, 50, 14}},
};
// WS_GROUP on 1041, on 1049 and on the OK button marks off two independent radio groups. Without
// it on 1049, picking a vertical alignment would clear the horizontal one.
const DlgTemplate kAlign = {IDD_REPORT_ALIGN, "对齐格式", kReportPopup, 220, 114, kAlignItems,
                            std::size(kAlignItems)};

// The column half is the row half moved 155 units to the right: the group boxes start at 7 and
// 162, the first fields at 36 and 191, the size fields at 56 and 211. Each half has its own check
// box for leaving that size as it is, so heights and widths can be changed independently.
const DlgItemTemplate kCellSizeItems[] = {
    {-1, DlgKind::Group, "行高", 0, 0, 0, 1, 1, {7, 4, 150, 82}},
    {IDC_BCS_ROWS_LABEL, DlgKind::Static, "", 0, 0, 0, 1, 1, {14, 16, 40, 10}},
    {IDC_BCS_HEIGHT_SUM, DlgKind::Static, "", 0, 0, 0, 1, 1, {60, 16, 90, 10}},
    {-1, DlgKind::Static, "从行", 0, 0, 0, 1, 1, {14, 32, 20, 10}},
    {IDC_BCS_START_ROW, DlgKind::Edit, "", kField, 0, 0, 1, 1, {36, 30, 30, 13}},
    {IDC_BCS_START_ROW_SPIN, DlgKind::Spin, "", 0, 0, 0, 1, 1, {66, 30, 11, 13}},
    {-1, DlgKind::Static, "到", 0, 0, 0, 1, 1, {82, 32, 10, 10}},
    {IDC_BCS_END_ROW, DlgKind::Edit, "", kField, 0, 0, 1, 1, {94, 30, 30, 13}},
    {IDC_BCS_END_ROW_SPIN, DlgKind::Spin, "", 0, 0, 0, 1, 1, {124, 30, 11, 13}},
    {-1, DlgKind::Static, "行高(毫米)", 0, 0, 0, 1, 1, {14, 50, 40, 10}},
    {IDC_BCS_HEIGHT, DlgKind::Edit, "", kField, 0, 0, 1, 1, {56, 48, 40, 13}},
    {IDC_BCS_HEIGHT_SPIN, DlgKind::Spin, "", 0, 0, 0, 1, 1, {96, 48, 11, 13}},
    {IDC_BCS_KEEP_HEIGHT, DlgKind::Check, "行高保持原状", WS_TABSTOP, 0, 0, 1, 1, {14, 68, 80, 12}},
    {-1, DlgKind::Group, "栏宽", 0, 0, 0, 1, 1, {162, 4, 150, 82}},
    {IDC_BCS_COLUMNS_LABEL, DlgKind::Static, "", 0, 0, 0, 1, 1, {169, 16, 40, 10}},
    {IDC_BCS_WIDTH_SUM, DlgKind::Static, "", 0, 0, 0, 1, 1, {215, 16, 90, 10}},
    {-1, DlgKind::Static, "从栏", 0, 0, 0, 1, 1, {169, 32, 20, 10}},
    {IDC_BCS_START_COLUMN, DlgKind::Edit, "", kField, 0, 0, 1, 1, {191, 30, 30, 13}},
    {IDC_BCS_START_COLUMN_SPIN, DlgKind::Spin, "", 0, 0, 0, 1, 1, {221, 30, 11, 13}},
    {-1, DlgKind::Static, "到", 0, 0, 0, 1, 1, {237, 32, 10, 10}},
    {IDC_BCS_END_COLUMN, DlgKind::Edit, "", kField, 0, 0, 1, 1, {249, 30, 30, 13}},
    {IDC_BCS_END_COLUMN_SPIN, DlgKind::Spin, "", 0, 0, 0, 1, 1, {279, 30, 11, 13}},
    {-1, DlgKind::Static, "栏宽(毫米)", 0, 0, 0, 1, 1, {169, 50, 40, 10}},
    {IDC_BCS_WIDTH, DlgKind::Edit, "", kField, 0, 0, 1, 1, {211, 48, 40, 13}},
    {IDC_BCS_WIDTH_SPIN, DlgKind::Spin, "", 0, 0, 0, 1, 1, {251, 48, 11, 13}},
    {IDC_BCS_KEEP_WIDTH, DlgKind::Check, "栏宽保持原状", WS_TABSTOP, 0, 0, 1, 1, {169, 68, 80, 12}},
    {IDOK, DlgKind::DefButton, "确定", WS_TABSTOP, 0, 0, 1, 1, {206, 92, 50, 14}},
    {IDCANCEL, DlgKind::Button, "取消", WS_TABSTOP, 0, 0, 1, 1, {262, 92, 50, 14}},
};
// Sizes are shown in millimetres, as the labels say, so the dialog's code must convert if it
// stores them in another unit. The right half ends at 162 + 150 = 312, which leaves 8 units in the
// width of 320.
const DlgTemplate kCellSize = {IDD_REPORT_CELL_SIZE, "行高列宽设置", kReportPopup, 320, 112, kCellSizeItems,
                               std::size(kCellSizeItems)};

// The least and the most to keep are read-only fields moved by their spin buttons. Nothing in the
// template ties the two together, so keeping the least from passing the most is up to the dialog's
// code.
const DlgItemTemplate kNumberFormatItems[] = {
    {-1, DlgKind::Group, "类型", 0, 0, 0, 1, 1, {7, 4, 90, 46}},
    {IDC_BNF_NUMBER, DlgKind::Radio, "&N.数值型", WS_TABSTOP | WS_GROUP, 0, 0, 1, 1, {14, 16, 70, 12}},
    {IDC_BNF_TEXT, DlgKind::Radio, "&C.文字型", 0, 0, 0, 1, 1, {14, 32, 70, 12}},
    {-1, DlgKind::Static, "至少保留", 0, 0, 0, 1, 1, {7, 58, 34, 10}},
    {IDC_BNF_MIN, DlgKind::Edit, "", ES_READONLY, 0, 0, 1, 1, {43, 56, 48, 13}},
    {IDC_BNF_MIN_SPIN, DlgKind::Spin, "", 0, 0, 0, 1, 1, {91, 56, 11, 13}},
    {-1, DlgKind::Static, "最多保留", 0, 0, 0, 1, 1, {7, 76, 34, 10}},
    {IDC_BNF_MAX, DlgKind::Edit, "", ES_READONLY, 0, 0, 1, 1, {43, 74, 48, 13}},
    {IDC_BNF_MAX_SPIN, DlgKind::Spin, "", 0, 0, 0, 1, 1, {91, 74, 11, 13}},
    {IDC_BNF_KEEP, DlgKind::Check, "保持原状", WS_TABSTOP, 0, 0, 1, 1, {7, 94, 70, 12}},
    {-1, DlgKind::Group, "格式预览", 0, 0, 0, 1, 1, {104, 4, 150, 102}},
    {IDC_BNF_PREVIEW, DlgKind::Static, "", 0, 0, 0, 1, 1, {110, 16, 138, 84}},
    {IDOK, DlgKind::DefButton, "确定", WS_TABSTOP, 0, 0, 1, 1, {260, 8, 50, 14}},
    {IDCANCEL, DlgKind::Button, "取消", WS_TABSTOP, 0, 0, 1, 1, {260, 28, 50, 14}},
};
// The preview is a Static of 138 by 84 inside its group box, with an id so that the code can
// refresh it as the choices change.
const DlgTemplate kNumberFormat = {IDD_REPORT_NUMBER_FORMAT, "Vexlor软件", kReportPopup, 318, 112,
                                   kNumberFormatItems, std::size(kNumberFormatItems)};

}  // namespace

// All the dialogs go in under the module name "report", so DialogsOf("report") returns them in id
// order whatever the order of the calls below. The flag skips the work on later calls; Claim would
// also turn away the same tables.
void InstallReportResources() {
    static bool done = false;
    if (done) return;
    done = true;
    ModuleResources r("report");
    r.Dialog(&kSaveTable);
    r.Dialog(&kPassword);
    r.Dialog(&kPageSetup);
    r.Dialog(&kSetPassword);
    r.Dialog(&kConfirmPassword);
    r.Dialog(&kExchange);
    r.Dialog(&kRowColumn);
    r.Dialog(&kAlign);
    r.Dialog(&kCellSize);
    r.Dialog(&kNumberFormat);
    // The pictures are handed over as functions, and bitmaps and icons are claimed as separate
    // kinds, so a bitmap and an icon may carry the same number.
    r.Bitmap(IDB_REPORT_COLUMNS_FIRST, &ColumnsFirstPicture);
    r.Bitmap(IDB_REPORT_ROWS_FIRST, &RowsFirstPicture);
    r.Icon(IDI_REPORT_EXCHANGE_VALID, &ExchangeValidIcon);
    r.Icon(IDI_REPORT_EXCHANGE_INVALID, &ExchangeInvalidIcon);
    r.Dialog(&kCalculate);
    r.Dialog(&kAudit);
    r.Dialog(&kConsolidate);
}

}  // namespace vxres
