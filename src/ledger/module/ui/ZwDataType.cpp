/*
 * Connects the ledger module to the application. Register sets the module's fields, makes it the
 * ledger session and builds one document template per row of kDocTypes, with classes chosen by
 * ClassesOf. Other calls give a new year file its default rows, supply print formats and start the
 * export. The session answers are read from the application's open year file at each call, so
 * nothing is cached here.
 */
#include "ledger/module/ui/ZwDataType.h"

#include <memory>

#include "app/QxWinApp.h"
#include "docframe/ui/document/FormChildFrm.h"
#include "docframe/ui/document/QxDoc.h"
#include "docframe/ui/document/QxDocTemplate.h"
#include "docframe/ui/grid/ForthView.h"
#include "formula/FormulaVarTable.h"
#include "ledger/accounts/LedgerModule.h"
#include "ledger/accounts/LedgerTables.h"
#include "ledger/accounts/LedgerVariables.h"
#include "ledger/accounts/ui/AstCardChildFrm.h"
#include "ledger/accounts/ui/AstCardDoc.h"
#include "ledger/books/ui/MarkyDoc.h"
#include "ledger/books/ui/MarkyView.h"
#include "ledger/books/ui/QxxmDoc3.h"
#include "ledger/books/ui/QxxmView3.h"
#include "ledger/books/ui/ZwFaShengEDoc.h"
#include "ledger/books/ui/ZwFaShengEView.h"
#include "ledger/books/ui/ZwSanLDoc.h"
#include "ledger/books/ui/ZwSanLView.h"
#include "ledger/books/ui/ZwSubtPrnDoc.h"
#include "ledger/books/ui/ZwSubtPrnView.h"
#include "ledger/vouchers/LedgerExport.h"
#include "ledger/vouchers/ui/QxzwpzAllDoc.h"
#include "ledger/vouchers/ui/QxzwpzAllView.h"
#include "ledger/vouchers/ui/QxzwpzChild.h"
#include "ledger/vouchers/ui/QxzwpzDoc.h"
#include "ledger/vouchers/ui/QxzwpzView.h"
#include "platform/base/FileSystem.h"
#include "platform/dao/DaoTransaction.h"
#include "res/ModuleIds.h"
#include "res/ModuleTables.h"
#include "ui/DefaultPrintFormatPort.h"
#include "ui/QxPrintFormat.h"

