// The issue-cost sheet with its month list, and the comparison of the stock
// with the ledger through the same list, on a year file of 2024: months of
// purchases and sales, costed months of two operators.
#include "inventory/documents/ui/BusinessDocFixture.h"

#include <array>
#include <cmath>
#include <random>
#include <vector>

#include "app/OperationLog.h"
#include "core/util/NumberFormat.h"
#include "inventory/costing/ui/ChBenListDlg.h"
#include "inventory/costing/ui/QxchBenDoc.h"
#include "inventory/costing/ui/QxchBenView.h"
#include "inventory/reports/ui/ChZwDoc.h"
#include "core/db/DbFiles.h"
#include "core/db/ListRowRefusal.h"
#include "platform/base/DecimalRounding.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/dao/DaoWorkspace.h"
#include "platform/dao/SqlText.h"
#include "platform/win/DC.h"
#include "platform/win/Dialog.h"
#include "res/ResourceIds.h"
#include "support/qt/ListDriving.h"

using namespace chdoctest;

namespace {

class CostSheetTest : public BusinessDocFixture {
protected:
    void SetUp() override {
        BusinessDocFixture::SetUp();
        app.m_logDatabase.Create(dir.file("log.slg").c_str());
        COperationLog::CreateLogTables(&app.m_logDatabase);
        app.m_logTask.nTask = 1;
        Param(11, 1);  // monthly costing
        for (const char* right : {"0719", "0730", "0731"})
            Exec(std::string("Insert Into PWR(OPNO,PWR) Values('002','") + right + "')");
        app.GetYearFileSession().ReadRights();
        // February and March: 10 bought at 2.00, 3 sold each month.
        Stored(0, "000001", {{"01", "1-01", 10, 20, 1}}, "002", "02");
        Stored(1, "000001", {{"01", "1-01", 3, 0, -1}}, "002", "02");
        Stored(1, "000002", {{"01", "1-01", 3, 0, -1}}, "002", "03");
    }
    void TearDown() override {
        BusinessDocFixture::TearDown();
        app.m_logDatabase.Close();
    }
    void Costed(int month, const char* op) {
        Exec("Insert Into SysCsTab(Cs,CsN,CsNa,CsVal) Values(6," + std::to_string(month) + ",'','" + op + "')");
    }
    CQxDocTemplate* Type(int number) { return inventory->FindDocTemplate(number); }
    // A new sheet (mode 0), or the month chosen from the list (mode 1).
    CQxchBenDoc* Sheet(int mode, int month = 0) {
        if (mode == 1)
            prompts.modalDrivers.push_back([month](CDialog& d) {
                auto* list = dynamic_cast<CChBenListDlg*>(&d);
                ASSERT_TRUE(list);
                for (int i = 0; i < list->m_list.GetItemCount(); ++i)
                    list->m_list.SetItemState(i, TextToInt(list->m_list.GetItemText(i, 0).Left(2)) == month
                                                     ? LVIS_SELECTED
                                                     : 0,
                                              LVIS_SELECTED);
                d.SendMessage(WM_COMMAND, IDOK);
                if (!d.IsEnded()) d.EndDialog(IDCANCEL);
            });
        CQxDocTemplate* sheets = Type(151);
        CQxDoc* doc = sheets->OpenTableDocument(sheets->m_entries[0], mode, TRUE, 0);
        vxtest::ProcessEvents();
        return dynamic_cast<CQxchBenDoc*>(doc);
    }
    static CQxchBenView* ViewOf(CQxDoc* doc) {
        POSITION pos = doc->GetFirstViewPosition();
        return pos ? dynamic_cast<CQxchBenView*>(doc->GetNextView(pos)) : nullptr;
    }
    // Types into a sheet cell as the grid commits it.
    static void TypeSheet(CQxchBenView* v, int row, int field, const char* text) {
        CQxchBenDoc* doc = v->GetBenDoc();
        const int c = doc->FindColumnOfField(field);
        ASSERT_GE(c, 0);
        ASSERT_TRUE(v->IsCellEditable(row, c, "TEXT"));
        v->MoveCurrentCell(row, c, 0, "TEXT", 0, 0, 1);
        v->SetCell(row, c, "TEXT", text);
        v->m_bModified = 1;
        v->MoveCurrentCell(row, doc->FindColumnOfField(2), 0, "TEXT", 0, 0, 1);
    }
    std::vector<CString> LogNotes() {
        CLogEntryArray entries;
        COperationLog::ReadEntries(1, entries, &app.m_logDatabase);
        std::vector<CString> notes;
        for (INT_PTR i = 0; i < entries.GetSize(); ++i) notes.push_back(entries[i].sNote);
        return notes;
    }
};

}  // namespace

