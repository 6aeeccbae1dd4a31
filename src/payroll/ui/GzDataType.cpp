/*
 * Registers the payroll document types with the application and supplies their default print
 * formats, the log operation names and the operator number. Register walks one table, whose rows
 * pick the document and view class by kind, and builds a template from each. It also installs this
 * object as the payroll session, so the rights checks ask it for the operator, whose number is
 * fetched from the application's year file session at each call.
 */
#include "payroll/ui/GzDataType.h"

#include <iterator>
#include <memory>

#include "app/QxWinApp.h"
#include "docframe/ui/document/FormChildFrm.h"
#include "docframe/ui/document/QxDoc.h"
#include "docframe/ui/document/QxDocTemplate.h"
#include "docframe/ui/grid/ForthView.h"
#include "payroll/PayrollModule.h"
#include "payroll/PayrollTables.h"
#include "payroll/ui/GzEditDoc.h"
#include "payroll/ui/GzEditView.h"
#include "payroll/ui/GzSheetDoc.h"
#include "payroll/ui/GzSheetView.h"
#include "payroll/ui/GzSignalSheetDoc.h"
#include "payroll/ui/GzSignalSheetView.h"
#include "payroll/ui/SumGzDoc.h"
#include "payroll/ui/SumGzView.h"
#include "res/ModuleIds.h"
#include "res/ModuleTables.h"
#include "ui/DefaultPrintFormatPort.h"
#include "ui/QxPrintFormat.h"

namespace {

const NumberedName kLogOperations[] = {
    {3, "工资表格式"},
    {0, "工资项目"},
    {1, "部门管理"},
    {2, "员工表"},
};

struct DocType {
    int type;
    int flag;
    const char* title;
    const char* numeral;  // formatted into the title; null when the title stands as it is
    const char* menu;
    const char* right;
    int icon;
    int kind;  // 1: the pay sheet document and view, 2: the summary's, 3: the slips', 4: the annual sheet's
};

// The order matters: Register hands the first row to RegisterDocTemplate and the later ones to the
// application. Rows that share a menu text differ in their type and in the numeral of their title.
const DocType kDocTypes[] = {
    {145, 0, "工资表编辑(%s)", "一", "按部门编辑工资表", "0604", 605, 1},
    {177, 0, "工资表编辑(%s)", "二", "按部门编辑工资表", "0604", 605, 1},
    {178, 0, "工资表编辑(%s)", "三", "按部门编辑工资表", "0604", 605, 1},
    {179, 0, "工资表编辑(%s)", "四", "按部门编辑工资表", "0604", 605, 1},
    {146, 0, "工资表查询(%s)", "一", "按部门查询工资表", "0605", 616, 1},
    {170, 0, "工资表查询(%s)", "二", "按部门查询工资表", "0605", 616, 1},
    {171, 0, "工资表查询(%s)", "三", "按部门查询工资表", "0605", 616, 1},
    {172, 0, "工资表查询(%s)", "四", "按部门查询工资表", "0605", 616, 1},
    {173, 1, "个人年度工资表", nullptr, "查询个人年度工资表", "0609", 632, 4},
    {148, 0, "工资发放单", nullptr, "工资发放单", "0608", 626, 3},
    {147, 0, "工资汇总表", nullptr, "按部门汇总工资表", "0606", 642, 2},
};

// Branches on the same kinds as ViewClass, because a template pairs the two results: a new kind
// needs a case in both.
CRuntimeClass* DocumentClass(int kind) {
    switch (kind) {
    case 1: return RUNTIME_CLASS(CGzEditDoc);
    case 2: return RUNTIME_CLASS(CSumGzDoc);
    case 3: return RUNTIME_CLASS(CGzSheetDoc);
    case 4: return RUNTIME_CLASS(CGzSignalSheetDoc);
    default: return RUNTIME_CLASS(CQxDoc);
    }
}

CRuntimeClass* ViewClass(int kind) {
    switch (kind) {
    case 1: return RUNTIME_CLASS(CGzEditView);
    case 2: return RUNTIME_CLASS(CSumGzView);
    case 3: return RUNTIME_CLASS(CGzSheetView);
    case 4: return RUNTIME_CLASS(CGzSignalSheetView);
    default: return RUNTIME_CLASS(CForthView);
    }
}

// Landscape A4 in printing orientation.
void Landscape(CQxPrintFormat& f) {
    // The sizes are tenths of a millimetre: 2970 by 2100 is 297 by 210 mm.
    f.PageWidth = 2970;
    f.PageLength = 2100;
    f.PageCopies = 0;
}

}  // namespace

