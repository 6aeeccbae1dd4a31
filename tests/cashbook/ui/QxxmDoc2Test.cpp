// Entry by date on a real year file with plain, quantity and foreign-currency
// accounts and rows of two operators: dialog 881, the seven and nine column
// layouts and their switch, the linked figures, the rate of the day, the
// days before and after, and what a save stores.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include <string>
#include <vector>

#include "app/OperationLog.h"
#include "cashbook/ui/CashEntryFixture.h"
#include "cashbook/ui/QxxmDoc2.h"
#include "cashbook/ui/QxxmView2.h"
#include "cashbook/ui/XmByDateDlg.h"
#include "cashbook/ui/XmDataType.h"
#include "core/db/DbQueries.h"
#include "core/util/ClipboardText.h"
#include "core/util/TextHelpers.h"
#include "docframe/ui/document/QxDocTemplate.h"
#include "ledger/accounts/ui/AccountDirDlg.h"
#include "platform/win/DC.h"
#include "platform/win/MDIFrameWnd.h"
#include "platform/win/Resources.h"
#include "platform/win/System.h"
#include "res/CashbookResources.h"
#include "res/ModuleIds.h"
#include "res/ModuleTables.h"
#include "res/ProgramResources.h"
#include "support/qt/QtTestUtil.h"
#include "support/qt/TestPrompts.h"

using namespace vxres;

namespace {

class QxxmDoc2Test : public cashtest::CashEntryFixture<CQxxmDoc2, CQxxmView2> {
protected:
    void SetUp() override {
        vxres::InstallCashbookResources();
        CashEntryFixture::SetUp();
    }
    void Accounts() {
        Exec("Insert Into PWR(OPNO,PWR) Values('101','0213')");  // the stores check the entry right
        Exec("Insert Into XM(KNO,NA,CLAS,FZ,FZN) Values('1001','现金',1,'0','')");
        Exec("Insert Into XM(KNO,NA,CLAS,FZ,FZN) Values('1002','银行存款',1,'0','')");
        Exec("Insert Into XM(KNO,NA,CLAS,FZ,FZN) Values('1002-1','工行',2,'0','')");
        Exec("Insert Into XM(KNO,NA,CLAS,FZ,FZN) Values('1009','美元户',1,'2','USD')");
        Exec("Insert Into WBT(WNO,NA,HO) Values('USD','美元','')");
        Exec("Insert Into WBR(WNO,T,MY1,MY2) Values('USD','20240101',1,7.1)");
    }
    void Row(const char* code, int f, double my, double nu, const char* op, int rn, const char* summary) {
        CString sql;
        sql.Format("Insert Into PX(T,CER,RN,DZ,MRY,KNO,F,MY,NU,MK,TT,OPNO,LY,bz) Values('20240305','0',%d,'0001','%s',"
                   "'%s',%d,%.2f,%.4f,'4','03','%s','0','0')",
                   rn, summary, code, f, my, nu, op);
        db->Execute(sql);
    }
    void Bind(const char* day = "05") {
        BindEntry(CDocEntry(0, "按日期录入数据", "按日期录入数据", 1, "0213", 609, 0));
        doc.GetSettings()[1] = "03";
        doc.GetSettings()[2] = day;
        doc.GetSettings()[3] = "0";
    }
    void Open(const char* day = "05") {
        Bind(day);
        ASSERT_EQ(doc.QueryOpen(0), 1);
        doc.BuildFromTemplate();
        doc.LoadData();
        vxtest::ShowDocumentView(host, view, doc, CSize(900, 600));
    }
};

TEST_F(QxxmDoc2Test, TheDateDialogChecksTheDay) {
    Bind();
    EXPECT_EQ(doc.GetSettings()[0], CString("2024"));
    EXPECT_EQ(doc.QueryOpen(1), 0);  // no account yet
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, CString("本年度尚未设置任何账户"));
    EXPECT_TRUE(prompts.messages[0].type & MB_ICONWARNING);
    Accounts();
    const struct {
        const char *month, *day, *message;
        unsigned box;
    } refusals[] = {{"13", "1", "非法的月份，请重输", IDC_XMD_MONTH},
                    {"3", "0", "非法的日期，请重输", IDC_XMD_DAY},
                    {"4", "31", "非法的日期，请重输", IDC_XMD_DAY}};
    for (const auto& r : refusals) {
        prompts.messages.clear();
        int focused = 0;
        bool yearEnabled = true;
        prompts.modalDrivers.push_back([&](CDialog& d) {
            yearEnabled = d.GetDlgItem(IDC_XMD_YEAR)->IsWindowEnabled();
            d.SetDlgItemText(IDC_XMD_MONTH, r.month);
            d.SetDlgItemText(IDC_XMD_DAY, r.day);
            d.SendMessage(WM_COMMAND, IDC_XMD_OPEN);
            if (!d.IsEnded()) {
                CWnd* f = CWnd::GetFocus();
                focused = f ? f->GetDlgCtrlID() : 0;
                d.SendMessage(WM_COMMAND, IDCANCEL);
            }
        });
        EXPECT_EQ(doc.QueryOpen(1), 0) << r.message;
        ASSERT_EQ(prompts.messages.size(), 1u) << r.message;
        EXPECT_EQ(prompts.messages[0].text, CString(r.message));
        EXPECT_EQ(prompts.messages[0].caption, CString("Vexlor软件"));
        EXPECT_EQ(focused, static_cast<int>(r.box));
        EXPECT_FALSE(yearEnabled);
    }
    prompts.modalDrivers.push_back([&](CDialog& d) {
        d.SetDlgItemText(IDC_XMD_MONTH, "2");
        d.SetDlgItemText(IDC_XMD_DAY, "29");
        d.CheckDlgButton(IDC_XMD_READ_ONLY, 1);
        d.SendMessage(WM_COMMAND, IDC_XMD_OPEN);
    });
    ASSERT_EQ(doc.QueryOpen(1), 1);
    EXPECT_EQ(doc.m_strDate, CString("20240229"));
    EXPECT_EQ(doc.IsReadOnly(), 1);
    prompts.messages.clear();
    EXPECT_EQ(doc.SaveData(0), 1);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, CString("该文档是只读的，不能存盘！"));
}

