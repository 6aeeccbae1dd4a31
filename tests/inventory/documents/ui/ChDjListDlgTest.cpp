// The document browser: its filters, the voucher processing of a selection
// and the deletion of vouchers before documents, with and without the
// ledger, driven through the dialog as the open step of a stored document
// shows it.
#include "inventory/documents/ui/BusinessDocFixture.h"

#include <functional>

#include "inventory/documents/ui/ChDjListDlg.h"
#include "ledger/accounts/ui/AccountDirDlg.h"
#include "platform/dao/DaoWorkspace.h"
#include "platform/win/ComboBox.h"
#include "platform/win/Menu.h"
#include "platform/win/Dialog.h"
#include "platform/win/ToolBar.h"
#include "res/InventoryDocumentResources.h"
#include "res/ResourceIds.h"

using namespace chdoctest;

namespace {

// The checks run inside Open: Browse queues a driver for the browser's modal dialog, and the
// test's lambda works the live dialog from within it. Rows reads the list back, Select picks rows
// by number, and Voucher writes voucher references straight into the tables.
class ChDjListDlgTest : public BusinessDocFixture {
protected:
    void SetUp() override {
        // The fixture is set up first; the empty chooser set after it lets Open show the real
        // browser dialog.
        BusinessDocFixture::SetUp();
        vx::inventory::SetDocumentChooser(ChDocumentChooser());  // the browser itself
    }
    // Opens stored documents of the kind and works the browser; the document opened, or null.
    CQxchDjDoc* Browse(int kind, std::function<void(CChDjListDlg&)> work) {
        // The driver has to be queued before Open, because Open does not return until the modal
        // browser has ended. Dialogs opened from inside the work are answered by drivers the tests
        // push to the front.
        prompts.modalDrivers.push_back([work](CDialog& d) {
            // A failed ASSERT here leaves this lambda, not the test body, which goes on after
            // Browse.
            auto* browser = dynamic_cast<CChDjListDlg*>(&d);
            ASSERT_TRUE(browser);
            // The browser starts on the current month; the documents here are of earlier ones.
            auto* months = dynamic_cast<CComboBox*>(d.GetDlgItem(vxres::IDC_CHDJ_MONTH));
            ASSERT_TRUE(months);
            ASSERT_TRUE(vxtest::ChooseInList(months, 0));
            work(*browser);
            // Work that pressed OK has already ended the dialog; otherwise it is cancelled here so
            // that Open can return.
            if (!d.IsEnded()) d.EndDialog(IDCANCEL);
        });
        return Open(kind, 1);
    }
    // Column 0 holds the document number, so the result shows both which rows are listed and their
    // order.
    static std::vector<CString> Rows(CChDjList& list) {
        std::vector<CString> numbers;
        for (int i = 0; i < list.GetItemCount(); ++i) numbers.push_back(list.GetItemText(i, 0));
        return numbers;
    }
    static void Select(CChDjList& list, std::initializer_list<const char*> numbers) {
        CStringArray wanted;
        for (const char* n : numbers) wanted.Add(n);
        list.SelectNumbers(wanted);
    }
    // A voucher of March made by 002 with one line, recorded on the documents as their voucher or income voucher.
    void Voucher(const char* number, int kind, std::initializer_list<const char*> documents, bool income,
                 bool make = true) {
        // With make false the voucher itself is not inserted again, so a second call can record an
        // existing number in the other pair of fields. The call changes GdDir alone; the
        // document's lines in P3 keep their old voucher fields.
        if (make) Exec(std::string("Insert Into CERDIR(T,CER,OPP,OPN,PN,TT) Values('20240310','") + number +
             "','002','',0,'03')");
        if (make) Exec(std::string("Insert Into P0(T,CER,RN,KNO,F,MY,NU,MK,TT,OPNO) Values('20240310','") + number +
             "',1,'1243',1,10,0,'','03','002')");
        for (const char* gno : documents) {
            // The kind belongs to the key, since documents of different kinds can carry the same
            // number.
            const std::string key = " Where YW='" + std::to_string(kind) + "' And GNO='" + gno + "'";
            // Income goes to STT, ST and SCER, the ordinary or cost voucher to TT, T and CER. One
            // document can therefore hold both.
            if (income)
                Exec("Update GdDir Set STT='03',ST='20240310',SCER='" + std::string(number) + "'" + key);
            else
                Exec("Update GdDir Set TT='03',T='20240310',CER='" + std::string(number) + "'" + key);
        }
    }
};

}  // namespace

