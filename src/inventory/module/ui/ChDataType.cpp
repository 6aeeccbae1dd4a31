/*
 * Connects the inventory to the application: Register builds the document templates from one table
 * and makes this object the inventory's session, and the session methods then answer from the
 * application object. Each answer has a fallback for a missing application, such as year 0 or an
 * empty operator. Table creation and upgrades are passed on to CChTables. The destructor withdraws
 * the session again, so the inventory is not left with a pointer to a destroyed object.
 */
#include "inventory/module/ui/ChDataType.h"

#include <memory>

#include "app/QxWinApp.h"
#include "docframe/ui/document/FormChildFrm.h"
#include "docframe/ui/document/QxDoc.h"
#include "docframe/ui/document/QxDocTemplate.h"
#include "docframe/ui/grid/ForthView.h"
#include "inventory/catalogue/ChTables.h"
#include "inventory/costing/ui/QxchBenDoc.h"
#include "inventory/costing/ui/QxchBenView.h"
#include "inventory/documents/ui/ChChild.h"
#include "inventory/documents/ui/QxchDjDoc.h"
#include "inventory/module/ChModule.h"
#include "inventory/reports/ui/ChBookDoc.h"
#include "inventory/reports/ui/ChBookView.h"
#include "inventory/reports/ui/ChReportDoc.h"
#include "inventory/reports/ui/ChReportView.h"
#include "inventory/reports/ui/ChZwDoc.h"
#include "inventory/reports/ui/ChZwView.h"
#include "inventory/reports/ui/QxchGoodsDoc.h"
#include "inventory/reports/ui/QxchGoodsView.h"
#include "res/InventoryDocumentResources.h"
#include "res/ModuleIds.h"
#include "res/ModuleTables.h"
#include "ui/QxPrintFormat.h"
#include "ui/QxWaitDlg.h"

namespace {

// One row describes one document entry. The type and flag go to the template, so the flag counts
// only in the first row of a type; the remaining fields go to AddDocEntry.
struct DocEntry {
    int type;
    int flag;
    int entry;
    const char* title;
    const char* menu;
    int bNoNew;
    const char* right;
    int icon;
};

// Entries of one type follow each other; a new type starts a new template.
const DocEntry kDocEntries[] = {
    {150, 0, 0, "购货单", "购货业务", 0, "0713", 653},
    {150, 0, 1, "销货单", "销货业务", 0, "0714", 654},
    {150, 0, 2, "内部调拨单", "内部调拨业务(进价核算转售价核算)", 0, "0715", 647},
    {150, 0, 3, "货物领用单", "货物领用业务", 0, "0716", 655},
    {150, 0, 4, "移库单", "货物移库业务", 0, "0717", 656},
    {150, 0, 5, "存货损溢单", "货物损溢处理业务", 0, "0718", 657},
    {151, 1, 0, "出库成本计算表", "出库成本计算表", 0, "0719", 659},
    {157, 0, 0, "存货业务账", "", 1, "0720", 658},
    {152, 1, 0, "存货明细账", "存货明细账查询", 1, "0721", 633},
    {153, 1, 0, "序时报表", "序时余额及发生额表查询", 1, "0722", 629},
    {154, 1, 0, "分类报表", "分类余额及发生额表查询", 1, "0723", 630},
    {155, 0, 0, "余额对照表", "", 1, "0731", 623},
};

// These values must agree with the types in kDocEntries, since Register picks the document and
// view classes by them.
constexpr int kGoodsLedgerType = 152;
constexpr int kBusinessType = 150;
constexpr int kCostSheetType = 151;
constexpr int kComparisonType = 155;
constexpr int kTimeTableType = 153;
constexpr int kJournalType = 157;
constexpr int kClassTableType = 154;

}  // namespace

CChDataType::CChDataType() = default;

CChDataType::~CChDataType() {
    // Installing null yields the session that was in place. If that was another object it is put
    // back, so destroying this descriptor does not end a session that belongs to someone else.
    if (IInventorySession* previous = vx::inventory::SetInventorySession(nullptr); previous != this)
        vx::inventory::SetInventorySession(previous);
}

