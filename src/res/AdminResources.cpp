// Dialog templates and pictures of system administration.
#include "res/AdminResources.h"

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

// Supplies the layouts and the painted pictures of the administration dialogs. A dialog is a pair
// of constant tables: its items, and a template that points at them and adds title, style and
// size. A picture is a function that paints a QImage when called. InstallAdminResources ties both
// to their resource numbers and has to run before they are looked up. An item's rectangle is left,
// top, width and height; the dialogs share a caption and a close box but have no sizing border.
constexpr DWORD kAdminPopup = WS_POPUP | WS_CAPTION | WS_SYSMENU;

// Items numbered -1 share that number and cannot be addressed singly; the two field labels have
// their own, so the dialog can reach them. ES_PASSWORD masks both entries. An icon's text is the
// number of its picture.
const DlgItemTemplate kPasswordItems[] = {
    {-1, DlgKind::Icon, "610", 0, 0, 0, 1, 1, {7, 7, 20, 20}},
    {-1, DlgKind::Static, "设置口令是保护操作员身份的有效手段", 0, 0, 0, 1, 1, {34, 10, 150, 10}},
    {IDC_PASSWORD_FIRST_LABEL, DlgKind::Static, "输入口令：", 0, 0, 0, 1, 1, {34, 33, 48, 10}},
    {IDC_PASSWORD_FIRST, DlgKind::Edit, "", WS_TABSTOP | ES_PASSWORD | ES_AUTOHSCROLL, 0, 0, 1, 1,
     {84, 31, 90, 13}},
    {IDC_PASSWORD_SECOND_LABEL, DlgKind::Static, "确认口令：", 0, 0, 0, 1, 1, {34, 52, 48, 10}},
    {IDC_PASSWORD_SECOND, DlgKind::Edit, "", WS_TABSTOP | ES_PASSWORD | ES_AUTOHSCROLL, 0, 0, 1, 1,
     {84, 50, 90, 13}},
    {IDOK, DlgKind::DefButton, "&S.确定", WS_TABSTOP, 0, 0, 1, 1, {70, 72, 50, 14}},
    {IDCANCEL, DlgKind::Button, "&X.取消", WS_TABSTOP, 0, 0, 1, 1, {124, 72, 50, 14}},
};
// The item count comes from std::size and follows the table; the width and height do not, and must
// be enlarged by hand when items outgrow them.
const DlgTemplate kPassword = {IDD_PASSWORD, "操作员口令设置", kAdminPopup, 186, 93, kPasswordItems,
                               std::size(kPasswordItems)};

// LBS_WANTKEYBOARDINPUT passes key presses in the year list on to the dialog, which the Delete key
// named in the hint depends on. The list ends at 27 + 70 = 97, just above that hint at 99.
const DlgItemTemplate kYearFilesItems[] = {
    {-1, DlgKind::Static, "路径:", 0, 0, 0, 1, 1, {7, 9, 24, 10}},
    {IDC_YEAR_FOLDER, DlgKind::Edit, "", WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 1, 1, {32, 7, 180, 13}},
    {IDC_YEAR_BROWSE, DlgKind::Button, "&B", WS_TABSTOP, 0, 0, 1, 1, {214, 7, 16, 13}},
    {-1, DlgKind::Static, "输入新建年度:", 0, 0, 0, 1, 1, {7, 29, 56, 10}},
    {IDC_YEAR_YEAR, DlgKind::Edit, "", WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 1, 1, {64, 27, 40, 13}},
    {-1, DlgKind::Static, "已有年度文件->", 0, 0, 0, 1, 1, {112, 29, 60, 10}},
    {IDC_YEAR_LIST, DlgKind::ListBox, "", WS_TABSTOP | WS_VSCROLL | LBS_SORT | LBS_NOTIFY | LBS_WANTKEYBOARDINPUT,
     0, 0, 1, 1, {174, 27, 56, 70}},
    {-1, DlgKind::Static, "删除: Delete", 0, 0, 0, 1, 1, {174, 99, 56, 10}},
    {-1, DlgKind::Static,
     "新建年度文件可从已有年度文件结转各项数据；建立或删除年度文件之前，请先备份数据。", 0, 0, 0, 1, 1,
     {7, 46, 160, 40}},
    {IDOK, DlgKind::DefButton, "&N.新建", WS_TABSTOP, 0, 0, 1, 1, {62, 92, 50, 14}},
    {IDCANCEL, DlgKind::Button, "&X.关闭", WS_TABSTOP, 0, 0, 1, 1, {116, 92, 50, 14}},
};
const DlgTemplate kYearFiles = {IDD_YEAR_FILES, "建立新年度数据文件", kAdminPopup, 237, 114, kYearFilesItems,
                                std::size(kYearFilesItems)};