TEST_F(CostSheetTest, NewMakesTheMonthAfterTheLastCostedOneOrSaysWhyNot) {
    for (int m : {1, 2}) Costed(m, "002");
    CQxchBenDoc* sheet = Sheet(0);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->m_nMonth, 3);
    EXPECT_EQ(sheet->GetSettings()[0], CString("03"));
    EXPECT_EQ(sheet->IsReadOnly(), 0);
    Type(151)->CloseAllDocuments();
    vxtest::ProcessEvents();

    struct Case {
        const char* why;
        std::function<void()> arrange;
        CString message;
    } cases[] = {
        {"per transaction", [this] { Param(11, 0); }, "逐笔计算成本不能执行“新增”功能!"},
        {"all costed", [this] { Exec("Delete From SysCsTab Where Cs=6"); Costed(12, "002"); },
         "本年度的成本已全部计算完毕!"},
        {"vouchered sale", [this] { Exec("Update GdDir Set CER='0001',TT='03' Where YW='1' And GNO='000002'"); },
         "本月或本月以后已生成过结转成本记账凭证！"},
        {"open document", [this] { ASSERT_TRUE(Open(0, 1)); }, "尚有开单事务正在工作，请关闭此类事务后才能计算成本!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        prompts.messages.clear();
        c.arrange();
        EXPECT_EQ(Sheet(0), nullptr);
        EXPECT_EQ(Asked(), std::vector<CString>{c.message});
        type->CloseAllDocuments();
        vxtest::ProcessEvents();
        Param(11, 1);
        Exec("Update GdDir Set CER='',TT=''");
        Exec("Delete From SysCsTab Where Cs=6");
        for (int m : {1, 2}) Costed(m, "002");
    }
}

TEST_F(CostSheetTest, PricesAndAmountsOfIssuesFollowEachOtherAndTheSaveCostsTheMonth) {
    Costed(1, "002");
    CQxchBenDoc* sheet = Sheet(0);
    ASSERT_TRUE(sheet);
    ASSERT_EQ(sheet->m_nMonth, 2);
    ASSERT_EQ(sheet->GetRowCount(), 1);
    EXPECT_EQ(sheet->rows[0][sheet->FindColumnOfField(13)], CString("3"));
    EXPECT_EQ(sheet->rows[0][sheet->FindColumnOfField(14)], CString("2"));
    CQxchBenView* v = ViewOf(sheet);
    ASSERT_TRUE(v);
    struct {
        int field;
        const char* text;
        int other;
        const char* expected;
    } edits[] = {{14, "2.5", 15, "7.5"}, {15, "10", 14, "3.3333"}, {14, "0", 15, ""}, {14, "2.1", 15, "6.3"}};
    for (const auto& e : edits) {
        TypeSheet(v, 0, e.field, e.text);
        EXPECT_EQ(sheet->rows[0][sheet->FindColumnOfField(e.other)], CString(e.expected)) << e.text;
    }
    EXPECT_EQ(sheet->rows[0][sheet->nColCount + 1], CString("1"));
    ASSERT_EQ(sheet->SaveData(0), 1);
    EXPECT_EQ(Text("Select Max(CsVal) From SysCsTab Where Cs=6 And CsN=2"), CString("002"));
    EXPECT_DOUBLE_EQ(QueryDouble(db, "Select Sum(MY) From P3 Where YW='1' And GNO='000001'"), 6.3);
    const std::vector<CString> notes = LogNotes();
    EXPECT_NE(std::find(notes.begin(), notes.end(), CString("操作 2 月份成本计算单。")), notes.end());

    // Without the code column the sheet cannot say what it costs.
    const int code = sheet->FindTemplateColumnOfField(2);
    sheet->formTemplate.formulas[code].nType %= 100;
    prompts.messages.clear();
    EXPECT_EQ(sheet->SaveData(0), 0);
    EXPECT_EQ(Asked(), std::vector<CString>{"无单价栏或无存货栏，不能存盘！"});
}

