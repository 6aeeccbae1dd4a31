// The issue-cost sheet with its month list, and the comparison of the stock
// with the ledger through the same list, on a year file of 2024: months of
// purchases and sales, costed months of two operators.
#include "inventory/documents/ui/BusinessDocFixture.h"

#include "app/OperationLog.h"
#include "core/util/NumberFormat.h"
#include "inventory/costing/ui/ChBenListDlg.h"
#include "inventory/costing/ui/QxchBenDoc.h"
#include "inventory/costing/ui/QxchBenView.h"
#include "inventory/reports/ui/ChZwDoc.h"
#include "core/db/DbFiles.h"
#include "core/db/ListRowRefusal.h"
#include "platform/dao/DaoWorkspace.h"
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
