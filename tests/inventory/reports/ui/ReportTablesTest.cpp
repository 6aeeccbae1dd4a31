// The balance and turnover tables (types 153 and 154) with their criteria
// dialog 914, on the year file of the business document windows.
#include "inventory/documents/ui/BusinessDocFixture.h"

#include <algorithm>

#include "inventory/reports/ui/ChReportDoc.h"
#include "inventory/reports/ui/ChReportQueryDlg.h"
#include "inventory/reports/ui/ChReportView.h"
#include "platform/win/ComboBox.h"
#include "platform/win/DC.h"
#include "platform/win/Dialog.h"
#include "res/InventoryDocumentResources.h"

using namespace chdoctest;
using namespace vxres;

namespace {

// Opens tables through their criteria dialog the way a user does. The dialog runs modally inside
// the open call, so what is to be done in it has to be queued beforehand.
class ReportTablesTest : public BusinessDocFixture {
protected:
    // Queues the work for the dialog, opens the first template entry of the type and hands back
    // the document. The result is null when no document came or it is of another class, so callers
    // check it before use.
    CChReportDoc* OpenTable(int type, std::function<void(CChReportQueryDlg&)> work) {
        prompts.modalDrivers.push_back([work](CDialog& d) {
            auto* query = dynamic_cast<CChReportQueryDlg*>(&d);
            ASSERT_TRUE(query);
            work(*query);
            // Work that got its OK accepted has ended the dialog already. Otherwise it is
            // cancelled here, or the modal loop would not return to the test.
            if (!d.IsEnded()) d.EndDialog(IDCANCEL);
        });
        CQxDocTemplate* tables = inventory->FindDocTemplate(type);
        CQxDoc* doc = tables->OpenTableDocument(tables->m_entries[0], 1, TRUE, 0);
        vxtest::ProcessEvents();
        return dynamic_cast<CChReportDoc*>(doc);
    }
    // Chooses the kind in the open list by a click on its item.
    static void Kind(CChReportQueryDlg& d, int position) {
        ASSERT_TRUE(vxtest::ChooseInList(d.GetDlgItem(IDC_CHRQ_KIND), position));
    }
};

}  // namespace

// Presses OK on one bad pair of dates at a time and expects one message, an open dialog and the
// focus on the field to correct. The calendar is checked before the year file: 2023-02-29 lies
// before 20240101 too, yet the complaint is about its day.
TEST_F(ReportTablesTest, TheCriteriaRefuseImpossibleOrOutOfYearDatesAtTheirField) {
    struct Case {
        const char* dates[6];
        CString message;
        UINT focus;
    } cases[] = {
        {{"1989", "1", "1", "2024", "12", "31"}, "起始年份太小！", IDC_CHRQ_START_YEAR},
        {{"1990", "1", "1", "2024", "12", "31"}, "起始时间19900101小于当前年度的起始日“20240101”！",
         IDC_CHRQ_START_YEAR},
        {{"2023", "2", "29", "2024", "12", "31"}, "起始日份不合理！", IDC_CHRQ_START_DAY},
        {{"2024", "3", "10", "2024", "3", "9"}, "终止日份不合理！", IDC_CHRQ_END_DAY},
        {{"2024", "3", "10", "2024", "2", "29"}, "终止月份不合理！", IDC_CHRQ_END_MONTH},
        {{"2024", "2", "29", "2025", "1", "1"}, "终止时间20250101大于当前年度的年末日“20241231”！",
         IDC_CHRQ_END_YEAR},
    };
    const UINT ids[] = {IDC_CHRQ_START_YEAR, IDC_CHRQ_START_MONTH, IDC_CHRQ_START_DAY,
                        IDC_CHRQ_END_YEAR,   IDC_CHRQ_END_MONTH,   IDC_CHRQ_END_DAY};
    // 1989 fails on the year alone, while 1990 gets as far as the comparison with the year file.
    // An end before the start is blamed on the part that is too low: after 2024-3-10, the day for
    // 3-9 but the month for 2-29.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.GetString());
        prompts.messages.clear();
        CChReportQueryDlg dlg(db, "20240101", "20241231", "", "", "", 0);
        prompts.modalDrivers.push_back([&](CDialog& d) {
            for (int i = 0; i < 6; ++i) d.SetDlgItemText(ids[i], c.dates[i]);
            d.SendMessage(WM_COMMAND, IDOK);
            EXPECT_FALSE(d.IsEnded());
            CWnd* focus = CWnd::GetFocus();
            EXPECT_TRUE(focus && focus->GetDlgCtrlID() == static_cast<int>(c.focus));
            d.EndDialog(IDCANCEL);
        });
        dlg.DoModal();
        EXPECT_EQ(Asked(), std::vector<CString>{c.message});
    }
    // 29 February of a leap year passes; the warehouse and the kind come back.
    CChReportQueryDlg dlg(db, "20240229", "20241231", "", "", "02", 0);
    dlg.m_nKind = 4;
    prompts.modalDrivers.push_back([](CDialog& d) { d.SendMessage(WM_COMMAND, IDOK); });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_strStart, CString("20240229"));
    EXPECT_EQ(dlg.m_strWarehouse, CString("02"));
    EXPECT_EQ(dlg.m_nKind, 4);
}