TEST_F(QxxmDoc2Test, ACurrencyAccountBringsTheNineColumnsAndEachRowOnce) {
    Accounts();
    Row("1001", 1, 50, 0, "101", 1, "存现");
    Row("1009", -1, 71, 10, "101", 2, "购汇");
    Row("1001", 1, 999, 0, "002", 1, "别人");
    Open();
    EXPECT_EQ(doc.docEntry.nNumber, 1);
    EXPECT_EQ(doc.nColCount, 9);
    ASSERT_EQ(doc.GetRowCount(), 2);
    EXPECT_EQ(Cell(1, CQxxmDoc2::kName), "美元户");
    EXPECT_EQ(Cell(1, CQxxmDoc2::kQuantity), "10");
    EXPECT_EQ(Cell(1, CQxxmDoc2::kRate), "7.1");
    EXPECT_EQ(Cell(1, CQxxmDoc2::kCredit), "71");
    // Removing the last currency account shows seven columns again on leaving the code.
    Type(1, CQxxmDoc2::kCode, "1002-1");
    view.OnCellLeaving(1, doc.FindColumnOfField(CQxxmDoc2::kCode), "TEXT");
    EXPECT_EQ(doc.nColCount, 7);
    ASSERT_EQ(doc.GetRowCount(), 2);
    EXPECT_EQ(Cell(1, CQxxmDoc2::kName), "银行存款/工行");
    EXPECT_EQ(Cell(1, CQxxmDoc2::kSummary), "购汇");
    EXPECT_EQ(Cell(1, CQxxmDoc2::kCredit), "71");
}

TEST_F(QxxmDoc2Test, CodesFiguresAndRatesWhileTyping) {
    Accounts();
    Open();
    EXPECT_EQ(doc.nColCount, 7);
    ASSERT_EQ(doc.GetRowCount(), 1);  // no rows of the operator: one empty row
    const int beeps = vx::win::MessageBeepCount();
    Type(0, CQxxmDoc2::kCode, "1002");
    EXPECT_EQ(vx::win::MessageBeepCount(), beeps + 1);
    EXPECT_EQ(doc.rowFlags[0][doc.FindColumnOfField(CQxxmDoc2::kCode)], '1');
    Type(0, CQxxmDoc2::kCode, "1009");
    EXPECT_EQ(doc.rowFlags[0][doc.FindColumnOfField(CQxxmDoc2::kCode)], '0');
    view.OnCellLeaving(0, doc.FindColumnOfField(CQxxmDoc2::kCode), "TEXT");
    ASSERT_EQ(doc.nColCount, 9);
    EXPECT_EQ(Cell(0, CQxxmDoc2::kName), "美元户");
    Type(0, CQxxmDoc2::kQuantity, "10");
    view.OnCellEntered(0, doc.FindColumnOfField(CQxxmDoc2::kRate), "TEXT");
    EXPECT_EQ(Cell(0, CQxxmDoc2::kRate), "7.1");
    EXPECT_EQ(Cell(0, CQxxmDoc2::kDebit), "71");
    Type(0, CQxxmDoc2::kCredit, "50");
    EXPECT_EQ(Cell(0, CQxxmDoc2::kDebit), "");
    Type(0, CQxxmDoc2::kDebit, "0");
    EXPECT_EQ(Cell(0, CQxxmDoc2::kCredit), "50");
    // Enter on a code that names nothing opens the directory, which fills the row.
    Type(0, CQxxmDoc2::kCode, "");
    view.MoveCurrentCell(0, doc.FindColumnOfField(CQxxmDoc2::kCode), 0, "TEXT", 0, 0, 0);
    prompts.modalDrivers.push_back([](CDialog& d) {
        auto& directory = dynamic_cast<CAccountDirDlg&>(d);
        directory.m_strCode = "1001";
        directory.EndDialog(IDOK);
    });
    EXPECT_TRUE(view.OnEnterKey());
    EXPECT_EQ(Cell(0, CQxxmDoc2::kCode), "1001");
    EXPECT_EQ(Cell(0, CQxxmDoc2::kName), "现金");
}