void CChDataType::Register() {
    m_nModule = 7;
    m_strTabLabel = "存货";
    m_nMenuId = vxres::IDR_INVENTORY;
    vxres::InstallInventoryResources();
    vxres::InstallInventoryDocumentResources();
    vx::inventory::SetInventorySession(this);
    bool first = true;
    // Holds the template being filled until its last entry has been added. The six entries of type
    // 150 gather here and are handed over when type 151 appears.
    std::unique_ptr<CQxDocTemplate> pending;
    auto flush = [&] {
        if (!pending) return;
        // The first template goes through RegisterDocTemplate, the later ones straight to the
        // application. Without an application a later template is destroyed by the reset below.
        if (first) {
            RegisterDocTemplate(std::move(pending));
            first = false;
        } else if (CQxWinApp* app = GetTheApp()) {
            app->AddDocTemplate(std::move(pending));
        }
        pending.reset();
    };
    // No entry has type -1, so the first entry starts a template; the flush before it finds
    // nothing pending.
    int type = -1;
    for (const DocEntry& d : kDocEntries) {
        if (d.type != type) {
            flush();
            type = d.type;
            // Every type opens in its own document and view classes.
            const bool business = d.type == kBusinessType;
            // Starting values only: each type in the table replaces the document class, and the
            // business documents alone keep CForthView. A new type without a branch below would
            // open with these two classes.
            CRuntimeClass* docClass = RUNTIME_CLASS(CQxDoc);
            CRuntimeClass* viewClass = RUNTIME_CLASS(CForthView);
            if (business) docClass = RUNTIME_CLASS(CQxchDjDoc);
            if (d.type == kCostSheetType) {
                docClass = RUNTIME_CLASS(CQxchBenDoc);
                viewClass = RUNTIME_CLASS(CQxchBenView);
            }
            if (d.type == kGoodsLedgerType) {
                docClass = RUNTIME_CLASS(CQxchGoodsDoc);
                viewClass = RUNTIME_CLASS(CQxchGoodsView);
            }
            if (d.type == kTimeTableType || d.type == kClassTableType) {
                docClass = RUNTIME_CLASS(CChReportDoc);
                viewClass = RUNTIME_CLASS(CChReportView);
            }
            if (d.type == kJournalType) {
                docClass = RUNTIME_CLASS(CChBookDoc);
                viewClass = RUNTIME_CLASS(CChBookView);
            }
            if (d.type == kComparisonType) {
                docClass = RUNTIME_CLASS(CChZwDoc);
                viewClass = RUNTIME_CLASS(CChZwView);
            }
            pending = std::make_unique<CQxDocTemplate>(
                m_nMenuId, docClass, business ? RUNTIME_CLASS(CChChild) : RUNTIME_CLASS(CFormChildFrm), viewClass,
                d.type, d.flag);
            pending->m_nModule = 7;
        }
        pending->AddDocEntry(d.entry, d.title, d.menu, d.bNoNew, d.right, d.icon, 0);
    }
    // Nothing follows the last type to trigger its handover, so without this call the template of
    // type 155 would be lost.
    flush();
    CFormDataType::Register();
}

void CChDataType::UpgradeDatabase(CDaoDatabase* pDatabase) { CChTables::UpgradeDatabase(pDatabase); }

void CChDataType::InitNewDatabase(CDaoDatabase* pDatabase, int nYear) { CChTables::InitNewDatabase(pDatabase, nYear); }

void CChDataType::GetDefaultPrintFormat(int nTemplate, const CString&, CQxPrintFormat& format) {
    // For other templates the caller's format stays as it was passed in.
    if (nTemplate != kGoodsLedgerType) return;
    format.PageRow = 22;
    format.PageWidth = 2100;
    format.PageLength = 2970;
    format.PageBottom = 150;
    format.PageCopies = 0;
    // A negative lfHeight asks Windows for a character height rather than a cell height. Font 0 is
    // left alone.
    format.m_Font[1].lfHeight = -12;
    format.m_Font[2].lfHeight = -10;
    format.m_Font[3].lfHeight = -12;
    // The leading 14 matches the fourteen widths that follow, so the two have to change together.
    format.SetFieldWidths(14, 3, 3, 4, 36, 12, 12, 12, 12, 12, 12, 2, 12, 12, 12);
}

bool CChDataType::HasLedgerModule() {
    CQxWinApp* app = GetTheApp();
    // Looked up on each call, so the answer follows the registration of module 1 and does not
    // depend on the order in which modules register.
    return app && app->FindDataType(1) != nullptr;
}

int CChDataType::GetYear() {
    CQxWinApp* app = GetTheApp();
    return app ? app->GetYearFileSession().GetYear() : 0;
}

CString CChDataType::GetOperatorNo() {
    CQxWinApp* app = GetTheApp();
    return app ? app->GetYearFileSession().GetOperatorNo() : CString();
}

bool CChDataType::HasPreviousYearFile() {
    CQxWinApp* app = GetTheApp();
    return app && !app->GetYearFileSession().GetAdjacentYearFile(TRUE).IsEmpty();
}

void CChDataType::BeginWait() {
    // Calls are not counted: a second BeginWait keeps the dialog already there, and a single
    // EndWait removes it however many calls came before. EndWait without a dialog does nothing.
    if (!m_pWait) m_pWait = std::make_unique<CQxWaitDlg>();
}

void CChDataType::EndWait() { m_pWait.reset(); }

CChDataType* GetChDataType() {
    CQxWinApp* app = GetTheApp();
    // The cast also gives null when module 7 is registered with a descriptor of another class.
    return app ? dynamic_cast<CChDataType*>(app->FindDataType(7)) : nullptr;
}

IMPLEMENT_DYNCREATE(CChDataType, CFormDataType)
