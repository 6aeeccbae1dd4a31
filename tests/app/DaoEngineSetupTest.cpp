// The database engine check at start-up: test database, state value, set-up
// of the engine files and the messages.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "app/DaoEngineSetup.h"
#include "core/util/RegKey.h"
#include "platform/base/CodePage.h"
#include "platform/base/FileSystem.h"
#include "platform/base/MessageBoxPort.h"
#include "platform/base/ProgramFolders.h"
#include "platform/dao/DaoDatabase.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

constexpr int kProduct = 7;
constexpr const char* kEdition = "标准版";

std::vector<std::pair<CString, UINT>> g_messages;

int RecordMessage(const CString& text, UINT type) {
    g_messages.emplace_back(text, type);
    return vx::kIdOk;
}

void WriteFile(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class DaoEngineSetup : public ::testing::Test {
protected:
    void SetUp() override {
        g_messages.clear();
        m_prev = vx::SetMessageBoxHandler(&RecordMessage);
        m_key = GetDaoEngineStateKey(kProduct, kEdition);
        CRegistryKey().DeleteValue(HKEY_CURRENT_USER, m_key, "DaoJet");
        RemoveEngineTargets();
    }
    void TearDown() override {
        vx::SetMessageBoxHandler(m_prev);
        CRegistryKey().DeleteValue(HKEY_CURRENT_USER, m_key, "DaoJet");
        RemoveEngineTargets();
    }

    // The state value, or "<missing>".
    CString State() {
        CString text;
        if (!CRegistryKey().ReadValue(HKEY_CURRENT_USER, m_key, "DaoJet", text)) return "<missing>";
        return text;
    }
    void SetState(const char* text) { ASSERT_TRUE(CRegistryKey().WriteValue(HKEY_CURRENT_USER, m_key, "DaoJet", text)); }

    static void RemoveEngineTargets() {
        int count = 0;
        const DaoEngineFile* files = GetDaoEngineFiles(count);
        for (int i = 0; i < count; ++i) {
            const CString path = GetDaoEngineTargetFolder(files[i].target) + "/" + files[i].name;
            std::error_code ec;
            fs::remove(vx::NativePath(path), ec);
        }
    }

    vx::MessageBoxHandler m_prev = nullptr;
    CString m_key;
};

TEST(DaoEngineSetupPaths, SourceFolderIsTheParentOfTheProgramFolder) {
    const std::pair<const char*, const char*> cases[] = {
        {"/home/u/.local/share/vexlor/vexlor.exe", "/home/u/.local/share"},
        {"/opt/vexlor/vexlor.exe", "/opt"},
        {"C:\\Vexlor\\Bin\\vexlor.exe", "C:/Vexlor"},
        {"/vexlor/vexlor.exe", ""},  // the program folder has no parent
        {"/vexlor.exe", ""},
        {"", ""},
    };
    for (const auto& [program, folder] : cases) EXPECT_EQ(GetDaoEngineSourceFolder(program), folder) << program;
    EXPECT_EQ(GetDaoEngineStateKey(12, "ED"), "Software\\ZuDoro\\12\\ED");
}

TEST_F(DaoEngineSetup, FirstStartCreatesTheTestDatabaseBesideTheProgramFolderAndRemembersSuccess) {
    const CString testDb = GetDaoEngineSourceFolder(GetExePath()) + "/DaoJet.MDB";
    ASSERT_FALSE(testDb.IsEmpty());
    DaoDeleteDatabaseFile(testDb);

    EXPECT_TRUE(CheckDatabaseEngine(kProduct, kEdition));
    EXPECT_TRUE(vx::FileExists(testDb));
    EXPECT_EQ(State(), "1");
    EXPECT_TRUE(g_messages.empty());
    CDaoDatabase db;
    EXPECT_NO_THROW(db.Open(testDb));
    db.Close();

    // Every later start opens the test database again and changes nothing.
    EXPECT_TRUE(CheckDatabaseEngine(kProduct, kEdition));
    EXPECT_EQ(State(), "1");
    EXPECT_TRUE(g_messages.empty());
    EXPECT_TRUE(DaoDeleteDatabaseFile(testDb));
}

TEST_F(DaoEngineSetup, NoParentFolderOrMissingParentDoesNothing) {
    vxtest::TempDir tmp;
    for (const std::string& program : {std::string("/vexlor.exe"), std::string("/vexlor/vexlor.exe"),
                                      tmp.file("gone/prog/vexlor.exe")}) {
        SetState("0");
        EXPECT_TRUE(CheckDatabaseEngine(kProduct, kEdition, program.c_str())) << program;
        EXPECT_EQ(State(), "0") << program;
        EXPECT_TRUE(g_messages.empty()) << program;
    }
    EXPECT_FALSE(fs::exists(tmp.file("gone")));
}

TEST_F(DaoEngineSetup, FailedTestWritesZeroAsksForARestartAndEndsStartUp) {
    vxtest::TempDir tmp;
    fs::create_directories(tmp.file("prog"));
    const std::string program = tmp.file("prog/vexlor.exe");
    WriteFile(tmp.file("DaoJet.MDB"), std::string(4096, 'x'));  // a damaged test database

    for (const char* before : {"<missing>", "1"}) {
        g_messages.clear();
        if (CString(before) == "1") SetState("1");
        EXPECT_FALSE(CheckDatabaseEngine(kProduct, kEdition, program.c_str())) << before;
        EXPECT_EQ(State(), "0") << before;
        ASSERT_EQ(g_messages.size(), 1u) << before;
        EXPECT_EQ(g_messages[0].first, "Access数据库引擎无法正常工作，请重新启动软件，系统会为您自动配置！");
        EXPECT_EQ(g_messages[0].second, vx::kMbOk | vx::kMbIconError);
        CRegistryKey().DeleteValue(HKEY_CURRENT_USER, m_key, "DaoJet");
    }
}

TEST_F(DaoEngineSetup, NextStartConfiguresWithoutATestAndReportsEachMissingFile) {
    vxtest::TempDir tmp;
    fs::create_directories(tmp.file("prog"));
    const std::string program = tmp.file("prog/vexlor.exe");
    const CString source = vx::FromNativePath(tmp.path());

    for (const char* before : {"0", ""}) {  // any text but "1" configures
        g_messages.clear();
        SetState(before);
        EXPECT_TRUE(CheckDatabaseEngine(kProduct, kEdition, program.c_str())) << before;
        EXPECT_EQ(State(), "1");
        EXPECT_FALSE(fs::exists(tmp.file("DaoJet.MDB"))) << "no test at this start";

        // Nothing is delivered here: every file is reported in table order.
        int count = 0;
        const DaoEngineFile* files = GetDaoEngineFiles(count);
        ASSERT_EQ(count, 12);
        ASSERT_EQ(g_messages.size(), 12u);
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(g_messages[i].first, "Access数据库引擎库文件：“" + source + "/" + files[i].name + "”不存在！");
            EXPECT_EQ(g_messages[i].second, vx::kMbOk | vx::kMbIconInformation);
        }
    }
    EXPECT_TRUE(vx::FolderExists(GetDaoEngineTargetFolder(kEngineSharedDaoFolder)));
    EXPECT_EQ(GetDaoEngineTargetFolder(kEngineSharedDaoFolder),
              GetSpecialFolder(kFolderCommonFiles) + "/MICROSOFT SHARED/DAO");
    EXPECT_EQ(GetDaoEngineTargetFolder(kEngineSystemFolder), GetSpecialFolder(kFolderSystem));

    // The start after the set-up tests the engine again.
    g_messages.clear();
    EXPECT_TRUE(CheckDatabaseEngine(kProduct, kEdition, program.c_str()));
    EXPECT_TRUE(g_messages.empty());
    EXPECT_TRUE(fs::exists(tmp.file("DaoJet.MDB")));
    EXPECT_TRUE(DaoDeleteDatabaseFile(vx::FromNativePath(tmp.file("DaoJet.MDB"))));
}

