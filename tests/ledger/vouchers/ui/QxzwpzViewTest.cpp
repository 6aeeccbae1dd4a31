// The voucher view: its editing and cell rules typed through the grid, the
// account cell, the change between five and seven columns, double click on
// amounts, head field formats, the total row and the number on paper.
#include <cstdio>
#include <fstream>

#include <QImage>
#include <QPixmap>
#include <QWidget>

#include "ledger/accounts/Currencies.h"
#include "ledger/vouchers/ui/VoucherEntryFixture.h"
#include "platform/win/System.h"

using namespace vouchertest;

namespace {

class QxzwpzViewTest : public VoucherEntryFixture {
protected:
    bool Has(const std::vector<std::string>& texts, const char* text) {
        for (const std::string& t : texts)
            if (t == text) return true;
        return false;
    }
};

}  // namespace

TEST_F(QxzwpzViewTest, DebitAndCreditExcludeEachOtherAndQuantitiesGivePrices) {
    ASSERT_TRUE(Open(0));
    Line(0, "付款", "1001", "", "50");
    ASSERT_TRUE(Type(0, 20, "0"));
    EXPECT_EQ(Cell(0, 22), CString("50"));
    ASSERT_TRUE(Type(0, 20, "100"));
    EXPECT_EQ(Cell(0, 22), CString(""));
    EXPECT_EQ(Cell(0, 20), CString("100"));

    // A quantity account widens the grid when the caret leaves its cell.
    Type(1, 1, "进货");
    ASSERT_TRUE(Type(1, 2, "1243"));
    ASSERT_EQ(Doc().GetTemplateNumber(), 1);
    EXPECT_EQ(Cell(0, 20), CString("100")) << "the rows keep their values";
    EXPECT_EQ(Cell(0, 2), CString("1001"));
    ASSERT_TRUE(Type(1, 10, "4"));
    ASSERT_TRUE(Type(1, 20, "10"));
    EXPECT_EQ(Cell(1, 14), CString("2.5"));
    ASSERT_TRUE(Type(1, 14, "3"));
    EXPECT_EQ(Cell(1, 20), CString("12"));
    ASSERT_TRUE(Type(1, 14, "-3"));
    EXPECT_EQ(Cell(1, 14), CString("3"));
    EXPECT_EQ(Cell(1, 20), CString("12"));
    // A text that is no number counts 0: the price is recomputed from nothing.
    ASSERT_TRUE(Type(1, 10, "abc"));
    EXPECT_EQ(Cell(1, 20), CString(""));

    // The last quantity account gone, the grid narrows again and keeps the rows.
    ASSERT_TRUE(Type(1, 2, "1001"));
    EXPECT_EQ(Doc().GetTemplateNumber(), 0);
    EXPECT_EQ(Cell(0, 20), CString("100"));
    EXPECT_EQ(Cell(1, 1), CString("进货"));
}

TEST_F(QxzwpzViewTest, AccountsOfTheRowDecideWhatMayBeTyped) {
    ASSERT_TRUE(Open(0));
    // A new voucher starts on its number.
    int numberLine = 0, numberItem = 0, numberFoot = 0;
    Doc().FindHeadFootField("凭证号", numberLine, numberItem, numberFoot);
    EXPECT_EQ(std::string(View().m_szCurRegion), "HEAD");
    EXPECT_EQ(View().m_nCurCol, numberItem);
    const int beeps = vx::win::MessageBeepCount();
    ASSERT_TRUE(Type(0, 2, "1002"));
    EXPECT_EQ(vx::win::MessageBeepCount(), beeps + 1);
    EXPECT_EQ(Cell(0, 2), CString("1002")) << "the code stays";
    EXPECT_EQ(Doc().rowFlags[0][Col(2)], '1');
    EXPECT_EQ(View().GetTextColor(Col(2), 0, "TEXT"), RGB(0, 0, 255));
    EXPECT_EQ(Doc().Grid().HiddenText(0, CVoucherEntryGrid::kHiddenName), CString("银行存款"));
    ASSERT_TRUE(Type(0, 2, "1002-01"));
    EXPECT_EQ(Doc().rowFlags[0][Col(2)], '0');
    EXPECT_EQ(Doc().Grid().HiddenText(0, CVoucherEntryGrid::kHiddenName), CString("银行存款/工行"));

    // An account kept by another module is refused; on a row with amounts it cannot be changed.
    ASSERT_TRUE(Type(1, 2, "1244"));
    EXPECT_EQ(Cell(1, 2), CString(""));
    ASSERT_TRUE(Type(0, 20, "5"));
    EXPECT_TRUE(View().IsCellEditable(0, Col(2), "TEXT"));
    Doc().rows[0][Col(2)] = "1244";
    EXPECT_FALSE(View().IsCellEditable(0, Col(2), "TEXT"));
    EXPECT_FALSE(View().IsCellEditable(0, Col(20), "TEXT"));
    EXPECT_TRUE(View().IsCellEditable(0, Col(1), "TEXT"));

    // Head items: digits only for the date parts and attachments, no quotes elsewhere.
    int line = 0, item = 0, foot = 0;
    CString text, type;
    int width = 0, decimals = 0;
    Doc().FindHeadFootField("附件数", line, item, foot);
    View().GetCell(line, item, "HEAD", text, type, width, decimals, 0);
    EXPECT_EQ(type, CString("STRING DIGIT"));
    Doc().FindHeadFootField("凭证号", line, item, foot);
    View().GetCell(line, item, "HEAD", text, type, width, decimals, 0);
    EXPECT_EQ(type, CString("STRING NOT |[]'\""));
}