// A purchase of February saved on another workstation after this sheet was
// computed: the save is refused, asking to compute the sheet again, nothing
// is costed, and the sheet keeps the price typed.
TEST_F(CostSheetTest, ASheetSavedAfterAPurchaseSavedElsewhereIsRefusedAndKeepsItsCells) {
    Costed(1, "002");
    CQxchBenDoc* sheet = Sheet(0);
    ASSERT_TRUE(sheet);
    ASSERT_EQ(sheet->m_nMonth, 2);
    CQxchBenView* v = ViewOf(sheet);
    ASSERT_TRUE(v);
    TypeSheet(v, 0, 14, "2.5");
    {
        CDaoWorkspace otherSession;
        CDaoDatabase other(&otherSession);
        ASSERT_TRUE(OpenDatabase(&other, app.GetYearFileSession().GetFilePath()));
        other.Execute("Insert Into P3(YW,GNO,PTT,PT,RN,F,NU,MY,CNO,KNO,DJ) "
                      "Values('0','000009','02','20240210',1,1,10,40,'01','1-01',4)");
        other.Close();
    }
    const double before = QueryDouble(db, "Select Sum(MY) From P3 Where YW='1' And GNO='000001'");
    prompts.messages.clear();
    EXPECT_EQ(sheet->SaveData(0), 0);
    EXPECT_EQ(Asked(), std::vector<CString>{"仓库01存货1-01的收发在本表计算之后已有变动（其他工作站存盘），"
                                            "本表没有存盘，请重新计算出库成本计算表！"});
    EXPECT_EQ(sheet->rows[0][sheet->FindColumnOfField(14)], CString("2.5"));
    EXPECT_DOUBLE_EQ(QueryDouble(db, "Select Sum(MY) From P3 Where YW='1' And GNO='000001'"), before);
    EXPECT_EQ(QueryLong(db, "Select Count(*) From SysCsTab Where Cs=6 And CsN=2"), 0);
}

namespace {

// A goods of the sweep below: its February receipt and issue lines, in tenths of a unit and cents.
struct SweepGoods {
    CString code;
    long long receivedTenths;
    long long receivedCents;
    std::vector<long long> issuedTenths;
    long long typedMilli = -1;  // a price typed into its row, in thousandths; -1: none
};

long long IssuedTenths(const SweepGoods& g) {
    long long sum = 0;
    for (long long t : g.issuedTenths) sum += t;
    return sum;
}

// Whole units of a / b (b > 0), halves away from zero.
long long HalfUp(unsigned __int128 a, unsigned __int128 b) { return static_cast<long long>((2 * a + b) / (2 * b)); }

// The issue amount the sheet owes the goods, in cents, worked out on whole units: the price
// typed times the quantity issued; else the share of the received amount the issues take;
// all of it when they empty the stock.
long long OwedCents(const SweepGoods& g) {
    const long long issued = IssuedTenths(g);
    if (g.typedMilli >= 0) return HalfUp(static_cast<unsigned __int128>(g.typedMilli) * issued, 100);
    if (issued == g.receivedTenths) return g.receivedCents;
    return HalfUp(static_cast<unsigned __int128>(g.receivedCents) * issued, g.receivedTenths);
}

CString CentsText(long long cents) { return FormatString("%lld.%02lld", cents / 100, cents % 100); }
CString TenthsText(long long tenths) { return FormatString("%lld.%lld", tenths / 10, tenths % 10); }

}  // namespace

