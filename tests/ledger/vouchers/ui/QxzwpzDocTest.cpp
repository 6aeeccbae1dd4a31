// The voucher document on a real year file: new vouchers and their rights,
// saving with its checks, one unit around renumbering and replacing a stored
// voucher (a refusal keeps it whole), the rows a save leaves out, the
// template it needs, and stepping through the chosen vouchers.
#include "core/db/DbFiles.h"
#include "core/db/SysCsTabRecord.h"
#include "ledger/vouchers/ui/VoucherEntryFixture.h"
#include "ledger/vouchers/ui/VoucherListDlg.h"

using namespace vouchertest;

namespace {

class QxzwpzDocTest : public VoucherEntryFixture {};

}  // namespace

TEST_F(QxzwpzDocTest, ANewVoucherIsSavedWithItsLinesAndLogged) {
    ASSERT_TRUE(Open(0));
    EXPECT_EQ(Doc().selection, CString("1234567"));
    EXPECT_EQ(Doc().header.OPP, CString("002"));
    EXPECT_EQ(Doc().makerText, CString("李四(002)"));
    EXPECT_EQ(Doc().GetTemplateNumber(), 0);
    EXPECT_EQ(Doc().nColCount, 4);  // summary, account, debit, credit; the name hidden
    EXPECT_EQ(settings.GetSize(), 15);
    SetHead("制证月", "3");
    SetHead("制证日", "15");
    SetHead("凭证号", "7");
    Line(0, "提现", "1001", "100", "");
    Line(1, "提现", "1002-01", "", "100");
    CString prompt;
    EXPECT_TRUE(Doc().HasChanges(prompt));
    ASSERT_TRUE(Save());
    EXPECT_EQ(Count("Select Count(*) From CerDir Where TT='03' And CER='0007' And OPP='002' And T='20240315'"), 1);
    EXPECT_EQ(Count("Select Count(*) From P0 Where TT='03' And CER='0007'"), 2);
    EXPECT_EQ(Count("Select Count(*) From P0 Where TT='03' And CER='0007' And KNO='1002-01' And F=-1 And MY=100"), 1);
    EXPECT_EQ(LogNotes(), std::vector<CString>{"新增凭证：03_0007"});
    EXPECT_EQ(Doc().bOpened, 1);
    EXPECT_EQ(settings[8], CString("03_0007"));
    EXPECT_EQ(settings[11], CString("20240315"));
    EXPECT_TRUE(Messages().empty());
    EXPECT_FALSE(Doc().HasChanges(prompt));

    // The rows stay: a second save replaces the stored voucher.
    Type(1, 22, "60");
    Line(2, "提现", "1002-01", "", "40");
    ASSERT_TRUE(Save());
    EXPECT_EQ(Count("Select Count(*) From P0 Where TT='03' And CER='0007'"), 3);
    EXPECT_EQ(LogNotes().back(), CString("修改凭证：03_0007"));
}

TEST_F(QxzwpzDocTest, EmptyRowsWriteOnlyTheLogAndAClearedVoucherIsDeleted) {
    ASSERT_TRUE(Open(0));
    SetHead("制证月", "2");
    SetHead("凭证号", "3");
    SetHead("制证日", "3");
    Exec("Insert Into REF(ID,TT,CER) Values(1,'02','0003')");
    ASSERT_TRUE(Save()) << (Messages().empty() ? CString() : Messages().back());
    EXPECT_EQ(Count("Select Count(*) From CerDir"), 0);
    EXPECT_EQ(Count("Select Count(*) From P0"), 0);
    EXPECT_EQ(LogNotes(), std::vector<CString>{"新增凭证：02_0003"});
    // No reference points at a voucher that was never written.
    EXPECT_EQ(Count("Select Count(*) From REF Where TT='02'"), 0);

    Stored("04", "0001");
    ASSERT_TRUE(Open(1, "04_0001"));
    ASSERT_EQ(Doc().GetRowCount(), 2);
    Type(0, 20, "");
    Type(1, 22, "");
    ASSERT_TRUE(Save()) << (Messages().empty() ? CString() : Messages().back());
    EXPECT_EQ(Count("Select Count(*) From CerDir Where TT='04'"), 0);
    EXPECT_EQ(Count("Select Count(*) From P0 Where TT='04'"), 0);
}