TEST_F(QxxmDoc2Test, ASaveStoresTheGoodRowsAfterAskingAboutTheOthers) {
    Accounts();
    Row("1001", 1, 999, 0, "002", 1, "别人");
    Open();
    doc.AppendRows(3);
    const struct {
        const char *code, *voucher, *debit;
    } typed[] = {{"1001", "7", "50"}, {"1002", "8", "60"}, {"", "9", "70"}, {"1002-1", "123456", "80"}};
    for (int r = 0; r < 4; ++r) {
        doc.SetFieldCell(r, CQxxmDoc2::kCode, typed[r].code);
        doc.SetFieldCell(r, CQxxmDoc2::kVoucher, typed[r].voucher);
        doc.SetFieldCell(r, CQxxmDoc2::kDebit, typed[r].debit);
    }
    prompts.messageAnswers.push_back(IDCANCEL);
    EXPECT_EQ(doc.SaveData(0), 0);
    ASSERT_EQ(prompts.messages.size(), 1u);
    // The row with an amount but no account is named too: nothing typed disappears without a word.
    EXPECT_EQ(prompts.messages[0].text,
              CString("一共有 2 行记录有问题：\n\n第2行：账户“1002”不存在或还有子账户\n第3行：没有账户代码，不能存盘\n\n"
                      "存盘时将不保存这些行。继续存盘吗？"));
    EXPECT_EQ(Count("Select Count(*) From PX Where OPNO='101'"), 0);
    prompts.messageAnswers.push_back(IDOK);
    EXPECT_EQ(doc.SaveData(0), 1);
    EXPECT_EQ(QueryText(db, "Select RTrim(KNO)+'|'+DZ+'|'+T From PX Where OPNO='101' And RN=1"),
              CString("1001|0007|20240305"));
    EXPECT_EQ(QueryText(db, "Select RTrim(KNO)+'|'+DZ From PX Where OPNO='101' And RN=2"), CString("1002-1|3456"));
    EXPECT_EQ(Count("Select Count(*) From PX Where OPNO='002'"), 1);    // One log entry of the cashier's data operation, after the stored save only.
    CLogEntryArray entries;
    COperationLog::ReadEntries(1, entries, &app.m_logDatabase);
    std::vector<CString> notes;
    for (INT_PTR i = 0; i < entries.GetSize(); ++i)
        if (entries[i].nTaskID == 202) notes.push_back(entries[i].sNote);
    EXPECT_EQ(notes, (std::vector<CString>{"修改：2024 年 03 月 05 日的账簿记录"}));
}

// The total line leaves out a row the save would leave out (an account that
// does not exist, an amount without an account) until it is mended.
TEST_F(QxxmDoc2Test, TheTotalLineCountsOnlyRowsASaveStores) {
    Accounts();
    Open();
    doc.AppendRows(2);
    view.TakeNewRows();
    Type(0, CQxxmDoc2::kCode, "999");
    Type(0, CQxxmDoc2::kDebit, "500");
    Type(1, CQxxmDoc2::kCode, "1001");
    Type(1, CQxxmDoc2::kDebit, "20");
    Type(2, CQxxmDoc2::kCredit, "7");
    EXPECT_EQ(cashtest::DebitAndCreditTotals(doc, view), "20|");
    Type(0, CQxxmDoc2::kCode, "1001");
    Type(2, CQxxmDoc2::kCode, "1002-1");
    EXPECT_EQ(cashtest::DebitAndCreditTotals(doc, view), "520|7");
}

TEST_F(QxxmDoc2Test, DaysStepWithinTheYear) {
    Accounts();
    Exec("Insert Into PX(T,CER,RN,DZ,MRY,KNO,F,MY,NU,MK,TT,OPNO,LY,bz) Values('20240229','0',1,'0001','存现','1001',1,"
         "50,0,'4','02','101','0','0')");
    Open("01");
    EXPECT_TRUE(view.IsContextCommandEnabled(CQxxmView2::kNextDayCommand));
    // The caret stood in a text; the day before opens with the caret at the start of its first cell.
    view.MoveCurrentCell(0, doc.FindColumnOfField(CQxxmDoc2::kSummary), 0, "TEXT", 0, 0, 1);
    vxtest::TypeText(&view, "ab");
    ASSERT_EQ(view.m_nCaretPos, 2);
    view.SendMessage(WM_COMMAND, CQxxmView2::kPreviousDayCommand, 0);
    EXPECT_EQ(doc.m_strDate, CString("20240229"));
    EXPECT_EQ(Cell(0, CQxxmDoc2::kVoucher), "0001");
    EXPECT_EQ(view.m_nCurCol, 0);
    EXPECT_EQ(view.m_nCaretPos, 0);
    EXPECT_EQ(doc.m_strDateTitle, CString("2024 年 02 月 29 日"));
    EXPECT_EQ(doc.GetSettings()[2], CString("29"));
    doc.GoToDate("20241231");
    EXPECT_FALSE(view.IsContextCommandEnabled(CQxxmView2::kNextDayCommand));
    EXPECT_TRUE(view.IsContextCommandEnabled(CQxxmView2::kPreviousDayCommand));
    doc.GoToDate("20240101");
    EXPECT_FALSE(view.IsContextCommandEnabled(CQxxmView2::kPreviousDayCommand));
    // Ctrl+PageUp and Ctrl+PageDown of the cashier's windows (and Ctrl+P, print).
    const vx::win::AccelTableTemplate* keys = vx::win::FindAccelerators(IDR_CASHBOOK);
    ASSERT_NE(keys, nullptr);
    std::vector<std::pair<UINT, UINT>> found;
    for (std::size_t i = 0; i < keys->count; ++i)
        if (keys->entries[i].modifiers == vx::win::FCONTROL) found.emplace_back(keys->entries[i].key, keys->entries[i].command);
    EXPECT_EQ(found, (std::vector<std::pair<UINT, UINT>>{{VK_PRIOR, CQxxmView2::kPreviousDayCommand},
                                                          {VK_NEXT, CQxxmView2::kNextDayCommand},
                                                          {'P', static_cast<UINT>(ID_FILE_PRINT)}}));
}

