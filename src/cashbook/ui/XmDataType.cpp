/*
 * Describes the cashier book to the application: its document types, its tables in a year file and
 * its print defaults. Register walks one table of types, asks ClassesOf for the document and view
 * class of each, and builds a template from the pair. The database and print methods lean on
 * CCashbookModule, whose answers need no window, and translate them into transactions and print
 * format fields here.
 */
#include "cashbook/ui/XmDataType.h"

#include <memory>

#include "app/QxWinApp.h"
#include "cashbook/CashbookModule.h"
#include "cashbook/ui/QxxmDoc1.h"
#include "cashbook/ui/QxxmDoc2.h"
#include "cashbook/ui/QxxmDoc4.h"
#include "cashbook/ui/QxxmView2.h"
#include "cashbook/ui/QxxmView1.h"
#include "cashbook/ui/QxxmView4.h"
#include "cashbook/ui/ZwXmDeshDoc.h"
#include "ledger/books/ui/QxxmDoc3.h"
#include "ledger/books/ui/QxxmView3.h"
#include "cashbook/ui/ZwXmDeshView.h"
#include "docframe/ui/document/FormChildFrm.h"
#include "docframe/ui/document/QxDoc.h"
#include "docframe/ui/document/QxDocTemplate.h"
#include "docframe/ui/grid/ForthView.h"
#include "formula/FormulaVarTable.h"
#include "ledger/books/ui/MarkyDoc.h"
#include "ledger/books/ui/MarkyView.h"
#include "ledger/books/ui/ZwFaShengEDoc.h"
#include "ledger/books/ui/ZwFaShengEView.h"
#include "ledger/books/ui/ZwSanLDoc.h"
#include "ledger/books/ui/ZwSanLView.h"
#include "ledger/books/ui/ZwSubtPrnDoc.h"
#include "ledger/books/ui/ZwSubtPrnView.h"
#include "platform/dao/DaoTransaction.h"
#include "res/ModuleIds.h"
#include "res/ModuleTables.h"
#include "ui/DefaultPrintFormatPort.h"
#include "ui/QxPrintFormat.h"

namespace {

// One registered document type. The type number is both the template number and the key ClassesOf
// switches on; title, menu, right and icon pass unchanged into the single entry of the template.
struct DocType {
    int type;
    int flag;
    const char* title;
    const char* menu;
    const char* right;
    int icon;
};

// Rows are registered from top to bottom, so moving one changes the registration order. A new row
// also needs a case in ClassesOf, or it opens with the plain classes. The empty menu text of 122
// is passed on as it stands.
const DocType kDocTypes[] = {
    {120, 0, "按户录入数据", "按户录入数据", "0213", 635},
    {121, 0, "按日期录入数据", "按日期录入数据", "0213", 609},
    {122, 0, "会计账簿", "", "0201", 633},
    {127, 1, "账簿记录搜索", "", "0207", 634},
    {126, 0, "账簿余额及发生额表", "账簿余额及发生额表", "0206", 630},
    {128, 1, "利息计算表", "浏览或打印利息计算表", "0208", 632},
    {131, 1, "会计与出纳对账单", "按凭证号核对会计账与出纳账", "0215", 659},
    {129, 1, "余额调节表", "浏览或打印余额调节表", "0214", 623},
    {130, 1, "账户表", "浏览或打印账户表", "0209", 608},
};

// The document and view classes of a type (invariant 1).
void ClassesOf(int type, CRuntimeClass*& doc, CRuntimeClass*& view) {
    // Set first so that a type without a case still gets a usable pair and never a null class.
    doc = RUNTIME_CLASS(CQxDoc);
    view = RUNTIME_CLASS(CForthView);
    switch (type) {
    case 120:
        doc = RUNTIME_CLASS(CQxxmDoc1);
        view = RUNTIME_CLASS(CQxxmView1);
        break;
    case 121:
        doc = RUNTIME_CLASS(CQxxmDoc2);
        view = RUNTIME_CLASS(CQxxmView2);
        break;
    case 122:
        doc = RUNTIME_CLASS(CZwSanLDoc);
        view = RUNTIME_CLASS(CZwSanLView);
        break;
    case 126:
        doc = RUNTIME_CLASS(CZwFaShengEDoc);
        view = RUNTIME_CLASS(CZwFaShengEView);
        break;
    case 127:
        doc = RUNTIME_CLASS(CMarkyDoc);
        view = RUNTIME_CLASS(CMarkyView);
        break;
    case 128:
        doc = RUNTIME_CLASS(CQxxmDoc3);
        view = RUNTIME_CLASS(CQxxmView3);
        break;
    case 129:
        doc = RUNTIME_CLASS(CQxxmDoc4);
        view = RUNTIME_CLASS(CQxxmView4);
        break;
    case 131:
        doc = RUNTIME_CLASS(CZwXmDeshDoc);
        view = RUNTIME_CLASS(CZwXmDeshView);
        break;
    case 130:
        doc = RUNTIME_CLASS(CZwSubtPrnDoc);
        view = RUNTIME_CLASS(CZwSubtPrnView);
        break;
    default: break;
    }
}

}  // namespace