// The list box sorts the years, while the folders have no LBS_SORT and keep the order in which
// they are added. The default button has its own number instead of IDOK, so Enter reports
// IDC_SEARCH_OPEN.
const DlgItemTemplate kSearchItems[] = {
    {-1, DlgKind::Static, "&N.搜索位置：", 0, 0, 0, 1, 1, {7, 9, 52, 10}},
    {IDC_SEARCH_LOCATION, DlgKind::Edit, "", WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 1, 1, {60, 7, 150, 13}},
    {IDC_SEARCH_BROWSE, DlgKind::Button, "浏览...", WS_TABSTOP, 0, 0, 1, 1, {214, 7, 44, 13}},
    {IDC_SEARCH_FOLDERS, DlgKind::ListBox, "", WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | LBS_NOTIFY, 0, 0, 1, 1,
     {7, 26, 203, 100}},
    {IDC_SEARCH_YEARS, DlgKind::ListBox, "", WS_TABSTOP | WS_VSCROLL | LBS_SORT | LBS_NOTIFY, 0, 0, 1, 1,
     {214, 26, 44, 46}},
    {IDC_SEARCH_START, DlgKind::Button, "搜索", WS_TABSTOP, 0, 0, 1, 1, {7, 131, 50, 14}},
    {IDC_SEARCH_OPEN, DlgKind::DefButton, "打开", WS_TABSTOP, 0, 0, 1, 1, {154, 131, 50, 14}},
    {IDCANCEL, DlgKind::Button, "取消", WS_TABSTOP, 0, 0, 1, 1, {208, 131, 50, 14}},
};
const DlgTemplate kSearch = {IDD_ACCOUNT_SET_SEARCH, "建立新账套", kAdminPopup, 265, 152, kSearchItems,
                             std::size(kSearchItems)};

// CBS_DROPDOWNLIST lets the operator be picked but not typed. The combo's height of 100 includes
// its opened list, so it may overlap the items below.
const DlgItemTemplate kLogInItems[] = {
    {IDC_LOGIN_BROWSE, DlgKind::Button, "&B.浏览账套的根文件夹", WS_TABSTOP, 0, 0, 1, 1, {7, 7, 100, 14}},
    {IDC_LOGIN_TREE, DlgKind::Tree, "",
     WS_TABSTOP | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS, 0, 0, 1, 1,
     {7, 25, 200, 150}},
    {-1, DlgKind::Icon, "611", 0, 0, 0, 1, 1, {214, 25, 20, 20}},
    {-1, DlgKind::Static, "&C.操作员:", 0, 0, 0, 1, 1, {238, 30, 60, 10}},
    {IDC_LOGIN_OPERATOR, DlgKind::Combo, "", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0, 0, 1, 1,
     {214, 48, 100, 100}},
    {-1, DlgKind::Icon, "610", 0, 0, 0, 1, 1, {214, 70, 20, 20}},
    {-1, DlgKind::Static, "&K.口令:", 0, 0, 0, 1, 1, {238, 75, 60, 10}},
    {IDC_LOGIN_PASSWORD, DlgKind::Edit, "", WS_TABSTOP | ES_PASSWORD | ES_AUTOHSCROLL, 0, 0, 1, 1,
     {214, 93, 100, 13}},
    {IDOK, DlgKind::DefButton, "&O.打开", WS_TABSTOP, 0, 0, 1, 1, {214, 121, 48, 14}},
    {IDCANCEL, DlgKind::Button, "&X.取消", WS_TABSTOP, 0, 0, 1, 1, {266, 121, 48, 14}},
    {IDC_LOGIN_SEARCH, DlgKind::Button, "&F.搜索", WS_TABSTOP, 0, 0, 1, 1, {214, 161, 48, 14}},
    {IDC_LOGIN_NEW, DlgKind::Button, "&N.新建", WS_TABSTOP, 0, 0, 1, 1, {266, 161, 48, 14}},
};
const DlgTemplate kLogIn = {IDD_LOG_IN, "打开Vexlor数据文件", kAdminPopup, 321, 182, kLogInItems,
                            std::size(kLogInItems)};