// Goods of every size of price, many of them at a half cent, issued on one to
// four lines, some emptying their stock, some with a price typed into the
// sheet: each row draws the amount owed (rounded once, halves away from zero,
// from the exact figures), Ctrl+S stores issue lines that add up to it, each
// line its own quantity times the sheet's price and the last line the rest,
// and the page after the save and the sheet opened again draw it too.
TEST_F(CostSheetTest, EveryIssueAmountIsStoredAndShownAsTheSheetShowedItToTheCent) {
    Costed(1, "002");
    // 5 issued at 0.785 on three lines (3.925: 3.93, never 0.79 + 0.79 + 2.36), and 3 issued at
    // 490,110,148.835 computed and typed (1,470,330,446.505, whose double lies below the half).
    std::vector<SweepGoods> goods = {{"H000", 1000, 785 * 10, {10, 10, 30}},
                                     {"H001", 1000, 490110148835LL * 10, {10, 20}},
                                     {"H002", 1000, 1000, {30}, 490110148835LL}};
    std::mt19937_64 random(109);
    const long long scales[] = {1, 1000, 1000000, 100000000, 900000000};  // prices up to near a thousand million
    for (int i = 3; i < 160; ++i) {
        SweepGoods g;
        g.code = FormatString("H%03d", i);
        const int lines = 1 + i % 4;
        for (int k = 0; k < lines; ++k) g.issuedTenths.push_back(std::array<long long, 6>{10, 10, 30, 5, 15, 25}[random() % 6]);
        const long long scale = scales[i % 5];
        // A price of three decimals, mostly at a half cent, received 100 units at it.
        const long long milli = (scale * 1000 + static_cast<long long>(random() % (scale * 1000))) / 10 * 10 + (i % 3 ? 5 : 0);
        g.receivedTenths = 1000;
        g.receivedCents = milli * 10;
        if (i % 6 == 5) g.receivedTenths = 30;  // a price of no decimal end: the amount over 3 units
        if (i % 8 == 7) g.receivedTenths = IssuedTenths(g);  // the issues empty the stock
        if (i % 7 == 3) g.typedMilli = (scale * 1000 + static_cast<long long>(random() % (scale * 1000))) / 10 * 10 + 5;
        goods.push_back(g);
    }
    {
        CDaoTransaction transaction(db);
        int number = 100;
        for (const SweepGoods& g : goods) {
            Exec("Insert Into Ch(KNO,NA,ISGOODS,CLAS) Values('" + std::string(g.code.GetString()) + "','货物','1',1)");
            const std::string row = "Insert Into P3(YW,GNO,PTT,PT,RN,CNO,KNO,NU,MY,F,DJ) Values(";
            Exec(row + "'0','" + std::to_string(++number) + "','02','20240205',1,'01','" + g.code.GetString() + "'," +
                 TenthsText(g.receivedTenths).GetString() + "," + CentsText(g.receivedCents).GetString() + ",1,0)");
            ++number;
            for (size_t k = 0; k < g.issuedTenths.size(); ++k)
                Exec(row + "'1','" + std::to_string(number) + "','02','20240206'," + std::to_string(k + 1) + ",'01','" +
                     g.code.GetString() + "'," + TenthsText(g.issuedTenths[k]).GetString() + ",0,-1,0)");
        }
        transaction.Commit();
    }
    CQxchBenDoc* sheet = Sheet(0);
    ASSERT_TRUE(sheet);
    ASSERT_EQ(sheet->m_nMonth, 2);
    ASSERT_EQ(sheet->GetRowCount(), static_cast<int>(goods.size()) + 1);  // and 1-01 of the fixture
    CQxchBenView* v = ViewOf(sheet);
    ASSERT_TRUE(v);
    const int code = sheet->FindColumnOfField(2), price = sheet->FindColumnOfField(14),
              amount = sheet->FindColumnOfField(15);
    // Prices typed as a user types them: into the cell, its old text rubbed out, then Return.
    for (size_t i = 0; i < goods.size(); ++i) {
        if (goods[i].typedMilli < 0) continue;
        const int row = static_cast<int>(i) + 1;
        ASSERT_EQ(sheet->rows[row][code], goods[i].code);
        v->MoveCurrentCell(row, price, 0, "TEXT", 0, 0, 1);
        vxtest::PressKey(v, Qt::Key_End);
        for (int k = CString(sheet->rows[row][price]).GetLength(); k > 0; --k) vxtest::PressKey(v, Qt::Key_Backspace);
        vxtest::TypeText(v, FormatString("%lld.%03lld", goods[i].typedMilli / 1000, goods[i].typedMilli % 1000));
        vxtest::PressKey(v, Qt::Key_Return);
    }
    // What the grid draws in a row's amount cell, without separators.
    auto drawn = [&](int row) {
        CDC* dc = v->GetDC();
        v->OnPrepareDC(dc);
        dc->StartRecording();
        v->DrawItem(dc, row, amount, "TEXT");
        const std::vector<std::string> texts = vxtest::DrawnTexts(dc->GetRecording());
        v->ReleaseDC(dc);
        CString text = texts.empty() ? CString() : CString(texts.back().c_str());
        text.Remove(',');
        return text;
    };
    std::vector<CString> prices;
    long long owedTotal = 600;  // 1-01's 3 at 2.00
    for (size_t i = 0; i < goods.size(); ++i) {
        prices.push_back(sheet->rows[static_cast<int>(i) + 1][price]);
        owedTotal += OwedCents(goods[i]);
    }
    // Each stage: the amounts drawn row by row and the total drawn under them.
    auto expectDrawn = [&](const char* stage) {
        SCOPED_TRACE(stage);
        int wrong = 0;
        for (size_t i = 0; i < goods.size(); ++i) {
            const CString owed = CentsText(OwedCents(goods[i]));
            const CString shown = drawn(static_cast<int>(i) + 1);
            if (shown != owed && ++wrong <= 5)
                ADD_FAILURE() << goods[i].code.GetString() << " at " << prices[i].GetString() << ": drawn "
                              << shown.GetString() << ", owed " << owed.GetString();
        }
        EXPECT_EQ(wrong, 0);
        CStringArray totals;
        v->GetTotalLineTexts(totals);
        ASSERT_LT(amount, totals.GetSize());
        CString total = totals[amount];
        total.Remove(',');
        EXPECT_EQ(total, CentsText(owedTotal));
    };
    expectDrawn("computed");

    prompts.messages.clear();
    vxtest::PressKey(v, Qt::Key_S, Qt::ControlModifier);
    vxtest::ProcessEvents();
    EXPECT_EQ(Asked(), std::vector<CString>{});
    ASSERT_EQ(Count("Select Count(*) From SysCsTab Where Cs=6 And CsN=2"), 1);
    expectDrawn("saved");
    // The lines stored: each its quantity times the sheet's price, rounded once, the last
    // (highest line number) the rest as well; together the amount owed.
    int wrong = 0;
    for (size_t i = 0; i < goods.size(); ++i) {
        CP3Array lines;
        vx::inventory::ReadP3RowsOf("Where YW='1' And KNO=" + SqlQuote(goods[i].code), "Order By RN", lines, db);
        ASSERT_EQ(lines.GetSize(), static_cast<INT_PTR>(goods[i].issuedTenths.size()));
        long long sum = 0;
        bool each = true;
        for (INT_PTR k = 0; k < lines.GetSize(); ++k) {
            const long long cents = std::llround(lines[k].MY * 100);
            sum += cents;
            const double own = vx::RoundedProduct(lines[k].NU, TextToDouble(prices[i]), 2);
            if (k + 1 < lines.GetSize() && std::llround(own * 100) != cents) each = false;
        }
        if ((sum != OwedCents(goods[i]) || !each) && ++wrong <= 5)
            ADD_FAILURE() << goods[i].code.GetString() << " at " << prices[i].GetString() << ": lines add up to "
                          << CentsText(sum).GetString() << ", owed " << CentsText(OwedCents(goods[i])).GetString()
                          << (each ? "" : ", a line other than the last is not its own product");
    }
    EXPECT_EQ(wrong, 0);

    sheet->OnCloseDocument();
    vxtest::ProcessEvents();
    sheet = Sheet(1, 2);
    ASSERT_TRUE(sheet);
    v = ViewOf(sheet);
    ASSERT_TRUE(v);
    expectDrawn("opened again");
}

