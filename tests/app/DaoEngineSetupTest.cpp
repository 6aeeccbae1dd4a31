// The database engine check at start-up: test database, state value and the
// one message of a failed test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "app/DaoEngineSetup.h"
#include "core/util/RegKey.h"
#include "platform/base/FileSystem.h"
#include "platform/base/MessageBoxPort.h"
#include "platform/base/ProgramFolders.h"
#include "platform/dao/DaoDatabase.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Checks the engine test made at start-up, which creates or opens DaoJet.MDB in the program's
// folder and records the outcome as "1" or "0" in the registry value DaoJet. The product number
// and edition here select the registry key, which the fixture clears before and after each test.
// Message boxes go to RecordMessage, so a failed check shows up as an entry in g_messages and not
// as a window. The path functions are tested on plain strings, without the fixture.
constexpr int kProduct = 7;
constexpr const char* kEdition = "标准版";

// Global because RecordMessage is a free function and cannot reach the fixture. SetUp empties it,
// so no message carries over from one test to the next.
std::vector<std::pair<CString, UINT>> g_messages;

int RecordMessage(const CString& text, UINT type) {
    g_messages.emplace_back(text, type);
    return vx::kIdOk;
}

// Replaces any earlier content. The folder must exist already, since ofstream does not create one.
void WriteFile(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

class DaoEngineSetup : public ::testing::Test {
protected:
    void SetUp() override {
        g_messages.clear();
        m_prev = vx::SetMessageBoxHandler(&RecordMessage);
        m_key = GetDaoEngineStateKey(kProduct, kEdition);
        // The registry outlives the test run, so a value left by an interrupted run has to go
        // before the test starts.
        CRegistryKey().DeleteValue(HKEY_CURRENT_USER, m_key, "DaoJet");
    }
    void TearDown() override {
        vx::SetMessageBoxHandler(m_prev);
        CRegistryKey().DeleteValue(HKEY_CURRENT_USER, m_key, "DaoJet");
    }

    // The state value, or "<missing>".
    CString State() {
        CString text;
        if (!CRegistryKey().ReadValue(HKEY_CURRENT_USER, m_key, "DaoJet", text)) return "<missing>";
        return text;
    }
    // A failed ASSERT only leaves this method, and the calling test goes on.
    void SetState(const char* text) { ASSERT_TRUE(CRegistryKey().WriteValue(HKEY_CURRENT_USER, m_key, "DaoJet", text)); }

    vx::MessageBoxHandler m_prev = nullptr;
    CString m_key;
};

// The last path separator ends the folder, and backslashes come back as forward slashes. A program
// directly under the root gives an empty folder, as an empty path does.
TEST(DaoEngineSetupPaths, TheTestFolderIsTheProgramsOwnFolder) {
    // Never the parent: that of the data folder is the user's data home, shared with other programs.
    const std::pair<const char*, const char*> cases[] = {
        {"/home/u/.local/share/vexlor/vexlor.exe", "/home/u/.local/share/vexlor"},
        {"/opt/vexlor/vexlor.exe", "/opt/vexlor"},
        {"C:\\Vexlor\\Bin\\vexlor.exe", "C:/Vexlor/Bin"},
        {"/vexlor/vexlor.exe", "/vexlor"},
        {"/vexlor.exe", ""},
        {"", ""},
    };
    for (const auto& [program, folder] : cases) EXPECT_EQ(GetDaoEngineTestFolder(program), folder) << program;
    // The key ends with the product number and then the edition, so two editions of a product keep
    // separate states.
    EXPECT_EQ(GetDaoEngineStateKey(12, "ED"), "Software\\ZuDoro\\12\\ED");
}

TEST_F(DaoEngineSetup, FirstStartCreatesTheTestDatabaseInTheProgramsFolderAndRemembersSuccess) {
    const CString testDb = vx::DataFolder() + "/DaoJet.MDB";
    // The parent of the data folder, where the check must not leave a file.
    const CString outside = vx::FromNativePath(fs::path(vx::NativePath(vx::DataFolder())).parent_path().string()) +
                            "/DaoJet.MDB";
    // Makes this a first start. The result is not checked, because there may be no file to delete.
    DaoDeleteDatabaseFile(testDb);

    EXPECT_TRUE(CheckDatabaseEngine(kProduct, kEdition));
    EXPECT_TRUE(vx::FileExists(testDb));
    EXPECT_FALSE(vx::FileExists(outside)) << "nothing in the folder that holds the data folder";
    EXPECT_EQ(State(), "1");
    EXPECT_TRUE(g_messages.empty());
    CDaoDatabase db;
    // Opening the file proves that it is a usable database and not just a file of that name. It is
    // closed again before the next check opens it.
    EXPECT_NO_THROW(db.Open(testDb));
    db.Close();

    // Every later start opens the test database again and changes nothing.
    EXPECT_TRUE(CheckDatabaseEngine(kProduct, kEdition));
    EXPECT_EQ(State(), "1");
    EXPECT_TRUE(g_messages.empty());
    EXPECT_TRUE(DaoDeleteDatabaseFile(testDb));
}

TEST_F(DaoEngineSetup, NoFolderOrAMissingOneDoesNothing) {
    vxtest::TempDir tmp;
    // The first path gives an empty folder name, and the other two name folders that do not exist.
    for (const std::string& program : {std::string("/vexlor.exe"), std::string("/vexlor-missing/vexlor.exe"),
                                      tmp.file("gone/prog/vexlor.exe")}) {
        // With "0" stored beforehand, a check that wrote a success or removed the value would be
        // noticed. Skipping the test returns TRUE but records nothing.
        SetState("0");
        EXPECT_TRUE(CheckDatabaseEngine(kProduct, kEdition, program.c_str())) << program;
        EXPECT_EQ(State(), "0") << program;
        EXPECT_TRUE(g_messages.empty()) << program;
    }
    // The check must not create the missing folders on its way to the test database.
    EXPECT_FALSE(fs::exists(tmp.file("gone")));
}

TEST_F(DaoEngineSetup, FailedTestNamesTheFolderOnceInstallsNothingAndTestsAgainNextStart) {
    vxtest::TempDir tmp;
    fs::create_directories(tmp.file("prog"));
    const std::string program = tmp.file("prog/vexlor.exe");
    const CString folder = vx::FromNativePath(tmp.file("prog"));
    WriteFile(tmp.file("prog/DaoJet.MDB"), std::string(4096, 'x'));  // the folder holds no usable database

    // Whatever the value says (missing, "1", or "0" after a failed test), every start tests.
    for (const char* before : {"<missing>", "1", "0"}) {
        g_messages.clear();
        // For "<missing>" the value is simply left absent, as SetUp or the end of the previous
        // round has deleted it.
        if (CString(before) != "<missing>") SetState(before);
        EXPECT_FALSE(CheckDatabaseEngine(kProduct, kEdition, program.c_str())) << before;
        EXPECT_EQ(State(), "0") << before;
        ASSERT_EQ(g_messages.size(), 1u) << before;
        const CString& text = g_messages[0].first;
        // A position of 0 means that the message begins with this sentence, including the folder
        // and the line break.
        EXPECT_EQ(text.Find("数据库引擎不能在文件夹“" + folder + "”中建立或打开数据库：\n"), 0) << text;
        // The position of the line break plus 1 is the length of the first line, so a longer text
        // has something after it.
        EXPECT_GT(text.GetLength(), text.Find("\n") + 1) << "the engine's own text follows";
        EXPECT_EQ(g_messages[0].second, vx::kMbOk | vx::kMbIconError);
        CRegistryKey().DeleteValue(HKEY_CURRENT_USER, m_key, "DaoJet");
    }
    // Nothing was installed beside the test database, nor outside the program's folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(tmp.file("prog")), fs::directory_iterator()), 1);
    EXPECT_EQ(std::distance(fs::directory_iterator(tmp.path()), fs::directory_iterator()), 1);

    // Once the folder can hold a database, the next start passes and remembers it.
    fs::remove(tmp.file("prog/DaoJet.MDB"));
    // Starts from the state a failed test leaves behind, to show that it does not block a later
    // success.
    SetState("0");
    g_messages.clear();
    EXPECT_TRUE(CheckDatabaseEngine(kProduct, kEdition, program.c_str()));
    EXPECT_TRUE(g_messages.empty());
    EXPECT_EQ(State(), "1");
    EXPECT_TRUE(DaoDeleteDatabaseFile(vx::FromNativePath(tmp.file("prog/DaoJet.MDB"))));
}

}  // namespace