// One rights list serves all tabs: the strip ends at 20 + 14 = 34, exactly where the list begins,
// so tabs can differ only in what the list is filled with. The heading starts empty but has a
// number, so its text can be set later.
const DlgItemTemplate kOperatorsItems[] = {
    {IDC_OPERATOR_LIST, DlgKind::ListCtrl, "", WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS, 0, 0, 1, 1,
     {7, 7, 110, 165}},
    {IDC_RIGHTS_HEADING, DlgKind::Static, "", 0, 0, 0, 1, 1, {124, 7, 200, 10}},
    {IDC_RIGHTS_TABS, DlgKind::Tab, "", WS_TABSTOP, 0, 0, 1, 1, {124, 20, 200, 14}},
    {IDC_RIGHTS_LIST, DlgKind::ListCtrl, "", WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS, 0, 0, 1, 1,
     {124, 34, 200, 138}},
    {IDC_OPERATORS_CLOSE, DlgKind::Button, "&X.关闭", WS_TABSTOP, 0, 0, 1, 1, {274, 178, 50, 14}},
};
const DlgTemplate kOperators = {IDD_OPERATORS, "操作员及其操作权限表", kAdminPopup, 331, 199, kOperatorsItems,
                                std::size(kOperatorsItems)};

// The order of the items matters: it is the tab order, and a label's Alt letter moves to the next
// item that takes the focus, so each label must stay directly before its field.
const DlgItemTemplate kOperatorEditItems[] = {
    {-1, DlgKind::Static, "&N.代码：", 0, 0, 0, 1, 1, {7, 9, 40, 10}},
    {IDC_OPERATOR_NUMBER, DlgKind::Edit, "", WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 1, 1, {50, 7, 40, 13}},
    {-1, DlgKind::Static, "&M.姓名：", 0, 0, 0, 1, 1, {7, 27, 40, 10}},
    {IDC_OPERATOR_NAME, DlgKind::Edit, "", WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 1, 1, {50, 25, 90, 13}},
    {IDOK, DlgKind::DefButton, "&S.保存", WS_TABSTOP, 0, 0, 1, 1, {36, 47, 50, 14}},
    {IDCANCEL, DlgKind::Button, "&X.取消", WS_TABSTOP, 0, 0, 1, 1, {90, 47, 50, 14}},
};
const DlgTemplate kOperatorEdit = {IDD_OPERATOR_EDIT, "操作员", kAdminPopup, 147, 68, kOperatorEditItems,
                                   std::size(kOperatorEditItems)};