// A sale of February open in its window while another workstation saves
// February's sheet: Ctrl+S says that the month's sheet is made, which
// opening the sale again cannot change, and stores nothing.
TEST_F(CostSheetTest, ADocumentOpenWhileItsMonthIsCostedElsewhereIsToldTheSheetIsMade) {
    Costed(1, "002");
    CQxchDjDoc* sale = OpenNumber(1, "000001");
    ASSERT_TRUE(sale);
    ASSERT_EQ(sale->IsReadOnly(), 0);
    {
        CDaoWorkspace otherSession;
        CDaoDatabase other(&otherSession);
        ASSERT_TRUE(OpenDatabase(&other, app.GetYearFileSession().GetFilePath()));
        vx::inventory::CCostSheetBasis sheet;
        vx::inventory::ComputeCostSheet("02", 0, sheet, &other);
        ASSERT_EQ(sheet.rows.size(), 1u);
        const vx::inventory::CCostSheetRow& row = sheet.rows[0];
        ASSERT_EQ(vx::inventory::SaveCheckedMonthCosts(
                      "02", {{row.text[7], row.text[0], TextToDouble(row.text[2]), TextToDouble(row.text[6])}}, "002",
                      &other, sheet),
                  CString());
        other.Close();
    }
    const double cost = QueryDouble(db, "Select Sum(MY) From P3 Where YW='1' And GNO='000001'");
    POSITION pos = sale->GetFirstViewPosition();
    CView* view = pos ? sale->GetNextView(pos) : nullptr;
    ASSERT_TRUE(view);
    prompts.messages.clear();
    vxtest::PressKey(view, Qt::Key_S, Qt::ControlModifier);
    vxtest::ProcessEvents();
    EXPECT_EQ(Asked(), std::vector<CString>{"2月的出库成本计算表已生成，不能再操作该月的单据，本单没有存盘！"});
    EXPECT_DOUBLE_EQ(QueryDouble(db, "Select Sum(MY) From P3 Where YW='1' And GNO='000001'"), cost);
    EXPECT_EQ(Count("Select Count(*) From GdDir Where YW='1' And GNO='000001'"), 1);
}