TEST_F(ReportTablesTest, AFirstOpenProposesTheDefaultsAndTheCustomerFollowsTheKind) {
    Stored(1, "000001", {{"01", "1-01", 2, 20, -1, 30}});
    Exec("Update P3 Set FNO='1131-1'");
    CChReportDoc* doc = OpenTable(153, [](CChReportQueryDlg& d) {
        auto* kinds = dynamic_cast<CComboBox*>(d.GetDlgItem(IDC_CHRQ_KIND));
        EXPECT_EQ(kinds->GetCurSel(), 2) << "sales";
        CString text;
        d.GetDlgItemText(IDC_CHRQ_START_YEAR, text);
        EXPECT_EQ(text, CString("2024"));
        d.GetDlgItemText(IDC_CHRQ_END_DAY, text);
        EXPECT_EQ(text, CString("31"));
        EXPECT_TRUE(d.IsDlgButtonChecked(IDC_CHRQ_REMOVE_EMPTY));
        EXPECT_TRUE(d.IsDlgButtonChecked(IDC_CHRQ_OTHER_MODE)) << "monthly rows";
        EXPECT_TRUE(d.GetDlgItem(IDC_CHRQ_CUSTOMER)->IsWindowEnabled());
        d.SetDlgItemText(IDC_CHRQ_CUSTOMER, "1131-1");
        Kind(d, 5);  // moves: no customer
        EXPECT_FALSE(d.GetDlgItem(IDC_CHRQ_CUSTOMER)->IsWindowEnabled());
        // Back at sales the customer counts again: the code typed before the detour shows up in
        // the label and in params[3].
        Kind(d, 2);
        d.SendMessage(WM_COMMAND, IDOK);
    });
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->m_strCustomerLabel, CString("(1131-1)科目1131-1"));
    // Months without a sale are dropped, which leaves the month 03 in the code column.
    ASSERT_EQ(doc->GetRowCount(), 1);
    EXPECT_EQ(doc->rows[0][doc->FindColumnOfField(2)], CString("03"));
    EXPECT_EQ(doc->rows[0][doc->FindColumnOfField(18)], CString("20"));
    const CStringArray& params = doc->GetSettings();
    ASSERT_EQ(params.GetSize(), 8);
    EXPECT_EQ(params[3], CString("1131-1"));
    // Every kind: the customer gives no label.
    doc->m_nKind = -1;
    doc->ComputeRows();
    EXPECT_EQ(doc->m_strCustomerLabel, CString(""));
}

// Opens the same goods table with and without empty rows. With removal the row of 1-01 remains;
// without it a second one follows for goods that had no movement.
TEST_F(ReportTablesTest, AByClassTableShowsNamesUnderItsCodesAndDropsEmptyRows) {
    Stored(0, "000001", {{"01", "1-01", 2, 20, 1}});
    for (int removeEmpty : {1, 0}) {
        SCOPED_TRACE(removeEmpty);
        CChReportDoc* doc = OpenTable(154, [removeEmpty](CChReportQueryDlg& d) {
            Kind(d, 0);
            d.CheckDlgButton(IDC_CHRQ_REMOVE_EMPTY, removeEmpty);
            d.CheckDlgButton(IDC_CHRQ_MODE, 1);  // goods rows
            d.CheckDlgButton(IDC_CHRQ_OTHER_MODE, 0);
            d.SendMessage(WM_COMMAND, IDOK);
        });
        ASSERT_TRUE(doc);
        ASSERT_EQ(doc->GetRowCount(), removeEmpty ? 1 : 2);
        // Columns are looked up by field number, because a hidden field has no column and gives a
        // negative result.
        const int code = doc->FindColumnOfField(2), amount = doc->FindColumnOfField(15);
        EXPECT_LT(doc->FindColumnOfField(3), 0) << "the name column is hidden by default";
        EXPECT_EQ(doc->rows[0][code], CString("1-01")) << "the cell keeps the code";
        // The row has one cell more than there are columns; it holds the name that the view draws
        // in place of the code.
        EXPECT_EQ(doc->rows[0][doc->nColCount], CString("钢板"));
        EXPECT_EQ(doc->rows[0][amount], CString("20"));
        if (!removeEmpty) {
            EXPECT_EQ(doc->rows[1][amount], CString(""));
        }
        bool stock = false;
        for (INT_PTR i = 0; i < doc->formTemplate.topWords.GetSize(); ++i)
            stock = stock || doc->formTemplate.topWords[i].sWords == "存货";
        EXPECT_TRUE(stock);
        POSITION pos = doc->GetFirstViewPosition();
        auto* view = dynamic_cast<CChReportView*>(doc->GetNextView(pos));
        ASSERT_TRUE(view);
        CDC* dc = view->GetDC();
        // The framework calls this before a normal paint. With a DC fetched by hand the test has
        // to do it, and before recording starts, so that the recording holds the cell's drawing
        // alone.
        view->OnPrepareDC(dc);
        dc->StartRecording();
        view->DrawItem(dc, 0, code, "TEXT");
        const std::vector<std::string> drawn = vxtest::DrawnTexts(dc->GetRecording());
        view->ReleaseDC(dc);
        EXPECT_NE(std::find(drawn.begin(), drawn.end(), std::string("钢板")), drawn.end());
        doc->OnCloseDocument();
        vxtest::ProcessEvents();
    }
}

