// The report's export command: the proposed name, the chosen type, and a
// log entry only for a file that was written.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <vector>

#include "app/YearFileFixture.h"
#include "platform/base/FileSystem.h"
#include "platform/base/Workbook.h"
#include "report/designer/ui/ReportExportCommand.h"
#include "report/grid/QxbbData.h"
#include "support/TempDir.h"
#include "support/qt/TestPrompts.h"

namespace {

class LoggingApp : public CQxWinApp {
public:
    void LogExportDocument(const CString& note) override { logged.push_back(note); }
    std::vector<CString> logged;
};

class ReportExportCommandTest : public ::testing::Test {
protected:
    ReportExportCommandTest() {
        grid.nRowNum = 1;
        grid.nColNum = 2;
        grid.arCellText.Add("a");
        grid.arCellText.Add("\x01sum(A1:A3)");
    }
    vxtest::NamedApp<LoggingApp> app;
    vxtest::TestPrompts prompts;
    vxtest::TempDir dir;
    CQxbbData grid;
};

TEST_F(ReportExportCommandTest, AWrittenFileIsLoggedUnderTheReportsName) {
    const std::string path = dir.file("表.txt");
    prompts.fileAnswers.push_back(CString(path.c_str()));
    ASSERT_TRUE(ExportReportGrid(grid, 1, nullptr));
    ASSERT_EQ(prompts.fileRequests.size(), 1u);
    // A report without a name proposes the program's.
    EXPECT_NE(prompts.fileRequests[0].fileName.Find("Vexlor报表.txt"), -1);
    EXPECT_TRUE(std::filesystem::exists(vx::NativePath(path.c_str())));
    ASSERT_EQ(app.logged.size(), 1u);
    EXPECT_EQ(app.logged[0], CString("“Vexlor报表”导出：“") + path.c_str() + "”");
}

TEST_F(ReportExportCommandTest, NothingWrittenIsNothingLogged) {
    grid.sNa = "利润表";
    prompts.fileAnswers.push_back(std::nullopt);  // cancelled
    EXPECT_FALSE(ExportReportGrid(grid, 0, nullptr));
    EXPECT_NE(prompts.fileRequests[0].fileName.Find("利润表.txt"), -1);
    // A folder that cannot hold the file: the failure is shown.
    prompts.fileAnswers.push_back(CString(dir.file("gone/表.txt").c_str()));
    EXPECT_FALSE(ExportReportGrid(grid, 0, nullptr));
    // A workbook without a workbook writer: its message, no text under its name.
    vx::SetWorkbookWriterAvailable(FALSE);
    prompts.fileDrivers.push_back([](vxtest::FakeFileDialog& f) { f.ChooseType(2); });
    prompts.fileAnswers.push_back(CString(dir.file("表.xlsx").c_str()));
    EXPECT_FALSE(ExportReportGrid(grid, 0, nullptr));
    vx::SetWorkbookWriterAvailable(TRUE);
    EXPECT_FALSE(std::filesystem::exists(vx::NativePath(dir.file("表.xlsx").c_str())));
    EXPECT_TRUE(app.logged.empty());
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages[0].text.Find("保存文件“"), 0);
    EXPECT_EQ(prompts.messages[1].text, CString("创建 Excel 服务失败，可能是你没有安装Microsoft Excel软件！"));
}

}  // namespace