TEST_F(CostSheetTest, TheTotalRowAddsAmountsOnly) {
    // Two goods of different units in February: 3 of 1-01 at 2.00, 7 of 1-02 at 5.50.
    Stored(0, "000002", {{"01", "1-02", 10, 55, 1}}, "002", "02");
    Stored(1, "000003", {{"01", "1-02", 7, 0, -1}}, "002", "02");
    Costed(1, "002");
    CQxchBenDoc* sheet = Sheet(0);
    ASSERT_TRUE(sheet);
    ASSERT_EQ(sheet->GetRowCount(), 2);
    CQxchBenView* v = ViewOf(sheet);
    ASSERT_TRUE(v);
    CStringArray total;
    v->GetTotalLineTexts(total);
    auto at = [&](int field) {
        const int c = sheet->FindColumnOfField(field);
        return c >= 0 && c < total.GetSize() ? TextToDouble(CString(total[c])) : -1.0;
    };
    EXPECT_DOUBLE_EQ(at(12), 20 + 55);    // received amounts
    EXPECT_DOUBLE_EQ(at(15), 6 + 38.5);   // issued amounts
    for (int field : {10, 11, 13, 14}) EXPECT_DOUBLE_EQ(at(field), 0) << field;  // no sum of units or prices
}

TEST_F(CostSheetTest, AnotherOperatorsSheetIsNotResavedOverALaterMonth) {
    Costed(1, "002");
    Costed(2, "003");  // February costed by 王五
    Costed(3, "002");
    CQxchBenDoc* sheet = Sheet(1, 2);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->m_nMonth, 2);
    EXPECT_EQ(sheet->m_strMakerNo, CString("003"));
    const double before = QueryDouble(db, "Select Sum(MY) From P3 Where YW='1' And GNO='000001'");
    CQxchBenView* v = ViewOf(sheet);
    ASSERT_TRUE(v);
    if (v->IsCellEditable(0, sheet->FindColumnOfField(14), "TEXT")) TypeSheet(v, 0, 14, "9");
    prompts.messages.clear();
    EXPECT_EQ(sheet->SaveData(0), 0);
    EXPECT_EQ(Asked(), std::vector<CString>{"该月之后已有成本单！"});
    EXPECT_DOUBLE_EQ(QueryDouble(db, "Select Sum(MY) From P3 Where YW='1' And GNO='000001'"), before);
    EXPECT_EQ(Text("Select Max(CsVal) From SysCsTab Where Cs=6 And CsN=2"), CString("003"));
}