TEST_F(QxzwpzViewTest, DoubleClickOnAnEmptyAmountBalancesTheVoucher) {
    ASSERT_TRUE(Open(0));
    Line(0, "付款", "5101", "80.25", "");
    Line(1, "付款", "1001", "", "80.25");
    Type(2, 1, "尾差");
    TestView& v = View();
    v.MoveCurrentCell(2, Col(20), 0, "TEXT", 0, 0, 1);
    v.OnActivateCell();
    EXPECT_EQ(Cell(2, 20), CString("")) << "a balanced voucher leaves it empty";
    Type(1, 22, "100");
    v.MoveCurrentCell(2, Col(20), 0, "TEXT", 0, 0, 1);
    v.OnActivateCell();
    EXPECT_EQ(Cell(2, 20), CString("19.75"));
    // With either cell filled nothing happens; the credit side takes the balance as it is.
    v.MoveCurrentCell(2, Col(22), 0, "TEXT", 0, 0, 1);
    v.OnActivateCell();
    EXPECT_EQ(Cell(2, 22), CString(""));
    Type(2, 20, "");
    v.MoveCurrentCell(2, Col(22), 0, "TEXT", 0, 0, 1);
    v.OnActivateCell();
    EXPECT_EQ(Cell(2, 22), CString("-19.75"));
    // The summary copies the nearest summary above.
    Type(3, 2, "1001");
    v.MoveCurrentCell(3, Col(1), 0, "TEXT", 0, 0, 1);
    v.OnActivateCell();
    EXPECT_EQ(Cell(3, 1), CString("尾差"));
}

