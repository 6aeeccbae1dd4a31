// The report exchange dialog between two year files: export into a report
// data file through a real backup set, then import at another unit.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include <memory>
#include <vector>

#include "admin/ui/AdminServices.h"
#include "app/YearFileFixture.h"
#include "core/db/DbFiles.h"
#include "core/db/DbQueries.h"
#include "platform/base/File.h"
#include "platform/base/FileSystem.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/win/Dialog.h"
#include "report/designer/BbCatalogEntry.h"
#include "report/designer/ui/BbExchangeDlg.h"
#include "report/designer/ui/BbPasswordDlg.h"
#include "report/grid/QxbbData.h"
#include "res/ReportResources.h"
#include "res/ResourceIds.h"
#include "support/TempDir.h"
#include "support/qt/QtTestUtil.h"
#include "support/qt/TestPrompts.h"

namespace {

using namespace vxres;

// Year files of the test hold the report tables beside the system tables.
class ReportApp : public CQxWinApp {
public:
    // The base creates the system tables first and the report tables are added to them. The
    // sender, the receiver and the damaged file further down are all made through this override.
    void CreateYearTables(CDaoDatabase* pDatabase) override {
        CQxWinApp::CreateYearTables(pDatabase);
        CQxbbData::CreateTables(pDatabase);
    }
};

// Builds a blank report of two rows and two columns. The array sizes must agree with the counts: 2
// x 2 = 4 cells, two row heights and two column widths. The upload number stays unset, so a test
// that needs one enters it in the dialog or sets it itself.
CQxbbData Report(const char* name, const char* psd = "") {
    CQxbbData g;
    g.sNa = name;
    g.sWritePsd = psd;
    g.nRowNum = g.nColNum = 2;
    g.arCellText.SetSize(4);
    g.arRowHeight.SetSize(2);
    g.arColWidth.SetSize(2);
    return g;
}

// The sender holds report 3 with its child 5 and report 4; the receiver holds report 7 and the
// password-protected report 12. No number occurs on both sides, so a report that arrives under 7
// or 12 can only have got there by its upload number.
class ExchangeDlgTest : public ::testing::Test {
protected:
    ExchangeDlgTest() {
        app.SetAdminServices(&services);
        // Both year files get the same tables; the comparison with &sender only picks the file
        // name.
        for (CDaoDatabase* db : {&sender, &receiver}) {
            db->Create(dir.file(db == &sender ? "2025.zpf" : "r2025.zpf").c_str());
            app.CreateYearTables(db);
        }
        Report("月报").SaveToDatabase(3, CString(), TRUE, &sender);
        CQxbbData child = Report("");
        child.sTitle = "5月";
        // Cell 0 is the value followed through the export and the import. The receiver's table has
        // it at nx=1, ny=1, as the coordinates there count from 1.
        child.arCellText[0] = "100";
        child.WriteChildValues(3, "5", TRUE, &sender);
        Report("利润表").SaveToDatabase(4, CString(), TRUE, &sender);
        Report("汇总表").SaveToDatabase(7, CString(), TRUE, &receiver);
        Report("旧表", "Pw1").SaveToDatabase(12, CString(), TRUE, &receiver);
    }
    // The application holds a pointer to the services member, so it is cleared here, before the
    // members are destroyed.
    ~ExchangeDlgTest() override { app.SetAdminServices(nullptr); }
    std::vector<CString> Messages() const {
        std::vector<CString> texts;
        for (const auto& m : prompts.messages) texts.push_back(m.text);
        return texts;
    }