TEST_F(CostSheetTest, TheMonthListDeletesOnlyTheLatestSheetOfItsMaker) {
    Costed(1, "002");
    Costed(2, "002");
    Costed(3, "002");
    CChBenListDlg dlg(2, "出库成本计算表", 0, db, FALSE);
    prompts.modalDrivers.push_back([this](CDialog& d) {
        auto& list = dynamic_cast<CChBenListDlg&>(d).m_list;
        ASSERT_EQ(list.GetItemCount(), 3);
        EXPECT_EQ(list.GetItemText(1, 0), CString("02月_002"));
        EXPECT_TRUE(list.GetItemState(1, LVIS_SELECTED) & LVIS_SELECTED) << "the dialog's month is chosen";
        list.SendMessage(WM_COMMAND, vxres::ID_DELETE);
        EXPECT_EQ(Asked(), (std::vector<CString>{"真的要删除本月成本计算表吗？", "该月之后已有成本单！"}));
        EXPECT_EQ(list.GetItemCount(), 3);
        vxtest::Select(list, {2});
        list.SendMessage(WM_COMMAND, vxres::ID_DELETE);
        EXPECT_EQ(list.GetItemCount(), 2);
        d.EndDialog(IDCANCEL);
    });
    dlg.DoModal();
    EXPECT_EQ(Count("Select Count(*) From SysCsTab Where Cs=6"), 2);
}

// 删除 from the month list's menu deletes the sheet only as the list showed
// it: March saved again by another operator on another workstation since the
// list was filled stays, named, and the list shows who saved it now.
TEST_F(CostSheetTest, TheMonthListLeavesASheetSavedAgainElsewhere) {
    Costed(2, "002");
    Costed(3, "002");
    CDaoDatabase other;  // another workstation on the same year file
    ASSERT_TRUE(OpenDatabase(&other, db->GetName()));
    CChBenListDlg dlg(3, "出库成本计算表", 0, db, FALSE);
    prompts.modalDrivers.push_back([&](CDialog& d) {
        auto& list = dynamic_cast<CChBenListDlg&>(d).m_list;
        ASSERT_EQ(list.GetItemText(1, 0), CString("03月_002"));
        other.Execute("Update SysCsTab Set CsVal='003' Where Cs=6 And CsN=3");
        vxtest::ChooseFromMenu(prompts, list, 1, vxres::ID_DELETE);
        EXPECT_EQ(list.GetItemText(1, 0), CString("03月_003"));
        d.EndDialog(IDCANCEL);
    });
    dlg.DoModal();
    other.Close();
    EXPECT_EQ(Asked(), (std::vector<CString>{"真的要删除本月成本计算表吗？",
                                             ListRowRefusal("03月份成本计算单", EListRowChange::kChanged)}));
    EXPECT_EQ(Text("Select Max(CsVal) From SysCsTab Where Cs=6 And CsN=3"), CString("003"));
    for (const CString& note : LogNotes()) EXPECT_EQ(note.Find("成本计算单"), -1) << note;
}