TEST_F(DaoEngineSetup, AMissingEngineFileIsReportedAndTheOthersAreStillCopied) {
    vxtest::TempDir tmp;
    fs::create_directories(tmp.file("prog"));
    const std::string program = tmp.file("prog/vexlor.exe");
    int count = 0;
    const DaoEngineFile* files = GetDaoEngineFiles(count);
    for (int i = 0; i < count; ++i) {
        if (std::string(files[i].name) != "MSJINT35.DLL") WriteFile(tmp.file(files[i].name), std::string("new ") + files[i].name);
    }
    // An older copy at its target is replaced.
    const CString oldTarget = GetDaoEngineTargetFolder(kEngineSystemFolder) + "/MSJET35.DLL";
    WriteFile(vx::NativePath(oldTarget), "old");

    SetState("0");
    EXPECT_TRUE(CheckDatabaseEngine(kProduct, kEdition, program.c_str()));
    EXPECT_EQ(State(), "1");
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_EQ(g_messages[0].first,
              "Access数据库引擎库文件：“" + vx::FromNativePath(tmp.file("MSJINT35.DLL")) + "”不存在！");
    for (int i = 0; i < count; ++i) {
        const std::string target = vx::NativePath(GetDaoEngineTargetFolder(files[i].target) + "/" + files[i].name);
        if (std::string(files[i].name) == "MSJINT35.DLL") EXPECT_FALSE(fs::exists(target));
        else EXPECT_EQ(ReadFile(target), std::string("new ") + files[i].name) << files[i].name;
    }
}

}  // namespace
