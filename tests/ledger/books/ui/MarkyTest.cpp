// The ledger record search on a real year file, driven through its own
// operations: the conditions dialog's buttons, refusals and focus, the
// opening that writes back the remembered texts, the default template with
// its header blocks, the rows with their total line, and the view's head
// field, cells, commands and refresh.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "admin/BusinessMonths.h"
#include "app/QxDataType.h"
#include "app/YearFileFixture.h"
#include "docframe/ui/grid/TableDocFixture.h"
#include "core/db/DbQueries.h"
#include "ledger/accounts/LedgerTables.h"
#include "ledger/accounts/ui/AccountDirDlg.h"
#include "ledger/books/LedgerSearchConditions.h"
#include "ledger/books/ui/LedgerSearchDlg.h"
#include "ledger/books/ui/MarkyDoc.h"
#include "ledger/books/ui/MarkyView.h"
#include "platform/base/CodePage.h"
#include "platform/dao/SqlText.h"
#include "platform/win/DC.h"
#include "platform/win/FrameWnd.h"
#include "platform/win/Menu.h"
#include "res/LedgerSearchResources.h"
#include "res/ModuleTables.h"
#include "res/ProgramResources.h"
#include "support/TempDir.h"
#include "support/qt/QtTestUtil.h"
#include "support/qt/TestPrompts.h"