TEST_F(ChDjListDlgTest, FiltersByMonthAndCounterpartyWithItsSubAccounts) {
    Exec("Insert Into SUBT(KNO,NA,CLAS,OP,FZ) Values('2121','应付账款',1,'0','0')");
    // The last argument is the month: 000001 is of February, the two below are of March.
    Stored(0, "000001", {{"01", "1-01", 1, 1, 1}}, "002", "02");
    Stored(0, "000002", {{"01", "1-01", 1, 1, 1}}, "002", "03");
    Stored(0, "000003", {{"01", "1-01", 1, 1, 1}}, "003", "03");
    Exec("Update GdDir Set FNO='2121-1' Where GNO='000002'");
    // 21211 begins with 2121 but has no hyphen after it, so a plain prefix comparison would
    // wrongly list 000003 under account 2121.
    Exec("Update GdDir Set FNO='21211' Where GNO='000003'");
    CQxchDjDoc* doc = Browse(0, [this](CChDjListDlg& d) {
        EXPECT_EQ(Rows(d.m_list), (std::vector<CString>{"000001", "000002", "000003"}));
        auto* months = dynamic_cast<CComboBox*>(d.GetDlgItem(vxres::IDC_CHDJ_MONTH));
        ASSERT_TRUE(months);
        // Entry 0 shows all months, so entry 3 is March and drops 000001.
        ASSERT_TRUE(vxtest::ChooseInList(months, 3));
        EXPECT_EQ(Rows(d.m_list), (std::vector<CString>{"000002", "000003"}));
        // The counterparty: the account and its sub-accounts, not a code that merely begins alike.
        prompts.modalDrivers.push_front([](CDialog& picker) {
            auto* dir = dynamic_cast<CAccountDirDlg*>(&picker);
            ASSERT_TRUE(dir);
            dir->m_strCode = "2121";
            picker.EndDialog(IDOK);
        });
        // The click returns after the account dialog has closed, which is why its driver is queued
        // first and the filtered list can be read straight away.
        vxtest::ClickButton(&d, vxres::IDC_CHDJ_PARTY_PICK);
        CString party;
        d.GetDlgItemText(vxres::IDC_CHDJ_PARTY, party);
        EXPECT_EQ(party, CString("2121 应付账款"));
        EXPECT_EQ(Rows(d.m_list), (std::vector<CString>{"000002"}));
        // The two filters are independent: going back to all months keeps the counterparty, so
        // 000001 and 000003 stay out.
        ASSERT_TRUE(vxtest::ChooseInList(months, 0));
        EXPECT_EQ(Rows(d.m_list), (std::vector<CString>{"000002"}));
        // OK with nothing selected does nothing.
        d.SendMessage(WM_COMMAND, IDOK);
        EXPECT_FALSE(d.IsEnded());
        Select(d.m_list, {"000002"});
        d.SendMessage(WM_COMMAND, IDOK);
    });
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->m_core.m_current.GNO, CString("000002"));
    // The settings are kept with the template entry for the next time.
    const CStringArray& params = doc->GetSettings();
    ASSERT_EQ(params.GetSize(), 6);
    EXPECT_EQ(params[0], CString("000002"));
    EXPECT_EQ(params[1], CString(""));
    // The setting keeps the bare code, not the code with the name that the field shows.
    EXPECT_EQ(params[3], CString("2121"));
}