TEST_F(QxzwpzDocTest, WithoutTheRightToMakeVouchersNoNewOneOpens) {
    app.GetYearFileSession().CloseDatabase();
    ASSERT_EQ(app.GetYearFileSession().Open(app.GetYearFileSession().GetFilePath(), "003", FALSE, "zpf"), 1);
    app.GetYearFileSession().ReadRights();
    db = app.GetCurrentDatabase();
    EXPECT_EQ(Open(0), nullptr);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, CString("您无记账凭证制作权！"));
    EXPECT_EQ(prompts.messages[0].type & MB_ICONERROR, static_cast<UINT>(MB_ICONERROR));
    // An existing voucher opens read-only.
    Stored("01", "0001");
    ASSERT_TRUE(Open(1, "01_0001"));
    EXPECT_EQ(Doc().bReadOnly, 1);
    EXPECT_FALSE(View().IsCellEditable(0, 0, "TEXT"));
    EXPECT_TRUE(Save());
    EXPECT_EQ(Messages().back(), CString("该文档是只读的，不能存盘！"));
}

TEST_F(QxzwpzDocTest, RenumberingIsRefusedOnAUsedNumberAndMovesReferencesOnAFreeOne) {
    Stored("01", "0001");
    Stored("01", "0002");
    Exec("Insert Into REF(ID,TT,CER,T,OPP) Values(1,'01','0001','20240110','002')");
    ASSERT_TRUE(Open(1, "01_0001"));
    SetHead("凭证号", "2");
    View().m_bModified = 1;
    EXPECT_FALSE(Save());
    EXPECT_EQ(Messages().back(), CString("该凭证号已存在，不能存盘！"));
    EXPECT_EQ(Count("Select Count(*) From P0 Where TT='01' And CER='0001'"), 2);
    EXPECT_EQ(Count("Select Count(*) From REF Where CER='0001'"), 1);

    SetHead("凭证号", "5");
    SetHead("制证日", "20");
    ASSERT_TRUE(Save());
    EXPECT_EQ(Count("Select Count(*) From CerDir Where TT='01' And CER='0001'"), 0);
    EXPECT_EQ(Count("Select Count(*) From P0 Where TT='01' And CER='0005'"), 2);
    EXPECT_EQ(Text("Select Trim(CER)+Trim(T) From REF Where ID=1"), CString("000520240120"));
    EXPECT_EQ(LogNotes().back(), CString("修改凭证：01_0005"));
}

TEST_F(QxzwpzDocTest, ARefusalAfterTheOldVoucherWasTakenAwayLeavesItWhole) {
    Stored("01", "0001");
    Exec("Insert Into REF(ID,TT,CER,T,OPP) Values(1,'01','0001','20240110','002')");
    ASSERT_TRUE(Open(1, "01_0001"));
    SetHead("凭证号", "9");
    // Another workstation takes 0009 while the stored voucher is being replaced.
    references.onRenumber = [this] {
        Exec("Insert Into CerDir(T,TT,CER,OPP,OPN,PN,LY,MK,bz) Values('20240111','01','0009','003','',0,'0','0','0')");
    };
    EXPECT_FALSE(Save());
    EXPECT_EQ(Messages().back(), CString("该凭证号已存在，不能存盘！"));
    EXPECT_EQ(Count("Select Count(*) From CerDir Where TT='01' And CER='0001' And OPN=''"), 1);
    EXPECT_EQ(Count("Select Count(*) From P0 Where TT='01' And CER='0001'"), 2);
    EXPECT_EQ(Count("Select Count(*) From REF Where CER='0001' And TT='01'"), 1);
    EXPECT_TRUE(LogNotes().empty());
    EXPECT_EQ(Doc().loadedHeader.CER, CString("0001"));
    EXPECT_EQ(Doc().GetRowCount(), 2);

    // Reviewed meanwhile on another workstation: the same.
    Exec("Update CerDir Set OPN='003',MK='4' Where TT='01' And CER='0001'");
    SetHead("凭证号", "8");
    EXPECT_FALSE(Save());
    EXPECT_EQ(Messages().back(), CString("01月份0001号凭证在本页读出之后已被复核，本页没有存盘，请重新打开该凭证！"));
    EXPECT_EQ(Count("Select Count(*) From P0 Where TT='01' And CER='0001'"), 2);
    EXPECT_EQ(Count("Select Count(*) From REF Where CER='0001'"), 1);
    EXPECT_EQ(Count("Select Count(*) From CerDir Where CER='0008'"), 0);
}

