// Entry by account on a real year file with a plain, a quantity and a
// foreign-currency account and rows of two operators: dialog 880, the
// layouts of the three kinds, loading, the linked figures and the day check
// while typing, the month's balances, and what a save stores.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/OperationLog.h"
#include "cashbook/ui/CashEntryFixture.h"
#include "cashbook/ui/QxxmDoc1.h"
#include "cashbook/ui/QxxmView1.h"
#include "cashbook/ui/XmByAccountDlg.h"
#include "core/db/DbQueries.h"
#include "core/db/SysCsTabRecord.h"
#include "platform/win/Menu.h"
#include "platform/win/System.h"
#include "res/CashbookResources.h"
#include "res/ModuleTables.h"
#include "res/ProgramResources.h"
#include "support/qt/QtTestUtil.h"
#include "support/qt/TestPrompts.h"

using namespace vxres;

namespace {

using Texts = std::vector<std::string>;

class QxxmDoc1Test : public cashtest::CashEntryFixture<CQxxmDoc1, CQxxmView1> {
protected:
    void SetUp() override {
        CashEntryFixture::SetUp();
        if (HasFatalFailure()) return;
        Exec("Insert Into PWR(OPNO,PWR) Values('101','0213')");  // the stores check the entry right
        Exec("Insert Into XM(KNO,NA,CLAS,FZ,FZN) Values('1001','现金',1,'0','')");
        Exec("Insert Into XM(KNO,NA,CLAS,FZ,FZN) Values('1001-1','库存',2,'0','')");
        Exec("Insert Into XM(KNO,NA,CLAS,FZ,FZN) Values('1002','银行存款',1,'0','')");
        Exec("Insert Into XM(KNO,NA,CLAS,FZ,FZN) Values('1403','原材料',1,'1','吨')");
        Exec("Insert Into XM(KNO,NA,CLAS,FZ,FZN) Values('1009','美元户',1,'2','USD')");
        Exec("Insert Into WBT(WNO,NA,HO) Values('USD','美元','')");
        Exec("Insert Into PX(T,CER,RN,KNO,F,MY,NU,MK,TT,OPNO,MRY,DZ) Values('20240101','',0,'1002',1,500,0,'4','01','','',"
             "'')");
        Exec("Insert Into PX(T,CER,RN,KNO,F,MY,NU,MK,TT,OPNO,MRY,DZ) Values('20240403','0',1,'1002',1,100,0,'4','04',"
             "'101','收款','0001')");
        Exec("Insert Into PX(T,CER,RN,KNO,F,MY,NU,MK,TT,OPNO,MRY,DZ) Values('20240404','2',1,'1002',-1,30,0,'4','04',"
             "'002','付款','')");
    }
    void Bind() { BindEntry(CDocEntry(0, "按户录入数据", "按户录入数据", 1, "0213", 635, 0)); }
    // Opens the page of the account and period as the framework's open from another page does.
    void Open(const char* period, const char* code) {
        Bind();
        CStringArrayEx params;
        params.Add(period);
        params.Add(code);
        ASSERT_EQ(doc.OpenWithParams(params), 1);
        doc.BuildFromTemplate();
        doc.LoadData();
        vxtest::ShowDocumentView(host, view, doc, CSize(900, 600));
    }
    CString Field(const char* prompt) {
        for (INT_PTR i = 0; i < doc.formTemplate.headNotes.GetSize(); ++i) {
            CFormHeadNote note = doc.formTemplate.headNotes[i];
            if (note.sNote != prompt) continue;
            view.GetFieldValue(note);
            return note.sWords;
        }
        return "(none)";
    }
    std::string Stored(const char* where) {
        return QueryText(db, (std::string("Select T+'|'+RTrim(MRY)+'|'+Trim(Str(F*MY))+'|'+RTrim(OPNO) From PX Where ") + where)
                                 .c_str())
            .GetString();
    }
};

TEST_F(QxxmDoc1Test, TheDialogRefusesBadMonthsAndAccounts) {
    // The year offered is the open file's, not the clock's, also after a page of another year file.
    for (const char* remembered : {"", "2023"}) {
        CSysCsTabRecord().DeleteTextList(9000, CQxxmDoc1::kDocType, 0, app.GetParamDatabase());
        if (*remembered) {
            CStringArray earlier;
            for (const char* text : {remembered, "11", "1002", "0"}) earlier.Add(text);
            CSysCsTabRecord().PutTextList(9000, CQxxmDoc1::kDocType, 0, earlier, app.GetParamDatabase());
        }
        doc.GetSettings().RemoveAll();
        Bind();
        CString offered;
        prompts.modalDrivers.push_back([&](CDialog& d) {
            offered = d.GetDlgItem(IDC_XMA_YEAR)->GetWindowText();
            d.SendMessage(WM_COMMAND, IDCANCEL);
        });
        EXPECT_EQ(doc.QueryOpen(1), 0);
        EXPECT_EQ(offered, CString("2024")) << remembered;
    }
    Bind();
    EXPECT_EQ(doc.GetSettings().GetSize(), 4);
    const struct {
        const char *year, *month, *code;
        const char* message;
        unsigned box;
    } refusals[] = {
        {"1989", "4", "1002", "输入年度不合理，请重输！", IDC_XMA_YEAR},
        {"2024", "13", "1002", "输入月份不合理，请重输！", IDC_XMA_MONTH},
        {"2024", "4", "1001", "账户“1001”不存在或还有子账户，请重输！", IDC_XMA_ACCOUNT},
        {"2024", "4", "1005", "账户“1005”不存在或还有子账户，请重输！", IDC_XMA_ACCOUNT},
    };
    for (const auto& r : refusals) {
        prompts.messages.clear();
        int focused = 0;
        prompts.modalDrivers.push_back([&](CDialog& d) {
            d.SetDlgItemText(IDC_XMA_YEAR, r.year);
            d.SetDlgItemText(IDC_XMA_MONTH, r.month);
            d.SetDlgItemText(IDC_XMA_ACCOUNT, r.code);
            d.SendMessage(WM_COMMAND, IDC_XMA_OPEN);
            if (!d.IsEnded()) {
                CWnd* f = CWnd::GetFocus();
                focused = f ? f->GetDlgCtrlID() : 0;
                d.SendMessage(WM_COMMAND, IDCANCEL);
            }
        });
        EXPECT_EQ(doc.QueryOpen(1), 0) << r.message;
        ASSERT_EQ(prompts.messages.size(), 1u) << r.message;
        EXPECT_EQ(prompts.messages[0].text, CString(r.message));
        EXPECT_TRUE(prompts.messages[0].type & MB_ICONWARNING);
        EXPECT_EQ(focused, static_cast<int>(r.box));
    }
    // Without a code there is nothing to open; with one the page takes the period.
    bool openEnabled = true;
    prompts.modalDrivers.push_back([&](CDialog& d) {
        d.SetDlgItemText(IDC_XMA_ACCOUNT, "");
        openEnabled = d.GetDlgItem(IDC_XMA_OPEN)->IsWindowEnabled();
        d.SetDlgItemText(IDC_XMA_YEAR, "2024");
        d.SetDlgItemText(IDC_XMA_MONTH, "4");
        d.SetDlgItemText(IDC_XMA_ACCOUNT, "1001-1");
        d.CheckDlgButton(IDC_XMA_READ_ONLY, 1);
        d.SendMessage(WM_COMMAND, IDC_XMA_OPEN);
    });
    ASSERT_EQ(doc.QueryOpen(1), 1);
    EXPECT_FALSE(openEnabled);
    EXPECT_EQ(doc.m_strPeriod + "|" + doc.m_strCode, CString("202404|1001-1"));
    EXPECT_EQ(doc.GetSettings()[3], CString("1"));
    EXPECT_EQ(doc.IsReadOnly(), 1);
    // An open from another page with a parent account falls back to the dialog.
    CStringArrayEx params;
    params.Add("202404");
    params.Add("1001");
    EXPECT_EQ(doc.OpenWithParams(params), 0);
    params[1] = "1002";
    params[0] = "202613";
    EXPECT_EQ(doc.OpenWithParams(params), 0);
}

TEST_F(QxxmDoc1Test, EachKindHasItsLayoutAndTheMonthItsRows) {
    Open("202404", "1002");
    EXPECT_EQ(doc.docEntry.nNumber, 0);
    EXPECT_LT(doc.FindColumnOfField(CQxxmDoc1::kQuantity), 0);
    ASSERT_EQ(doc.GetRowCount(), 2);
    EXPECT_EQ(Cell(0, CQxxmDoc1::kDay) + "|" + Cell(0, CQxxmDoc1::kVoucher) + "|" + Cell(0, CQxxmDoc1::kDebit),
              "03|0001|100");
    EXPECT_EQ(Cell(1, CQxxmDoc1::kCredit), "30");
    EXPECT_FALSE(doc.IsOtherOperatorsRow(0));
    EXPECT_TRUE(doc.IsOtherOperatorsRow(1));  // entered by 002
    EXPECT_EQ(view.IsCellEditable(1, 0, "TEXT"), 0);
    EXPECT_EQ(view.GetTextColor(0, 1, "TEXT"), RGB(192, 192, 192));
    EXPECT_EQ(Field("月初余额"), CString("月初：500.00(借)"));
    EXPECT_EQ(Field("月末余额"), CString("月末：570.00(借)"));
    EXPECT_EQ(Field("时间"), CString("2024年04月"));
    // The foot follows the typing.
    Type(0, CQxxmDoc1::kCredit, "670");
    EXPECT_EQ(Cell(0, CQxxmDoc1::kDebit), "");
    EXPECT_EQ(Field("月末余额"), CString("月末：200.00(贷)"));
    Type(0, CQxxmDoc1::kCredit, "470");
    EXPECT_EQ(Field("月末余额"), CString("月末："));

    CQxxmDoc1 quantity;
    quantity.m_bAutoDelete = FALSE;
    quantity.nModule = 2;
    quantity.nFlag = CQxxmDoc1::kDocType;
    quantity.docEntry = CDocEntry(0, "按户录入数据", "按户录入数据", 1, "0213", 635, 0);
    quantity.BindTemplate();
    quantity.m_strPeriod = "202405";
    quantity.m_strCode = "1403";
    quantity.BuildFromTemplate();
    quantity.LoadData();
    EXPECT_EQ(quantity.docEntry.nNumber, 1);
    EXPECT_GE(quantity.FindColumnOfField(CQxxmDoc1::kQuantity), 0);
    EXPECT_EQ(quantity.m_strAux, CString("吨"));
    ASSERT_EQ(quantity.GetRowCount(), 1);  // a month without records: one row, its day marked
    const int day = quantity.FindColumnOfField(CQxxmDoc1::kDay);
    EXPECT_EQ(quantity.rowFlags[0][day], '1');
}

TEST_F(QxxmDoc1Test, FiguresFollowEachOtherAndDaysAreChecked) {
    Open("202404", "1403");
    Type(0, CQxxmDoc1::kQuantity, "2");
    Type(0, CQxxmDoc1::kRate, "3.5");
    EXPECT_EQ(Cell(0, CQxxmDoc1::kDebit), "7");
    Type(0, CQxxmDoc1::kQuantity, "4");
    Type(0, CQxxmDoc1::kDebit, "10");
    EXPECT_EQ(Cell(0, CQxxmDoc1::kRate), "2.5");
    const int beeps = vx::win::MessageBeepCount();
    const int day = doc.FindColumnOfField(CQxxmDoc1::kDay);
    Type(0, CQxxmDoc1::kDay, "31");
    EXPECT_EQ(vx::win::MessageBeepCount(), beeps + 1);
    EXPECT_EQ(doc.rowFlags[0][day], '1');
    EXPECT_EQ(view.GetTextColor(day, 0, "TEXT"), RGB(0, 0, 255));
    Type(0, CQxxmDoc1::kDay, "5");
    EXPECT_EQ(doc.rowFlags[0][day], '0');
}

TEST_F(QxxmDoc1Test, ARateOfTheDayAndTheSummaryAboveFillEmptyCells) {
    Exec("Insert Into WBR(WNO,T,MY1,MY2) Values('USD','20240101',1,7.1)");
    Open("202404", "1009");
    doc.AppendRows(1);
    view.TakeNewRows();
    Type(0, CQxxmDoc1::kDay, "5");
    Type(0, CQxxmDoc1::kQuantity, "10");
    view.OnCellEntered(0, doc.FindColumnOfField(CQxxmDoc1::kRate), "TEXT");
    EXPECT_EQ(Cell(0, CQxxmDoc1::kRate), "7.1");
    EXPECT_EQ(Cell(0, CQxxmDoc1::kDebit), "71");
    doc.SetFieldCell(0, CQxxmDoc1::kSummary, "购汇");
    view.MoveCurrentCell(1, doc.FindColumnOfField(CQxxmDoc1::kSummary), 0, "TEXT", 0, 0, 0);
    view.OnActivateCell();
    EXPECT_EQ(Cell(1, CQxxmDoc1::kSummary), "购汇");
}

TEST_F(QxxmDoc1Test, AReloadedRowShowsItsUnitPriceWithItsDecimals) {
    Exec("Insert Into PX(T,CER,RN,KNO,F,MY,NU,MK,TT,OPNO,MRY,DZ) Values('20240410','0',1,'1403',1,68.35,10,'4','04',"
         "'101','购入','')");
    Open("202404", "1403");
    EXPECT_EQ(Cell(0, CQxxmDoc1::kRate), "6.835");  // one decimal showed 6.8
    EXPECT_EQ(Cell(0, CQxxmDoc1::kQuantity), "10");
}

TEST_F(QxxmDoc1Test, ASaveStoresTheGoodRowsAfterAskingAboutTheOthers) {
    Open("202404", "1403");
    doc.AppendRows(4);
    const struct {
        const char *day, *summary, *debit, *quantity;
    } typed[] = {{"5", "甲", "0.002", ""}, {"6", "乙", "0.0005", ""}, {"7", "丙", "100", "-10"},
                 {"31", "丁", "5", ""},   {"8", "戊", "100", "10"}};
    for (int r = 0; r < 5; ++r) {
        doc.SetFieldCell(r, CQxxmDoc1::kDay, typed[r].day);
        doc.SetFieldCell(r, CQxxmDoc1::kSummary, typed[r].summary);
        doc.SetFieldCell(r, CQxxmDoc1::kDebit, typed[r].debit);
        doc.SetFieldCell(r, CQxxmDoc1::kQuantity, typed[r].quantity);
    }
    // Two rows cannot be stored and two have text without an amount (0.002 is none at cents): the
    // question names them all; declining keeps the page unsaved and stores nothing.
    prompts.messageAnswers.push_back(IDCANCEL);
    EXPECT_EQ(doc.SaveData(0), 0);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text,
              CString("一共有 4 行记录有问题：\n\n第1行：没有金额或数量，不能存盘\n第2行：没有金额或数量，不能存盘\n"
                      "第3行：金额与外币或数量的符号相反\n第4行：日“31”不在本月或本年度内\n\n"
                      "存盘时将不保存这些行。继续存盘吗？"));
    EXPECT_EQ(Count("Select Count(*) From PX Where KNO='1403'"), 0);
    EXPECT_EQ(doc.GetRowCount(), 5);
    // Agreeing stores the good rows, the day written with two digits; never a row of 0.00.
    prompts.messageAnswers.push_back(IDOK);
    EXPECT_EQ(doc.SaveData(0), 1);
    EXPECT_EQ(Count("Select Count(*) From PX Where KNO='1403'"), 1);
    EXPECT_EQ(Stored("KNO='1403' And RN=1"), "20240408|戊|100|101");    // One log entry of the cashier's data operation, after the stored save only.
    CLogEntryArray entries;
    COperationLog::ReadEntries(1, entries, &app.m_logDatabase);
    std::vector<CString> notes;
    for (INT_PTR i = 0; i < entries.GetSize(); ++i)
        if (entries[i].nTaskID == 202) notes.push_back(entries[i].sNote);
    EXPECT_EQ(notes, (std::vector<CString>{"修改账户：原材料(1403)2024年04月的账簿记录"}));
}