namespace {

struct DocType {
    int type;
    int flag;
    const char* title;
    const char* menu;
    int bNoNew;
    const char* right;
    int icon;
};

// Row order matters: Register treats the first row differently from the others. A type with its
// own document class also needs a case in ClassesOf, otherwise it opens with the plain classes.
const DocType kDocTypes[] = {
    {100, 0, "记账凭证", "记账凭证", 0, "0114", 636},
    {101, 1, "记账凭证汇总表", "记账凭证汇总表", 1, "0115", 637},
    {102, 0, "会计账簿", "", 1, "0101", 633},
    {107, 1, "分类账记录搜索", "搜索分类账记录", 1, "0107", 634},
    {106, 0, "账簿余额及发生额表", "账簿余额及发生额表", 1, "0106", 630},
    {108, 1, "利息计算表", "浏览或打印利息计算表", 1, "0108", 632},
    {109, 1, "账户表", "浏览或打印账户表", 1, "0109", 608},
    {111, 1, "固定资产卡片", "", 1, "0129", 674},
};

// The document, frame and view classes of a document type; the plain table
// document in the plain frame and view for the types without their own.
struct DocClasses {
    CRuntimeClass* doc = RUNTIME_CLASS(CQxDoc);
    CRuntimeClass* frame = RUNTIME_CLASS(CFormChildFrm);
    CRuntimeClass* view = RUNTIME_CLASS(CForthView);
};

// Starts from the plain classes, and each case replaces only what differs. Type 109, for example,
// has its own document and view but keeps the plain frame; only the voucher and
// CAstCardDoc::kDocType change the frame.
DocClasses ClassesOf(int type) {
    DocClasses c;
    switch (type) {
    case 100:
        c.doc = RUNTIME_CLASS(CQxzwpzDoc);
        c.frame = RUNTIME_CLASS(CQxzwpzChild);
        c.view = RUNTIME_CLASS(CQxzwpzView);
        break;
    case 101:
        c.doc = RUNTIME_CLASS(CQxzwpzAllDoc);
        c.view = RUNTIME_CLASS(CQxzwpzAllView);
        break;
    case 102:
        c.doc = RUNTIME_CLASS(CZwSanLDoc);
        c.view = RUNTIME_CLASS(CZwSanLView);
        break;
    case 109:
        c.doc = RUNTIME_CLASS(CZwSubtPrnDoc);
        c.view = RUNTIME_CLASS(CZwSubtPrnView);
        break;
    case 108:
        c.doc = RUNTIME_CLASS(CQxxmDoc3);
        c.view = RUNTIME_CLASS(CQxxmView3);
        break;
    case 106:
        c.doc = RUNTIME_CLASS(CZwFaShengEDoc);
        c.view = RUNTIME_CLASS(CZwFaShengEView);
        break;
    case 107:
        c.doc = RUNTIME_CLASS(CMarkyDoc);
        c.view = RUNTIME_CLASS(CMarkyView);
        break;
    case CAstCardDoc::kDocType:
        c.doc = RUNTIME_CLASS(CAstCardDoc);
        c.frame = RUNTIME_CLASS(CAstCardChildFrm);
        c.view = CAstCardChildFrm::FormViewClass();
        break;
    default: break;
    }
    return c;
}

// A landscape A4 page in printing orientation.
void Landscape(CQxPrintFormat& f) {
    // Sizes are in tenths of a millimetre: 2970 by 2100 is 297 by 210 mm. Margins, rows and fonts
    // are left to the caller.
    f.PageWidth = 2970;
    f.PageLength = 2100;
    f.PageCopies = 0;
}

}  // namespace

CZwDataType::CZwDataType() = default;

CZwDataType::~CZwDataType() {
    // SetLedgerSession hands back the session it replaces. If that was another object, it is put
    // back, so destroying this descriptor clears only its own registration and not one made by
    // someone else.
    if (ILedgerSession* previous = vx::ledger::SetLedgerSession(nullptr); previous != this)
        vx::ledger::SetLedgerSession(previous);
}