TEST_F(QxxmDoc2Test, ChangesAreThoseThatDifferFromTheStoredRows) {
    Accounts();
    Row("1001", 1, 50, 0, "101", 1, "存现");
    Row("1009", -1, 71, 10, "101", 2, "购汇");
    Row("1001", 1, 999, 0, "002", 3, "别人");
    Open();
    CString prompt = "x";
    EXPECT_EQ(doc.HasChanges(prompt), 0);  // nothing edited
    EXPECT_TRUE(prompt.IsEmpty());
    // Edits that leave every row as stored ask nothing; the other operator's row does not count.
    Type(0, CQxxmDoc2::kDebit, "60");
    view.m_bModified = 1;
    EXPECT_EQ(doc.HasChanges(prompt), 1);
    Type(0, CQxxmDoc2::kDebit, "50");
    EXPECT_EQ(doc.HasChanges(prompt), 0);
    const struct {
        int code;
        const char *typed, *was;
    } changes[] = {{CQxxmDoc2::kSummary, "取现", "存现"},
                   {CQxxmDoc2::kVoucher, "2", "0001"},
                   {CQxxmDoc2::kFlag, "1", "0"},
                   {CQxxmDoc2::kCode, "1002", "1001"},  // a problem row
                   {CQxxmDoc2::kDebit, "50.01", "50"}};
    for (const auto& c : changes) {
        Type(0, c.code, c.typed);
        EXPECT_EQ(doc.HasChanges(prompt), 1) << c.typed;
        Type(0, c.code, c.was);
        EXPECT_EQ(doc.HasChanges(prompt), 0) << c.was;
    }
    // A new quantity of the currency row is a change, a removed row too.
    Type(1, CQxxmDoc2::kQuantity, "11");
    Type(1, CQxxmDoc2::kCredit, "71");
    EXPECT_EQ(doc.HasChanges(prompt), 1);
    Type(1, CQxxmDoc2::kQuantity, "10");
    Type(1, CQxxmDoc2::kCredit, "71");
    EXPECT_EQ(doc.HasChanges(prompt), 0);
    doc.SetFieldCell(1, CQxxmDoc2::kCode, "");
    EXPECT_EQ(doc.HasChanges(prompt), 1);
    // Saved (the row left without an account is named and left out), the page has nothing more to
    // ask, and closing it stores nothing more.
    ASSERT_EQ(doc.SaveData(0), 1);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_NE(prompts.messages[0].text.Find("第2行：没有账户代码，不能存盘"), -1);
    prompts.messages.clear();
    EXPECT_EQ(doc.HasChanges(prompt), 0);
    EXPECT_TRUE(doc.SaveModified());
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(Count("Select Count(*) From PX Where OPNO='101'"), 1);
    EXPECT_EQ(Count("Select Count(*) From PX Where OPNO='002'"), 1);
}

TEST_F(QxxmDoc2Test, AnEmptyPageOfAnotherDayAsksNothingUntilARowIsTyped) {
    Accounts();
    Open("06");
    ASSERT_EQ(doc.GetRowCount(), 1);
    CString prompt;
    view.m_bModified = 1;
    EXPECT_EQ(doc.HasChanges(prompt), 0);  // the one empty row stands for no rows
    Type(0, CQxxmDoc2::kCode, "1001");
    Type(0, CQxxmDoc2::kDebit, "20");
    EXPECT_EQ(doc.HasChanges(prompt), 1);
    // Declining the question keeps the page; agreeing stores the row.
    prompts.messageAnswers.push_back(IDCANCEL);
    EXPECT_FALSE(doc.SaveModified());
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(Count("Select Count(*) From PX Where T='20240306'"), 0);
    prompts.messageAnswers.push_back(IDYES);
    EXPECT_TRUE(doc.SaveModified());
    EXPECT_EQ(Count("Select Count(*) From PX Where T='20240306' And OPNO='101'"), 1);
}

