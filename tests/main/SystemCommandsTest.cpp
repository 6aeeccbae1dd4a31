// The application's system commands on the product with a logged-in year
// file: their enabling rules, the new-file command, the compaction of the year
// and log files and the standard interface export.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include "main/CommandsFixture.h"
#include "platform/win/Dialog.h"
#include "platform/win/Prompts.h"
#include "ui/QxPrinterSettings.h"

namespace {

using vxtest::CommandsFixture;

std::string ReadBytes(const CString& path) {
    std::ifstream in(vx::NativePath(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

long long Bytes(const CString& path) {
    std::error_code ec;
    const auto n = std::filesystem::file_size(vx::NativePath(path), ec);
    return ec ? -1 : static_cast<long long>(n);
}

struct SystemCommandsTest : CommandsFixture {
    // Grows the year file with rows that are gone again: its pages stay free.
    void Bloat() {
        for (int i = 0; i < 3000; ++i)
            Db()->Execute(FormatString("INSERT INTO SysCsTab(Cs,CsN,CsNa,CsVal) VALUES(7777,%d,'%0150d','%0150d')", i,
                                       i, i));
        Db()->Execute("DELETE FROM SysCsTab WHERE Cs=7777");
    }
    int Rows(const char* table) { return QueryLong(Db(), FormatString("SELECT Count(*) FROM %s", table)); }
    CString LastMessage() { return prompts.messages.empty() ? CString() : prompts.messages.back().text; }
    CString Work() { return path + "_qxCopy"; }
};

TEST_F(SystemCommandsTest, EnablingRulesFollowTheOperatorAndTheDocumentWindows) {
    // The administrator: backup and SQL maintenance without their rights, restore too.
    SetRights("101", {"0001"});
    for (UINT id : {43100u, 43104u, 43113u, 43117u, 43118u, 43130u, 43132u}) EXPECT_TRUE(Enabled(id)) << id;
    EXPECT_FALSE(Enabled(43123));
    OpenDocument();
    // A document window: no log-in, backup, restore or SQL maintenance.
    for (UINT id : {43100u, 43117u, 43118u, 43130u}) EXPECT_FALSE(Enabled(id)) << id;
    for (UINT id : {43104u, 43113u, 43105u, 43002u}) EXPECT_TRUE(Enabled(id)) << id;
    CloseDocument();

    LogInAs("102");
    SetRights("102", {"0006"});
    EXPECT_TRUE(Enabled(43117));
    EXPECT_FALSE(Enabled(43130));  // no "0007", no documents
    for (UINT id : {43104u, 43107u, 43113u, 43114u, 43115u, 43118u, 43132u}) EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_TRUE(Enabled(43105));
    OpenDocument();
    EXPECT_FALSE(Enabled(43117));
    CloseDocument();

    SetRights("102", {"0004"});
    EXPECT_TRUE(Enabled(43123));
    EXPECT_FALSE(Enabled(43117));
    EXPECT_FALSE(Enabled(43124));
    SetRights("102", {"0003", "0005", "0007"});
    EXPECT_TRUE(Enabled(43123));
    EXPECT_TRUE(Enabled(43124));
    EXPECT_TRUE(Enabled(43130));
}

TEST_F(SystemCommandsTest, TheDialogsGetTheYearFileAndARestoreLogsInAgain) {
    prompts.modalDrivers.push_back([](CDialog& d) {
        EXPECT_EQ(d.GetTemplateID(), 810u);
        EXPECT_EQ(d.GetWindowText(), CString("操作员及其操作权限表"));
        ASSERT_NE(d.GetDlgItem(1063), nullptr);
        EXPECT_EQ(d.GetDlgItem(1063)->GetWindowText(), CString("&X.关闭"));
        d.SendMessage(WM_COMMAND, 1063);
    });
    EXPECT_TRUE(Command(43104));
    EXPECT_TRUE(prompts.modalDrivers.empty());
    // Backup and restore: the mode; a restore that ends with OK runs the log-in.
    for (UINT id : {43117u, 43118u}) {
        prompts.modalDrivers.push_back([id](CDialog& d) {
            EXPECT_EQ(d.GetTemplateID(), 817u);
            d.EndDialog(id == 43118u ? IDOK : IDCANCEL);
        });
    }
    prompts.modalDrivers.push_back([this](CDialog& d) {
        auto& dlg = dynamic_cast<CLogInDlg&>(d);
        dlg.GetYearFile().SetFile(path, "102");
        dlg.EndDialog(IDOK);
    });
    Command(43117);
    Command(43118);
    EXPECT_TRUE(prompts.modalDrivers.empty());
    EXPECT_EQ(app.GetOperatorNumber(), CString("102"));
    // The rest record what they opened; the carry-forward opens only beside an earlier year file.
    ASSERT_FALSE(vxtest::MakeYearFile(app, CString(dir.path().c_str()) + "/甲公司", 2005).IsEmpty());
    const size_t before = prompts.modalTemplates.size();
    for (UINT id : {43105u, 43107u, 43108u, 43109u, 43110u, 43123u, 43124u, 43130u}) Command(id);
    const std::vector<UINT> opened(prompts.modalTemplates.begin() + static_cast<long>(before),
                                   prompts.modalTemplates.end());
    EXPECT_EQ(opened, (std::vector<UINT>{812, 813, 816, 809, 814, 797, 819, 795}));
}

TEST_F(SystemCommandsTest, NewAndOpenShowTheHiddenTabBarFirst) {
    app.ShowTemplateBar(FALSE);
    ASSERT_FALSE(app.IsTemplateBarVisible());
    EXPECT_TRUE(Command(ID_FILE_NEW));
    EXPECT_TRUE(app.IsTemplateBarVisible());
    app.ShowTemplateBar(FALSE);
    EXPECT_TRUE(Command(ID_FILE_OPEN));
    EXPECT_TRUE(app.IsTemplateBarVisible());
}

TEST_F(SystemCommandsTest, CompactionShrinksTheFileKeepsItsRowsAndLogs) {
    Bloat();
    const int operators = Rows("OPR"), params = Rows("SysCsTab");
    Db()->Close();
    const long long bloated = Bytes(path);
    OpenDatabase(Db(), path);
    Command(43113);
    const long long after = Bytes(path);
    EXPECT_LT(after, bloated);
    EXPECT_EQ(LastMessage(), "当前年度文件：“" + path + "”\n" +
                                 FormatString("\t整理前：%lld个字节\n\t整理后：%lld个字节\n\t压缩了：%lld个字节",
                                              bloated, after, bloated - after));
    ASSERT_TRUE(Db()->IsOpen());
    EXPECT_EQ(Rows("OPR"), operators);
    EXPECT_EQ(Rows("SysCsTab"), params);
    EXPECT_FALSE(vx::FileExists(Work()));
    EXPECT_EQ(LogEntries(8), 1);

    // Compacted already: the copy is no smaller, the file stays as it was.
    Db()->Close();
    const std::string bytes = ReadBytes(path);
    OpenDatabase(Db(), path);
    Command(43113);
    Db()->Close();
    EXPECT_EQ(ReadBytes(path), bytes);
    OpenDatabase(Db(), path);
    const long long size = static_cast<long long>(bytes.size());
    EXPECT_EQ(LastMessage(),
              "当前年度文件：“" + path + "”\n" +
                  FormatString("\t整理前：%lld个字节\n\t整理后：%lld个字节\n\t压缩了：0个字节", size, size));
    EXPECT_TRUE(app.exitCodes.empty());
}

TEST_F(SystemCommandsTest, ALeftOverWorkFileStopsOneRunAndIsRemoved) {
    { std::ofstream(vx::NativePath(Work())) << "left over"; }
    Command(43113);
    EXPECT_EQ(LastMessage(), "“" + Work() + "” 已存在！");
    EXPECT_FALSE(vx::FileExists(Work()));
    EXPECT_EQ(LogEntries(8), 0);
    Command(43113);
    EXPECT_EQ(LastMessage().Find("当前年度文件：“"), 0);
    EXPECT_EQ(LogEntries(8), 1);
}

TEST_F(SystemCommandsTest, AFileAnotherHolderHasStaysAsItWas) {
    Bloat();
    const int params = Rows("SysCsTab");
    CDaoDatabase other;
    ASSERT_TRUE(OpenDatabase(&other, path));
    Command(43113);
    EXPECT_EQ(LastMessage(), "删除数据库文件“" + path + "” 失败！");
    EXPECT_EQ(prompts.messages.back().type & MB_ICONERROR, static_cast<UINT>(MB_ICONERROR));
    EXPECT_FALSE(vx::FileExists(Work()));
    other.Close();
    ASSERT_TRUE(Db()->IsOpen());
    EXPECT_EQ(Rows("SysCsTab"), params);
    EXPECT_EQ(LogEntries(8), 0);
}

TEST_F(SystemCommandsTest, LogCompactionNeedsTheSwitchAndReportsTheLogFile) {
    const CString log = app.m_logDatabase.GetName();
    Command(43114);
    EXPECT_EQ(LastMessage().Find("当前日志文件：“"), 0);
    EXPECT_GE(LastMessage().Find(log), 0);
    EXPECT_TRUE(app.m_logDatabase.IsOpen());
    EXPECT_EQ(LogEntries(9), 1);
    EXPECT_FALSE(vx::FileExists(log + "_qxCopy"));

    app.m_bLogSwitch = FALSE;
    Command(43114);
    EXPECT_EQ(LastMessage(), CString("日志开关未打开！"));
    EXPECT_EQ(prompts.messages.back().type & MB_ICONERROR, static_cast<UINT>(MB_ICONERROR));
    app.m_bLogSwitch = TRUE;
}

TEST_F(SystemCommandsTest, TheExportWritesTheDescriptionAndEveryModulesData) {
    const CString before = vx::GetCurrentFolder();
    const CString out = CString(dir.path().c_str()) + "/接口";
    vx::CreateFolderTree(out);
    ASSERT_TRUE(app.ExportInterface(out + "/"));
    EXPECT_EQ(CString(ReadBytes(out + "/GSSM.TXT").c_str()), app.GetExportFormat());
    EXPECT_GE(app.GetExportFormat().Find("探测格式"), 0);
    EXPECT_EQ(vxtest::ExportProbeModule::exportFolders, std::vector<CString>{vx::AbsolutePath(out)});
    EXPECT_EQ(vx::GetCurrentFolder(), before);

    // A folder that cannot hold the file: the message, nothing exported.
    { std::ofstream(vx::NativePath(out + "/plain")) << "x"; }
    EXPECT_FALSE(app.ExportInterface(out + "/plain/sub"));
    EXPECT_EQ(LastMessage(), CString("创建格式文件失败！"));
    EXPECT_EQ(vxtest::ExportProbeModule::exportFolders.size(), 1u);
    EXPECT_EQ(vx::GetCurrentFolder(), before);

    // The command asks for the folder first; cancelled, nothing happens.
    prompts.modalDrivers.push_back([](CDialog& d) { d.EndDialog(IDCANCEL); });
    Command(43132);
    EXPECT_EQ(vxtest::ExportProbeModule::exportFolders.size(), 1u);
}

}  // namespace

namespace {

// What the print set-up showed: its title, its default button's text, whether it offered
// pages, copies or the printer's properties, and the PDF printer's file as it opened.
// Texts in UTF-8.
struct SetupSeen {
    std::string title, defaultButton, file;
    bool offersMore = true;
};

std::string Utf8(const char16_t* text) { return QString::fromUtf16(text).toStdString(); }

SetupSeen LookAtSetup(QWidget* dlg) {
    SetupSeen seen;
    seen.title = dlg->windowTitle().toStdString();
    for (auto* b : dlg->findChildren<QPushButton*>())
        if (b->isDefault() && b->isVisible()) seen.defaultButton = b->text().toStdString();
    seen.offersMore = false;
    for (const char* name : {"properties", "copies", "printRange", "from", "collate"})
        if (auto* w = dlg->findChild<QWidget*>(QString::fromLatin1(name)); w && w->isVisible()) seen.offersMore = true;
    for (auto* b : dlg->findChildren<QPushButton*>())
        if (b->isVisible() && b->text().contains(QString::fromUtf16(u"选项"))) seen.offersMore = true;
    if (auto* edit = dlg->findChild<QLineEdit*>(QStringLiteral("filename")); edit && edit->isEnabled())
        seen.file = edit->text().toStdString();
    return seen;
}

}  // namespace

// 文件→打印设置 is the set-up of the run's printer: titled and confirmed as such, without
// the pages and copies of a print run; the PDF printer and its file chosen there are the
// printer the run's prints then take, and the set-up opens on them again.
TEST_F(SystemCommandsTest, PrintSetupChoosesTheRunsPrinterAndSaysSo) {
    // Qt's own dialogs, not the test's answers, while the test runs.
    struct QtDialogs {
        vx::win::PromptHook* answers = vx::win::SetPromptHook(nullptr);
        ~QtDialogs() { vx::win::SetPromptHook(answers); }
    } qtDialogs;
    const std::string file = dir.file("setup.pdf");
    SetupSeen first, second;
    vxtest::OnNextModalWindow([&](QWidget* dlg) {
        first = LookAtSetup(dlg);
        // The PDF printer, the list's last entry, whatever print queues the machine has.
        auto* printers = dlg->findChild<QComboBox*>(QStringLiteral("printers"));
        ASSERT_NE(printers, nullptr);
        printers->setFocus();
        vxtest::KeyAsTyped(printers, Qt::Key_End, Qt::NoModifier, "End");
        auto* edit = dlg->findChild<QLineEdit*>(QStringLiteral("filename"));
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        edit->selectAll();
        vxtest::TextAsTyped(edit, QString::fromStdString(file));
        vxtest::KeyAsTyped(edit, Qt::Key_Return, Qt::NoModifier, "Return");
    });
    EXPECT_TRUE(vxtest::ChooseMenuCommand(frame, ID_FILE_PRINT_SETUP));
    EXPECT_EQ(first.title, Utf8(u"打印设置"));
    EXPECT_EQ(first.defaultButton, Utf8(u"确定"));
    EXPECT_FALSE(first.offersMore);
    CQxPrinterSettings& printer = app.GetPrinterSettings();
    EXPECT_TRUE(printer.HasPrinter());
    EXPECT_EQ(printer.GetPrinterName(), CString());
    EXPECT_EQ(vx::NativePath(printer.GetPdfFile()), file);

    // Opened again: on the run's printer; Escape keeps it.
    vxtest::OnNextModalWindow([&](QWidget* dlg) {
        second = LookAtSetup(dlg);
        vxtest::KeyAsTyped(dlg, Qt::Key_Escape, Qt::NoModifier, "Escape");
    });
    EXPECT_TRUE(vxtest::ChooseMenuCommand(frame, ID_FILE_PRINT_SETUP));
    EXPECT_EQ(second.title, Utf8(u"打印设置"));
    EXPECT_EQ(second.file, file);
    EXPECT_EQ(vx::NativePath(printer.GetPdfFile()), file);
    EXPECT_FALSE(std::filesystem::exists(file));  // a set-up prints nothing
}