// WithLedger is not called here, and that is what takes the voucher columns away.
TEST_F(ChDjListDlgTest, WithoutTheLedgerThereAreNoVoucherColumnsAndDeletingDeletesDocuments) {
    Stored(5, "000001", {{"01", "1-01", -1, 1, -1}});
    Stored(5, "000002", {{"01", "1-01", -1, 1, -1}});
    Browse(5, [this](CChDjListDlg& d) {
        EXPECT_EQ(d.m_list.GetColumnCount(), 3) << "number, date, issuer";
        EXPECT_EQ(d.m_list.VoucherColumn(0), -1);
        CMenu menu;
        menu.CreatePopupMenu();
        // An ordinary command goes in first so that the loop below has at least one item to check.
        menu.AppendMenu(MF_STRING, ID_EDIT_CUT, "cut");
        d.m_list.AddMenuItems(&menu);
        for (UINT i = 0; i < menu.GetMenuItemCount(); ++i)
            EXPECT_LT(menu.GetMenuItemID(static_cast<int>(i)), 44000u);
        Select(d.m_list, {"000001"});
        d.m_list.DeleteSelection();
        // The question names documents (单据); where a voucher is to go it names vouchers (记账凭证)
        // instead.
        EXPECT_EQ(Asked(), std::vector<CString>{"删除：\n\n\t单据\n\n\t\t真的要删除吗？\t\t"});
        EXPECT_EQ(Rows(d.m_list), std::vector<CString>{"000002"});
    });
    EXPECT_EQ(Count("Select Count(*) From P3 Where GNO='000001'"), 0);
}

TEST_F(ChDjListDlgTest, VoucherCommandsNeedOneCommonVoucherCell) {
    WithLedger();
    Stored(1, "000001", {{"01", "1-01", 1, 1, -1}});
    Stored(1, "000002", {{"01", "1-01", 1, 1, -1}});
    // Recorded as income voucher, so 000002 has SCER filled and CER empty, while 000001 has
    // neither. The two rows differ in the income cell and agree in the cost cell.
    Voucher("0007", 1, {"000002"}, true);
    int voucherDialogs = 0;
    Browse(1, [&](CChDjListDlg& d) {
        CChDjList& list = d.m_list;
        Select(list, {"000001", "000002"});
        EXPECT_FALSE(list.IsCommandEnabled(CChDjList::kCmdIncomeVoucher)) << "one has an income voucher";
        EXPECT_TRUE(list.IsCommandEnabled(CChDjList::kCmdCostVoucher)) << "neither has a cost voucher";
        // A refused command does nothing.
        list.SendMessage(WM_COMMAND, CChDjList::kCmdIncomeVoucher);
        EXPECT_FALSE(d.IsEnded());
        prompts.modalDrivers.push_front([&](CDialog& v) {
            ++voucherDialogs;
            v.EndDialog(IDCANCEL);
        });
        list.SendMessage(WM_COMMAND, CChDjList::kCmdCostVoucher);
        EXPECT_FALSE(d.IsEnded()) << "a cancelled voucher dialog leaves the browser open";
        // Row 1 is 000002 and column 5 its income voucher, shown as month and number: 03 and 0007
        // give 03_0007. Cancelling has changed nothing in it.
        EXPECT_EQ(list.GetItemText(1, 5), CString("03_0007"));
    });
    EXPECT_EQ(voucherDialogs, 1);
}