TEST_F(QxxmDoc2Test, ADoubleClickCopiesTheNearestSummaryAboveElseBelow) {
    Accounts();
    Row("1001", 1, 1, 0, "101", 1, "");
    Row("1001", 1, 2, 0, "101", 2, "甲");
    Row("1001", 1, 3, 0, "101", 3, "");
    Row("1001", 1, 4, 0, "101", 4, "乙");
    Open();
    ASSERT_EQ(doc.GetRowCount(), 4);
    const int summary = doc.FindColumnOfField(CQxxmDoc2::kSummary);
    auto click = [&](int row, int column) {
        const CPoint scroll = view.GetScrollPosition();
        vxtest::DoubleClick(&view, CPoint(view.GetColumnX(column, 0, "TEXT", row, 1) + 2 - scroll.x,
                                          view.GetLineY(row, nullptr, "TEXT") + 2 - scroll.y));
    };
    click(2, summary);
    EXPECT_EQ(Cell(2, CQxxmDoc2::kSummary), "甲");  // above wins over below
    click(0, summary);
    EXPECT_EQ(Cell(0, CQxxmDoc2::kSummary), "甲");  // none above
    click(3, summary);
    EXPECT_EQ(Cell(3, CQxxmDoc2::kSummary), "乙");  // a summary is never overwritten
    EXPECT_TRUE(view.IsEdited());
    // F2 does the same; elsewhere it opens the account directory.
    doc.SetFieldCell(2, CQxxmDoc2::kSummary, "");
    view.MoveCurrentCell(2, summary, 0, "TEXT", 0, 0, 0);
    view.SendMessage(WM_COMMAND, MAKEWPARAM(CThirdView::ID_ACTIVATE_CELL, 0), 0);
    EXPECT_EQ(Cell(2, CQxxmDoc2::kSummary), "甲");
    int opened = 0;
    prompts.modalDrivers.push_back([&](CDialog& d) {
        opened += dynamic_cast<CAccountDirDlg*>(&d) != nullptr;
        d.EndDialog(IDCANCEL);
    });
    click(1, doc.FindColumnOfField(CQxxmDoc2::kDebit));
    EXPECT_EQ(opened, 1);
}

TEST_F(QxxmDoc2Test, FindingTheBookNeedsTheRightAndABodyCell) {
    Accounts();
    Row("1001", 1, 50, 0, "101", 1, "存现");
    Open();
    auto grayed = [&] {
        bool found = false, grey = false;
        prompts.menuChoices.push_back([&](const std::vector<vxtest::MenuItemSeen>& items) {
            for (const vxtest::MenuItemSeen& item : items)
                if (item.id == CQxxmView2::kFindBookCommand) found = true, grey = item.grayed;
            return 0u;
        });
        view.OnContextMenu(&view, CPoint(10, 10));
        EXPECT_TRUE(found);
        return grey;
    };
    auto grant = [&](bool right) {
        Exec("Delete From PWR Where OPNO='101'");
        Exec(std::string("Insert Into PWR(OPNO,PWR) Values('101','") + (right ? "0201" : "0213") + "')");
        app.GetYearFileSession().ReadRights();
    };
    view.MoveCurrentCell(0, doc.FindColumnOfField(CQxxmDoc2::kCode), 0, "TEXT", 0, 0, 0);
    grant(false);
    EXPECT_TRUE(grayed());
    grant(true);
    EXPECT_FALSE(grayed());
    std::strcpy(view.m_szCurRegion, "FOOT");
    EXPECT_TRUE(grayed());
}

// The reconciliation mark is one character: a mark typed into its cell replaces the
// one there (another character is refused with a beep and the mark stays); a row
// typed anew shows the mark a save gives it, and shows it still once stored.
TEST_F(QxxmDoc2Test, AMarkTypedOverTheStoredOneReplacesItAndANewRowShowsItsMark) {
    Accounts();
    Row("1001", 1, 50, 0, "101", 1, "存现");
    Open();
    view.m_bEditMode = 1;
    const int mark = doc.FindColumnOfField(CQxxmDoc2::kFlag);
    ASSERT_GE(mark, 0);
    ASSERT_EQ(Cell(0, CQxxmDoc2::kFlag), "0");
    const auto drawn = [&](int row) {
        CDC* dc = view.GetDC();
        view.OnPrepareDC(dc);
        dc->StartRecording();
        view.DrawItem(dc, row, mark, "TEXT");
        const std::vector<std::string> texts = vxtest::DrawnTexts(dc->GetRecording());
        view.ReleaseDC(dc);
        return texts.empty() ? std::string() : texts.back();
    };
    const auto typeKeys = [&](int row, int code, const char* text) {
        view.MoveCurrentCell(row, doc.FindColumnOfField(code), 0, "TEXT", 0, 0, 1);
        vxtest::TypeText(&view, text);
        vxtest::PressKey(&view, Qt::Key_Return);
    };
    EXPECT_EQ(drawn(0), "本账达");
    const struct {
        const char* typed;
        const char* kept;
        const char* word;
    } marks[] = {{"2", "2", "双方达"}, {"1", "1", "对方达"}, {"3", "1", "对方达"}, {"0", "0", "本账达"}};
    for (const auto& m : marks) {
        SCOPED_TRACE(m.typed);
        const int beeps = vx::win::MessageBeepCount();
        typeKeys(0, CQxxmDoc2::kFlag, m.typed);
        EXPECT_EQ(Cell(0, CQxxmDoc2::kFlag), m.kept);
        EXPECT_EQ(drawn(0), m.word);
        EXPECT_EQ(vx::win::MessageBeepCount(), beeps + (std::string(m.typed) == "3" ? 1 : 0));
    }
    typeKeys(0, CQxxmDoc2::kFlag, "2");
    // A row typed anew: no mark typed, yet the save stores 本账达, and so it shows.
    doc.AppendRows(1);
    view.TakeNewRows();
    EXPECT_EQ(drawn(1), "") << "an empty row shows no mark";
    typeKeys(1, CQxxmDoc2::kCode, "1001");
    typeKeys(1, CQxxmDoc2::kDebit, "20");
    EXPECT_EQ(Cell(1, CQxxmDoc2::kFlag), "");
    EXPECT_EQ(drawn(1), "本账达");
    ASSERT_EQ(doc.SaveData(0), 1);
    EXPECT_EQ(QueryText(db, "Select RTrim(CER) From PX Where OPNO='101' And RN=1"), CString("2"));
    EXPECT_EQ(QueryText(db, "Select RTrim(CER) From PX Where OPNO='101' And RN=2"), CString("0"));
    doc.LoadData();
    view.TakeNewRows();
    EXPECT_EQ(drawn(0), "双方达");
    EXPECT_EQ(drawn(1), "本账达");
}