namespace {

using Texts = std::vector<std::string>;
using namespace vxres;

// A module 1 that only answers to the registry.
class LedgerStandIn : public CQxDataType {
public:
    void Register() override {
        m_nModule = 1;
        RegisterDocTemplate(nullptr);
    }
};

// Drives the whole search: lines are posted to the year file, a queued driver works the conditions
// dialog, and the document and its view are then checked. The dialog runs inside QueryOpen, so its
// driver has to be queued beforehand.
class MarkyTest : public gridtest::TableDocFixture<CMarkyDoc, CMarkyView> {
protected:
    void SetUp() override {
        vxres::InstallResources();
        vxres::InstallDocFrameResources();
        TableDocFixture::SetUp();
        // The base set-up has to come first, since the application's current database is taken
        // from it here.
        db = app.GetCurrentDatabase();
        CLedgerTables::UpgradeDatabase(db);
        CBusinessMonths::Reset(db, 2026);
        Exec("Insert Into Subt(KNO,NA,CLAS,OP,FZ,FZN) Values('1001','现金',1,'0','0','')");
        // 10010 begins with the text 1001 without being below it, while 1001-1 is a real
        // sub-account. Both are stored with level 1, so finding the right one has to rest on the
        // code and its dash.
        for (const char* code : {"1001-1", "10010", "2001"})
            Exec(std::string("Insert Into Subt(KNO,NA,CLAS,OP,FZ,FZN) Values('") + code + "','名" + code +
                 "',1,'0','0','')");
    }
    void Exec(const std::string& sql) { db->Execute(sql.c_str()); }
    // A posted line: a debit for a positive amount, a credit for a negative one.
    void Post(const char* number, const char* month, const char* day, const char* account, double amount,
              const char* summary) {
        CString sql;
        sql.Format("Insert Into P0(T,TT,CER,MK,RN,DZ,MRY,KNO,OPNO,LY,bz,F,MY,NU) Values('2026%s%s','%s','%s','4',1,'',"
                   "%s,'%s','001','0','0',%d,%s,0)",
                   month, day, month, number, SqlQuote(summary).GetString(), account, amount < 0 ? -1 : 1,
                   SqlDouble(amount < 0 ? -amount : amount).GetString());
        db->Execute(sql);
    }
    // Has to run before QueryOpen. Remembered conditions that a test wants to plant go into the
    // settings between the two calls.
    void Bind() {
        doc.nModule = 1;
        doc.nFlag = 107;
        doc.bOpened = 1;
        doc.docEntry = CDocEntry(0, "分类账记录搜索", "搜索分类账记录", 1, "0107", 634, 0);
        doc.BindTemplate();
    }
    // The next conditions dialog gets the work; ended by cancel unless the work ended it.
    void Next(std::function<void(CLedgerSearchDlg&)> work) {
        prompts.modalDrivers.push_back([work](CDialog& d) {
            auto& dlg = dynamic_cast<CLedgerSearchDlg&>(d);
            work(dlg);
            if (!dlg.IsEnded()) dlg.SendMessage(WM_COMMAND, IDCANCEL);
        });
    }
    // Asks the conditions with the work, then builds and loads the document and shows the view on it.
    void Open(std::function<void(CLedgerSearchDlg&)> work) {
        Bind();
        Next(work);
        ASSERT_EQ(doc.QueryOpen(1), 1);
        doc.BuildFromTemplate();
        doc.LoadData();
        if (doc.GetRowCount() == 0) doc.AppendEmptyRow();
        doc.RecomputeAll();
        doc.FormatNumbers();
        ShowView();
    }
    static void Fill(CWnd& d, unsigned id, const char* text) { d.SetDlgItemText(static_cast<int>(id), text); }
    static CString Field(CWnd& d, unsigned id) {
        CString text;
        d.GetDlgItemText(static_cast<int>(id), text);
        return text;
    }
    static bool Enabled(CWnd& d, unsigned id) { return d.GetDlgItem(static_cast<int>(id))->IsWindowEnabled() != FALSE; }
    static bool Checked(CWnd& d, unsigned id) { return d.IsDlgButtonChecked(static_cast<int>(id)) != 0; }
    static void Press(CWnd& d, unsigned id) { d.SendMessage(WM_COMMAND, id); }
    // Gives 0 when no window has the focus, which matches none of the control ids compared with
    // it.
    static int FocusId() {
        CWnd* f = CWnd::GetFocus();
        return f ? f->GetDlgCtrlID() : 0;
    }
    // The last message asked, checked to be a warning of the dialog.
    std::string LastWarning() {
        if (prompts.messages.empty()) return "";
        EXPECT_EQ(prompts.messages.back().caption, CString("Vexlor软件"));
        EXPECT_EQ(prompts.messages.back().type, static_cast<UINT>(MB_OK | MB_ICONWARNING));
        return prompts.messages.back().text.GetString();
    }
    // A hidden or unknown field has no column; it yields one empty text per row, so no row is read
    // at index -1.
    Texts Column(int field) {
        Texts texts;
        const int c = doc.FindColumnOfField(field);
        for (int r = 0; r < doc.GetRowCount(); ++r) texts.push_back(c >= 0 ? doc.rows[r][c].GetString() : "");
        return texts;
    }
    // Each text reads first column, first row, last column, last row, then the words: "6,1-7,3"
    // covers columns 6 and 7 over all three header rows.
    Texts Blocks() {
        Texts texts;
        for (INT_PTR i = 0; i < doc.formTemplate.topWords.GetSize(); ++i) {
            const CFormTopWord& w = doc.formTemplate.topWords[i];
            CString text;
            text.Format("%d,%d-%d,%d %s", w.nCol1, w.nRow1, w.nCol2, w.nRow2, w.sWords.GetString());
            texts.push_back(text.GetString());
        }
        return texts;
    }
    // The standard conditions: account 1001, months 3 to 5, amounts 100 to 200, debit, summary 费.
    static void FillStandard(CLedgerSearchDlg& d) {
        Fill(d, IDC_LSEARCH_SUMMARY, "费");
        Fill(d, IDC_LSEARCH_ACCOUNT, "1001");
        Fill(d, IDC_LSEARCH_FIRST_AMOUNT, "100");
        Fill(d, IDC_LSEARCH_SECOND_AMOUNT, "200");
        Fill(d, IDC_LSEARCH_FIRST_MONTH, "03");
        Fill(d, IDC_LSEARCH_LAST_MONTH, "05");
        d.CheckRadioButton(IDC_LSEARCH_DEBIT, IDC_LSEARCH_BOTH, IDC_LSEARCH_DEBIT);
    }

