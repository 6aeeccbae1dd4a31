// The business journal (type 157) with its criteria dialog 920.
#include "inventory/documents/ui/BusinessDocFixture.h"

#include <ctime>

#include "inventory/reports/ui/ChBookDoc.h"
#include "inventory/reports/ui/ChBookQueryDlg.h"
#include "platform/win/ComboBox.h"
#include "platform/win/Dialog.h"
#include "res/InventoryDocumentResources.h"

using namespace chdoctest;
using namespace vxres;

namespace {

// The journal is opened through its criteria dialog, and its rows, columns and limits are checked
// for several kinds of document. OpenJournal queues a driver that passes the dialog to the test's
// callback, then opens the document from template 157; the callback therefore runs inside that
// opening, before the document is returned. The tests read the result through Cell, by field
// number, since the columns shown depend on the kind and on the parameters. The last test runs the
// dialog alone, without a journal.
class JournalTest : public BusinessDocFixture {
protected:
    CChBookDoc* OpenJournal(std::function<void(CChBookQueryDlg&)> work) {
        prompts.modalDrivers.push_back([work](CDialog& d) {
            auto* query = dynamic_cast<CChBookQueryDlg*>(&d);
            ASSERT_TRUE(query);
            work(*query);
            // A callback that leaves the dialog open, for instance after a refused OK, ends in a
            // cancel, so the modal call returns.
            if (!d.IsEnded()) d.EndDialog(IDCANCEL);
        });
        CQxDocTemplate* journals = inventory->FindDocTemplate(157);
        CQxDoc* doc = journals->OpenTableDocument(journals->m_entries[0], 1, TRUE, 0);
        vxtest::ProcessEvents();
        return dynamic_cast<CChBookDoc*>(doc);
    }
    // Chooses in the open list by a click on the item.
    static void Choose(CChBookQueryDlg& d, UINT id, int position) {
        ASSERT_TRUE(vxtest::ChooseInList(d.GetDlgItem(id), position));
    }
    // The question mark stands for a field without a shown column, which keeps a hidden column
    // apart from an empty cell.
    static CString Cell(CChBookDoc* doc, int row, int code) {
        const int c = doc->FindColumnOfField(code);
        return c < 0 ? CString("?") : CString(doc->rows[row][c]);
    }
};

}  // namespace

TEST_F(JournalTest, FirstUseProposesSalesToThisMonthAndABackwardRangeIsTurned) {
    Stored(1, "000001", {{"01", "1-01", 2, 20, -1, 30, 16, 15}}, "002", "03");
    Stored(1, "000002", {{"01", "1-01", 1, 10, -1, 12, 13, 12}}, "002", "05");
    Param(1, 0);
    CChBookDoc* doc = OpenJournal([](CChBookQueryDlg& d) {
        // The list position equals the kind stored in the lines, so 1 is sales. The month lists
        // count from 0, so position 0 is January.
        EXPECT_EQ(dynamic_cast<CComboBox*>(d.GetDlgItem(IDC_CHBQ_KIND))->GetCurSel(), 1);
        EXPECT_EQ(dynamic_cast<CComboBox*>(d.GetDlgItem(IDC_CHBQ_FROM))->GetCurSel(), 0);
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        // tm_mon counts from 0 as well and can be compared with the list position directly.
        EXPECT_EQ(dynamic_cast<CComboBox*>(d.GetDlgItem(IDC_CHBQ_TO))->GetCurSel(), local.tm_mon);
        // Position 4 is May and 2 is March, a range that runs backwards; the document must turn it
        // to 03 to 05.
        Choose(d, IDC_CHBQ_FROM, 4);
        Choose(d, IDC_CHBQ_TO, 2);
        d.SendMessage(WM_COMMAND, IDOK);
    });
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->m_strFrom, CString("03"));
    EXPECT_EQ(doc->m_strTo, CString("05"));
    EXPECT_EQ(doc->PeriodText(), CString("2024年 03月～05月"));
    // Without sales at list price: the list price, the discount and the net amount.
    ASSERT_EQ(doc->GetRowCount(), 2);
    // The stored line holds the sales amount 30, the list price 16 and the sales price 15. With
    // parameter 1 off, 16 is shown here, and 15 in the next test, where it is on.
    EXPECT_EQ(Cell(doc, 0, 24), CString("16"));
    EXPECT_GE(doc->FindColumnOfField(19), 0);
    EXPECT_EQ(Cell(doc, 0, 25), CString("30"));
    EXPECT_LT(doc->FindColumnOfField(20), 0) << "the list amount is hidden";
    // The setting keeps the first month after the turn, not the May that was chosen as the start.
    EXPECT_EQ(doc->GetSettings()[0], CString("03"));
}