// Rows typed into the page as a cashier types them, key by key (from the X server when the
// suite runs on one): every figure typed reaches the store. A cashier who tabs past 借方金额
// and steps back with Shift+Tab types into that cell, not into a selection that swallows the
// keys; a figure typed into the read-only 账户名称 (one Tab after the code) goes nowhere, but
// with a beep, never in silence.
TEST_F(QxxmDoc2Test, EveryFigureTypedIntoANewRowReachesTheStore) {
    Accounts();
    Open();
    ASSERT_TRUE(view.m_bEditMode);
    QWidget* grid = view.GetWidget();
    ASSERT_TRUE(vxtest::WaitUntilActive(grid));
    view.SetFocus();
    ASSERT_TRUE(vxtest::WaitUntil([&] { return QApplication::focusWidget() == grid; }));
    const struct {
        const char* keys;  // "|" between the steps: a key by its xdotool name, else a text typed
        int beeps;
        const char* stored;  // voucher|summary|code|mark, then the signed amount
        double amount;
    } rows[] = {
        {"1|Tab|draw|Tab|1001|Tab|Tab|300.5|Tab|Tab|Return", 0, "0001|draw|1001|0", 300.5},
        {"2|Tab|fee|Tab|1002-1|Tab|Tab|Tab|45.67|Tab|1|Return", 0, "0002|fee|1002-1|1", -45.67},
        {"3|Tab|back|Tab|1001|Tab|Tab|Tab|shift+Tab|88|Tab|Tab|Return", 0, "0003|back|1001|0", 88},
        {"4|Return|move|Return|1002-1|Return|Return|12|Return|Return|2|Return", 0, "0004|move|1002-1|2", 12},
        {"5|Tab|once|Tab|1001|Tab|6|Tab|6|Tab|Tab|Return", 1, "0005|once|1001|0", 6},
    };
    int row = 0;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.keys);
        ASSERT_EQ(view.m_nCurRow, row);
        ASSERT_EQ(view.m_nCurCol, doc.FindColumnOfField(CQxxmDoc2::kVoucher));
        const int beeps = vx::win::MessageBeepCount();
        for (int i = 0; i < CountFields(r.keys, '|'); ++i) {
            const CString step = GetField(r.keys, i, '|');
            if (step == "Tab") vxtest::KeyAsTyped(grid, Qt::Key_Tab, Qt::NoModifier, "Tab");
            else if (step == "shift+Tab") vxtest::KeyAsTyped(grid, Qt::Key_Tab, Qt::ShiftModifier, "shift+Tab");
            else if (step == "Return") vxtest::KeyAsTyped(grid, Qt::Key_Return, Qt::NoModifier, "Return");
            else vxtest::TextAsTyped(grid, QString::fromLatin1(step.GetString()));
        }
        EXPECT_EQ(vx::win::MessageBeepCount() - beeps, r.beeps);
        ++row;
    }
    EXPECT_EQ(cashtest::DebitAndCreditTotals(doc, view), "406.5|45.67");
    view.SendMessage(WM_COMMAND, ID_FILE_SAVE);
    EXPECT_TRUE(prompts.messages.empty()) << prompts.messages[0].text.GetString();
    EXPECT_FALSE(view.IsEdited());
    ASSERT_EQ(Count("Select Count(*) From PX Where OPNO='101' And T='20240305'"), 5);
    for (int rn = 1; rn <= 5; ++rn) {
        const auto& r = rows[rn - 1];
        SCOPED_TRACE(r.keys);
        CString where;
        where.Format(" From PX Where OPNO='101' And T='20240305' And RN=%d", rn);
        EXPECT_EQ(QueryText(db, "Select DZ+'|'+RTrim(MRY)+'|'+RTrim(KNO)+'|'+RTrim(CER)" + where), CString(r.stored));
        EXPECT_DOUBLE_EQ(QueryDouble(db, "Select F*MY" + where), r.amount);
    }
    // The page shows what it stored.
    EXPECT_EQ(Cell(2, CQxxmDoc2::kDebit), "88");
    EXPECT_EQ(Cell(4, CQxxmDoc2::kName), "现金");
}