TEST_F(QxzwpzViewTest, TypedFiguresThatBalanceLeaveNoDifferenceOnTheScreen) {
    ASSERT_TRUE(Open(0));
    Line(0, "付款", "1001", "100", "");
    Line(1, "付款", "1002-01", "", "");
    Line(2, "付款", "1002-01", "", "");
    TestView& v = View();
    v.SetFocus();
    // 30 leaves a difference that the total row shows; 70 more balances the voucher.
    for (int row : {1, 2}) {
        v.MoveCurrentCell(row, Col(22), 0, "TEXT", 0, 0, 1);
        vxtest::TypeText(&v, row == 1 ? "30" : "70");
        vxtest::PressKey(&v, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    }
    ASSERT_EQ(Cell(1, 22) + " " + Cell(2, 22), CString("30 70"));
    const QImage typed = v.GetWidget()->grab().toImage();
    v.Invalidate(TRUE);
    v.UpdateWindow();
    const QImage whole = v.GetWidget()->grab().toImage();
    // The caret blinks: its place is left out.
    const CPoint caret = v.GetCaretPos();
    const QRect blink(caret.x - 2, caret.y - 2, 6, 40);
    QRect differs;
    for (int y = 0; y < std::min(typed.height(), whole.height()); ++y)
        for (int x = 0; x < std::min(typed.width(), whole.width()); ++x)
            if (!blink.contains(x, y) && typed.pixel(x, y) != whole.pixel(x, y)) differs |= QRect(x, y, 1, 1);
    EXPECT_TRUE(differs.isNull()) << "the screen after typing differs from the voucher painted whole at (" << differs.x()
                                  << "," << differs.y() << " " << differs.width() << "x" << differs.height() << ")";
    CDC* dc = v.GetDC();
    v.OnPrepareDC(dc);
    dc->StartRecording();
    v.ComputeTotals(dc);
    for (const std::string& text : vxtest::DrawnTexts(dc->GetRecording())) EXPECT_EQ(text.find("借-贷"), std::string::npos);
    v.ReleaseDC(dc);
}

TEST_F(QxzwpzViewTest, TheTotalRowAndTheNumberOnPaper) {
    ASSERT_TRUE(Open(0));
    SetHead("凭证号", "12");
    Doc().UpdateHeadFootFields(0);
    EXPECT_EQ(HeadText("凭证号"), CString("0012"));
    for (int r = 0; r < 5; ++r) Line(r, "付款", "1001", r < 4 ? "10" : "", r < 4 ? "" : "30.5");
    TestView& v = View();

    CDC* dc = v.GetDC();
    v.OnPrepareDC(dc);
    dc->StartRecording();
    v.ComputeTotals(dc);
    v.DrawTotalRows(dc);
    const std::vector<std::string> texts = vxtest::DrawnTexts(dc->GetRecording());
    v.ReleaseDC(dc);
    EXPECT_TRUE(Has(texts, "合      计"));
    EXPECT_TRUE(Has(texts, "借-贷=9.50"));
    EXPECT_TRUE(Has(texts, "40.00"));
    EXPECT_TRUE(Has(texts, "30.50"));

    // Two pages to a PDF: the number carries its page.
    v.printLines = 3;
    const CString pdf = CString(dir.path().c_str()) + "/voucher.pdf";
    prompts.printAnswers.push_back([&](vx::win::PrintDialogRequest& r) {
        r.printerName.Empty();
        r.outputFile = pdf;
        return TRUE;
    });
    v.OnFilePrint();
    ASSERT_EQ(v.pages.size(), 2u);
    EXPECT_TRUE(Has(v.pages[0], "第0012(1/2)号"));
    EXPECT_TRUE(Has(v.pages[1], "第0012(2/2)号"));
    EXPECT_FALSE(Has(v.pages[0], "0012"));
    EXPECT_FALSE(Has(v.pages[0], "号"));
    std::ifstream file(vx::GbkToUtf8(pdf.GetString()), std::ios::binary);
    EXPECT_TRUE(file.good());

    // One page: no page part.
    v.pages.clear();
    v.printLines = 0;
    prompts.printAnswers.push_back([&](vx::win::PrintDialogRequest& r) {
        r.outputFile = pdf;
        return TRUE;
    });
    v.OnFilePrint();
    ASSERT_EQ(v.pages.size(), 1u);
    EXPECT_TRUE(Has(v.pages[0], "第0012号"));
}

TEST_F(QxzwpzViewTest, EnteringTheRateOfAForeignCurrencyRowFillsItAtTheVoucherDate) {
    CCurrencyRecord dollar;
    dollar.WNO = "01";
    dollar.NA = "美元";
    dollar.HO = "5101";
    ASSERT_TRUE(InsertCurrency(dollar, db));
    CRateRecord rate;
    rate.T = "20240101";
    rate.MY1 = 1;
    rate.MY2 = 7.1;
    ASSERT_TRUE(InsertRate("01", rate, db));
    ASSERT_TRUE(Open(0));
    SetHead("制证月", "3");
    SetHead("制证日", "15");
    Type(0, 1, "购汇");
    ASSERT_TRUE(Type(0, 2, "1003"));
    ASSERT_EQ(Doc().GetTemplateNumber(), 1);
    ASSERT_TRUE(Type(0, 10, "10"));
    View().MoveCurrentCell(0, Col(14), 0, "TEXT", 0, 0, 1);
    EXPECT_EQ(Cell(0, 14), CString("7.1"));
    EXPECT_EQ(Cell(0, 20), CString("71"));
    // Leaving the cell unchanged is no edit of it: the amount stays.
    View().MoveCurrentCell(0, Col(1), 0, "TEXT", 0, 0, 1);
    EXPECT_EQ(Cell(0, 20), CString("71"));
    // A rate already there is kept; an invalid date gives none.
    ASSERT_TRUE(Type(0, 14, "7"));
    View().MoveCurrentCell(0, Col(14), 0, "TEXT", 0, 0, 1);
    EXPECT_EQ(Cell(0, 14), CString("7"));
    Type(1, 1, "购汇");
    Type(1, 2, "1003");
    SetHead("制证月", "14");
    View().MoveCurrentCell(1, Col(14), 0, "TEXT", 0, 0, 1);
    EXPECT_EQ(Cell(1, 14), CString(""));
}

TEST_F(QxzwpzViewTest, AReadOnlyVoucherKeepsTheAccountsNameInTheCellClicked) {
    // A colleague's voucher opens read-only: nothing is typed into it, so neither a
    // click on an account cell nor a whole repaint puts the code over its name.
    Stored("03", "0002", "003");
    ASSERT_NE(Open(1, "03_0002"), nullptr);
    ASSERT_TRUE(Doc().bReadOnly);
    TestView& v = View();
    const int account = Col(2);
    ASSERT_GE(account, 0);
    ASSERT_EQ(Cell(0, 2), CString("5101"));
    ASSERT_EQ(Doc().Grid().HiddenText(0, CVoucherEntryGrid::kHiddenName), CString("财务费用"));
    ASSERT_TRUE(vxtest::WaitUntilActive(v.GetWidget()));
    vxtest::UserClick(&v, v.GetCellRect(0, account, "TEXT", nullptr).CenterPoint() - v.GetScrollPosition());
    ASSERT_TRUE(v.m_nCurRow == 0 && v.m_nCurCol == account && CString(v.m_szCurRegion) == "TEXT");
    CDC* dc = v.GetDC();
    v.OnPrepareDC(dc);
    dc->StartRecording();
    v.OnDraw(dc);
    const std::vector<std::string> texts = vxtest::DrawnTexts(dc->GetRecording());
    v.ReleaseDC(dc);
    EXPECT_TRUE(Has(texts, "财务费用"));
    EXPECT_FALSE(Has(texts, "5101"));
}