TEST_F(ChDjListDlgTest, ASharedVoucherOfIncomeAndCostIsOpenedWithoutMakingOne) {
    WithLedger();
    Param(9, 1);
    CToolBar box;
    ASSERT_TRUE(box.Create(main, WS_CHILD | WS_VISIBLE | CBRS_TOP, 43101));
    // The bar is shown beforehand so that finding it hidden at the end means something.
    main->ShowControlBar(&box, TRUE, FALSE);
    Stored(1, "000001", {{"01", "1-01", 1, 1, -1}});
    Stored(1, "000002", {{"01", "1-01", 1, 1, -1}});
    Voucher("0003", 1, {"000001", "000002"}, false);
    // The same voucher is recorded a second time as the income voucher, without inserting it
    // again; the count of one in CERDIR below relies on this.
    Voucher("0003", 1, {"000001", "000002"}, true, false);
    // Counted before browsing: the browser itself adds one, so a voucher dialog would make it two.
    const size_t modals = prompts.modalTemplates.size();
    CQxchDjDoc* doc = Browse(1, [this](CChDjListDlg& d) {
        Select(d.m_list, {"000001", "000002"});
        ASSERT_TRUE(d.m_list.IsCommandEnabled(CChDjList::kCmdVoucher));
        d.m_list.SendMessage(WM_COMMAND, CChDjList::kCmdVoucher);
        // The command has ended the browser itself; the cancel in Browse is not reached.
        EXPECT_TRUE(d.IsEnded());
    });
    EXPECT_EQ(doc, nullptr) << "the browser closes as if cancelled";
    EXPECT_EQ(prompts.modalTemplates.size(), modals + 1) << "no voucher dialog";
    EXPECT_EQ(Count("Select Count(*) From CERDIR"), 1);
    EXPECT_FALSE(box.IsVisible());
}

// Deleting the same row twice takes two steps: the first removes the voucher and leaves the
// document with an empty CER, the second removes the document.
TEST_F(ChDjListDlgTest, DeletionTakesTheVoucherFirstThenTheDocument) {
    WithLedger();
    Stored(0, "000001", {{"01", "1-01", 1, 1, 1}});
    Voucher("0001", 0, {"000001"}, false);
    // Voucher marks the directory entry alone, so the lines in P3 are given the same reference
    // here.
    Exec("Update P3 Set TT='03',T='20240310',CER='0001' Where GNO='000001'");
    Browse(0, [this](CChDjListDlg& d) {
        Select(d.m_list, {"000001"});
        d.m_list.SendMessage(WM_COMMAND, vxres::ID_DELETE);
        EXPECT_EQ(Asked(), std::vector<CString>{"删除：\n\n\t记账凭证\n\n\t\t真的要删除吗？\t\t"});
        EXPECT_EQ(Count("Select Count(*) From CERDIR"), 0);
        EXPECT_EQ(Count("Select Count(*) From GdDir Where GNO='000001' And CER=''"), 1);
        EXPECT_EQ(Rows(d.m_list), std::vector<CString>{"000001"});
        EXPECT_EQ(d.m_list.GetItemText(0, 4), CString(""));
        // Asked reports the messages gathered so far; without clearing them the first question
        // would show up in the second comparison.
        prompts.messages.clear();
        Select(d.m_list, {"000001"});
        d.m_list.SendMessage(WM_COMMAND, vxres::ID_DELETE);
        EXPECT_EQ(Asked(), std::vector<CString>{"删除：\n\n\t单据\n\n\t\t真的要删除吗？\t\t"});
        EXPECT_TRUE(Rows(d.m_list).empty());
    });
    EXPECT_EQ(Count("Select Count(*) From GdDir"), 0);
}