TEST_F(JournalTest, SalesAtListPriceShowTheSalesPriceAndLossesAreNegative) {
    Stored(1, "000001", {{"01", "1-01", 2, 20, -1, 30, 16, 15}});
    // The fifth value is the direction: two issues around one receipt, so that both signs occur in
    // one document.
    Stored(5, "000001", {{"01", "1-01", 3, 6, -1}, {"01", "1-01", 1, 2, 1}, {"02", "1-02", 4, 8, -1}});
    Param(1, 1);
    CChBookDoc* sales = OpenJournal([](CChBookQueryDlg& d) {
        Choose(d, IDC_CHBQ_TO, 11);
        d.SendMessage(WM_COMMAND, IDOK);
    });
    ASSERT_TRUE(sales);
    // 30 for 2 pieces gives the sales price of 15; the discount column, field 19, is gone in this
    // mode.
    EXPECT_EQ(Cell(sales, 0, 23), CString("15"));
    EXPECT_EQ(Cell(sales, 0, 25), CString("30"));
    EXPECT_LT(sales->FindColumnOfField(19), 0);
    sales->OnCloseDocument();
    vxtest::ProcessEvents();

    CChBookDoc* losses = OpenJournal([](CChBookQueryDlg& d) {
        Choose(d, IDC_CHBQ_KIND, 5);
        Choose(d, IDC_CHBQ_TO, 11);
        d.SendMessage(WM_COMMAND, IDOK);
    });
    ASSERT_TRUE(losses);
    ASSERT_EQ(losses->GetRowCount(), 3);
    // The sign follows the direction: the issue of 3 for 6 shows -3 and -6, while its unit cost is
    // 6 / 3 = 2. The receipt in row 1 stays at 1.
    EXPECT_EQ(Cell(losses, 0, 10), CString("-3"));
    EXPECT_EQ(Cell(losses, 0, 18), CString("-6"));
    EXPECT_EQ(Cell(losses, 0, 14), CString("2")) << "the unit cost stays positive";
    EXPECT_EQ(Cell(losses, 1, 10), CString("1"));
    // Three lines of one document: date and number on the first only.
    EXPECT_EQ(Cell(losses, 0, 3), CString("1"));
    EXPECT_EQ(Cell(losses, 0, 1), CString("03"));
    for (int r : {1, 2}) {
        EXPECT_EQ(Cell(losses, r, 3), CString(""));
        EXPECT_EQ(Cell(losses, r, 2), CString(""));
    }
}

TEST_F(JournalTest, CriteriaFollowTheKindAndTheWarehousesAndNameTheLimits) {
    Stored(0, "000001", {{"01", "1-01", 2, 20, 1}});
    // The supplier is written straight into the stock lines, so that the criterion 2121-1 used
    // below finds the line.
    Exec("Update P3 Set FNO='2121-1'");
    CChBookDoc* doc = OpenJournal([this](CChBookQueryDlg& d) {
        // A customer is entered before the kind changes, to show that choosing moves clears the
        // field.
        d.SetDlgItemText(IDC_CHBQ_CUSTOMER, "1131-1");
        Choose(d, IDC_CHBQ_KIND, 4);
        CString text;
        d.GetDlgItemText(IDC_CHBQ_CUSTOMER, text);
        EXPECT_EQ(text, CString("")) << "no customer for moves";
        Choose(d, IDC_CHBQ_KIND, 0);
        Choose(d, IDC_CHBQ_TO, 11);
        // An unknown code brings the message and leaves the dialog open; the same dialog then
        // accepts the corrected code.
        d.SetDlgItemText(IDC_CHBQ_CUSTOMER, "9999");
        d.SendMessage(WM_COMMAND, IDOK);
        EXPECT_EQ(Asked(), std::vector<CString>{"客户不合适！"});
        EXPECT_FALSE(d.IsEnded());
        d.SetDlgItemText(IDC_CHBQ_CUSTOMER, "2121-1");
        d.SendMessage(WM_COMMAND, IDOK);
    });
    ASSERT_TRUE(doc);
    // The limit is worded for a supplier because the kind is purchases. The second limit stays
    // empty, as nothing but the customer was entered.
    EXPECT_EQ(doc->m_limits[0], CString("供货：科目2121-1"));
    EXPECT_EQ(doc->m_limits[1], CString(""));
    doc->OnCloseDocument();
    vxtest::ProcessEvents();

    // One warehouse: its criterion is disabled and empty, its column hidden even when stored shown.
    OneWarehouse();
    doc = OpenJournal([](CChBookQueryDlg& d) {
        EXPECT_FALSE(d.GetDlgItem(IDC_CHBQ_WAREHOUSE)->IsWindowEnabled());
        Choose(d, IDC_CHBQ_KIND, 0);
        Choose(d, IDC_CHBQ_TO, 11);
        d.SendMessage(WM_COMMAND, IDOK);
    });
    ASSERT_TRUE(doc);
    // The search goes through the template rather than the shown columns, because a hidden column
    // is still found there.
    const int t = doc->FindTemplateColumnOfField(4);
    ASSERT_GE(t, 0);
    doc->formTemplate.formulas[t].nType = 104;  // as a stored layout would have it
    EXPECT_EQ(doc->IsColumnShown(doc->formTemplate, t), 0);
}

TEST_F(JournalTest, TheCodeCriteriaHoldWarehouseDigitsAndHierarchicalCodes) {
    CChBookQueryDlg dlg(1, "01", "03", "", "", "", db);
    // The checks sit in the driver because it runs while the dialog and its edits are open.
    prompts.modalDrivers.push_back([&dlg](CDialog& d) {
        EXPECT_TRUE(dlg.m_warehouseEdit.IsTextValid("02"));
        // Refused are a third digit, a letter and a quote.
        for (const char* bad : {"012", "0a", "0'"}) EXPECT_FALSE(dlg.m_warehouseEdit.IsTextValid(bad)) << bad;
        for (CQxEdit* edit : {&dlg.m_goodsEdit, &dlg.m_customerEdit}) {
            EXPECT_TRUE(edit->IsTextValid("1-2-3"));
            // Groups of digits joined by single hyphens pass; a quote, an underscore, a doubled
            // hyphen or a letter does not.
            for (const char* bad : {"1'", "1_", "1--2", "1-a"}) EXPECT_FALSE(edit->IsTextValid(bad)) << bad;
        }
        d.EndDialog(IDCANCEL);
    });
    dlg.DoModal();
}