TEST_F(QxzwpzDocTest, SavingChecksTheDateAndNamesTheRowsItLeavesOut) {
    ASSERT_TRUE(Open(0));
    SetHead("制证月", "1");
    SetHead("制证日", "31");
    Line(0, "收款", "1001", "10", "");
    Exec("Update SysTab Set MM=1");
    EXPECT_FALSE(Save());
    EXPECT_EQ(Messages().back(), CString("本月已作月结，不能再作凭证！\n\n不能存盘！"));
    SetHead("制证月", "13");
    EXPECT_FALSE(Save());
    EXPECT_EQ(Messages().back(), CString("月份超界\n\n不能存盘！"));
    SetHead("制证年", "2025");
    SetHead("制证月", "2");
    SetHead("制证日", "1");
    EXPECT_FALSE(Save());
    EXPECT_EQ(Messages().back(), CString("时间不在本年度内\n\n不能存盘！"));
    SetHead("制证年", "2024");
    Exec("Insert Into CerCls(CNO,NA) Values('A','现金')");
    SetHead("凭证号", "");
    EXPECT_FALSE(Save());
    EXPECT_EQ(Messages().back(), CString("未录入有效凭证号\n\n不能存盘！"));
    Exec("Delete From CerCls");
    EXPECT_EQ(Count("Select Count(*) From CerDir"), 0);

    // A parent account and a quantity account with opposite signs are left out, and said so.
    SetHead("凭证号", "1");
    Line(1, "收款", "1002", "", "10");
    Type(2, 1, "进货");
    Type(2, 2, "1243");
    ASSERT_EQ(Doc().GetTemplateNumber(), 1) << "a quantity account widens the grid";
    Type(2, 10, "-2");
    Type(2, 20, "100");
    ASSERT_TRUE(Save());
    EXPECT_EQ(Count("Select Count(*) From P0 Where TT='02'"), 1);
    EXPECT_EQ(Messages().back(), CString("以下分录行未存盘：\n第2行：科目不是最低级科目\n第3行：金额与数量（外币）的符号相反"));
    EXPECT_EQ(Doc().GetRowCount(), 3);
}

TEST_F(QxzwpzDocTest, StoredVouchersOpenInTheLayoutTheyNeedAndStepInACircle) {
    Stored("01", "0001");
    Stored("01", "0002", "003", "002");
    Exec("Insert Into P0(T,TT,CER,RN,MRY,KNO,F,MY,NU,MK,OPNO) Values('20240110','01','0002',3,'美元','1003',1,"
         "68.5,10,'4','003')");
    ASSERT_TRUE(Open(1, "01_0002"));
    EXPECT_EQ(Doc().GetTemplateNumber(), 1);
    EXPECT_EQ(Doc().nColCount, 6);
    EXPECT_EQ(Doc().bReadOnly, 1);
    EXPECT_EQ(Doc().makerText, CString("王五(003)"));
    EXPECT_EQ(Doc().reviewerText, CString("李四(002)"));
    EXPECT_EQ(Cell(2, 10), CString("10"));
    EXPECT_EQ(Cell(2, 14), CString("6.85"));
    EXPECT_EQ(Cell(2, 20), CString("68.5"));
    EXPECT_EQ(HeadText("附件数"), CString("1"));

    // Two chosen vouchers: forward twice comes back to the first; a missing one is skipped.
    Doc().selection = "01_000201_000101_0003";
    EXPECT_TRUE(Doc().MoveToAdjacentVoucher(TRUE));
    EXPECT_EQ(Doc().header.CER, CString("0001"));
    EXPECT_EQ(Doc().GetTemplateNumber(), 0);
    EXPECT_EQ(Doc().RefreshReadOnly(), 0);
    EXPECT_TRUE(Doc().MoveToAdjacentVoucher(TRUE));
    EXPECT_EQ(Doc().header.CER, CString("0002"));
    EXPECT_EQ(Doc().currentIndex, 0);
    Doc().selection = "01_0002";
    EXPECT_FALSE(Doc().MoveToAdjacentVoucher(TRUE));
}

