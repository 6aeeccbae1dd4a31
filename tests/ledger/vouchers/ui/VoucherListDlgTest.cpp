// The voucher list on a real year file, opened from a plain voucher document
// with fifteen remembered texts and driven through its controls and list
// commands, with the message boxes answered: filters, deletion, batch review,
// copy and paste, and bad clipboard input.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include <cstdlib>
#include <functional>
#include <vector>

#include "admin/BusinessMonths.h"
#include "app/OperationLog.h"
#include "app/YearFileFixture.h"
#include "core/db/DbQueries.h"
#include "core/util/ClipboardText.h"
#include "docframe/ui/document/QxDoc.h"
#include "ledger/accounts/LedgerSessionPort.h"
#include "ledger/accounts/LedgerTables.h"
#include "ledger/accounts/ui/AppLedgerSession.h"
#include "ledger/vouchers/VoucherHeader.h"
#include "ledger/vouchers/ui/VoucherListDlg.h"
#include "platform/win/Button.h"
#include "platform/win/ComboBox.h"
#include "res/ResourceIds.h"
#include "res/VoucherListResources.h"
#include "support/TempDir.h"
#include "support/qt/QtTestUtil.h"
#include "support/qt/TestPrompts.h"
#include "ui/ProgressDlg.h"

namespace {

using Texts = std::vector<CString>;

using ledgertest::AppLedgerSession;

// Records, with every message box, whether a progress window was showing.
class ProgressWatch : public vxtest::TestPrompts {
public:
    int MessageBox(CWnd* owner, const CString& text, const CString& caption, UINT type) override {
        progressShown.push_back(ProgressVisible());
        return TestPrompts::MessageBox(owner, text, caption, type);
    }
    static bool ProgressVisible() {
        for (QWidget* w : QApplication::allWidgets())
            if (w->isWindow() && w->isVisible() && dynamic_cast<CProgressDlg*>(CWnd::FromWidget(w))) return true;
        return false;
    }
    std::vector<bool> progressShown;
};

class VoucherListDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        path = vxtest::MakeYearFile(app, CString(dir.path().c_str()), 2024);
        vxtest::ExecuteOn(path, {"INSERT INTO OPR(OPNO,NA,PSD) VALUES('103','张三','')",
                                 "INSERT INTO OPR(OPNO,NA,PSD) VALUES('104','李四','')"});
        for (const char* right : {"0114", "0115", "0116", "0117", "0118"})
            for (const char* op : {"102", "103"})
                vxtest::ExecuteOn(path, {(std::string("INSERT INTO PWR(OPNO,PWR) VALUES('") + op + "','" + right + "')")
                                             .c_str()});
        previousSession = vx::ledger::SetLedgerSession(&session);
        LogIn("102");
        db = app.GetYearFileSession().GetDatabase();
        CLedgerTables::UpgradeDatabase(db);
        CBusinessMonths::Reset(db, 2024);
        for (const char* account : {"'1001','现金','0'", "'1122','应收','0'"})
            db->Execute((std::string("Insert Into Subt(KNO,NA,OP,FZ) Values(") + account + ",'0')").c_str());
        doc.pDatabase = db;
        doc.nModule = 1;
        doc.nFlag = 100;
        for (int i = 0; i < 15; ++i) doc.GetSettings().Add("");
        app.m_bLogSwitch = TRUE;
        app.m_logDatabase.Create(dir.file("log.slg").c_str());
        COperationLog::CreateLogTables(&app.m_logDatabase);
        app.m_logTask.nTask = 1;
    }
    void TearDown() override {
        app.m_logDatabase.Close();
        app.GetYearFileSession().CloseDatabase();
        vx::ledger::SetLedgerSession(previousSession);
    }
    void LogIn(const char* op) {
        ASSERT_EQ(app.GetYearFileSession().Open(path, op, FALSE, "zpf"), 1);
        app.GetYearFileSession().ReadRights();
    }
    void Exec(const std::string& sql) { db->Execute(sql.c_str()); }
    // Voucher classes A and B.
    void Classes() {
        for (const char* c : {"'A','收款'", "'B','付款'"}) Exec(std::string("Insert Into CerCls(CNO,NA) Values(") + c + ")");
    }
    long Count(const std::string& sql) { return QueryLong(db, sql.c_str()); }
    // A balanced voucher of two lines.
    void Voucher(const char* key, const char* maker, const char* reviewer = "", const char* date = nullptr) {
        CVoucherHeader h;
        h.TT = CString(key).Left(2);
        h.CER = CString(key).Mid(3);
        h.T = date ? CString(date) : "2024" + h.TT + "10";
        h.OPP = maker;
        h.OPN = reviewer;
        h.MK = *reviewer ? "4" : "0";
        ASSERT_EQ(CVoucherHeader().Insert(h, db), 1) << key;
        CVoucherLineArray lines;
        for (int side : {1, -1}) {
            CVoucherLine line;
            line.summary = "货款";
            line.account = side > 0 ? "1001" : "1122";
            line.direction = side;
            line.amount = 100;
            lines.Add(line);
        }
        CVoucherHeader().InsertLines(h, lines, db);
    }
    // Runs the list; the work drives it and may leave it running (it is closed then).
    INT_PTR Run(int mode, std::function<void(CVoucherListDlg&)> work) {
        prompts.modalDrivers.push_back([work](CDialog& d) {
            auto& dlg = dynamic_cast<CVoucherListDlg&>(d);
            work(dlg);
            if (!dlg.IsEnded()) dlg.SendMessage(WM_COMMAND, IDCANCEL);
        });
        return CVoucherListDlg(&doc, mode).DoModal();
    }
    static Texts Rows(CVoucherListDlg& dlg) {
        Texts keys;
        for (int i = 0; i < dlg.GetList().GetItemCount(); ++i) keys.push_back(dlg.GetList().GetItemText(i, 0));
        return keys;
    }
    static void Select(CVoucherListDlg& dlg, std::initializer_list<const char*> keys) {
        CVoucherListCtrl& list = dlg.GetList();
        for (int i = 0; i < list.GetItemCount(); ++i) list.SetItemState(i, 0, LVIS_SELECTED);
        for (const char* key : keys) {
            bool found = false;
            for (int i = 0; i < list.GetItemCount(); ++i)
                if (list.GetItemText(i, 0) == key) {
                    list.SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
                    found = true;
                }
            EXPECT_TRUE(found) << key;
        }
    }
    static Texts Selected(CVoucherListDlg& dlg) {
        CStringArray keys;
        dlg.GetList().GetSelectedTexts(keys);
        return Texts(keys.GetData(), keys.GetData() + keys.GetSize());
    }
    static void Click(CVoucherListDlg& dlg, UINT id) {
        vxtest::LeftClick(dlg.GetDlgItem(static_cast<int>(id)), CPoint(4, 4));
    }
    static void Choose(CVoucherListDlg& dlg, UINT id, int index) {
        auto* combo = dynamic_cast<CComboBox*>(dlg.GetDlgItem(static_cast<int>(id)));
        ASSERT_NE(combo, nullptr);
        ASSERT_TRUE(vxtest::ChooseInList(combo, index));  // a click on the item of the open list
    }
    Texts Asked() const {
        Texts texts;
        for (const auto& m : prompts.messages) texts.push_back(m.text);
        return texts;
    }
    Texts LogNotes() {
        CLogEntryArray entries;
        COperationLog::ReadEntries(1, entries, &app.m_logDatabase);
        Texts notes;
        for (INT_PTR i = 0; i < entries.GetSize(); ++i)
            if (entries[i].nTaskID == 105) notes.push_back(entries[i].sNote);
        return notes;
    }

    vxtest::TempDir dir;
    vxtest::NamedApp<> app;
    AppLedgerSession session{app};
    ILedgerSession* previousSession = nullptr;
    CString path;
    CDaoDatabase* db = nullptr;
    CQxDoc doc;
    ProgressWatch prompts;
};

