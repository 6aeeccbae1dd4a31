/*
 * Opens the modal dialogs a business document needs and hands their answers back as plain values,
 * so the callers need no dialog class. The questions for ledger criteria and for stored documents
 * first look for an installed function and fall back to their own dialog when there is none. Those
 * two functions are shared by the whole process, so a caller that replaces one for a while has to
 * put back the value the setter returned.
 */
#include "inventory/documents/ui/ChDocumentPrompts.h"

#include "app/QxWinApp.h"
#include "core/util/NumberFormat.h"
#include "docframe/ui/FormDataType.h"
#include "docframe/ui/document/QxDocTemplate.h"
#include "inventory/catalogue/ui/ChCatalogDlg.h"
#include "inventory/catalogue/ui/ChMethodDlg.h"
#include "inventory/catalogue/ui/ChWarehouseListDlg.h"
#include "inventory/documents/GdDirRecord.h"
#include "inventory/documents/ui/ChDjListDlg.h"

namespace {

constexpr int kBusinessDocuments = 150;

GoodsLedgerAsker& InstalledAsker() {
    static GoodsLedgerAsker asker;
    return asker;
}

ChDocumentChooser& InstalledChooser() {
    static ChDocumentChooser chooser;
    return chooser;
}

}  // namespace

namespace vx::inventory {

bool ChooseEveryDocument(CDaoDatabase* pDatabase, int kind, const CStringArray& params, CChDocumentChoice& choice) {
    CGdDirArray headers;
    vx::inventory::ReadHeaders(kind, CString(), headers, pDatabase);
    for (INT_PTR i = 0; i < headers.GetSize(); ++i) choice.numbers.Add(headers[i].GNO);
    // Fewer than five settings leave month, issuer, party and option as the caller passed them in.
    // Element 0 is passed over, because the document page keeps its chosen numbers there.
    if (params.GetSize() >= 5) {
        choice.month = params[1];
        choice.issuer = params[2];
        choice.party = params[3];
        choice.option = TextToInt(params[4]);
    }
    return true;
}

bool ConfirmCostingMethod(CDaoDatabase* pDatabase) { return CChMethodDlg(pDatabase).DoModal() == IDOK; }

CString PickGoodsCode(CDaoDatabase* pDatabase, const CString& startCode) {
    CString code = startCode;
    return CChCatalogDlg::PickCode(pDatabase, 1, code) ? code : CString();
}

CString PickWarehouseCode(CDaoDatabase* pDatabase, const CString& code, bool pick) {
    CChWarehouseListDlg dlg(pDatabase, code, pick ? TRUE : FALSE);
    // With pick false the result is empty even after OK.
    return dlg.DoModal() == IDOK && pick ? dlg.GetCode() : CString();
}

bool AskGoodsLedgerCriteria(CDaoDatabase* pDatabase, const CString& period, CGoodsLedgerCriteria& criteria) {
    if (InstalledAsker()) return InstalledAsker()(pDatabase, period, criteria);
    // The catalogue in its period use: the goods, the months, the warehouse and the accounted-only box.
    CChCatalogDlg dlg(pDatabase, 1, criteria.goods, criteria.warehouse, TRUE, FALSE, criteria.option != 0 ? TRUE : FALSE);
    dlg.m_strPeriod = period;
    if (dlg.DoModal() != IDOK) return false;
    // The criteria are written only after OK, so a cancel leaves the caller's values as they were.
    criteria.goods = dlg.GetCode();
    criteria.from = dlg.m_strFromMonth;
    criteria.to = dlg.m_strToMonth;
    criteria.warehouse = dlg.m_strWarehouse;
    criteria.option = dlg.m_bAccounted ? 1 : 0;
    return true;
}

GoodsLedgerAsker SetGoodsLedgerAsker(GoodsLedgerAsker asker) {
    // A moved-from std::function has an unspecified state, so the new asker has to be assigned
    // straight after the move.
    GoodsLedgerAsker previous = std::move(InstalledAsker());
    InstalledAsker() = std::move(asker);
    return previous;
}

ChDocumentChooser SetDocumentChooser(ChDocumentChooser chooser) {
    ChDocumentChooser previous = std::move(InstalledChooser());
    InstalledChooser() = std::move(chooser);
    return previous;
}

CQxDocTemplate* FindInventoryDocTemplate(int nDocType) {
    CQxWinApp* app = GetTheApp();
    auto* type = app ? dynamic_cast<CFormDataType*>(app->FindDataType(7)) : nullptr;
    return type ? type->FindDocTemplate(nDocType) : nullptr;
}

bool ChooseDocuments(CDaoDatabase* pDatabase, int kind, const CStringArray& params, CChDocumentChoice& choice) {
    // Reset before either path, so that no numbers of an earlier choice survive a cancel.
    choice = CChDocumentChoice();
    if (InstalledChooser()) return InstalledChooser()(pDatabase, kind, params, choice);
    CString title;
    UINT icon = 0;
    CQxDocTemplate* documents = FindInventoryDocTemplate(kBusinessDocuments);
    // kind is an index into the type's entries; without the type or an entry for it, the browser
    // opens with an empty title and icon 0.
    if (documents && kind >= 0 && kind < documents->m_entries.GetSize()) {
        title = documents->m_entries[kind].sTitle;
        icon = static_cast<UINT>(documents->m_entries[kind].nIconId);
    }
    CChDjListDlg dlg(kind, title, icon, params, pDatabase);
    if (dlg.DoModal() != IDOK) return false;
    choice = dlg.Choice();
    return true;
}

}  // namespace vx::inventory