TEST_F(QxzwpzDocTest, OpeningChoosesVouchersInTheListAndStepsThroughThem) {
    vxtest::FixedClock clock(CTime(2024, 1, 20, 9, 0, 0));
    Stored("01", "0001");
    Stored("01", "0002");
    const auto choose = [](bool ok) {
        return [ok](CDialog& d) {
            auto& dlg = dynamic_cast<CVoucherListDlg&>(d);
            CVoucherListCtrl& list = dlg.GetList();
            for (int i = 0; i < list.GetItemCount(); ++i) list.SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
            dlg.SendMessage(WM_COMMAND, ok ? IDOK : IDCANCEL);
        };
    };
    prompts.modalDrivers.push_back(choose(true));
    ASSERT_TRUE(Open(1));
    EXPECT_EQ(Doc().selection, CString("01_000101_0002"));
    EXPECT_EQ(Doc().header.CER, CString("0001"));
    EXPECT_EQ(Doc().GetRowCount(), 2);
    EXPECT_TRUE(Doc().MoveToAdjacentVoucher(TRUE));
    EXPECT_EQ(Doc().header.CER, CString("0002"));
    EXPECT_TRUE(Doc().MoveToAdjacentVoucher(TRUE));
    EXPECT_EQ(Doc().header.CER, CString("0001"));
    EXPECT_TRUE(Doc().MoveToAdjacentVoucher(FALSE));
    EXPECT_EQ(Doc().header.CER, CString("0002"));

    // Closing the list opens nothing.
    prompts.modalDrivers.push_back(choose(false));
    EXPECT_EQ(Open(1), nullptr);
}

TEST_F(QxzwpzDocTest, ANewVoucherAfterEitherLayoutProposesTheLastDateAndAFreeNumber) {
    // The last voucher was saved on 5 March; its settings are stored under template 0. File > New
    // from a voucher with quantity lines comes from an entry of template 1.
    Stored("03", "0001");
    Stored("02", "0001");
    for (int entryNumber : {0, 1}) {
        SCOPED_TRACE(entryNumber);
        CSysCsTabRecord().DeleteTextList(9000, 100, 0, app.GetParamDatabase());
        CStringArray stored;
        for (int i = 0; i < CQxzwpzDoc::kSettingsCount; ++i) stored.Add(i == 11 ? "20240305" : "0");
        CSysCsTabRecord().PutTextList(9000, 100, 0, stored, app.GetParamDatabase());
        ASSERT_TRUE(Open(0, nullptr, entryNumber));
        EXPECT_EQ(Doc().header.T + " " + Doc().header.CER, CString("20240305 0002"));
    }
    // The month typed as 2 and saved before the caret left it: the proposal is still the
    // program's, so the save takes February's first free number (0001 and 0002 are taken), says
    // nothing, and the head shows the number stored.
    Stored("02", "0002");
    SetHead("制证月", "2");
    Line(0, "提现", "1001", "300", "");
    Line(1, "提现", "1002-01", "", "300");
    prompts.messages.clear();
    ASSERT_TRUE(Save());
    EXPECT_EQ(Doc().header.TT + "_" + Doc().header.CER, CString("02_0003"));
    EXPECT_EQ(Count("Select Count(*) From P0 Where TT='02' And CER='0003'"), 2);
    EXPECT_EQ(Count("Select Count(*) From CerDir Where T='20240205'"), 1);
    EXPECT_EQ(Messages(), std::vector<CString>{});
    EXPECT_EQ(HeadText("凭证号"), CString("0003"));
    EXPECT_EQ(HeadText("制证月"), CString("02"));
    int line = 0, item = 0, foot = 0;
    ASSERT_TRUE(Doc().FindHeadFootField("制证月", line, item, foot));
    // A stored voucher's number is no proposal: moving its date leaves the number alone.
    SetHead("制证月", "3");
    View().OnCellChanged("3", line, item, "HEAD");
    EXPECT_EQ(HeadText("凭证号"), CString("0003"));
}