    // Members are destroyed in reverse order, so the databases declared last go before the
    // directory that holds their files.
    vxtest::TempDir dir;
    vxtest::NamedApp<ReportApp> app;
    CAdminServices services;
    vxtest::TestPrompts prompts;
    CDaoDatabase sender, receiver;
};

TEST_F(ExchangeDlgTest, TablesTravelByUploadNumberAndProtectedReportsAsk) {
    const CString file = dir.file("南方报表数据.bbdata").c_str();
    // Filled inside the driver and read after DoModal, when the test checks that the temporary
    // database is gone.
    CString tempFolder;
    CBbExchangeDlg out(CBbExchangeDlg::kExport, &sender);
    prompts.modalDrivers.push_back([&](CDialog& d) {
        auto& x = dynamic_cast<CBbExchangeDlg&>(d);
        EXPECT_EQ(x.GetWindowText(), CString("导出报表"));
        x.m_unitEdit.SetWindowText("南方分公司");
        x.SendMessage(WM_COMMAND, IDOK);  // no file yet
        // Child 5 of report 3 and report 4, each once.
        for (const char* key : {"3\\5", "3\\5", "4"}) {
            // A failed ASSERT in here leaves only the driver function, not the test.
            ASSERT_TRUE(x.m_tree.SelectKey(key)) << key;
            x.m_tree.OpenSelected();
        }
        // Opening 3\5 a second time added nothing: three openings, two rows.
        ASSERT_EQ(x.m_list.m_rows.size(), 2u);
        EXPECT_EQ(x.m_list.m_rows[0].name, CString("月报"));
        x.m_list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
        x.m_list.BeginEdit();
        // The leading zero in the child part is refused with a message. The edit stays open, so
        // the next commit needs no new BeginEdit.
        EXPECT_FALSE(x.m_list.CommitEdit("7\\02"));
        // The blank in front and the line break behind are trimmed; the catalogue entry checked
        // below holds 7\2.
        EXPECT_TRUE(x.m_list.CommitEdit(" 7\\2\r\n"));
        // The selection decides which row is edited, so row 0 is deselected before row 1 is
        // selected.
        x.m_list.SetItemState(0, 0, LVIS_SELECTED);
        x.m_list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
        x.m_list.BeginEdit();
        EXPECT_TRUE(x.m_list.CommitEdit("12"));
        // The answer must be queued before the browse command, which opens the file dialog at
        // once.
        prompts.fileAnswers.push_back(file);
        x.SendMessage(WM_COMMAND, IDC_EXCHANGE_BROWSE);
        // The proposed file name is built from the unit typed above.
        EXPECT_NE(prompts.fileRequests.back().fileName.Find("南方分公司报表数据.bbdata"), -1);
        EXPECT_FALSE(prompts.fileRequests.back().open);
        x.SendMessage(WM_COMMAND, IDOK);
        // The path has to be asked while the dialog still exists.
        tempFolder = x.TempDatabasePath();
        EXPECT_FALSE(x.IsEnded());  // stays open after each export
        x.EndDialog(IDCANCEL);
    });
    out.DoModal();
    EXPECT_EQ(Messages(), (std::vector<CString>{"未指定备份件！", "上报表号中有非法字符！",
                                                CString("已成功地将报表卸出到文件：\n\t") + file + "！"}));
    EXPECT_TRUE(vx::FileExists(file));
    EXPECT_FALSE(vx::FileExists(tempFolder));  // the temporary database went with the export
    CBbCatalogEntry sent;
    // The upload number is kept in the sender's own catalogue too, not only in the exported file.
    ASSERT_TRUE(sent.Load(3, "5", &sender));
    EXPECT_EQ(sent.srptNo, CString("7\\2"));

    // Emptied so that the comparison at the end covers the messages of the import alone.
    prompts.messages.clear();
    CBbExchangeDlg in(CBbExchangeDlg::kImport, &receiver);
    prompts.modalDrivers.push_back([&](CDialog& d) {
        auto& x = dynamic_cast<CBbExchangeDlg&>(d);
        EXPECT_EQ(x.GetWindowText(), CString("载入报表"));
        x.SendMessage(WM_COMMAND, IDOK);  // no file yet
        prompts.fileAnswers.push_back(file);
        x.SendMessage(WM_COMMAND, IDC_EXCHANGE_BROWSE);
        EXPECT_TRUE(prompts.fileRequests.back().open);
        ASSERT_EQ(x.m_list.m_rows.size(), 2u);
        // The unit's name travels in the file; nobody typed it on this side.
        EXPECT_EQ(x.m_strUnit, CString("南方分公司"));
        for (const BbExchangeRow& r : x.m_list.m_rows) EXPECT_TRUE(r.valid) << r.sourceKey;
        // The preview shows where they go.
        EXPECT_TRUE(x.m_tree.SelectKey("7\\2"));
        vxtest::SaveScreenshot(x.GetWidget()->grab().toImage(), "report-exchange-import.png");
        // The protected report 12 asks its password; refused, it is passed over.
        prompts.modalDrivers.push_back([](CDialog& p) {
            // This second driver waits in the queue until the import below opens the password
            // dialog, so it has to be added before that command is sent.
            EXPECT_EQ(dynamic_cast<CBbPasswordDlg&>(p).m_strPrompt, CString("“旧表”有密码保护"));
            p.EndDialog(IDCANCEL);
        });
        // The whole import runs inside this call, password dialog included. Refusing the password
        // skips report 12 and does not stop the other row.
        x.SendMessage(WM_COMMAND, IDOK);
        x.SendMessage(WM_COMMAND, IDCANCEL);
    });
    in.DoModal();
    // The refused report is named; the rest went in.
    EXPECT_EQ(Messages(), (std::vector<CString>{"未指定备份件！",
                                                CString("已成功打开报表数据文件：\n\t") + file + "，\n请选择要载入的报表！",
                                                "下列报表没有载入：\n    (4)利润表：报表(12)有密码保护，密码未确认"
                                                "\n\n其余报表数据载入完毕！"}));
    CBbCatalogEntry arrived;
    ASSERT_TRUE(arrived.Load(7, "2", &receiver));
    // The child was sent without a name and has that of the sending unit on arrival.
    EXPECT_EQ(arrived.sNa, CString("南方分公司"));
    EXPECT_EQ(QueryText(&receiver, "Select rtrim(sValue) From bbInfo6 Where nNo=7 And sSubNo='2' And nx=1 And ny=1"),
              CString("100"));
    CBbCatalogEntry kept;
    ASSERT_TRUE(kept.Load(12, "", &receiver));
    // The protected report still has its old name, so the refused import overwrote nothing.
    EXPECT_EQ(kept.sNa, CString("旧表"));
}

TEST_F(ExchangeDlgTest, ImportWithoutAFileAndAnUnrestorableFile) {
    const std::string junk = dir.file("坏.bbdata");
    {
        // The inner block closes the file before the dialog tries to read it.
        CFile f(junk.c_str(), CFile::modeCreate | CFile::modeWrite);
        // 16 is the length of the text without its terminating zero.
        f.Write("not a backup set", 16);
    }
    CBbExchangeDlg in(CBbExchangeDlg::kImport, &receiver);
    prompts.modalDrivers.push_back([&](CDialog& d) {
        auto& x = dynamic_cast<CBbExchangeDlg&>(d);
        prompts.fileAnswers.push_back(CString(junk.c_str()));
        x.SendMessage(WM_COMMAND, IDC_EXCHANGE_BROWSE);
        EXPECT_TRUE(x.m_list.m_rows.empty());
        // The failed browse left no open file behind, so loading is refused as well.
        x.SendMessage(WM_COMMAND, IDOK);
        x.SendMessage(WM_COMMAND, IDCANCEL);
    });
    in.DoModal();
    // One message comes from the browse and one from the load. Only the wording of the last is
    // fixed here.
    ASSERT_GE(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages.back().text, CString("未未打开指定备份件！"));
    CBbCatalogArray catalog;
    // Reports 7 and 12 from the set-up, and nothing more.
    EXPECT_EQ(CBbCatalogEntry::LoadCatalog(CString(), catalog, &receiver), 2);
}

// 导出 after another workstation removed a listed report: the message names it and says that
// the rest went into the file, which holds only those; with nothing left, no file is written.
TEST_F(ExchangeDlgTest, AnExportNamesTheListedReportsThatWereNotCarried) {
    const CString file = dir.file("南方报表数据.bbdata").c_str();
    const CString second = dir.file("再次.bbdata").c_str();
    // Deletes a report through a connection of its own, as another workstation would, so the open
    // dialog is not told and its list keeps the row.
    const auto removeElsewhere = [&](int no) {
        CDaoDatabase other;
        ASSERT_TRUE(OpenDatabase(&other, CString(dir.file("2025.zpf").c_str())));
        CBbCatalogEntry::DeleteCatalogEntry(no, CString(), &other);
        other.Close();
    };
    CBbExchangeDlg out(CBbExchangeDlg::kExport, &sender);
    prompts.modalDrivers.push_back([&](CDialog& d) {
        auto& x = dynamic_cast<CBbExchangeDlg&>(d);
        for (const char* key : {"3", "4"}) {
            ASSERT_TRUE(x.m_tree.SelectKey(key)) << key;
            x.m_tree.OpenSelected();
        }
        prompts.fileAnswers.push_back(file);
        x.SendMessage(WM_COMMAND, IDC_EXCHANGE_BROWSE);
        // The report must disappear after it was listed and before the export starts; otherwise it
        // could not have been put on the list.
        removeElsewhere(4);
        x.SendMessage(WM_COMMAND, IDOK);
        // The list still has both rows after the first export. With report 3 deleted as well, the
        // second run finds neither and names both.
        removeElsewhere(3);
        // A new file name is needed, because the first file exists by now and could not show that
        // nothing was written.
        prompts.fileAnswers.push_back(second);
        x.SendMessage(WM_COMMAND, IDC_EXCHANGE_BROWSE);
        x.SendMessage(WM_COMMAND, IDOK);
        x.EndDialog(IDCANCEL);
    });
    out.DoModal();
    EXPECT_EQ(Messages(),
              (std::vector<CString>{"下列报表没有导出：\n    (4)利润表：已不存在\n\n其余报表已卸出到文件：\n\t" + file + "！",
                                    "下列报表没有导出：\n    (3)月报：已不存在\n    (4)利润表：已不存在"
                                    "\n\n没有可导出的报表，未写出文件：\n\t" + second + "！"}));
    EXPECT_FALSE(vx::FileExists(second));

    // The file lists 月报 alone.
    CBbExchangeDlg in(CBbExchangeDlg::kImport, &receiver);
    prompts.modalDrivers.push_back([&](CDialog& d) {
        auto& x = dynamic_cast<CBbExchangeDlg&>(d);
        prompts.fileAnswers.push_back(file);
        x.SendMessage(WM_COMMAND, IDC_EXCHANGE_BROWSE);
        ASSERT_EQ(x.m_list.m_rows.size(), 1u);
        // The row comes under the report's own number, since no upload number was entered for it.
        EXPECT_EQ(x.m_list.m_rows[0].sourceKey, CString("3"));
        x.SendMessage(WM_COMMAND, IDCANCEL);
    });
    in.DoModal();
}

// A damaged report data file lists report 2 without holding it: the preview shows it as a
// target, 载入 names it as not loaded and loads the rest.
TEST_F(ExchangeDlgTest, AnImportNamesThePlannedReportsThatWereNotLoaded) {
    const CString file = dir.file("坏报表数据.bbdata").c_str();
    {
        // The file is made directly with the backup services, because an export through the dialog
        // would leave out a report it cannot find.
        CDaoDatabase made;
        made.Create(dir.file("made.zpf").c_str());
        app.CreateYearTables(&made);
        CQxbbData big = Report("大表");
        // The upload numbers are set on the data itself. Neither 2 nor 13 exists at the receiver,
        // so no password question gets in the way.
        big.srptNo = "2";
        big.SaveToDatabase(2, CString(), TRUE, &made);
        CQxbbData profit = Report("利润表");
        profit.srptNo = "13";
        profit.SaveToDatabase(4, CString(), TRUE, &made);
        // Only the row in bbInfo goes. What else was stored for report 2 stays, and the import
        // dialog still lists the report from it.
        made.Execute("Delete From bbInfo Where nNo=2");
        std::unique_ptr<IBackupSet> set = services.CreateBackupSet(&made);
        // The backup is taken while the database is open and after the deletion, so the damage is
        // part of the file.
        ASSERT_TRUE(set->Backup(file));
        made.Close();
    }
    CBbExchangeDlg in(CBbExchangeDlg::kImport, &receiver);
    prompts.modalDrivers.push_back([&](CDialog& d) {
        auto& x = dynamic_cast<CBbExchangeDlg&>(d);
        prompts.fileAnswers.push_back(file);
        x.SendMessage(WM_COMMAND, IDC_EXCHANGE_BROWSE);
        ASSERT_EQ(x.m_list.m_rows.size(), 2u);
        EXPECT_TRUE(x.m_tree.SelectKey("2"));  // the preview lists it
        x.SendMessage(WM_COMMAND, IDOK);
        x.SendMessage(WM_COMMAND, IDCANCEL);
    });
    in.DoModal();
    EXPECT_EQ(Messages(), (std::vector<CString>{CString("已成功打开报表数据文件：\n\t") + file + "，\n请选择要载入的报表！",
                                                "下列报表没有载入：\n    (2)大表：报表数据文件中没有该表"
                                                "\n\n其余报表数据载入完毕！"}));
    CBbCatalogEntry entry;
    // Neither the preview nor the failed load left an entry for report 2 behind, while report 4
    // arrived under its upload number 13.
    EXPECT_FALSE(entry.Load(2, CString(), &receiver));
    ASSERT_TRUE(entry.Load(13, CString(), &receiver));
    EXPECT_EQ(entry.sNa, CString("利润表"));
}

}  // namespace
