// The goods detail ledger window: reached from a document line's 43111, its
// rows and blue marks, and the parameters it refuses.
#include "inventory/documents/ui/BusinessDocFixture.h"

#include "inventory/catalogue/ui/ChCatalogDlg.h"
#include "inventory/documents/ui/ChDocumentPrompts.h"
#include "inventory/documents/ui/QxchDjView.h"
#include "inventory/reports/ui/QxchGoodsDoc.h"
#include "inventory/reports/ui/QxchGoodsView.h"
#include "platform/win/ComboBox.h"
#include "platform/win/Dialog.h"
#include "platform/win/ListCtrl.h"
#include "res/InventoryDialogResources.h"
#include "support/qt/QtTestUtil.h"

using namespace chdoctest;

namespace {

// Stock documents are stored through the fixture, a goods ledger window is opened from template
// 152, and its criteria, rows and colours are compared with what was stored. The window is reached
// in three ways: by a command on a document line, by a list of parameters, or through the
// catalogue dialog. Modal dialogs are answered by callbacks in prompts.modalDrivers, so a callback
// has to be queued before the call that opens its dialog.
class GoodsLedgerTest : public BusinessDocFixture {
protected:
    CQxDocTemplate* Ledgers() { return inventory->FindDocTemplate(152); }
    // Takes the last document of the template's list, for a ledger opened by a command that hands
    // nothing back. Null means that no ledger is open or that the last document is of another
    // class.
    CQxchGoodsDoc* OpenedLedger() {
        const auto& docs = Ledgers()->GetDocuments();
        return docs.empty() ? nullptr : dynamic_cast<CQxchGoodsDoc*>(docs.back());
    }
};

}  // namespace

TEST_F(GoodsLedgerTest, TheDocumentLineOpensItsGoodsLedgerWithMarkedTotals) {
    // The second line, 1-02, must stay out of the ledger of 1-01, which would otherwise have more
    // than the four rows expected below.
    Stored(0, "000001", {{"01", "1-01", 3, 30, 1}, {"01", "1-02", 1, 5, 1}});
    Stored(1, "000001", {{"01", "1-01", 1, 10, -1}});
    CQxchDjDoc* doc = Open(0, 1);
    ASSERT_TRUE(doc);
    POSITION pos = doc->GetFirstViewPosition();
    auto* view = dynamic_cast<CQxchDjView*>(doc->GetNextView(pos));
    ASSERT_TRUE(view);
    // The command takes its goods and warehouse from the current line, so row 0 is made current
    // first: 1-01 in warehouse 01.
    view->MoveCurrentCell(0, doc->FindColumnOfField(10), 0, "TEXT", 0, 0, 1);
    view->SendMessage(WM_COMMAND, CQxchDjView::kCmdDetailLedger);
    vxtest::ProcessEvents();
    CQxchGoodsDoc* ledger = OpenedLedger();
    ASSERT_TRUE(ledger);
    EXPECT_EQ(ledger->m_criteria.goods, CString("1-01"));
    EXPECT_EQ(ledger->m_criteria.warehouse, CString("01"));
    // March: the purchase and the sale, their month total and the year row.
    ASSERT_EQ(ledger->GetRowCount(), 4);
    // Rows are indexed by column position, so the field numbers are translated before any cell is
    // read.
    const int summary = ledger->FindColumnOfField(14), balance = ledger->FindColumnOfField(26);
    EXPECT_EQ(ledger->rows[2][summary], CString("  本 月 合 计"));
    EXPECT_EQ(ledger->rows[3][summary], CString("  本 年 累 计"));
    // 3 received less 1 issued leaves 2.
    EXPECT_EQ(ledger->rows[3][balance], CString("2"));
    POSITION at = ledger->GetFirstViewPosition();
    auto* ledgerView = dynamic_cast<CQxchGoodsView*>(ledger->GetNextView(at));
    ASSERT_TRUE(ledgerView);
    // Row 3 is the year total and is blue; row 0 is an ordinary line and must not be.
    EXPECT_EQ(ledgerView->GetTextColor(balance, 3, "TEXT"), RGB(0, 0, 255));
    EXPECT_NE(ledgerView->GetTextColor(balance, 0, "TEXT"), RGB(0, 0, 255));
    CFormHeadNote lead;
    lead.sNote = "存货前导";
    // The note goes in by its name in sNote and comes back as text in sWords, here the goods code
    // with its name.
    ledgerView->GetFieldValue(lead);
    EXPECT_EQ(lead.sWords, CString("存货：(1-01)钢板"));
}