TEST_F(QxzwpzDocTest, AKeptProposalTakenMeanwhileIsRenumberedAndAnUnbalancedVoucherIsNamedAfterTheSave) {
    ASSERT_TRUE(Open(0));
    SetHead("制证月", "3");
    SetHead("制证日", "15");
    SetHead("凭证号", "5");
    Line(0, "提现", "1001", "300", "");
    Line(1, "提现", "1002-01", "", "200");
    // Typed by the user and taken: refused.
    Stored("03", "0005");
    EXPECT_FALSE(Save());
    EXPECT_EQ(Messages().back(), CString("该凭证号已存在，不能存盘！"));

    // The program's proposal, kept by the user, taken meanwhile on another workstation: the next free number.
    View().OnProposeFreeNumber();
    ASSERT_EQ(Doc().header.CER, CString("0001"));
    Stored("03", "0001");
    prompts.messages.clear();
    ASSERT_TRUE(Save());
    EXPECT_EQ(Doc().header.CER, CString("0002"));
    EXPECT_EQ(Count("Select Count(*) From P0 Where TT='03' And CER='0002'"), 2);
    EXPECT_EQ(LogNotes().back(), CString("新增凭证：03_0002"));
    // Stored unbalanced as typed; the user is told after the save, with the difference.
    EXPECT_EQ(Messages(), (std::vector<CString>{
                              "凭证号0001已被其他用户使用，本凭证已存为03月份0002号凭证。",
                              "凭证已存盘，但借贷不平：\n\n借方合计 300.00\n贷方合计 200.00\n借方多 100.00\n\n"
                              "借贷不平的凭证不能复核！"}));
    EXPECT_EQ(prompts.messages.back().type & MB_ICONWARNING, static_cast<UINT>(MB_ICONWARNING));
}