TEST_F(VoucherListDlgTest, RowsFollowTheFiltersAndTheBoxesExcludeEachOther) {
    Classes();
    Voucher("03_A002", "103");
    Voucher("01_A001", "102");
    Voucher("03_A001", "103", "102", "20240305");
    Voucher("03_B001", "104");
    Voucher("02_A001", "104", "103");
    Run(CVoucherListDlg::kModeOpen, [](CVoucherListDlg& d) {
        EXPECT_EQ(d.GetWindowText(), CString("记账凭证"));
        // No filter: every voucher by month and number, with its date, maker, reviewer, attachments, flag.
        EXPECT_EQ(Rows(d), (Texts{"01_A001", "02_A001", "03_A001", "03_A002", "03_B001"}));
        CVoucherListCtrl& list = d.GetList();
        EXPECT_EQ(list.GetItemText(2, 1), CString("2024.03.05"));
        EXPECT_EQ(list.GetItemText(2, 2), CString("103"));
        EXPECT_EQ(list.GetItemText(2, 3), CString("102"));
        EXPECT_EQ(list.GetItemText(2, 4), CString("0"));
        EXPECT_EQ(list.GetItemText(2, 5), CString("0"));
        if (const char* folder = std::getenv("VEXLOR_SCREENSHOT_DIR"))
            vxtest::SavePng(&d, std::string(folder) + "/voucher-list.png");

        // 未复核 with 可复核: other makers' unreviewed vouchers.
        Click(d, vxres::IDC_VLIST_UNREVIEWED);
        Click(d, vxres::IDC_VLIST_REVIEWABLE);
        EXPECT_EQ(Rows(d), (Texts{"03_A002", "03_B001"}));
        // 已复核 clears both.
        Click(d, vxres::IDC_VLIST_REVIEWED);
        EXPECT_EQ(d.IsDlgButtonChecked(vxres::IDC_VLIST_UNREVIEWED), 0u);
        EXPECT_EQ(d.IsDlgButtonChecked(vxres::IDC_VLIST_REVIEWABLE), 0u);
        EXPECT_EQ(Rows(d), (Texts{"02_A001", "03_A001"}));
        // 可取消复核 clears 已复核? No: it clears 可复核 and 未复核; both boxes now narrow to mine.
        Click(d, vxres::IDC_VLIST_CANCELLABLE);
        EXPECT_EQ(Rows(d), (Texts{"03_A001"}));
        Click(d, vxres::IDC_VLIST_CANCELLABLE);
        Click(d, vxres::IDC_VLIST_REVIEWED);

        // The drop-down lists: month 03, class B, maker 104 (entries "", 103_张三, 104_李四 after 102).
        Choose(d, vxres::IDC_VLIST_MONTH, 3);
        EXPECT_EQ(Rows(d), (Texts{"03_A001", "03_A002", "03_B001"}));
        Choose(d, vxres::IDC_VLIST_CLASS, 2);
        EXPECT_EQ(Rows(d), (Texts{"03_B001"}));
        Choose(d, vxres::IDC_VLIST_CLASS, 0);
        auto* makers = dynamic_cast<CComboBox*>(d.GetDlgItem(vxres::IDC_VLIST_MAKER));
        CString entry;
        makers->GetLBText(3, entry);
        EXPECT_EQ(entry, CString("104_李四"));
        Choose(d, vxres::IDC_VLIST_MAKER, 3);
        EXPECT_EQ(Rows(d), (Texts{"03_B001"}));
        Select(d, {"03_B001"});
    });
    // Closing writes the filters and the selection back, as remembered texts of the type.
    const CStringArray& texts = doc.GetSettings();
    ASSERT_EQ(texts.GetSize(), 15);
    EXPECT_EQ(texts[0], "03");
    EXPECT_EQ(texts[5], "");
    EXPECT_EQ(texts[6], "104");
    EXPECT_EQ(texts[8], "03_B001");
    for (int flag : {3, 4, 9, 10}) EXPECT_EQ(texts[flag], "0") << flag;

    // The next list starts from them, with the chosen voucher selected again.
    Run(CVoucherListDlg::kModeSummary, [](CVoucherListDlg& d) {
        EXPECT_EQ(Rows(d), (Texts{"03_B001"}));
        EXPECT_EQ(Selected(d), (Texts{"03_B001"}));
        auto* months = dynamic_cast<CComboBox*>(d.GetDlgItem(vxres::IDC_VLIST_MONTH));
        EXPECT_EQ(months->GetCurSel(), 3);
        auto* makers = dynamic_cast<CComboBox*>(d.GetDlgItem(vxres::IDC_VLIST_MAKER));
        EXPECT_EQ(makers->GetCurSel(), 3);
    });
}