// The goods cost 20 for 2 and 45 for 3, that is 10 and 15 apiece. The three possible sums, 65, 5
// and 25, all differ, so a wrong total can be told from its figure.
TEST_F(ReportTablesTest, TheByClassTotalRowAddsAmountsButNeitherQuantitiesNorPrices) {
    Stored(0, "000001", {{"01", "1-01", 2, 20, 1}, {"01", "1-02", 3, 45, 1}});
    CChReportDoc* doc = OpenTable(154, [](CChReportQueryDlg& d) {
        Kind(d, 0);
        d.CheckDlgButton(IDC_CHRQ_MODE, 1);
        d.CheckDlgButton(IDC_CHRQ_OTHER_MODE, 0);
        d.SendMessage(WM_COMMAND, IDOK);
    });
    ASSERT_TRUE(doc);
    // Show the receipt quantity and unit price beside the amounts.
    for (INT_PTR i = 0; i < doc->formTemplate.formulas.GetSize(); ++i) {
        // A reference, as the type is changed in the template itself. Adding 100 turns the column
        // on, and FindColumnOfField still finds it under the plain 13 or 14.
        int& type = doc->formTemplate.formulas[i].nType;
        if (type == 13 || type == 14) type += 100;
    }
    // Cells are placed by column number, so the columns come first and the rows are loaded to fit
    // them.
    doc->BuildColumns();
    doc->LoadData();
    ASSERT_EQ(doc->GetRowCount(), 2);
    ASSERT_GE(doc->FindColumnOfField(14), 0);
    EXPECT_EQ(doc->rows[1][doc->FindColumnOfField(14)], CString("15"));
    EXPECT_EQ(doc->rows[1][doc->FindColumnOfField(13)], CString("3"));
    POSITION pos = doc->GetFirstViewPosition();
    auto* view = dynamic_cast<CChReportView*>(doc->GetNextView(pos));
    ASSERT_TRUE(view);
    CDC* dc = view->GetDC();
    view->OnPrepareDC(dc);
    dc->StartRecording();
    view->ComputeTotals(dc);
    const std::vector<std::string> drawn = vxtest::DrawnTexts(dc->GetRecording());
    view->ReleaseDC(dc);
    // Every total drawn is an amount: the quantities (5) and unit prices (25) stay empty.
    std::vector<std::string> totals;
    for (const std::string& text : drawn)
        if (!text.empty() && text.find_first_not_of("0123456789.,-") == std::string::npos) totals.push_back(text);
    // Without a figure the loop below would compare nothing and pass.
    ASSERT_FALSE(totals.empty());
    for (const std::string& text : totals) EXPECT_EQ(text, "65.00");
    doc->OnCloseDocument();
    vxtest::ProcessEvents();
}

TEST_F(ReportTablesTest, TheGoodsAndCustomerCriteriaTakeOnlyHierarchicalCodes) {
    CChReportQueryDlg dlg(db, "20240101", "20241231", "", "", "", 1);
    prompts.modalDrivers.push_back([&dlg](CDialog& d) {
        for (CQxEdit* edit : {&dlg.m_goodsEdit, &dlg.m_customerEdit}) {
            EXPECT_TRUE(edit->GetSafeHwnd() != nullptr);
            EXPECT_TRUE(edit->IsTextValid("1131-1"));
            // A code is made of digits in levels joined by single dashes: 1--2 and -1 have an
            // empty level, 1-a a letter.
            for (const char* bad : {"1'", "1%", "1--2", "-1", "1-a"}) EXPECT_FALSE(edit->IsTextValid(bad)) << bad;
            EXPECT_FALSE(edit->IsCharAllowed('\''));
        }
        d.EndDialog(IDCANCEL);
    });
    dlg.DoModal();
}