CGzDataType::CGzDataType() = default;

CGzDataType::~CGzDataType() {
    // The exchange empties the slot and tells who held it. A different session installed since
    // then is put back; this object's own pointer stays out, since a rights check would otherwise
    // call a destroyed object.
    if (IPayrollSession* previous = vx::payroll::SetPayrollSession(nullptr); previous != this)
        vx::payroll::SetPayrollSession(previous);
}

void CGzDataType::Register() {
    m_nModule = 6;
    m_nMenuId = vxres::IDR_PAYROLL;
    m_strTabLabel = "工资";
    vxres::InstallPayrollResources();
    vx::payroll::SetPayrollSession(this);
    bool first = true;
    for (const DocType& d : kDocTypes) {
        auto t = std::make_unique<CQxDocTemplate>(
            m_nMenuId, DocumentClass(d.kind), RUNTIME_CLASS(CFormChildFrm), ViewClass(d.kind), d.type, d.flag);
        t->m_nModule = 6;
        CString title = d.title;
        if (d.numeral) title.Format(d.title, d.numeral);
        // The entry is added while t still owns the template; both branches below move it away.
        t->AddDocEntry(0, title, d.menu, 1, d.right, d.icon, 0);
        if (first) {
            RegisterDocTemplate(std::move(t));
            first = false;
        } else if (CQxWinApp* app = GetTheApp()) {
            // Without an application object the template is destroyed with t at the end of the
            // pass.
            app->AddDocTemplate(std::move(t));
        }
    }
    CFormDataType::Register();
}

void CGzDataType::UpgradeDatabase(CDaoDatabase* pDatabase) { CPayrollTables::UpgradeDatabase(pDatabase); }

void CGzDataType::InitNewDatabase(CDaoDatabase* pDatabase, int) {
    vx::ui::WriteDefaultPrintFormats(pDatabase, 4, 145, 146, 147, 148);
}

// Type 173 and unknown numbers reach the default branch and leave the format as the caller passed
// it. Of the others, 148 is portrait and the rest are landscape.
void CGzDataType::GetDefaultPrintFormat(int nTemplate, const CString&, CQxPrintFormat& format) {
    switch (nTemplate) {
    case 145:
    case 146:
    case 147:
    case 170:
    case 171:
    case 172:
    case 177:
    case 178:
    case 179:
        Landscape(format);
        format.PageBottom = 150;
        format.PageRow = 22;
        // A negative lfHeight asks for the height of the characters and not of the cell, so the
        // sheets' 12 is larger than the 10 of type 148.
        format.m_Font[2].lfHeight = -12;
        break;
    case 148:
        format.PageWidth = 2100;
        format.PageLength = 2970;
        format.PageBottom = 150;
        format.PageRow = 22;
        format.m_Font[2].lfHeight = -10;
        break;
    default:
        break;
    }
}

void CGzDataType::GetLogOperations(CLongArray& numbers, CStringArray& names) {
    AppendNumberedNames(kLogOperations, std::size(kLogOperations), numbers, names);
}

// Without an application object the answer is empty, the same as before a log-in.
CString CGzDataType::GetOperatorNo() {
    CQxWinApp* app = GetTheApp();
    return app ? app->GetYearFileSession().GetOperatorNo() : CString();
}

IMPLEMENT_DYNCREATE(CGzDataType, CFormDataType)