void CZwDataType::Register() {
    m_nModule = 1;
    // Set before the loop, since every template is constructed with this menu id.
    m_nMenuId = vxres::IDR_LEDGER;
    m_strTabLabel = "复式账";
    vxres::InstallLedgerResources();
    vx::ledger::SetLedgerSession(this);
    bool first = true;
    for (const DocType& d : kDocTypes) {
        const DocClasses classes = ClassesOf(d.type);
        auto t = std::make_unique<CQxDocTemplate>(m_nMenuId, classes.doc, classes.frame, classes.view, d.type, d.flag);
        t->m_nModule = 1;
        t->AddDocEntry(0, d.title, d.menu, d.bNoNew, d.right, d.icon, 0);
        // The first template, the voucher's, goes through RegisterDocTemplate and the rest go
        // directly to the application. Both take over ownership; without an application object the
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

void CZwDataType::UpgradeDatabase(CDaoDatabase* pDatabase) { CLedgerTables::UpgradeDatabase(pDatabase); }

void CZwDataType::InitNewDatabase(CDaoDatabase* pDatabase, int) {
    CDaoTransaction transaction(pDatabase);
    CFormulaVarTable variables;
    variables.nSoft = 1;
    variables.nNo = 0;
    variables.LoadDefaults();
    variables.Save(pDatabase);
    // The leading 10 is the count of template numbers that follow, 100 to 109, and must change
    // with the list.
    vx::ui::WriteDefaultPrintFormats(pDatabase, 10, 100, 101, 102, 103, 104, 105, 106, 107, 108, 109);
    // Commit comes after both writes, so the variables and the print formats are committed
    // together.
    transaction.Commit();
}

// Changes only the fields named in each case and leaves the rest as the caller passed them.
// Templates without a case, such as 103, 104 and 108, keep the passed format whole.
void CZwDataType::GetDefaultPrintFormat(int nTemplate, const CString& fieldMode, CQxPrintFormat& format) {
    // Text that does not start with a number gives 0. The value matters only to the book forms
    // below, where it helps decide between narrow and wide.
    const int n = atoi(fieldMode.GetString());
    switch (nTemplate) {
    case 100:
        Landscape(format);
        format.PageLeft = 600;
        format.PageTop = 500;
        format.PageRight = 200;
        format.PageBottom = 450;
        format.PageRow = 22;
        // A negative lfHeight gives the character height without the internal leading, so -14 is
        // larger than the -10 used in the wide book form.
        format.m_Font[2].lfHeight = -14;
        // The first argument is the number of widths after it, here four; the two must be changed
        // together.
        format.SetFieldWidths(4, 30, 40, 12, 12);
        break;
    case 101:
        Landscape(format);
        format.SetFieldWidths(4, 20, 40, 12, 12);
        break;
    case 102:
    case 105:
    case 106:
    // 105 and 260 are not in kDocTypes, yet they share the book format.
    case 260:
        Landscape(format);
        format.PageBottom = 150;
        format.PageRow = 22;
        if (CLedgerModule::IsNarrowBookForm(nTemplate, n)) {
            format.m_Font[2].lfHeight = -14;
            format.SetFieldWidths(8, 3, 3, 4, 40, 12, 12, 2, 12);
        } else {
            // The wide form has 14 fields whose widths add up to 156, against 8 fields and 88 in
            // the narrow one, hence the smaller body font.
            format.m_Font[1].lfHeight = -12;
            format.m_Font[2].lfHeight = -10;
            format.m_Font[3].lfHeight = -12;
            format.SetFieldWidths(14, 3, 3, 4, 36, 12, 12, 12, 12, 12, 12, 2, 12, 12, 12);
        }
        break;
    case 107:
        format.SetFieldWidths(7, 3, 3, 4, 30, 35, 2, 12);
        break;
    case 109:
        // One width for each of the six columns CZwSubtPrnDoc adds by default, in the same order:
        // code, name, level, mark, direction, kind.
        format.SetFieldWidths(6, 14, 42, 4, 4, 8, 10);
        break;
    default:
        break;
    }
}

void CZwDataType::GetDefaultVariables(CFormulaVarTable& table) { vx::ledger::AppendDefaultVariables(table); }

void CZwDataType::OnVoucherImported(const CString&, const CString&, const CString&, const CString&, const CString&,
                                    int, CDaoDatabase*) {}

CString CZwDataType::GetExportFormat() {
    CDaoDatabase* db = vx::docframe::OpenYearDatabase();
    // Without an open year database the format is an empty text.
    return db ? CLedgerExport::GetExportFormat(db) : CString();
}

void CZwDataType::ExportData() {
    CQxWinApp* app = GetTheApp();
    CDaoDatabase* db = vx::docframe::OpenYearDatabase();
    // Returns without a message when there is no application or no open year database, before the
    // owner data is read from the session.
    if (!app || !db) return;
    CLedgerExport::Owner owner;
    owner.entityName = app->GetYearFileSession().GetEntityName();
    owner.versionText = app->GetFullVersion();
    owner.year = app->GetYearFileSession().GetYear();
    CLedgerExport::ExportData(vx::GetCurrentFolder(), owner, db);
}

CString CZwDataType::GetOperatorNo() {
    CQxWinApp* app = GetTheApp();
    // Without an application the operator number is empty; GetYear answers 0 in the same case.
    return app ? app->GetYearFileSession().GetOperatorNo() : CString();
}

int CZwDataType::GetYear() {
    CQxWinApp* app = GetTheApp();
    return app ? app->GetYearFileSession().GetYear() : 0;
}

bool CZwDataType::HasPreviousYearFile() {
    CQxWinApp* app = GetTheApp();
    // An empty file name means that no neighbouring year file was found.
    return app && !app->GetYearFileSession().GetAdjacentYearFile(TRUE).IsEmpty();
}

IMPLEMENT_DYNCREATE(CZwDataType, CFormDataType)