TEST_F(CostSheetTest, TheComparisonNeedsTheLedgerAndOpensInTheModeChosen) {
    Exec("Update P3 Set TT='02',CER='0001' Where YW='0'");
    CQxDocTemplate* comparison = Type(155);
    ASSERT_TRUE(comparison);
    prompts.modalDrivers.push_back([this](CDialog& d) {
        auto& list = dynamic_cast<CChBenListDlg&>(d);
        EXPECT_EQ(list.m_list.GetItemCount(), 2) << "months up to the last voucher month";
        d.SendMessage(WM_COMMAND, IDOK);
        EXPECT_FALSE(d.IsEnded());
        EXPECT_EQ(Asked(), std::vector<CString>{"没有集成财务处理模块，此功能不可用！"});
        d.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(comparison->OpenTableDocument(comparison->m_entries[0], 1, TRUE, 0), nullptr);

    WithLedger();
    Exec("Insert Into CERDIR(T,CER,OPP,OPN,PN,TT) Values('20240201','0001','002','',0,'02')");
    Exec("Insert Into P0(T,CER,RN,KNO,F,MY,NU,MK,TT) Values('20240201','0001',1,'1243',1,20,0,'','02')");
    prompts.modalDrivers.push_back([](CDialog& d) {
        auto& list = dynamic_cast<CChBenListDlg&>(d);
        for (int i = 0; i < list.m_list.GetItemCount(); ++i)
            list.m_list.SetItemState(i, i == 1 ? LVIS_SELECTED : 0, LVIS_SELECTED);
        list.m_list.SendMessage(WM_COMMAND, vxres::ID_MODIFY);  // 逐个凭证检测
    });
    auto* doc = dynamic_cast<CChZwDoc*>(comparison->OpenTableDocument(comparison->m_entries[0], 1, TRUE, 0));
    vxtest::ProcessEvents();
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->m_nMode, 1);
    EXPECT_EQ(doc->m_nMonth, 2);
    ASSERT_EQ(doc->GetRowCount(), 1);
    EXPECT_EQ(doc->rows[0][doc->FindColumnOfField(1)], CString("0001"));
    EXPECT_EQ(doc->rows[0][doc->FindColumnOfField(5)], CString("√"));
    EXPECT_EQ(doc->rows[0][doc->FindColumnOfField(4)], CString("20"));
    EXPECT_LT(doc->FindColumnOfField(2), 0) << "no account column in voucher mode";
    EXPECT_EQ(doc->TimeText(), CString("2024年 2月"));
}

TEST_F(CostSheetTest, TheMakersSheetOfAVoucheredMonthIsReadOnly) {
    Costed(1, "002");
    Costed(2, "002");
    CQxchBenDoc* sheet = Sheet(1, 2);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->IsReadOnly(), 0);
    sheet->OnCloseDocument();
    vxtest::ProcessEvents();
    Exec("Update GdDir Set TT='02',CER='0001' Where YW='1' And GNO='000001'");
    sheet = Sheet(1, 2);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->IsReadOnly(), 1);
    CQxchBenView* v = ViewOf(sheet);
    ASSERT_TRUE(v);
    EXPECT_FALSE(v->IsCellEditable(0, sheet->FindColumnOfField(14), "TEXT"));
}