// The list was filled; then another workstation emptied 000002 and stored a
// new sale under its number (15th, 1 @ 999), changed 000003's line, and made
// 000004's voucher. 删除 on all four: 000001 goes; each of the others is named
// as changed since the list read it, and kept as the other workstation left
// it; the user is asked whether to go on while more follow; the list is
// filled again and shows what the file holds.
TEST_F(ChDjListDlgTest, DeletingRowsChangedSinceTheListWasFilledKeepsThemAndSaysWhich) {
    WithLedger();
    for (const char* number : {"000001", "000002", "000003", "000004"}) Stored(1, number, {{"01", "1-01", 1, 1, -1, 5}});
    Browse(1, [this](CChDjListDlg& d) {
        {
            // A workspace and connection of its own make these changes count as another
            // workstation's. Exec would run them as this workstation's own changes.
            CDaoWorkspace ws;
            CDaoDatabase other(&ws);
            ASSERT_TRUE(OpenDatabase(&other, db->GetName()));
            // The deletes of 000002 come before the inserts that use its number again, and
            // dbFailOnError keeps a failing statement from passing unnoticed.
            for (const char* sql :
                 {"Delete From GdDir Where GNO='000002'", "Delete From P3 Where GNO='000002'",
                  "Insert Into GdDir(YW,GNO,PTT,PT,TT,T,CER,STT,ST,SCER,FNO,OP0,OP1,OP2) Values('1','000002','03',"
                  "'20240315','','','','','','','','002','','')",
                  "Insert Into P3(YW,GNO,PTT,PT,RN,CNO,KNO,NU,MY,F,MYS,DJM,DJS,DJ,MRY,FNO,TT,T,CER,OP0) Values('1',"
                  "'000002','03','20240315',1,'01','1-01',1,1,-1,999,999,999,1,'','','','','','002')",
                  "Update P3 Set NU=7 Where GNO='000003'",
                  "Update GdDir Set STT='03',ST='20240310',SCER='0009',OP2='002' Where GNO='000004'"})
                other.Execute(sql, dbFailOnError);
            other.Close();
        }
        Select(d.m_list, {"000001", "000002", "000003", "000004"});
        prompts.messages.clear();
        d.m_list.SendMessage(WM_COMMAND, vxres::ID_DELETE);
        const CString changed = "在目录读出之后已被修改，没有删除，请刷新目录！";
        // One question covers the whole selection, then one message follows for each changed
        // document. The last, 000004, has no row after it, so its text does not ask whether to go
        // on.
        EXPECT_EQ(Asked(), (std::vector<CString>{"删除：\n\n\t单据\n\n\t\t真的要删除吗？\t\t",
                                                 "单据000002" + changed + "还继续吗？",
                                                 "单据000003" + changed + "还继续吗？", "单据000004" + changed}));
        ASSERT_EQ(prompts.messages.size(), 4u);
        // The mask 0xF0 picks out the icon bits: a question while rows remain, an error for the
        // last one.
        EXPECT_EQ(prompts.messages[1].type & 0xF0u, static_cast<UINT>(MB_ICONQUESTION));
        EXPECT_EQ(prompts.messages[3].type & 0xF0u, static_cast<UINT>(MB_ICONERROR));
        EXPECT_EQ(Rows(d.m_list), (std::vector<CString>{"000002", "000003", "000004"}));
        // Row 0 is now 000002 with the date of the other workstation's sale, 20240315, which shows
        // the list was read again.
        EXPECT_EQ(d.m_list.GetItemText(0, 1), CString("2024_03_15"));
        EXPECT_EQ(d.m_list.GetItemText(2, 5), CString("03_0009"));

        // No to the question stops the deletion there.
        {
            CDaoWorkspace ws;
            CDaoDatabase other(&ws);
            ASSERT_TRUE(OpenDatabase(&other, db->GetName()));
            // Since the list was filled again, its copy of 000003 is current and only 000002 is
            // out of date. 000003 could be deleted, so its survival below shows that No ended the
            // run.
            other.Execute("Update P3 Set NU=8 Where GNO='000002'", dbFailOnError);
            other.Close();
        }
        Select(d.m_list, {"000002", "000003"});
        prompts.messages.clear();
        // Yes answers the deletion question, No the one about going on after 000002.
        prompts.messageAnswers = {IDYES, IDNO};
        d.m_list.SendMessage(WM_COMMAND, vxres::ID_DELETE);
        EXPECT_EQ(Asked().size(), 2u);
        EXPECT_EQ(Rows(d.m_list), (std::vector<CString>{"000002", "000003", "000004"}));
    });
    EXPECT_EQ(Count("Select Count(*) From GdDir"), 3);
    // The line is the other workstation's in both respects: MYS 999 from its new sale and NU 8
    // from its later change.
    EXPECT_EQ(Count("Select Count(*) From P3 Where GNO='000002' And MYS=999 And NU=8"), 1);
    EXPECT_EQ(Count("Select Count(*) From P3 Where GNO='000003' And NU=7"), 1);
    EXPECT_EQ(Count("Select Count(*) From GdDir Where GNO='000004' And SCER='0009'"), 1);
}