    CDaoDatabase* db = nullptr;
};

// Buttons and refusals are tested in one dialog that is never accepted. The posted March line
// matters for the last refusal: a range from month 04 misses it, while the earlier cases stop at a
// bad field before any search counts.
TEST_F(MarkyTest, TheDialogEnablesItsButtonsByTheFieldsAndRefusesWithTheFocusOnTheField) {
    Post("0001", "03", "09", "1001", 150, "办公费");
    Bind();
    Next([this](CLedgerSearchDlg& d) {
        EXPECT_EQ(d.GetWindowText(), CString("模糊账页条件"));
        EXPECT_EQ(Field(d, IDC_LSEARCH_YEAR), CString("2026"));
        EXPECT_EQ(Field(d, IDC_LSEARCH_FIRST_MONTH), CString("01"));
        EXPECT_EQ(Field(d, IDC_LSEARCH_LAST_MONTH), CString("12"));
        EXPECT_TRUE(Checked(d, IDC_LSEARCH_BOTH));
        EXPECT_TRUE(Checked(d, IDC_LSEARCH_BY_DATE));
        // Year and months are already filled in, yet they do not count as a condition: an account,
        // an amount or a summary is needed before the search can be opened.
        EXPECT_FALSE(Enabled(d, IDC_LSEARCH_OPEN));
        EXPECT_FALSE(Enabled(d, IDC_LSEARCH_BY_ACCOUNT));
        // The input formats keep letters out of the amounts and blanks and quotes out of the summary.
        Fill(d, IDC_LSEARCH_FIRST_AMOUNT, "abc");
        EXPECT_TRUE(Field(d, IDC_LSEARCH_FIRST_AMOUNT).IsEmpty());
        Fill(d, IDC_LSEARCH_SUMMARY, "a 'b");
        // The text is refused as a whole; the field does not keep the letters that would have been
        // allowed.
        EXPECT_TRUE(Field(d, IDC_LSEARCH_SUMMARY).IsEmpty());
        Fill(d, IDC_LSEARCH_SECOND_AMOUNT, "5");
        EXPECT_TRUE(Enabled(d, IDC_LSEARCH_OPEN));
        Fill(d, IDC_LSEARCH_SECOND_AMOUNT, "");
        EXPECT_FALSE(Enabled(d, IDC_LSEARCH_OPEN));
        Fill(d, IDC_LSEARCH_ACCOUNT, "1001");
        EXPECT_TRUE(Enabled(d, IDC_LSEARCH_OPEN));
        EXPECT_TRUE(Enabled(d, IDC_LSEARCH_BY_ACCOUNT));
        // Entering an account also switches the order to by account, and clearing it switches back
        // to by date. Without an account there is no choice, so both order buttons are disabled.
        EXPECT_TRUE(Checked(d, IDC_LSEARCH_BY_ACCOUNT));
        EXPECT_FALSE(Checked(d, IDC_LSEARCH_BY_DATE));
        Fill(d, IDC_LSEARCH_ACCOUNT, "");
        EXPECT_TRUE(Checked(d, IDC_LSEARCH_BY_DATE));
        EXPECT_FALSE(Enabled(d, IDC_LSEARCH_BY_DATE));

        struct Case {
            const char* account;
            const char* first;
            const char* second;
            const char* m1;
            const char* m2;
            unsigned focus;
            const char* message;
        };
        // Each case has one wrong field, and the focus must land on it. Texts such as "1.2.3" and
        // "1-2" use characters the input format lets through, so it takes the check on opening to
        // refuse them. For 300 and 200 the second amount is the one blamed.
        const Case cases[] = {
            {"3001", "", "", "01", "12", IDC_LSEARCH_ACCOUNT, "给定的科代码不存在，请重输!"},
            {"1001", "1.2.3", "", "01", "12", IDC_LSEARCH_FIRST_AMOUNT, "非法的金额，请重输!"},
            {"1001", "", "1-2", "01", "12", IDC_LSEARCH_SECOND_AMOUNT, "非法的金额，请重输!"},
            {"1001", "300", "200", "01", "12", IDC_LSEARCH_SECOND_AMOUNT, "后一个金额应不小于前一个金额"},
            {"1001", "", "", "13", "12", IDC_LSEARCH_FIRST_MONTH, "起始月份不合理，请重输!"},
            {"1001", "", "", "03", "02", IDC_LSEARCH_LAST_MONTH, "终止月份不合理，请重输!"},
            {"1001", "", "", "04", "12", IDC_LSEARCH_SUMMARY, "没有满足条件的记录"},
        };
        // All five fields are written every time, so that no wrong value of the previous case can
        // trigger the refusal.
        for (const Case& c : cases) {
            Fill(d, IDC_LSEARCH_ACCOUNT, c.account);
            Fill(d, IDC_LSEARCH_FIRST_AMOUNT, c.first);
            Fill(d, IDC_LSEARCH_SECOND_AMOUNT, c.second);
            Fill(d, IDC_LSEARCH_FIRST_MONTH, c.m1);
            Fill(d, IDC_LSEARCH_LAST_MONTH, c.m2);
            Press(d, IDC_LSEARCH_OPEN);
            EXPECT_FALSE(d.IsEnded()) << c.message;
            EXPECT_EQ(LastWarning(), c.message);
            EXPECT_EQ(FocusId(), static_cast<int>(c.focus)) << c.message;
        }
    });
    EXPECT_EQ(doc.QueryOpen(1), 0);
    // One warning for each of the seven cases; working the fields beforehand asked nothing.
    EXPECT_EQ(prompts.messages.size(), 7u);
    // A cancelled search writes nothing back.
    EXPECT_TRUE(doc.GetSettings()[CLedgerSearchConditions::kAccountText].IsEmpty());
}

// Of the five lines two meet every condition: 0001 and 0002, the latter through sub-account
// 1001-1. Each of the others fails on a single condition, so dropping one of them from the query
// would show up as an extra row.
TEST_F(MarkyTest, AnOpenedSearchKeepsItsConditionsAndShowsTheLinesWithTheirTotal) {
    Post("0001", "03", "09", "1001", 150, "办公费");
    Post("0002", "04", "10", "1001-1", 120, "差旅费");
    Post("0003", "03", "11", "10010", 150, "费");        // another account
    Post("0004", "05", "12", "1001", -130, "退费");      // a credit
    Post("0005", "06", "01", "1001", 150, "费");         // after the months
    Open([](CLedgerSearchDlg& d) {
        FillStandard(d);
        Press(d, IDC_LSEARCH_OPEN);
        EXPECT_TRUE(d.IsEnded());
    });
    EXPECT_TRUE(prompts.messages.empty());
    // The account appears by name, the months lose their leading zeros and the amounts gain two
    // decimals, while the settings below keep the texts as they were typed.
    EXPECT_EQ(doc.m_strCondition,
              CString("账户：现金  2026 年 3 月 至 5 月 金额在[100.00 ～ 200.00]内(借方) 摘要包含“费”"));
    // The order clause has 19 characters, so this also proves that it ends the statement. It sorts
    // by account because entering one in the dialog selected that order.
    EXPECT_EQ(doc.m_strSql.Find("Order By KNO,TT,CER"), doc.m_strSql.GetLength() - 19);
    const CStringArray& texts = doc.GetSettings();
    ASSERT_EQ(texts.GetSize(), 9);
    const char* expected[] = {"费", "1001", "100", "200", "2026", "03", "05", "1", "1"};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(texts[i], CString(expected[i])) << i;

    EXPECT_EQ(doc.formTemplate.sFna, CString("账簿记录搜索结果"));
    // Year and name are hidden, which leaves seven columns: month, day, number, account, summary,
    // direction and amount. The account's name and the full date travel in the two extra cells of
    // each row.
    EXPECT_EQ(doc.nColCount, 7);
    EXPECT_EQ(doc.nExtraCells, 2);
    EXPECT_EQ(doc.IsReadOnly(), 1);
    EXPECT_EQ(doc.FindColumnOfField(CMarkyDoc::kYearField), -1);
    EXPECT_EQ(doc.FindColumnOfField(CMarkyDoc::kNameField), -1);
    EXPECT_EQ(doc.formTemplate.headNotes.GetSize(), 7);
    EXPECT_EQ(doc.formTemplate.headNotes[0].sNote, CString("条件"));
    EXPECT_EQ(Blocks(), (Texts{"1,1-2,1 2026年", "1,2-1,3 月", "2,2-2,3 日", "3,1-3,3 凭证\\号码",
                               "5,1-5,3 摘        要", "4,1-4,3 账     户", "6,1-7,3 金    额"}));

    EXPECT_EQ(Column(CMarkyDoc::kMonthField), (Texts{"03", "04", ""}));
    EXPECT_EQ(Column(CMarkyDoc::kDayField), (Texts{"09", "10", ""}));
    EXPECT_EQ(Column(CMarkyDoc::kNumberField), (Texts{"0001", "0002", ""}));
    EXPECT_EQ(Column(CMarkyDoc::kAccountField), (Texts{"1001", "1001-1", ""}));
    EXPECT_EQ(Column(CMarkyDoc::kSummaryField), (Texts{"办公费", "差旅费", "  合      计"}));
    // The total line takes the direction of the difference, here 150 + 120 = 270 on the debit
    // side.
    EXPECT_EQ(Column(CMarkyDoc::kDirectionField), (Texts{"借", "借", "借"}));
    EXPECT_EQ(Column(CMarkyDoc::kAmountField), (Texts{"150", "120", "270"}));
    EXPECT_EQ(doc.GetExtraCell(1, CMarkyDoc::kNameCell), CString("名1001-1"));
    EXPECT_EQ(doc.GetExtraCell(1, CMarkyDoc::kDateCell), CString("20260410"));

    // The head field shows the conditions.
    CFormHeadNote field = doc.formTemplate.headNotes[0];
    view.GetFieldValue(field);
    EXPECT_EQ(field.sWords, doc.m_strCondition);
}

TEST_F(MarkyTest, TheTotalLineIsDebitCreditOrLevel) {
    Post("0001", "03", "01", "2001", 100, "a");
    Post("0002", "03", "02", "2001", -30, "b");
    Open([](CLedgerSearchDlg& d) {
        Fill(d, IDC_LSEARCH_ACCOUNT, "2001");
        Press(d, IDC_LSEARCH_OPEN);
    });
    // 100 debit less 30 credit leaves 70, still a debit.
    EXPECT_EQ(Column(CMarkyDoc::kDirectionField), (Texts{"借", "贷", "借"}));
    EXPECT_EQ(Column(CMarkyDoc::kAmountField), (Texts{"100", "30", "70"}));
    // Equal sides: 平 and no amount, after a refresh that keeps the current row inside the body.
    Exec("Update P0 Set MY=100 Where CER='0002'");
    // Belongs to an account outside the search, so its absence after the refresh shows that the
    // conditions of the opening still apply.
    Post("0003", "03", "03", "1001", 5, "c");
    // The current cell sits on the last of three rows. When the next refresh leaves one row, the
    // index has to come back to 0, or it would point past the end.
    view.MoveCurrentCell(2, 0, 0, "TEXT", 0, 0, 0);
    view.SendMessage(WM_COMMAND, CMarkyView::kRefreshCommand);
    EXPECT_EQ(Column(CMarkyDoc::kDirectionField), (Texts{"借", "贷", "平"}));
    EXPECT_EQ(Column(CMarkyDoc::kAmountField), (Texts{"100", "100", ""}));
    Exec("Delete From P0 Where CER<>'0001'");
    view.SendMessage(WM_COMMAND, CMarkyView::kRefreshCommand);
    EXPECT_EQ(Column(CMarkyDoc::kSummaryField), (Texts{"a"}));  // a single line has no total line
    EXPECT_EQ(view.m_nCurRow, 0);
}

TEST_F(MarkyTest, ASummaryWithBlanksIsSearchedWithoutThem) {
    Post("0001", "03", "01", "2001", 10, "办公费");
    Bind();
    // Planted directly in the settings, the text gets round the input format that refuses blanks
    // when typed. The dialog has to take it over, search without the blanks and write the cleaned
    // form back.
    doc.GetSettings()[CLedgerSearchConditions::kSummaryText] = " 办公 费";
    Next([this](CLedgerSearchDlg& d) {
        EXPECT_TRUE(Enabled(d, IDC_LSEARCH_OPEN));
        Press(d, IDC_LSEARCH_OPEN);
        EXPECT_TRUE(d.IsEnded());
        EXPECT_EQ(Field(d, IDC_LSEARCH_SUMMARY), CString("办公费"));
    });
    ASSERT_EQ(doc.QueryOpen(1), 1);
    EXPECT_EQ(doc.GetSettings()[CLedgerSearchConditions::kSummaryText], CString("办公费"));
    // With no account the text starts at the two blanks that otherwise follow the name, and the
    // amount part is left out altogether.
    EXPECT_EQ(doc.m_strCondition, CString("  2026 年 1 月 至 12 月 摘要包含“办公费”"));
}

TEST_F(MarkyTest, BrowsingPicksTheAccountAndFocusesItsField) {
    Bind();
    Next([this](CLedgerSearchDlg& d) {
        // Queued while the outer dialog's driver is running, so it serves the account picker that
        // the button opens next. The second press finds no driver queued.
        prompts.modalDrivers.push_back([](CDialog& picker) {
            auto& dir = dynamic_cast<CAccountDirDlg&>(picker);
            EXPECT_EQ(dir.m_nLedger, 1);
            dir.m_strCode = "1001-1";
            dir.EndDialog(IDOK);
        });
        Press(d, IDC_LSEARCH_BROWSE);
        EXPECT_EQ(Field(d, IDC_LSEARCH_ACCOUNT), CString("1001-1"));
        EXPECT_TRUE(Checked(d, IDC_LSEARCH_BY_ACCOUNT));
        EXPECT_EQ(FocusId(), static_cast<int>(IDC_LSEARCH_ACCOUNT));
        // Cancelled: the text stays.
        Press(d, IDC_LSEARCH_BROWSE);
        EXPECT_EQ(Field(d, IDC_LSEARCH_ACCOUNT), CString("1001-1"));
    });
    // The picker's choice does not accept the search itself; the outer dialog still ends by
    // cancel.
    EXPECT_EQ(doc.QueryOpen(1), 0);
}

TEST_F(MarkyTest, TheViewShowsNamesAndOpensVouchersOnlyWithTheLedger) {
    Post("0007", "03", "09", "1001-1", 10, "x");
    Post("0008", "04", "01", "2001", 20, "x");
    Open([](CLedgerSearchDlg& d) {
        Fill(d, IDC_LSEARCH_SUMMARY, "x");
        Press(d, IDC_LSEARCH_OPEN);
    });
    ASSERT_EQ(doc.GetRowCount(), 3);
    // The key joins month and voucher number, since the voucher is looked up by both. The total
    // line has neither and returns an empty key.
    EXPECT_EQ(view.GetVoucherKey(0), CString("03_0007"));
    EXPECT_EQ(view.GetVoucherKey(1), CString("04_0008"));
    EXPECT_TRUE(view.GetVoucherKey(2).IsEmpty());

    // The account column shows the name while the name column is hidden.
    CDC* dc = view.GetDC();
    view.OnPrepareDC(dc);
    // Recording has to start before the cell is drawn, as the check below searches the recorded
    // lines for the name.
    dc->StartRecording();
    const int account = doc.FindColumnOfField(CMarkyDoc::kAccountField);
    // A result of 1 means the view drew the cell itself; 0 leaves the neighbouring column to the
    // normal drawing.
    EXPECT_EQ(view.DrawCellCustom(dc, 0, account, "TEXT"), 1);
    EXPECT_EQ(view.DrawCellCustom(dc, 0, account + 1, "TEXT"), 0);
    bool drawn = false;
    // The recorded lines hold UTF-8, so the expected name is converted before it is looked for.
    for (const CString& line : dc->GetRecording())
        if (std::string(line.GetString()).find(vx::GbkToUtf8("名1001-1")) != std::string::npos) drawn = true;
    EXPECT_TRUE(drawn);
    view.ReleaseDC(dc);

    view.MoveCurrentCell(0, 0, 0, "TEXT", 0, 0, 0);
    EXPECT_FALSE(view.IsContextCommandEnabled(CMarkyView::kViewVoucherCommand));  // no ledger module
    app.InitializeDataType(std::make_unique<LedgerStandIn>());
    // Same row as before, and the registered module is the one thing that changed. The command
    // therefore needs both a voucher key in the current row and a ledger to show it.
    EXPECT_TRUE(view.IsContextCommandEnabled(CMarkyView::kViewVoucherCommand));
    EXPECT_FALSE(view.IsContextCommandEnabled(CMarkyView::kBackCommand));
    view.MoveCurrentCell(2, 0, 0, "TEXT", 0, 0, 0);
    EXPECT_FALSE(view.IsContextCommandEnabled(CMarkyView::kViewVoucherCommand));  // the total line

    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, ID_EDIT_CUT, "剪切");
    menu.AppendMenu(MF_STRING, ID_EDIT_SELECT_ALL, "全选");
    view.AddContextMenuItems(&menu);
    std::vector<UINT> ids;
    for (UINT i = 0; i < menu.GetMenuItemCount(); ++i) ids.push_back(menu.GetMenuItemID(static_cast<int>(i)));
    // The voucher command goes to the top with a separator, which reports id 0, and the refresh is
    // placed just before "select all". The current row is the total line, so items are added even
    // while their command is disabled.
    EXPECT_EQ(ids, (std::vector<UINT>{CMarkyView::kViewVoucherCommand, 0, ID_EDIT_CUT, CMarkyView::kRefreshCommand,
                                      ID_EDIT_SELECT_ALL}));
}

}  // namespace