TEST_F(GoodsLedgerTest, ParametersMustNameOneGoods) {
    Stored(0, "000001", {{"01", "1-01", 3, 30, 1}});
    // Three lists are refused: a code that has goods below it, a code that no line stored here
    // uses, and a valid goods whose last parameter is not a number.
    for (auto params : {std::vector<const char*>{"1"}, std::vector<const char*>{"9-9"},
                        std::vector<const char*>{"1-01", "01", "01", "12", "x"}}) {
        CStringArrayEx texts;
        for (const char* p : params) texts.Add(p);
        prompts.modalDrivers.push_back([](CDialog& d) { d.EndDialog(IDCANCEL); });  // the criteria, if asked
        EXPECT_EQ(Ledgers()->OpenTableDocumentWith(Ledgers()->m_entries[0], texts, TRUE), nullptr) << params[0];
        // A driver that no dialog used would stay queued and answer a later one.
        prompts.modalDrivers.clear();
    }
    // With the goods alone the months default to the whole year, 01 to 12.
    CStringArrayEx one;
    one.Add("1-01");
    auto* doc = dynamic_cast<CQxchGoodsDoc*>(Ledgers()->OpenTableDocumentWith(Ledgers()->m_entries[0], one, TRUE));
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->m_criteria.from, CString("01"));
    EXPECT_EQ(doc->m_criteria.to, CString("12"));
    EXPECT_EQ(doc->m_strPeriod, CString("2024 年01 月至 12 月"));
}

TEST_F(GoodsLedgerTest, TheCatalogueCriteriaGiveGoodsMonthsWarehouseAndOption) {
    WithLedger();  // the vouchered-only box is offered with the ledger only
    CGoodsLedgerCriteria criteria;
    criteria.goods = "1-01";
    prompts.modalDrivers.push_back([](CDialog& d) {
        auto* catalogue = dynamic_cast<CChCatalogDlg*>(&d);
        ASSERT_TRUE(catalogue);
        CString text;
        d.GetDlgItemText(static_cast<int>(vxres::IDC_CATALOG_FROM_MONTH), text);
        EXPECT_EQ(text, CString("02"));
        d.GetDlgItemText(static_cast<int>(vxres::IDC_CATALOG_TO_MONTH), text);
        EXPECT_EQ(text, CString("05"));
        EXPECT_TRUE(d.GetDlgItem(static_cast<int>(vxres::IDC_CATALOG_ACCOUNTED))->IsWindowVisible());
        CListCtrl& list = catalogue->m_list;
        // Every other row is deselected explicitly, so that 1-02 is the single choice whatever the
        // list had selected on opening.
        for (int i = 0; i < list.GetItemCount(); ++i) {
            const bool chosen = list.GetItemText(i, 0) == "1-02";
            list.SetItemState(i, chosen ? LVIS_SELECTED | LVIS_FOCUSED : 0, LVIS_SELECTED | LVIS_FOCUSED);
        }
        // The month is typed with one digit and must come back as 03.
        d.SetDlgItemText(static_cast<int>(vxres::IDC_CATALOG_FROM_MONTH), "3");
        auto* warehouses = dynamic_cast<CComboBox*>(d.GetDlgItem(static_cast<int>(vxres::IDC_CATALOG_WAREHOUSE)));
        ASSERT_TRUE(warehouses);
        ASSERT_TRUE(vxtest::ChooseInList(warehouses, 2));  // after "全部" and 01
        d.CheckDlgButton(static_cast<int>(vxres::IDC_CATALOG_ACCOUNTED), 1);
        d.SendMessage(WM_COMMAND, vxres::IDC_CATALOG_OPEN);
        EXPECT_TRUE(d.IsEnded());
    });
    // The text is not a day: after the year come the first and the last month, so 20240205
    // proposes 02 to 05.
    ASSERT_TRUE(vx::inventory::AskGoodsLedgerCriteria(db, "20240205", criteria));
    EXPECT_EQ(criteria.goods, CString("1-02"));
    EXPECT_EQ(criteria.from, CString("03"));
    EXPECT_EQ(criteria.to, CString("05"));
    EXPECT_EQ(criteria.warehouse, CString("02"));
    EXPECT_EQ(criteria.option, 1);
    // Cancelled: false, the criteria kept.
    prompts.modalDrivers.push_back([](CDialog& d) { d.EndDialog(IDCANCEL); });
    EXPECT_FALSE(vx::inventory::AskGoodsLedgerCriteria(db, "20240305", criteria));
    EXPECT_EQ(criteria.goods, CString("1-02"));
}