void CXmDataType::Register() {
    m_nModule = 2;
    m_nMenuId = vxres::IDR_CASHBOOK;
    m_strTabLabel = "单式账";
    // Installed before the loop because the templates are built on these resource ids.
    vxres::InstallCashbookResources();
    bool first = true;
    for (const DocType& d : kDocTypes) {
        CRuntimeClass* doc = nullptr;
        CRuntimeClass* view = nullptr;
        ClassesOf(d.type, doc, view);
        // The interest table's window has a menu and bar of its own: its 记账 stands on them.
        const UINT resource = d.type == 128 ? vxres::IDR_CASHBOOK_INTEREST : m_nMenuId;
        auto t = std::make_unique<CQxDocTemplate>(resource, doc, RUNTIME_CLASS(CFormChildFrm), view, d.type, d.flag);
        t->m_nModule = 2;
        t->AddDocEntry(0, d.title, d.menu, 1, d.right, d.icon, 0);
        // The first row, 120, goes through RegisterDocTemplate and the others straight to the
        // application. Ownership moves with the template; when there is no application object, the
        // unique_ptr frees the template at the end of the pass.
        if (first) {
            RegisterDocTemplate(std::move(t));
            first = false;
        } else if (CQxWinApp* app = GetTheApp()) {
            app->AddDocTemplate(std::move(t));
        }
    }
    CFormDataType::Register();
}

void CXmDataType::UpgradeDatabase(CDaoDatabase* pDatabase) { CCashbookModule::UpgradeDatabase(pDatabase); }

void CXmDataType::InitNewDatabase(CDaoDatabase* pDatabase, int) {
    // Commit is the last step: an exception from saving the variables or writing the print formats
    // leaves before it, so a new file never gets one set committed without the other.
    CDaoTransaction transaction(pDatabase);
    CFormulaVarTable variables;
    variables.nSoft = 2;
    variables.nNo = 0;
    variables.LoadDefaults();
    variables.Save(pDatabase);
    // The 11 is the count of the template numbers after it, 120 to 130; a number added or removed
    // must change it too.
    vx::ui::WriteDefaultPrintFormats(pDatabase, 11, 120, 121, 122, 123, 124, 125, 126, 127, 128, 129, 130);
    transaction.Commit();
}

// Lays the cash form over the format passed in. A zero or an empty list in the form means no wish
// of its own, so the caller's value stays: with pageRow 30 and pageBottom 0, PageRow becomes 30
// and PageBottom is untouched.
void CXmDataType::GetDefaultPrintFormat(int nTemplate, const CString& fieldMode, CQxPrintFormat& format) {
    const CCashPrintForm form = CCashbookModule::GetPrintForm(nTemplate, fieldMode);
    if (form.landscape) {
        format.PageWidth = 2970;
        format.PageLength = 2100;
        format.PageCopies = 0;
    }
    if (form.pageRow) format.PageRow = form.pageRow;
    if (form.pageBottom) format.PageBottom = form.pageBottom;
    // Each of the four fonts is judged alone, so a form can change one height and keep the other
    // three.
    for (int i = 0; i < 4; ++i)
        if (form.fontHeight[i]) format.m_Font[i].lfHeight = form.fontHeight[i];
    if (!form.widths.empty()) {
        const int count = static_cast<int>(form.widths.size());
        format.SetFieldWidthArray(count, form.widths.data(), count);
    }
}

IMPLEMENT_DYNCREATE(CXmDataType, CFormDataType)