const DlgItemTemplate kVariableTableItems[] = {
    {IDC_VARIABLE_LIST, DlgKind::ListCtrl, "", WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS, 0, 0, 1,
     1, {7, 7, 400, 150}},
    {IDC_VARIABLE_NEW, DlgKind::Button, "&A.新增", WS_TABSTOP, 0, 0, 1, 1, {7, 163, 50, 14}},
    {IDC_VARIABLE_MODIFY, DlgKind::Button, "&M.修改", WS_TABSTOP, 0, 0, 1, 1, {61, 163, 50, 14}},
    {IDC_VARIABLE_DELETE, DlgKind::Button, "&D.删除", WS_TABSTOP, 0, 0, 1, 1, {115, 163, 50, 14}},
    {IDOK, DlgKind::DefButton, "&S.确认", WS_TABSTOP, 0, 0, 1, 1, {303, 163, 50, 14}},
    {IDCANCEL, DlgKind::Button, "&X. 取消", WS_TABSTOP, 0, 0, 1, 1, {357, 163, 50, 14}},
};
const DlgTemplate kVariableTable = {IDD_VARIABLE_TABLE, "变量的增加、修改及删除", kAdminPopup, 414, 184,
                                    kVariableTableItems, std::size(kVariableTableItems)};

// WS_GROUP on the first radio button alone makes the three types one group with a single choice;
// setting it on another of them would split the group. The value field takes several lines but
// lacks ES_WANTRETURN, so Enter goes to the default button.
const DlgItemTemplate kVariableEditItems[] = {
    {-1, DlgKind::Static, "变量名:", 0, 0, 0, 1, 1, {7, 9, 32, 10}},
    {IDC_VARIABLE_NAME, DlgKind::Edit, "", WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 1, 1, {42, 7, 80, 13}},
    {-1, DlgKind::Static, "变量值:", 0, 0, 0, 1, 1, {7, 27, 32, 10}},
    {IDC_VARIABLE_FORMULA, DlgKind::Edit, "", WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL, 0, 0, 1, 1,
     {42, 25, 200, 40}},
    {-1, DlgKind::Static, "类  型:", 0, 0, 0, 1, 1, {7, 72, 32, 10}},
    {IDC_VARIABLE_TEXT, DlgKind::Radio, "字符", WS_GROUP | WS_TABSTOP, 0, 0, 1, 1, {42, 71, 40, 12}},
    {IDC_VARIABLE_NUMBER, DlgKind::Radio, "数值", 0, 0, 0, 1, 1, {86, 71, 40, 12}},
    {IDC_VARIABLE_AUTOMATIC, DlgKind::Radio, "自动", 0, 0, 0, 1, 1, {130, 71, 40, 12}},
    {-1, DlgKind::Static, "说  明:", 0, 0, 0, 1, 1, {7, 90, 32, 10}},
    {IDC_VARIABLE_NOTE, DlgKind::Edit, "", WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 1, 1, {42, 88, 200, 13}},
    {IDC_VARIABLE_CONFIRM, DlgKind::DefButton, "&S.确认", WS_TABSTOP, 0, 0, 1, 1, {138, 108, 50, 14}},
    {IDCANCEL, DlgKind::Button, "&X.取消", WS_TABSTOP, 0, 0, 1, 1, {192, 108, 50, 14}},
};
const DlgTemplate kVariableEdit = {IDD_VARIABLE_EDIT, "变量", kAdminPopup, 249, 129, kVariableEditItems,
                                   std::size(kVariableEditItems)};

// ES_WANTRETURN keeps Enter in the text as a line break; without it Enter would press the default
// button and run the statement. With ES_AUTOHSCROLL long lines scroll sideways instead of
// wrapping.
const DlgItemTemplate kSqlMaintainItems[] = {
    {IDC_SQL_TEXT, DlgKind::Edit, "",
     WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_WANTRETURN, 0, 0, 1,
     1, {7, 7, 300, 150}},
    {IDC_SQL_READ, DlgKind::Button, "&R.读取SQL", WS_TABSTOP, 0, 0, 1, 1, {7, 163, 56, 14}},
    {IDC_SQL_SAVE, DlgKind::Button, "&W.保存SQL", WS_TABSTOP, 0, 0, 1, 1, {67, 163, 56, 14}},
    {IDOK, DlgKind::DefButton, "&E.执行SQL", WS_TABSTOP, 0, 0, 1, 1, {191, 163, 56, 14}},
    {IDCANCEL, DlgKind::Button, "&X.关闭", WS_TABSTOP, 0, 0, 1, 1, {251, 163, 56, 14}},
};
const DlgTemplate kSqlMaintain = {IDD_SQL_MAINTAIN, "SQL语言数据维护", kAdminPopup, 314, 184, kSqlMaintainItems,
                                  std::size(kSqlMaintainItems)};

