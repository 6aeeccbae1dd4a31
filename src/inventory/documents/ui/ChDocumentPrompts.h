#pragma once
// The few windows of other parts of the inventory that a business document
// opens, each behind one function: the costing-method dialog, the goods
// catalogue and the warehouse list as pickers, and the choice of stored documents to page through;
// and the inventory's document types as the registered module holds them.
//
//  1. The choice of stored documents is the document browser (CChDjListDlg)
//     unless another chooser is installed (SetDocumentChooser);
//     ChooseEveryDocument chooses every document of the kind, in number
//     order, and keeps the browser's settings.

#include <functional>

#include "core/util/StringArrayEx.h"
#include "platform/base/String.h"

class CDaoDatabase;
class CQxDocTemplate;

// What the choice of stored documents answers.
struct CChDocumentChoice {
    CStringArrayEx numbers;        // running numbers, in the order to page through
    CString month, issuer, party;  // the browser's three settings
    int option = 0;                // 1 with vouchers only, 2 without, 0 all
};

// What the goods detail ledger is asked for.
struct CGoodsLedgerCriteria {
    CString from = "01", to = "12", warehouse, goods;
    int option = 0;  // vouchered lines only
};

using GoodsLedgerAsker = std::function<bool(CDaoDatabase* pDatabase, const CString& period, CGoodsLedgerCriteria& criteria)>;

using ChDocumentChooser =
    std::function<bool(CDaoDatabase* pDatabase, int kind, const CStringArray& params, CChDocumentChoice& choice)>;

namespace vx::inventory {

// The costing-method dialog, modal; true when it closed with OK.
bool ConfirmCostingMethod(CDaoDatabase* pDatabase);
// The goods catalogue as a picker from the code; the picked code, empty when cancelled.
CString PickGoodsCode(CDaoDatabase* pDatabase, const CString& startCode);
// The warehouse list, choosing (pick) from the code or only kept up; the chosen code, empty when cancelled.
CString PickWarehouseCode(CDaoDatabase* pDatabase, const CString& code, bool pick);
// Installs a chooser (empty: the browser); returns the previous one.
ChDocumentChooser SetDocumentChooser(ChDocumentChooser chooser);
// The goods detail ledger's criteria from the catalogue in its goods-picking
// mode with the period ("%4d" year, from and to month); false when cancelled.
// Replaceable like the chooser (an empty asker: the catalogue).
bool AskGoodsLedgerCriteria(CDaoDatabase* pDatabase, const CString& period, CGoodsLedgerCriteria& criteria);
GoodsLedgerAsker SetGoodsLedgerAsker(GoodsLedgerAsker asker);
// Every document of the kind, the settings kept (note 1).
bool ChooseEveryDocument(CDaoDatabase* pDatabase, int kind, const CStringArray& params, CChDocumentChoice& choice);
// Asks for the stored documents of the kind; false when cancelled.
bool ChooseDocuments(CDaoDatabase* pDatabase, int kind, const CStringArray& params, CChDocumentChoice& choice);
// The document type of the registered inventory module (module 7); null when the module or the
// type is not registered. The windows reach the descriptor's types through this, not through the
// descriptor, which stands above them all.
CQxDocTemplate* FindInventoryDocTemplate(int nDocType);

}  // namespace vx::inventory