TEST_F(QxxmDoc1Test, AnotherOperatorsRowsSurviveASave) {
    Open("202404", "1002");
    doc.SetFieldCell(0, CQxxmDoc1::kDebit, "120");
    EXPECT_EQ(doc.SaveData(0), 1);
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(Stored("KNO='1002' And OPNO='002'"), "20240404|付款|-30|002");
    EXPECT_EQ(Stored("KNO='1002' And OPNO='101'"), "20240403|收款|120|101");
    EXPECT_EQ(Count("Select Count(*) From PX Where KNO='1002'"), 3);

    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, ID_EDIT_CUT, "剪切");
    view.AddContextMenuItems(&menu);
    EXPECT_EQ(menu.GetMenuItemID(0), CQxxmView1::kFindBookCommand);
    EXPECT_EQ(menu.GetMenuItemID(1), 0u);
    std::strcpy(view.m_szCurRegion, "FOOT");
    EXPECT_FALSE(view.IsContextCommandEnabled(CQxxmView1::kFindBookCommand));
}

// A click on an empty slot further down than the row after the last one, as
// the mouse gives it, makes the next free row current: what is typed then
// goes there, never into the cell that was current before.
TEST_F(QxxmDoc1Test, AClickBelowTheRowsTypesIntoTheNextFreeRow) {
    Open("202404", "1002");
    ASSERT_EQ(doc.GetRowCount(), 2);
    const int summary = doc.FindColumnOfField(CQxxmDoc1::kSummary);
    const int x = (view.GetColumnLineX(summary, 0, "TEXT", 0) + view.GetColumnLineX(summary + 1, 0, "TEXT", 0)) / 2;
    auto slotY = [&](int row) {
        return (view.GetLineTop(row, nullptr, "TEXT") + view.GetLineTop(row + 1, nullptr, "TEXT")) / 2;
    };
    // The posted row's summary is current, then the user clicks four slots below the rows.
    vxtest::UserClick(&view, CPoint(x, slotY(0)));
    ASSERT_EQ(view.m_nCurRow, 0);
    ASSERT_LT(5, view.GetLinesPerPage(0));
    vxtest::UserClick(&view, CPoint(x, slotY(5)));
    EXPECT_EQ(view.m_nCurRow, 2);
    EXPECT_EQ(view.m_nCurCol, summary);
    vxtest::TypeText(&view, "利息");
    EXPECT_EQ(Cell(0, CQxxmDoc1::kSummary), "收款");
    ASSERT_EQ(doc.GetRowCount(), 3);
    EXPECT_EQ(Cell(2, CQxxmDoc1::kSummary), "利息");
    // Below a last row that is still empty the click goes to that row; no row is added.
    doc.SetFieldCell(2, CQxxmDoc1::kSummary, "");
    vxtest::UserClick(&view, CPoint(x, slotY(0)));
    vxtest::UserClick(&view, CPoint(x, slotY(6)));
    EXPECT_EQ(view.m_nCurRow, 2);
    EXPECT_EQ(doc.GetRowCount(), 3);
}

