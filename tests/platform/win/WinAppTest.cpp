// The application object's command line, profile settings and recent-file list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/CodePage.h"
#include "platform/win/CommandLineInfo.h"
#include "platform/win/RecentFileList.h"
#include "platform/win/WinApp.h"

namespace {

// The command line of the program (arguments written in the program's code
// page, given to it in the system's), parsed as the start-up parses it.
CCommandLineInfo Parse(const std::vector<std::string>& args) {
    const std::vector<std::string> saved = vx::win::GetCommandLineArguments();
    std::vector<std::string> native;
    for (const std::string& a : args) native.push_back(vx::GbkToUtf8(a));
    vx::win::SetCommandLineArguments(native);
    CCommandLineInfo info;
    CWinApp app;
    app.ParseCommandLine(info);
    vx::win::SetCommandLineArguments(saved);
    return info;
}

}  // namespace

TEST(CommandLine, ShellCommandsAndTheirFiles) {
    struct Case {
        std::vector<std::string> args;
        int command;
        const char* file;
        const char* printer;
    };
    const Case cases[] = {
        {{}, CCommandLineInfo::FileNew, "", ""},
        {{"/home/甲/2006.zpf"}, CCommandLineInfo::FileOpen, "/home/甲/2006.zpf", ""},
        {{"2006.zpf"}, CCommandLineInfo::FileOpen, "2006.zpf", ""},
        {{"-p", "2006.zpf"}, CCommandLineInfo::FilePrint, "2006.zpf", ""},
        {{"/p", "2006.zpf"}, CCommandLineInfo::FilePrint, "2006.zpf", ""},
        {{"2006.zpf", "/P"}, CCommandLineInfo::FilePrint, "2006.zpf", ""},
        {{"/pt", "2006.zpf", "打印机", "驱动", "端口"}, CCommandLineInfo::FilePrintTo, "2006.zpf", "打印机"},
        {{"-dde"}, CCommandLineInfo::FileDDE, "", ""},
        // A flag that means nothing here is passed over; the first file counts.
        {{"-x", "a.zpf", "b.zpf"}, CCommandLineInfo::FileOpen, "a.zpf", ""},
        // A path at the root is no flag unless it is one of the flag words.
        {{"/p.zpf"}, CCommandLineInfo::FileOpen, "/p.zpf", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.empty() ? std::string("(none)") : c.args[0]);
        const CCommandLineInfo info = Parse(c.args);
        EXPECT_EQ(info.m_nShellCommand, c.command);
        EXPECT_EQ(info.m_strFileName, CString(c.file));
        EXPECT_EQ(info.m_strPrinterName, CString(c.printer));
    }
    EXPECT_EQ(Parse({"/pt", "f", "p", "d", "o"}).m_strPortName, CString("o"));
}

TEST(Profile, SettingsLiveUnderTheRegistryKeyOnly) {
    CWinApp app("简易");
    // Before a registry key there is no profile.
    EXPECT_EQ(app.GetProfileString("节", "值", "缺省"), CString("缺省"));
    EXPECT_FALSE(app.WriteProfileString("节", "值", "一"));

    app.SetRegistryKey("测试公司");
    EXPECT_EQ(app.m_pszProfileName, CString("简易"));
    EXPECT_TRUE(app.WriteProfileString("节", "值", "一"));
    EXPECT_TRUE(app.WriteProfileInt("节", "数", 42));
    EXPECT_EQ(app.GetProfileString("节", "值"), CString("一"));
    EXPECT_EQ(app.GetProfileInt("节", "数", 0), 42u);
    EXPECT_EQ(app.GetProfileInt("节", "缺", 7), 7u);
    EXPECT_TRUE(app.WriteProfileString("节", "值", nullptr));
    EXPECT_EQ(app.GetProfileString("节", "值", "无"), CString("无"));
    EXPECT_TRUE(app.WriteProfileString("节", nullptr, nullptr));
    EXPECT_EQ(app.GetProfileInt("节", "数", 0), 0u);
}

TEST(Profile, RecentFilesKeepTheNewestFourAcrossRuns) {
    {
        CWinApp app("最近");
        app.SetRegistryKey("测试公司");
        app.LoadStdProfileSettings(4);
        ASSERT_TRUE(app.m_pRecentFileList);
        EXPECT_EQ(app.m_pRecentFileList->GetSize(), 4);
        for (const char* f : {"/a/1.zpf", "/a/2.zpf", "/a/3.zpf", "/a/4.zpf", "/a/5.zpf", "/A/3.ZPF"})
            app.AddToRecentFileList(f);
        // The same file again (case ignored) moves up; the oldest fell off.
        const CRecentFileList& list = *app.m_pRecentFileList;
        EXPECT_EQ(list[0], CString("/A/3.ZPF"));
        EXPECT_EQ(list[1], CString("/a/5.zpf"));
        EXPECT_EQ(list[2], CString("/a/4.zpf"));
        EXPECT_EQ(list[3], CString("/a/2.zpf"));
        app.ExitInstance();
    }
    CWinApp app("最近");
    app.SetRegistryKey("测试公司");
    app.LoadStdProfileSettings(4);
    EXPECT_EQ((*app.m_pRecentFileList)[0], CString("/A/3.ZPF"));
    EXPECT_EQ((*app.m_pRecentFileList)[3], CString("/a/2.zpf"));
    EXPECT_EQ(app.GetProfileString("Recent File List", "File2"), CString("/a/5.zpf"));
    app.m_pRecentFileList->Remove(0);
    EXPECT_EQ((*app.m_pRecentFileList)[0], CString("/a/5.zpf"));
    EXPECT_EQ((*app.m_pRecentFileList)[3], CString());
}