// While a figure is typed into 借方金额 the cell shows the typed text alone: no piece of the
// figure a repaint draws aligned right (up to the cell's frame) stays beside it.
TEST_F(QxxmDoc2Test, AFigureBeingTypedStandsAloneInItsCell) {
    Accounts();
    Open();
    QWidget* grid = view.GetWidget();
    ASSERT_TRUE(vxtest::WaitUntilActive(grid));
    view.SetFocus();
    ASSERT_TRUE(vxtest::WaitUntil([&] { return QApplication::focusWidget() == grid; }));
    const int debit = doc.FindColumnOfField(CQxxmDoc2::kDebit);
    view.MoveCurrentCell(0, debit, 0, "TEXT", 0, 0, 1);
    vxtest::TextAsTyped(grid, "300");
    ASSERT_EQ(Cell(0, CQxxmDoc2::kDebit), "300");
    const QImage shown = grid->grab().toImage();
    // From past the typed text to the frame, the text's band holds the window colour only.
    const CRect cell = view.GetCellRect(0, debit, "TEXT", nullptr);
    const CPoint scroll = view.GetScrollPosition();
    const int from = view.GetColumnX(debit, 0, "TEXT", 0, 1) + view.GetTextWidth("300", "TEXT", 0) + 2 - scroll.x;
    const int top = view.GetLineY(0, nullptr, "TEXT") - scroll.y;
    const int height = static_cast<int>(view.GetRegionFont("TEXT", 0).lfHeight);
    const QRgb window = shown.pixel(from, top);
    int marked = 0;
    for (int x = from; x < cell.right - 1 - scroll.x; ++x)
        for (int y = top; y < top + height; ++y)
            if (shown.pixel(x, y) != window) ++marked;
    EXPECT_EQ(marked, 0);
}

// Ctrl+V in the page: every line of the clipboard lands in a row, rows added after
// the last one as the page adds them, or nothing is pasted and the page says why; the
// page never keeps part of a paste, nor a figure other than the one pasted.
TEST_F(QxxmDoc2Test, APasteLandsEveryLineInARowOrNothingAndSaysWhy) {
    Accounts();
    Row("1001", 1, 50, 0, "101", 1, "存现");
    Open();
    ASSERT_EQ(doc.GetRowCount(), 1);
    ASSERT_LT(12, view.GetLinesPerPage(0));
    ASSERT_TRUE(vxtest::WaitUntilActive(host.GetWidget()));  // on an X server a click first activates
    const int summary = doc.FindColumnOfField(CQxxmDoc2::kSummary);
    const int debit = doc.FindColumnOfField(CQxxmDoc2::kDebit);
    // Ctrl+V after a click on the next free row (a slot below the rows) in the column.
    const auto pasteBelow = [&](int column, const char* clip) {
        const int x = (view.GetColumnLineX(column, 0, "TEXT", 0) + view.GetColumnLineX(column + 1, 0, "TEXT", 0)) / 2;
        const int row = doc.GetRowCount() + 1;
        const int y = (view.GetLineTop(row, nullptr, "TEXT") + view.GetLineTop(row + 1, nullptr, "TEXT")) / 2;
        vxtest::UserClick(&view, CPoint(x, y));
        SetClipboardText(clip, 1, &view);
        prompts.messages.clear();
        vxtest::PressKey(&view, Qt::Key_V, Qt::ControlModifier);
        vxtest::ProcessEvents();
    };
    // The texts the page draws in a column, row by row (the current cell set aside, which
    // shows its own text while the caret works in it).
    const auto drawnColumn = [&](int column) {
        view.MoveCurrentCell(0, summary, 0, "TEXT", 0, 0, 1);
        std::vector<std::string> texts;
        for (int r = 1; r < doc.GetRowCount(); ++r) {
            CDC* dc = view.GetDC();
            view.OnPrepareDC(dc);
            dc->StartRecording();
            view.DrawItem(dc, r, column, "TEXT");
            const std::vector<std::string> drawn = vxtest::DrawnTexts(dc->GetRecording());
            view.ReleaseDC(dc);
            texts.push_back(drawn.empty() ? std::string() : drawn.back());
        }
        return texts;
    };
    using Texts = std::vector<std::string>;
    pasteBelow(debit, "100\n200\n300");
    EXPECT_TRUE(prompts.messages.empty());
    ASSERT_EQ(doc.GetRowCount(), 4);
    EXPECT_EQ(view.m_nRows, 4);
    EXPECT_EQ(drawnColumn(debit), (Texts{"100.00", "200.00", "300.00"}));
    // A block of three lines of three columns; the account names the codes bring are the ones pasted.
    pasteBelow(summary, "收利息\t1002-1\t银行存款/工行\n取现\t1001\t现金\n转存\t1002-1\t银行存款/工行\n");
    EXPECT_TRUE(prompts.messages.empty());
    ASSERT_EQ(doc.GetRowCount(), 7);
    EXPECT_EQ(drawnColumn(summary), (Texts{"", "", "", "收利息", "取现", "转存"}));
    EXPECT_EQ(Cell(5, CQxxmDoc2::kCode), "1001");
    EXPECT_EQ(Cell(6, CQxxmDoc2::kName), "银行存款/工行");
    // A figure as the page writes it.
    pasteBelow(debit, "1,234.50");
    EXPECT_TRUE(prompts.messages.empty());
    ASSERT_EQ(doc.GetRowCount(), 8);
    EXPECT_EQ(Cell(7, CQxxmDoc2::kDebit), "1234.50");
    // The next free row, made once by a click below; it stays the next free row.
    pasteBelow(summary, "");
    ASSERT_EQ(doc.GetRowCount(), 9);
    const CTextArrayList rows = doc.rows;
    const CStringArray flags = doc.rowFlags;
    const auto unchanged = [&] {
        if (doc.GetRowCount() != rows.GetSize() || view.m_nRows != rows.GetSize()) return false;
        for (int r = 0; r < doc.GetRowCount(); ++r) {
            if (doc.rowFlags[r] != flags[r] || doc.rows[r].GetSize() != rows[r].GetSize()) return false;
            for (int c = 0; c < doc.rows[r].GetSize(); ++c)
                if (doc.rows[r][c] != rows[r][c]) return false;
        }
        return true;
    };
    const struct {
        int column;
        const char* clip;
        const char* said;
    } refused[] = {
        // A line with a debit and a credit: the page keeps only one of them in a row.
        {debit, "5\t6", "粘贴的“5”放进第9行“借方金额”栏后会被本行其他栏的内容清除，没有粘贴。"},
        {debit, "7\n8\n9.999", "粘贴的“9.999”不合第11行“借方金额”栏的输入要求，没有粘贴。"},
        {debit, "7\t\t0\tx", "粘贴的内容有4栏，从“借方金额”栏起只有3栏，没有粘贴。"},
        {summary, "利息\t1001\t银行存款", "第9行“账户名称”栏不能修改，放不进粘贴的“银行存款”，没有粘贴。"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.clip);
        const int beeps = vx::win::MessageBeepCount();
        pasteBelow(c.column, c.clip);
        EXPECT_EQ(view.m_nCurRow, 8);
        ASSERT_EQ(prompts.messages.size(), 1u);
        EXPECT_EQ(prompts.messages[0].text, CString(c.said));
        EXPECT_GT(vx::win::MessageBeepCount(), beeps);
        EXPECT_TRUE(unchanged());
    }
    EXPECT_EQ(drawnColumn(debit), (Texts{"100.00", "200.00", "300.00", "", "", "", "1,234.50", ""}));
}