// One step of the search animation: a magnifier over a folder, turned a
// third of a circle further at each step.
QImage SearchStep(int step) {
    QImage img(47, 47, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so the fill has to come before the painting. RGB32 has
    // no transparency: the grey stays visible as the background.
    img.fill(QColor(240, 240, 240));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(240, 200, 90));
    p.setPen(QColor(150, 110, 30));
    // Half coordinates put the one-pixel outline on whole pixels; with antialiasing, whole
    // coordinates would smear it over two.
    p.drawRect(QRectF(6.5, 14.5, 26, 20));
    // Moving the origin to the pivot before turning makes the magnifier circle there, while the
    // folder painted earlier stays put. The lens centre lies 6 from the pivot: at (33, 25) in step
    // 0, near (24, 30) in step 1 and (24, 20) in step 2.
    p.translate(27, 25);
    p.rotate(120.0 * step);
    p.setBrush(QColor(200, 225, 250, 180));
    p.setPen(QPen(QColor(40, 60, 110), 2.5));
    p.drawEllipse(QPointF(6, 0), 8, 8);
    p.drawLine(QPointF(12, 6), QPointF(18, 12));
    return img;
}
// The painters are registered without arguments, so each step needs its own function. Steps count
// from 0: the pictures stand at 0, 120 and 240 degrees, and another 120 leads back to the first.
QImage SearchStep1() { return SearchStep(0); }
QImage SearchStep2() { return SearchStep(1); }
QImage SearchStep3() { return SearchStep(2); }

// The key of the password dialog.
QImage PasswordIcon() {
    QImage img(32, 32, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(120, 90, 20), 2));
    p.setBrush(QColor(230, 190, 60));
    p.drawEllipse(QPointF(10, 10), 7, 7);
    p.drawLine(QPointF(15, 15), QPointF(28, 28));
    // Both teeth start on the shaft, at (23, 23) and (26, 26), and run square to it; they must
    // move with it if the shaft changes.
    p.drawLine(QPointF(23, 23), QPointF(26, 20));
    p.drawLine(QPointF(26, 26), QPointF(29, 23));
    return img;
}