// A voucher open in the window, changed on the page; another workstation, on its own connection,
// changes, reviews or deletes it, or deletes it and stores a voucher of its own under the freed
// number. The page's save (with its lines, or emptied) then replaces nothing: it is refused
// naming the voucher, and the file, the references and the log stay as the other left them.
TEST_F(QxzwpzDocTest, AVoucherChangedElsewhereSinceThePageReadItIsNotReplaced) {
    struct Case {
        const char* meanwhile[3];
        const char* what;
    };
    const Case cases[] = {
        {{"Update P0 Set MY=60 Where TT='01' And CER='0001'"}, "修改"},
        {{"Update CerDir Set OPN='003',MK='4' Where TT='01' And CER='0001'"}, "复核"},
        {{"Delete From CerDir Where TT='01' And CER='0001'", "Delete From P0 Where TT='01' And CER='0001'"}, "删除"},
        {{"Delete From P0 Where TT='01' And CER='0001'", "Update CerDir Set T='20240112' Where TT='01' And CER='0001'",
          "Insert Into P0(T,TT,CER,RN,MRY,KNO,F,MY,NU,MK,OPNO) "
          "Values('20240112','01','0001',1,'新','1001',1,9,0,'0','002')"},
         "修改"},
    };
    CDaoDatabase other;
    ASSERT_TRUE(OpenDatabase(&other, app.GetYearFileSession().GetFilePath()));
    for (const Case& c : cases) {
        for (bool emptied : {false, true}) {
            Exec("Delete From CerDir");
            Exec("Delete From P0");
            Exec("Delete From REF");
            Stored("01", "0001");
            Exec("Insert Into REF(ID,TT,CER,T,OPP) Values(1,'01','0001','20240110','002')");
            ASSERT_TRUE(Open(1, "01_0001"));
            ASSERT_EQ(Doc().GetRowCount(), 2);
            Type(0, 20, emptied ? "" : "80");
            Type(1, 22, emptied ? "" : "80");
            for (const char* sql : c.meanwhile)
                if (sql) other.Execute(sql);
            const long lines = Count("Select Count(*) From P0");
            const long total = Count("Select iif(Count(*)>0,Sum(MY),0) From P0");
            const CString header = Text("Select iif(Count(*)>0,Max(T+OPN+MK),'') From CerDir");
            prompts.messages.clear();
            EXPECT_FALSE(Save()) << c.what;
            EXPECT_EQ(Messages(), std::vector<CString>{CString("01月份0001号凭证在本页读出之后已被") + c.what +
                                                       "，本页没有存盘，请重新打开该凭证！"});
            EXPECT_EQ(Count("Select Count(*) From P0"), lines) << c.what;
            EXPECT_EQ(Count("Select iif(Count(*)>0,Sum(MY),0) From P0"), total) << c.what;
            EXPECT_EQ(Text("Select iif(Count(*)>0,Max(T+OPN+MK),'') From CerDir"), header) << c.what;
            EXPECT_EQ(Count("Select Count(*) From REF Where TT='01' And CER='0001' And T='20240110'"), 1);
            EXPECT_TRUE(LogNotes().empty()) << c.what;
            // The page keeps what was typed.
            EXPECT_EQ(Cell(0, 20), CString(emptied ? "" : "80"));
            Close(windows.back());
            windows.pop_back();
        }
    }
    other.Close();

    // Reloaded (F5), the page shows what the other stored and saves over it, again and again.
    Exec("Delete From CerDir");
    Exec("Delete From P0");
    Stored("01", "0001");
    ASSERT_TRUE(Open(1, "01_0001"));
    Type(0, 20, "80");
    Exec("Update P0 Set MY=60 Where TT='01' And CER='0001'");
    Exec("Update CerDir Set PN=4 Where TT='01' And CER='0001'");
    EXPECT_FALSE(Save());
    View().SendMessage(WM_COMMAND, CForthView::kReloadCommand, 0);
    EXPECT_EQ(Cell(0, 20), CString("60"));
    EXPECT_EQ(HeadText("附件数"), CString("4"));
    for (const char* amount : {"80", "90"}) {
        Type(0, 20, amount);
        Type(1, 22, amount);
        ASSERT_TRUE(Save()) << amount;
    }
    EXPECT_EQ(Count("Select Sum(MY) From P0 Where TT='01' And CER='0001'"), 180);
    EXPECT_EQ(Count("Select Max(PN) From CerDir Where TT='01' And CER='0001'"), 4);
    EXPECT_EQ(LogNotes(), (std::vector<CString>{"修改凭证：01_0001", "修改凭证：01_0001"}));
    // Deleted elsewhere, F5 leaves an empty page, whose lines then store a voucher of that number.
    ASSERT_TRUE(CVoucherHeader().Delete("01", "0001", 1, db));
    View().SendMessage(WM_COMMAND, CForthView::kReloadCommand, 0);
    EXPECT_EQ(Cell(0, 20), CString());
    Line(0, "提现", "1001", "30", "");
    Line(1, "提现", "1002-01", "", "30");
    ASSERT_TRUE(Save());
    EXPECT_EQ(Count("Select Sum(MY) From P0 Where TT='01' And CER='0001'"), 60);
}