// A summary longer than its 40 bytes, pasted with Ctrl+V, goes in cut to them (never half a
// character), with a beep: alone in its cell, or in a block.
TEST_F(QxxmDoc2Test, ASummaryPastedLongerThanItsCellIsCutWithABeep) {
    Accounts();
    Open();
    const int summary = doc.FindColumnOfField(CQxxmDoc2::kSummary);
    CString words;
    for (int i = 0; i < 100; ++i) words += i % 2 ? "息" : "利";  // 200 bytes
    const CString kept = words.Left(40);
    for (const CString& clip : {words, words + "\t1001\n"}) {
        SCOPED_TRACE(clip.GetLength());
        doc.SetFieldCell(0, CQxxmDoc2::kSummary, "");
        view.MoveCurrentCell(0, summary, 0, "TEXT", 0, 0, 1);
        SetClipboardText(clip, 1, &view);
        const int beeps = vx::win::MessageBeepCount();
        vxtest::PressKey(&view, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(doc.GetFieldCell(0, CQxxmDoc2::kSummary), kept);
        EXPECT_EQ(vx::win::MessageBeepCount(), beeps + 1);
        EXPECT_TRUE(prompts.messages.empty());
    }
    EXPECT_EQ(Cell(0, CQxxmDoc2::kCode), "1001");
}

// The program opens the page through the module's registered type: the date
// dialog, then a document frame of the module's resource in the main window.
TEST_F(QxxmDoc2Test, TheRegisteredTypeOpensThePageInAFrame) {
    Accounts();
    Row("1001", 1, 50, 0, "101", 1, "存现");
    auto* cashier = dynamic_cast<CXmDataType*>(app.InitializeDataType(std::make_unique<CXmDataType>()));
    ASSERT_TRUE(cashier);
    CQxDocTemplate* type = cashier->FindDocTemplate(CQxxmDoc2::kDocType);
    ASSERT_TRUE(type);
    auto* main = new CMDIFrameWnd;
    ASSERT_TRUE(main->LoadFrame(IDR_CASHBOOK, WS_OVERLAPPEDWINDOW));
    app.m_pMainWnd = main;
    prompts.modalDrivers.push_back([](CDialog& d) {
        d.SetDlgItemText(IDC_XMD_MONTH, "3");
        d.SetDlgItemText(IDC_XMD_DAY, "5");
        d.SendMessage(WM_COMMAND, IDC_XMD_OPEN);
    });
    auto* opened = dynamic_cast<CQxxmDoc2*>(type->OpenTableDocument(type->m_entries[0], 1, TRUE, 0));
    vxtest::ProcessEvents();
    EXPECT_TRUE(prompts.messages.empty()) << prompts.messages[0].text.GetString();
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->m_strDate, CString("20240305"));
    EXPECT_EQ(opened->GetFieldCell(0, CQxxmDoc2::kSummary), CString("存现"));
    EXPECT_TRUE(main->MDIGetActive());
    // Ctrl+P, which the file menu shows beside 打印, asks for the printer.
    EXPECT_TRUE(main->TranslateAccelerator('P', false, true, false));
    vxtest::ProcessEvents();
    EXPECT_EQ(prompts.printRequests.size(), 1u);
    type->CloseAllDocuments();
    vxtest::ProcessEvents();
    main->DestroyWindow();
    vxtest::ProcessEvents();
    app.m_pMainWnd = nullptr;
}

}  // namespace