// The total line and the month-end balance count the rows a save stores and
// the rows the store keeps (another operator's), not a row the save leaves out.
TEST_F(QxxmDoc1Test, TotalsAndTheMonthEndCountOnlyWhatIsStored) {
    Open("202404", "1002");
    doc.AppendRows(2);
    view.TakeNewRows();
    Type(2, CQxxmDoc1::kDay, "32");  // no such day: left out by a save
    Type(2, CQxxmDoc1::kDebit, "500");
    Type(3, CQxxmDoc1::kDay, "10");
    Type(3, CQxxmDoc1::kDebit, "20");
    EXPECT_EQ(cashtest::DebitAndCreditTotals(doc, view), "120|30");
    EXPECT_EQ(Field("月末余额"), CString("月末：590.00(借)"));
    // Mended, the row counts.
    Type(2, CQxxmDoc1::kDay, "12");
    EXPECT_EQ(cashtest::DebitAndCreditTotals(doc, view), "620|30");
    EXPECT_EQ(Field("月末余额"), CString("月末：1090.00(借)"));
}

TEST_F(QxxmDoc1Test, FindingTheBookIsGreyWithoutTheRight) {
    Open("202404", "1002");
    view.MoveCurrentCell(0, doc.FindColumnOfField(CQxxmDoc1::kSummary), 0, "TEXT", 0, 0, 0);
    for (const bool right : {false, true}) {
        Exec("Delete From PWR Where OPNO='101'");
        Exec(std::string("Insert Into PWR(OPNO,PWR) Values('101','") + (right ? "0201" : "0213") + "')");
        app.GetYearFileSession().ReadRights();
        int seen = 0;
        bool grey = false;
        prompts.menuChoices.push_back([&](const std::vector<vxtest::MenuItemSeen>& items) {
            for (const vxtest::MenuItemSeen& item : items)
                if (item.id == CQxxmView1::kFindBookCommand) ++seen, grey = item.grayed;
            return 0u;
        });
        view.OnContextMenu(&view, CPoint(10, 10));
        EXPECT_EQ(seen, 1);
        EXPECT_EQ(grey, !right);
    }
}

}  // namespace