// A folder, closed or open, in the tree's 16 x 16 cell.
QImage FolderIcon(bool open) {
    QImage img(16, 16, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setPen(QColor(150, 110, 30));
    p.setBrush(QColor(240, 200, 90));
    // The one-pixel pen adds a column and a row: the body covers 1 to 14 across and 4 to 14 down.
    // The tab painted next ends on row 4 and shares the body's top line.
    p.drawRect(1, 4, 13, 10);
    p.drawRect(1, 2, 5, 2);
    if (open) {
        p.setBrush(QColor(250, 225, 140));
        // Painted last so that it covers the body's front; its corner at 15 uses the last column.
        p.drawPolygon(QPolygon({QPoint(3, 7), QPoint(15, 7), QPoint(13, 14), QPoint(1, 14)}));
    }
    return img;
}
QImage ClosedFolderIcon() { return FolderIcon(false); }
QImage OpenFolderIcon() { return FolderIcon(true); }

// The root of the data folders: a disk.
QImage DataRootIcon() {
    QImage img(16, 16, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setPen(QColor(70, 70, 80));
    p.setBrush(QColor(190, 195, 205));
    // A width of 14 from column 1 ends on column 15, the last one.
    p.drawRect(1, 5, 14, 7);
    p.setBrush(QColor(60, 200, 80));
    p.drawRect(11, 9, 2, 1);
    return img;
}

// A year data file: a ledger page.
QImage YearFileIcon() {
    QImage img(16, 16, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setPen(QColor(40, 70, 130));
    p.setBrush(Qt::white);
    p.drawRect(2, 1, 11, 14);
    // Gives four lines, at 4, 7, 10 and 13, above the page's bottom edge on row 15.
    for (int y = 4; y < 14; y += 3) p.drawLine(4, y, 11, y);
    return img;
}

// The operator: a head and shoulders.
QImage OperatorIcon() {
    QImage img(32, 32, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 60, 110), 1.5));
    p.setBrush(QColor(120, 160, 220));
    p.drawEllipse(QPointF(16, 10), 6, 6);
    // Qt counts arc angles in sixteenths of a degree, so 180 * 16 is the upper half circle. The
    // chord closes it at 18 + 20 / 2 = 28; the rectangle's lower half, which reaches past the
    // picture, is not painted.
    p.drawChord(QRectF(5, 18, 22, 20), 0, 180 * 16);
    return img;
}

// A row of the operator list: a small head and shoulders.
QImage OperatorRowIcon() {
    QImage img(16, 16, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(40, 60, 110));
    p.setBrush(QColor(120, 160, 220));
    p.drawEllipse(QPointF(8, 5), 3, 3);
    // Centred under the head at 2 + 12 / 2 = 8, with its flat base on 9 + 12 / 2 = 15, the bottom
    // row.
    p.drawChord(QRectF(2, 9, 12, 12), 0, 180 * 16);
    return img;
}

// A row of the rights list: a shield.
QImage RightRowIcon() {
    QImage img(16, 16, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(30, 90, 40));
    p.setBrush(QColor(110, 190, 120));
    // The polygon closes itself from the last point to the first; the points mirror around column
    // 8.
    p.drawPolygon(QPolygonF({QPointF(3, 2), QPointF(13, 2), QPointF(13, 8), QPointF(8, 14), QPointF(3, 8)}));
    return img;
}

}  // namespace

void InstallAdminResources() {
    static bool done = false;
    if (done) return;
    // Set before the registration, so that a call arriving while it runs, like a later one,
    // returns at once and registers nothing twice.
    done = true;
    ModuleResources r("admin");
    // Only addresses are handed over; the tables have static storage and stay valid after this
    // function returns.
    r.Dialog(&kPassword);
    r.Dialog(&kYearFiles);
    r.Dialog(&kSearch);
    r.Dialog(&kLogIn);
    r.Dialog(&kOperators);
    r.Dialog(&kOperatorEdit);
    r.Dialog(&kVariableTable);
    r.Dialog(&kVariableEdit);
    r.Dialog(&kSqlMaintain);
    // Pictures are handed over as painter addresses and are not painted in this function's own
    // code.
    r.Bitmap(IDB_SEARCH_STEP1, &SearchStep1);
    r.Bitmap(IDB_SEARCH_STEP2, &SearchStep2);
    r.Bitmap(IDB_SEARCH_STEP3, &SearchStep3);
    r.Icon(IDI_PASSWORD, &PasswordIcon);
    r.Icon(IDI_OPERATOR, &OperatorIcon);
    r.Icon(IDI_OPERATOR_ROW, &OperatorRowIcon);
    r.Icon(IDI_RIGHT_ROW, &RightRowIcon);
    r.Icon(IDI_YEAR_FILE, &YearFileIcon);
    r.Icon(IDI_FOLDER_CLOSED, &ClosedFolderIcon);
    r.Icon(IDI_FOLDER_OPEN, &OpenFolderIcon);
    r.Icon(IDI_DATA_ROOT, &DataRootIcon);
}

}  // namespace vxres