TEST_F(VoucherListDlgTest, OpenNeedsARowAndHandsTheChosenKeysInRowOrder) {
    Classes();
    Voucher("03_A001", "103");
    Voucher("01_A001", "102");
    INT_PTR result = Run(CVoucherListDlg::kModeOpen, [](CVoucherListDlg& d) {
        d.SendMessage(WM_COMMAND, IDOK);  // nothing chosen: stays open, silently
        EXPECT_FALSE(d.IsEnded());
        Select(d, {"03_A001", "01_A001"});
        d.GetList().SendMessage(WM_COMMAND, vxres::ID_OPEN);  // open in the list: as 打开
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(prompts.messages.empty());
    CStringArray keys;
    EXPECT_EQ(CVoucherListDlg::ReadChosenKeys(&doc, keys), 2);
    EXPECT_EQ(keys[0], "01_A001");
    EXPECT_EQ(keys[1], "03_A001");

    // A double click chooses its row and opens it.
    result = Run(CVoucherListDlg::kModeSummary, [](CVoucherListDlg& d) {
        CRect row;
        d.GetList().GetItemRect(1, &row, LVIR_BOUNDS);
        vxtest::DoubleClick(&d.GetList(), row.CenterPoint());
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(CVoucherListDlg::ReadChosenKeys(&doc, keys), 1);
    EXPECT_EQ(keys[0], "03_A001");
}

TEST_F(VoucherListDlgTest, DeletionRefusesReviewedAndClosedVouchersAndLogsTheRest) {
    Voucher("03_0001", "102");
    Voucher("03_0002", "102", "103");
    Voucher("03_0003", "102");
    Run(CVoucherListDlg::kModeOpen, [this](CVoucherListDlg& d) {
        Select(d, {"03_0001", "03_0002", "03_0003"});
        d.GetList().SendMessage(WM_COMMAND, vxres::ID_DELETE);
        EXPECT_EQ(Rows(d), (Texts{"03_0002"}));
        EXPECT_EQ(Asked(), (Texts{"真的要删除这 3 张凭证吗？",
                                  "03月份 0002号凭证已被复核登账，不能删除！\n\t若真的要删除，请先取消复核。"}));
    });
    // Each key is followed by a blank; the log's text column gives the note back right-trimmed.
    EXPECT_EQ(LogNotes(), (Texts{"删除凭证：03_0001 03_0003"}));
    EXPECT_EQ(Count("Select Count(*) From P0"), 2);

    // A closed month comes before the review and maker checks; No deletes nothing; a voucher
    // deleted meanwhile is named as deleted since the list read it.
    prompts.messages.clear();
    Voucher("02_0001", "103", "104");
    Voucher("03_0004", "103");
    Exec("Update SysTab Set MM=2");
    prompts.messageAnswers = {IDNO, IDYES};
    Run(CVoucherListDlg::kModeOpen, [this](CVoucherListDlg& d) {
        Select(d, {"02_0001", "03_0004"});
        d.GetList().SendMessage(WM_COMMAND, vxres::ID_DELETE);
        EXPECT_EQ(Rows(d).size(), 3u);
        Exec("Delete From CerDir Where CER='0004'");
        d.GetList().SendMessage(WM_COMMAND, vxres::ID_DELETE);
    });
    EXPECT_EQ(Asked(), (Texts{"真的要删除这 2 张凭证吗？", "真的要删除这 2 张凭证吗？", "02月份 0001号凭证已被月结，不能删除！",
                              "03月份0004号凭证在目录读出之后已被删除，请刷新目录！"}));
    EXPECT_EQ(LogNotes().size(), 1u);  // nothing deleted: nothing logged
}

// The list shows 03_0001..03_0003 of 102. Meanwhile another workstation, as 102 too, deletes 0002 and
// stores a new voucher under the number on the 20th, and stores 0003 again on the 21st. 删除 chosen
// from the list's menu on all three rows deletes only 0001: the two others are named and left, and
// the rows read again show them as they are now. A review of a row changed meanwhile is refused too.
TEST_F(VoucherListDlgTest, AStaleRowIsNamedAndLeftWhileTheRestOfTheSelectionIsDeleted) {
    for (const char* key : {"03_0001", "03_0002", "03_0003"}) Voucher(key, "102");
    const auto elsewhere = [this](std::initializer_list<const char*> statements) {
        CDaoDatabase other;  // another workstation's connection to the year file
        ASSERT_TRUE(OpenDatabase(&other, path));
        for (const char* sql : statements) other.Execute(sql);
        other.Close();
    };
    prompts.menuChoices.push_back([](const std::vector<vxtest::MenuItemSeen>&) { return vxres::ID_DELETE; });
    Run(CVoucherListDlg::kModeOpen, [&](CVoucherListDlg& d) {
        elsewhere({"Delete From CerDir Where CER='0002'", "Delete From P0 Where CER='0002'",
                   "Insert Into CerDir(T,TT,CER,OPP,OPN,PN,LY,MK,bz) Values('20240320','03','0002','102','',0,'0','0','0')",
                   "Update CerDir Set T='20240321' Where CER='0003'"});
        Select(d, {"03_0001", "03_0002", "03_0003"});
        CRect row;
        d.GetList().GetItemRect(0, &row, LVIR_BOUNDS);
        vxtest::RightClick(&d.GetList(), row.CenterPoint());
        EXPECT_EQ(Rows(d), (Texts{"03_0002", "03_0003"}));
        EXPECT_EQ(d.GetList().GetItemText(0, 1), CString("2024.03.20"));
        EXPECT_EQ(d.GetList().GetItemText(1, 1), CString("2024.03.21"));
        EXPECT_EQ(Asked(), (Texts{"真的要删除这 3 张凭证吗？",
                                  "03月份0002号凭证在目录读出之后已被修改，没有删除，请刷新目录！",
                                  "03月份0003号凭证在目录读出之后已被修改，没有删除，请刷新目录！"}));

        // Changed again meanwhile, 0003 is not reviewed from the row that shows it as it was.
        prompts.messages.clear();
        elsewhere({"Update CerDir Set T='20240322' Where CER='0003'"});
        Select(d, {"03_0003"});
        d.GetList().SendMessage(WM_COMMAND, 43701);
        EXPECT_EQ(d.GetList().GetItemText(1, 1), CString("2024.03.22"));
    });
    EXPECT_EQ(Asked(), (Texts{"03月份0003号凭证在目录读出之后已被修改，没有复核，请刷新目录！"}));
    EXPECT_EQ(Count("Select Count(*) From CerDir Where OPN<>''"), 0);
    EXPECT_EQ(Count("Select Count(*) From CerDir Where CER='0001'"), 0);
    EXPECT_EQ(Count("Select Count(*) From CerDir Where CER='0002' And T='20240320'"), 1);
    EXPECT_EQ(Count("Select Count(*) From P0 Where CER='0003'"), 2);
    EXPECT_EQ(LogNotes(), (Texts{"删除凭证：03_0001"}));
}

// A row stands for the lines the list read too. The list shows 03_0001 and 03_0002 of 102, both of
// the 10th. Meanwhile another workstation, as 102 too, deletes 0001 and makes a new voucher of the
// same day under the number, and stores 0002 again with another amount under the same header.
// The Delete key on both rows deletes neither; once the rows are read again it deletes them.
TEST_F(VoucherListDlgTest, ARowStandsForTheLinesTheListRead) {
    for (const char* key : {"03_0001", "03_0002"}) Voucher(key, "102");
    Run(CVoucherListDlg::kModeOpen, [&](CVoucherListDlg& d) {
        CDaoDatabase other;  // another workstation's connection to the year file
        ASSERT_TRUE(OpenDatabase(&other, path));
        for (const char* sql : {"Delete From CerDir Where CER='0001'", "Delete From P0 Where CER='0001'",
                                "Insert Into CerDir(T,TT,CER,OPP,OPN,PN,LY,MK,bz) "
                                "Values('20240310','03','0001','102','',0,'0','0','0')",
                                "Insert Into P0(T,TT,CER,RN,MRY,KNO,OPNO,F,MY,NU,MK) "
                                "Values('20240310','03','0001',1,'货款','1001','102',1,999,0,'0')",
                                "Update P0 Set MY=70 Where CER='0002'"})
            other.Execute(sql);
        other.Close();
        Select(d, {"03_0001", "03_0002"});
        vxtest::PressKey(&d.GetList(), Qt::Key_Delete);
        EXPECT_EQ(Rows(d), (Texts{"03_0001", "03_0002"}));
        EXPECT_EQ(Asked(), (Texts{"真的要删除这 2 张凭证吗？",
                                  "03月份0001号凭证在目录读出之后已被修改，没有删除，请刷新目录！",
                                  "03月份0002号凭证在目录读出之后已被修改，没有删除，请刷新目录！"}));
        Select(d, {"03_0001", "03_0002"});
        vxtest::PressKey(&d.GetList(), Qt::Key_Delete);
        EXPECT_TRUE(Rows(d).empty());
    });
    EXPECT_EQ(Count("Select Count(*) From CerDir") + Count("Select Count(*) From P0"), 0);
    EXPECT_EQ(LogNotes(), (Texts{"删除凭证：03_0001 03_0002"}));
}

TEST_F(VoucherListDlgTest, AnotherMakersVoucherAndModeOneAreRefused) {
    Voucher("03_0001", "103");
    Run(CVoucherListDlg::kModeOpen, [](CVoucherListDlg& d) {
        Select(d, {"03_0001"});
        d.GetList().SendMessage(WM_COMMAND, vxres::ID_DELETE);
    });
    EXPECT_EQ(Asked().back(), CString("03月份 0001号凭证不能被102(×××)操作员删除！"));

    prompts.messages.clear();
    Voucher("03_0002", "102");
    Run(CVoucherListDlg::kModeSummary, [](CVoucherListDlg& d) {
        Select(d, {"03_0002"});
        EXPECT_FALSE(d.GetList().IsCommandEnabled(vxres::ID_DELETE));
        d.GetList().SendMessage(WM_COMMAND, vxres::ID_DELETE);
        d.GetList().DeleteSelected();
        EXPECT_EQ(Rows(d).size(), 2u);
    });
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(Count("Select Count(*) From CerDir"), 2);
}

TEST_F(VoucherListDlgTest, ContextMenuAndRights) {
    Voucher("03_0001", "103");
    prompts.menuChoices.push_back([](const std::vector<vxtest::MenuItemSeen>&) { return 0u; });
    Run(CVoucherListDlg::kModeOpen, [](CVoucherListDlg& d) {
        Select(d, {"03_0001"});
        vxtest::RightClick(&d.GetList(), CPoint(10, 30));
    });
    ASSERT_EQ(prompts.menus.size(), 1u);
    std::vector<UINT> ids;
    for (const auto& item : prompts.menus[0]) ids.push_back(item.id);
    const std::vector<UINT> expected = {vxres::ID_OPEN, vxres::ID_DELETE, 0, 43701, 43702, 0, ID_EDIT_COPY,
                                        ID_EDIT_PASTE, 43112, ID_EDIT_SELECT_ALL};
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), ids.begin())) << ids.size();

    // Operator 104 holds no ledger right: nothing of the list's own commands is allowed.
    LogIn("104");
    Run(CVoucherListDlg::kModeOpen, [](CVoucherListDlg& d) {
        CVoucherListCtrl& list = d.GetList();
        for (UINT id : {vxres::ID_OPEN, vxres::ID_DELETE, static_cast<UINT>(ID_EDIT_PASTE), 43701u, 43702u})
            EXPECT_FALSE(list.IsCommandAllowed(id)) << id;
        EXPECT_TRUE(list.IsCommandAllowed(ID_EDIT_COPY));
    });
}

TEST_F(VoucherListDlgTest, ReviewGoesOnPastRefusalsAndShowsProgressAboveThreeRows) {
    Voucher("03_0001", "103");
    Voucher("03_0002", "102");  // my own: refused
    Voucher("03_0003", "104");
    Run(CVoucherListDlg::kModeOpen, [](CVoucherListDlg& d) {
        Select(d, {"03_0001", "03_0002", "03_0003"});
        d.GetList().SendMessage(WM_COMMAND, 43701);
        // Refilled, the same rows chosen again.
        EXPECT_EQ(Selected(d), (Texts{"03_0001", "03_0002", "03_0003"}));
        EXPECT_EQ(d.GetList().GetItemText(0, 3), CString("102"));
    });
    EXPECT_EQ(Asked(), (Texts{"凭证：03_0002\n\t操作员与复核员相同，不能复核！"}));
    EXPECT_EQ(prompts.progressShown, std::vector<bool>{false});
    EXPECT_EQ(LogNotes(), (Texts{"复核：03_0001 03_0003"}));
    EXPECT_EQ(Count("Select Count(*) From P0 Where MK='4'"), 4);

    prompts.messages.clear();
    Voucher("03_0004", "103");
    Run(CVoucherListDlg::kModeOpen, [](CVoucherListDlg& d) {
        Select(d, {"03_0001", "03_0002", "03_0003", "03_0004"});
        d.GetList().SendMessage(WM_COMMAND, 43702);
    });
    EXPECT_EQ(Asked(), (Texts{"凭证：03_0002\n\t没有被复核！不必取消它的复核！",
                              "凭证：03_0004\n\t没有被复核！不必取消它的复核！"}));
    EXPECT_EQ(prompts.progressShown, (std::vector<bool>{false, true, true}));
    EXPECT_FALSE(ProgressWatch::ProgressVisible());
    EXPECT_EQ(LogNotes().back(), CString("取消复核：03_0001 03_0003"));
    EXPECT_EQ(Count("Select Count(*) From CerDir Where OPN<>''"), 0);
}

TEST_F(VoucherListDlgTest, CopyAndPasteIntoTheSameFileRenumbers) {
    Classes();
    Voucher("01_A001", "103");
    Voucher("03_A001", "103");
    Voucher("03_A002", "103", "", "20240302");
    Run(CVoucherListDlg::kModeOpen, [](CVoucherListDlg& d) {
        Select(d, {"01_A001", "03_A002"});
        d.GetList().SendMessage(WM_COMMAND, ID_EDIT_COPY);
        d.GetList().SendMessage(WM_COMMAND, ID_EDIT_PASTE);
        EXPECT_EQ(Rows(d), (Texts{"01_A001", "03_A001", "03_A002", "03_A003", "03_A004"}));
        EXPECT_EQ(Selected(d), (Texts{"03_A003", "03_A004"}));
        EXPECT_EQ(d.GetList().GetItemText(4, 1), CString("2024.03.31"));
        EXPECT_EQ(d.GetList().GetItemText(4, 2), CString("102"));
    });
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(Count("Select Count(*) From P0"), 10);
    // The last key is pasted first: 03_A002 took A003, then 01_A001 took A004.
    EXPECT_EQ(Count("Select Count(*) From CerDir Where CER='A003' And T='20240302'"), 1);
    EXPECT_EQ(Count("Select Count(*) From CerDir Where CER='A004' And T='20240331'"), 1);
}

TEST_F(VoucherListDlgTest, PasteRefusesAClosedYearAClosedMonthAndAMissingFile) {
    Classes();
    Voucher("01_A001", "103");
    Voucher("03_A001", "103");
    const CString copied = "复制" + CString(db->GetName()) + "\n01_A001\n03_A001\n";
    Exec("Update SysTab Set MM=12");
    Run(CVoucherListDlg::kModeOpen, [&](CVoucherListDlg& d) {
        ASSERT_TRUE(SetClipboardText(copied, CVoucherListCtrl::kClipboardFormat, &d.GetList()));
        d.GetList().SendMessage(WM_COMMAND, ID_EDIT_PASTE);
    });
    EXPECT_EQ(Asked(), (Texts{"本年度已做年结！"}));
    EXPECT_EQ(prompts.messages[0].type, static_cast<UINT>(MB_OK | MB_ICONERROR));
    EXPECT_EQ(Count("Select Count(*) From CerDir"), 2);

    // Month 03 closed: the copies would go there; each is refused by name, nothing written.
    prompts.messages.clear();
    Exec("Update SysTab Set MM=3");
    Run(CVoucherListDlg::kModeOpen, [&](CVoucherListDlg& d) {
        SetClipboardText(copied, CVoucherListCtrl::kClipboardFormat, &d.GetList());
        d.GetList().SendMessage(WM_COMMAND, ID_EDIT_PASTE);
        // With the month filter on an open month, the same copies are pasted.
        Choose(d, vxres::IDC_VLIST_MONTH, 4);
        SetClipboardText(copied, CVoucherListCtrl::kClipboardFormat, &d.GetList());
        d.GetList().SendMessage(WM_COMMAND, ID_EDIT_PASTE);
        EXPECT_EQ(Rows(d), (Texts{"04_A001", "04_A002"}));
    });
    EXPECT_EQ(Asked(), (Texts{"03月份 A001号凭证不能粘贴：03月份已被月结！", "01月份 A001号凭证不能粘贴：03月份已被月结！"}));
    EXPECT_EQ(Count("Select Count(*) From CerDir"), 4);

    // A source file that no longer opens; the text of another list; keys of vouchers gone.
    prompts.messages.clear();
    const CString gone = CString(dir.path().c_str()) + "/2023.zpf";
    Run(CVoucherListDlg::kModeOpen, [&](CVoucherListDlg& d) {
        SetClipboardText("复制" + gone + "\n01_A001\n", CVoucherListCtrl::kClipboardFormat, &d.GetList());
        d.GetList().SendMessage(WM_COMMAND, ID_EDIT_PASTE);
        SetClipboardText("复制" + CString(db->GetName()) + "\n1001\n", 521, &d.GetList());
        EXPECT_FALSE(d.GetList().IsCommandEnabled(ID_EDIT_PASTE));
        d.GetList().PasteVouchers();
        SetClipboardText("复制" + CString(db->GetName()) + "\n09_A007\n1001\n'\n", CVoucherListCtrl::kClipboardFormat,
                         &d.GetList());
        d.GetList().PasteVouchers();
        EXPECT_EQ(Selected(d), Texts{});
    });
    EXPECT_EQ(Asked(), (Texts{"打开源数据库：" + gone + " 失败！"}));
    EXPECT_EQ(Count("Select Count(*) From CerDir"), 4);
}

TEST_F(VoucherListDlgTest, PasteFromAnotherYearFileKeepsTheMonthInsideThisYear) {
    Classes();
    const CString otherPath = vxtest::MakeYearFile(app, CString(dir.path().c_str()), "2023.zpf", 2023);
    {
        CDaoDatabase other;
        ASSERT_TRUE(OpenDatabase(&other, otherPath));
        CLedgerTables::UpgradeDatabase(&other);
        CBusinessMonths::Reset(&other, 2023);
        other.Execute("Insert Into CerCls(CNO,NA) Values('A','收款')");
        CVoucherHeader h;
        h.T = "20230720";
        h.TT = "07";
        h.CER = "A003";
        h.OPP = "102";
        ASSERT_EQ(CVoucherHeader().Insert(h, &other), 1);
        other.Close();
    }
    Voucher("07_A001", "103");
    Run(CVoucherListDlg::kModeOpen, [&](CVoucherListDlg& d) {
        SetClipboardText("复制" + otherPath + "\n07_A003\n", CVoucherListCtrl::kClipboardFormat, &d.GetList());
        d.GetList().SendMessage(WM_COMMAND, ID_EDIT_PASTE);
        EXPECT_EQ(Selected(d), Texts{"07_A003"});
    });
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(Count("Select Count(*) From CerDir Where TT='07' And CER='A003' And T='20240731'"), 1);
}

}  // namespace
