// Templates of the set-up and administration dialogs.
#include "res/SetupDialogResources.h"

#include <QImage>
#include <QPainter>

#include <iterator>

#include "platform/win/Resources.h"
#include "res/ModuleResources.h"

namespace vxres {

using vx::win::DlgItemTemplate;
using vx::win::DlgKind;
using vx::win::DlgTemplate;

namespace {

constexpr DWORD kSetupPopup = WS_POPUP | WS_CAPTION | WS_SYSMENU;

const DlgItemTemplate kSetupOkCancel[] = {
    {IDOK, DlgKind::DefButton, "确定", WS_TABSTOP, 0, 0, 1, 1, {86, 40, 50, 14}},
    {IDCANCEL, DlgKind::Button, "取消", WS_TABSTOP, 0, 1, 1, 1, {140, 40, 50, 14}},
};

constexpr DlgTemplate SetupPlain(unsigned id, const char* caption) {
    return {id, caption, kSetupPopup, 197, 61, kSetupOkCancel, std::size(kSetupOkCancel)};
}

const DlgItemTemplate kCurrencyItems[] = {
    {-1, DlgKind::Static, "币 种 目 录 资 料", 0, 0, 0, 1, 1, {40, 7, 120, 10}},
    {-1, DlgKind::Static, "汇  率", 0, 0, 0, 1, 1, {240, 7, 80, 10}},
    {IDC_CURRENCY_MARKER, DlgKind::Picture, "", 0, 0, 0, 1, 1, {7, 5, 20, 10}},
    {IDC_CURRENCY_LIST, DlgKind::ListCtrl, "", WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS, 0, 0, 1, 1,
     {7, 19, 222, 150}},
    {IDC_RATE_LIST, DlgKind::ListCtrl, "", WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS, 0, 0, 1, 1,
     {235, 19, 172, 150}},
    {IDC_CURRENCY_NEW, DlgKind::Button, "&A.增加", WS_TABSTOP, 0, 0, 1, 1, {191, 175, 50, 14}},
    {IDC_CURRENCY_MODIFY, DlgKind::Button, "&R.修改", WS_TABSTOP, 0, 0, 1, 1, {245, 175, 50, 14}},
    {IDC_CURRENCY_DELETE, DlgKind::Button, "&D.删除", WS_TABSTOP, 0, 0, 1, 1, {299, 175, 50, 14}},
    {IDCANCEL, DlgKind::Button, "&X.关闭", WS_TABSTOP, 0, 0, 1, 1, {353, 175, 50, 14}},
};

const DlgItemTemplate kCurrencyEditItems[] = {
    {-1, DlgKind::Static, "币种代码", 0, 0, 0, 1, 1, {7, 9, 60, 10}},
    {IDC_CURRENCY_CODE, DlgKind::Edit, "", WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 1, 1, {70, 7, 40, 13}},
    {-1, DlgKind::Static, "币种名称", 0, 0, 0, 1, 1, {7, 27, 60, 10}},
    {IDC_CURRENCY_NAME, DlgKind::Edit, "", WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 1, 1, {70, 25, 80, 13}},
    {-1, DlgKind::Static, "汇兑损益科目", 0, 0, 0, 1, 1, {7, 45, 60, 10}},
    {IDC_CURRENCY_ACCOUNT, DlgKind::Edit, "", WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 1, 1, {70, 43, 110, 13}},
    {IDC_CURRENCY_CONFIRM, DlgKind::DefButton, "&S.确认", WS_TABSTOP, 0, 0, 1, 1, {76, 64, 50, 14}},
    {IDCANCEL, DlgKind::Button, "&X.取消", WS_TABSTOP, 0, 0, 1, 1, {130, 64, 50, 14}},
};

const DlgItemTemplate kRateEditItems[] = {
    {-1, DlgKind::Static, "设置时间", 0, 0, 0, 1, 1, {7, 9, 40, 10}},
    {IDC_RATE_YEAR, DlgKind::Edit, "", WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 1, 1, {50, 7, 28, 13}},
    {-1, DlgKind::Static, "年", 0, 0, 0, 1, 1, {80, 9, 10, 10}},
    {IDC_RATE_MONTH, DlgKind::Edit, "", WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 1, 1, {92, 7, 18, 13}},
    {-1, DlgKind::Static, "月", 0, 0, 0, 1, 1, {112, 9, 10, 10}},
    {IDC_RATE_DAY, DlgKind::Edit, "", WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 1, 1, {124, 7, 18, 13}},
    {-1, DlgKind::Static, "日", 0, 0, 0, 1, 1, {144, 9, 10, 10}},
    {-1, DlgKind::Static, "外币数", 0, 0, 0, 1, 1, {7, 27, 40, 10}},
    {IDC_RATE_FOREIGN, DlgKind::Edit, "", WS_TABSTOP | ES_AUTOHSCROLL | ES_RIGHT, 0, 0, 1, 1, {50, 25, 92, 13}},
    {-1, DlgKind::Static, "本位币数", 0, 0, 0, 1, 1, {7, 45, 40, 10}},
    {IDC_RATE_HOME, DlgKind::Edit, "", WS_TABSTOP | ES_AUTOHSCROLL | ES_RIGHT, 0, 0, 1, 1, {50, 43, 92, 13}},
    {IDC_RATE_CONFIRM, DlgKind::DefButton, "&S.确认", WS_TABSTOP, 0, 0, 1, 1, {38, 64, 50, 14}},
    {IDCANCEL, DlgKind::Button, "&X.取消", WS_TABSTOP, 0, 0, 1, 1, {92, 64, 50, 14}},
};

const DlgTemplate kCurrencyTemplates[] = {
    {IDD_CURRENCY, "外币币种设置...", kSetupPopup, 414, 196, kCurrencyItems, std::size(kCurrencyItems)},
    {IDD_CURRENCY_EDIT, "增加外币币种...", kSetupPopup, 187, 85, kCurrencyEditItems, std::size(kCurrencyEditItems)},
    {IDD_RATE_EDIT, "增加汇率...", kSetupPopup, 160, 85, kRateEditItems, std::size(kRateEditItems)},
};

// The marker of the active list: an arrow pointing left (currencies) or right (rates).
QImage ActiveListMarker(bool right) {
    QImage img(29, 16, QImage::Format_RGB32);
    img.fill(QColor(212, 208, 200));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(right ? QColor(40, 120, 60) : QColor(30, 70, 150));
    const QPointF left[] = {{2, 8}, {12, 1}, {12, 5}, {27, 5}, {27, 11}, {12, 11}, {12, 15}};
    const QPointF rightArrow[] = {{27, 8}, {17, 1}, {17, 5}, {2, 5}, {2, 11}, {17, 11}, {17, 15}};
    p.drawPolygon(right ? rightArrow : left, 7);
    return img;
}
QImage CurrencyMarker() { return ActiveListMarker(false); }
QImage RateMarker() { return ActiveListMarker(true); }

const DlgTemplate kSetupTemplates[] = {
    SetupPlain(IDD_GEN_VOUCHER, "生成会计记账凭证"),
    SetupPlain(IDD_ACCOUNT_DIR, "会计科目"),
    SetupPlain(IDD_ENTRY_TEMPLATE, "模板及分录取数公式定义..."),
    SetupPlain(IDD_VOUCHER_CLASS, "设置凭证类别..."),
    SetupPlain(IDD_GZ_FORMAT_ITEM, "工资表格式和工资项目"),
    SetupPlain(IDD_GZ_DEPT_EMPLOYEE, "工资部门员工表"),
    SetupPlain(IDD_GZ_CODE_LENGTH, "设置员工代码长度"),
    SetupPlain(IDD_GZ_COPY_MONTH, "复制工资信息"),
    SetupPlain(IDD_CH_WAREHOUSE_LIST, "存货存放仓库目录"),
    SetupPlain(IDD_CH_CATALOG, "存货目录..."),
    SetupPlain(IDD_CH_FORMAT, "数据格式..."),
    SetupPlain(IDD_CH_METHOD, "设置核算方法"),
};

}  // namespace

void InstallSetupDialogResources() {
    static bool done = false;
    if (done) return;
    done = true;
    ModuleResources r("setup dialogs");
    for (const DlgTemplate& t : kSetupTemplates) r.Dialog(&t);
    for (const DlgTemplate& t : kCurrencyTemplates) r.Dialog(&t);
    r.Bitmap(IDB_CURRENCY_ACTIVE, &CurrencyMarker);
    r.Bitmap(IDB_RATE_ACTIVE, &RateMarker);
}

}  // namespace vxres
