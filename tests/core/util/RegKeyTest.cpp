/*
 * Checks registry-style keys kept in a store file, the file type registration built on them, the
 * lookup of special folders and the calling of a library's registration entry. The RegKeyTest
 * fixture gives each test its own store, but the desktop and MIME files go below XDG_DATA_HOME,
 * outside that store. Some tests write through vx::reg directly to produce data that CRegistryKey
 * then has to read. The home and XDG variables must be set before the tests run, since their
 * values are used without a null check.
 */
#include "core/util/RegKey.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/util/PathHelpers.h"
#include "platform/base/CodePage.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

const char kKey[] = "Software\\DaVediv\\测试\\标准版";

// Each test works on a store file of its own.
class RegKeyTest : public ::testing::Test {
protected:
    // The fixture object, and with it m_dir, is built before SetUp runs, so the folder is there
    // when the store is pointed into it.
    void SetUp() override { vx::reg::SetStoreFile(m_dir.file("registry.txt")); }
    // Runs before m_dir is destroyed, so the store no longer points into the folder when that goes
    // away.
    void TearDown() override { vx::reg::SetStoreFile(""); }
    vxtest::TempDir m_dir;
};

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string, so
// the searches for expected text then fail.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

// A missing value and an empty one both leave the text empty; only the return value tells them
// apart. The text is filled with "old" or "x" beforehand to show that a failed read clears it.
TEST_F(RegKeyTest, WriteReadAndDeleteValues) {
    CRegistryKey key;
    CString text = "old";
    EXPECT_FALSE(key.ReadValue(HKEY_CURRENT_USER, kKey, "DataDir", text));
    EXPECT_EQ(text, "");

    // Writing creates the missing keys of the path.
    EXPECT_TRUE(key.WriteValue(HKEY_CURRENT_USER, kKey, "DataDir", "/home/a/Vexlor数据"));
    EXPECT_TRUE(key.WriteValue(HKEY_CURRENT_USER, kKey, "Opno", "101"));
    EXPECT_TRUE(key.WriteValue(HKEY_CURRENT_USER, kKey, "Empty", ""));
    EXPECT_TRUE(key.ReadValue(HKEY_CURRENT_USER, kKey, "DataDir", text));
    EXPECT_EQ(text, "/home/a/Vexlor数据");
    EXPECT_TRUE(key.ReadValue(HKEY_CURRENT_USER, kKey, "Empty", text));
    EXPECT_EQ(text, "");
    text = "x";
    EXPECT_FALSE(key.ReadValue(HKEY_CURRENT_USER, kKey, "Missing", text));
    EXPECT_EQ(text, "");

    EXPECT_TRUE(key.DeleteValue(HKEY_CURRENT_USER, kKey, "Opno"));
    EXPECT_FALSE(key.ReadValue(HKEY_CURRENT_USER, kKey, "Opno", text));
    EXPECT_FALSE(key.DeleteValue(HKEY_CURRENT_USER, kKey, "Opno"));
    EXPECT_FALSE(key.DeleteValue(HKEY_CURRENT_USER, "Software\\Nowhere", "Opno"));

    // A key with subkeys is not deleted by DeleteKey.
    EXPECT_FALSE(key.DeleteKey(HKEY_CURRENT_USER, "Software\\DaVediv"));
    // Values do not prevent the deletion: DataDir and Empty are still in this key.
    EXPECT_TRUE(key.DeleteKey(HKEY_CURRENT_USER, kKey));
    EXPECT_FALSE(key.ReadValue(HKEY_CURRENT_USER, kKey, "DataDir", text));
}

// QueryValue works on a key the object already holds and returns an error code, unlike ReadValue,
// which takes root and path itself. Closing without a held key is no error.
TEST_F(RegKeyTest, QueryValueNeedsAHeldKey) {
    CRegistryKey key;
    CString text;
    EXPECT_EQ(key.QueryValue("DataDir", text), ERROR_INVALID_HANDLE);
    EXPECT_EQ(key.Close(), 0);
}

TEST_F(RegKeyTest, ReadsTextUpToTheFirstZeroAndNumbersAsText) {
    HKEY h = nullptr;
    ASSERT_EQ(vx::reg::CreateKey(HKEY_CURRENT_USER, kKey, &h), ERROR_SUCCESS);
    const char withZero[] = "ab\0cd";
    // The size is 6: "ab", a zero, "cd" and the closing zero. Reading stops at the first zero and
    // gives "ab".
    vx::reg::SetValue(h, "Zero", REG_SZ, withZero, sizeof withZero);
    // Three bytes are stored without a closing zero, so the reader has to respect the stored
    // length.
    vx::reg::SetValue(h, "NoZero", REG_SZ, "xyz", 3);
    // 65 is also the code of "A": reading the raw bytes as text would give "A" instead of "65".
    vx::reg::SetDword(h, "Number", 65);
    vx::reg::CloseKey(h);

    CRegistryKey key;
    CString text;
    EXPECT_TRUE(key.ReadValue(HKEY_CURRENT_USER, kKey, "Zero", text));
    EXPECT_EQ(text, "ab");
    EXPECT_TRUE(key.ReadValue(HKEY_CURRENT_USER, kKey, "NoZero", text));
    EXPECT_EQ(text, "xyz");
    EXPECT_TRUE(key.ReadValue(HKEY_CURRENT_USER, kKey, "Number", text));
    EXPECT_EQ(text, "65");
}

// These names come out differently in each mode: as written 10, 9, 100; by number 9, 10, 100; by
// name 10, 100, 9, because text is compared character by character.
TEST_F(RegKeyTest, EnumValuesInEachSortMode) {
    CRegistryKey key;
    for (const char* name : {"10", "9", "100"}) key.WriteValue(HKEY_CURRENT_USER, kKey, name, CString("v") + name);
    CStringArray names, texts;
    // Shows that EnumValues empties the arrays before filling them; otherwise "stale" would lead
    // the first list.
    names.Add("stale");
    auto joined = [](const CStringArray& a) {
        CString r;
        for (const CString& s : a) r += s + ";";
        return r;
    };
    EXPECT_TRUE(key.EnumValues(HKEY_CURRENT_USER, kKey, names, texts, CRegistryKey::kNoSort));
    EXPECT_EQ(joined(names), "10;9;100;");  // the order of writing
    EXPECT_EQ(joined(texts), "v10;v9;v100;");
    EXPECT_TRUE(key.EnumValues(HKEY_CURRENT_USER, kKey, names, texts, CRegistryKey::kSortByNumber));
    EXPECT_EQ(joined(names), "9;10;100;");
    // The texts move together with their names when sorting, so one index belongs to the same
    // value in both arrays.
    EXPECT_EQ(joined(texts), "v9;v10;v100;");
    EXPECT_TRUE(key.EnumValues(HKEY_CURRENT_USER, kKey, names, texts, CRegistryKey::kSortByName));
    EXPECT_EQ(joined(names), "10;100;9;");
    EXPECT_EQ(joined(texts), "v10;v100;v9;");

    // A failed call must not leave the three entries of the previous one behind.
    EXPECT_FALSE(key.EnumValues(HKEY_CURRENT_USER, "Software\\Nowhere", names, texts, 0));
    EXPECT_EQ(names.GetSize(), 0);
    EXPECT_EQ(texts.GetSize(), 0);
}

TEST_F(RegKeyTest, EnumSubKeysAndDeleteTree) {
    CRegistryKey key;
    const CString root = "Software\\Tree";
    key.WriteValue(HKEY_CURRENT_USER, root, "a", "1");
    key.WriteValue(HKEY_CURRENT_USER, root + "\\B", "b", "2");
    key.WriteValue(HKEY_CURRENT_USER, root + "\\B\\C", "c", "3");
    key.WriteValue(HKEY_CURRENT_USER, root + "\\B\\D", "", "4");
    key.WriteValue(HKEY_CURRENT_USER, root + "\\E", "e", "5");
    // Lies beside the tree and is read at the end to show that DeleteTree removes nothing outside
    // its root.
    key.WriteValue(HKEY_CURRENT_USER, "Software\\Keep", "k", "6");

    CStringArray names;
    // Lists direct children only: C and D, which lie below B, do not appear.
    EXPECT_TRUE(key.EnumSubKeys(HKEY_CURRENT_USER, root, names));
    ASSERT_EQ(names.GetSize(), 2);
    EXPECT_EQ(names[0], "B");
    EXPECT_EQ(names[1], "E");
    EXPECT_FALSE(key.EnumSubKeys(HKEY_CURRENT_USER, root + "\\Nowhere", names));
    EXPECT_EQ(names.GetSize(), 0);

    EXPECT_TRUE(key.DeleteAllValues(HKEY_CURRENT_USER, root + "\\E"));
    CStringArray texts;
    // The key itself survives the removal of its values: the call succeeds with an empty list,
    // whereas a missing key would give FALSE.
    EXPECT_TRUE(key.EnumValues(HKEY_CURRENT_USER, root + "\\E", names, texts, 0));
    EXPECT_EQ(names.GetSize(), 0);
    EXPECT_TRUE(key.DeleteAllValues(HKEY_CURRENT_USER, root + "\\E"));  // none left: still TRUE

    // Unlike DeleteKey, this also removes a key that has subkeys. The second call fails because
    // the root is gone.
    EXPECT_TRUE(key.DeleteTree(HKEY_CURRENT_USER, root));
    EXPECT_FALSE(key.EnumSubKeys(HKEY_CURRENT_USER, root, names));
    EXPECT_FALSE(key.DeleteTree(HKEY_CURRENT_USER, root));
    CString text;
    EXPECT_TRUE(key.ReadValue(HKEY_CURRENT_USER, "Software\\Keep", "k", text));
    EXPECT_EQ(text, "6");
}

TEST_F(RegKeyTest, RegisterFileTypeWritesTheStoreAndTheDesktopEntry) {
    const fs::path dataHome = std::getenv("XDG_DATA_HOME");
    const fs::path home = std::getenv("HOME");
    // With position 0, rfind can match only at the start, so the result 0 means that the data home
    // begins with the home path. The assertion comes before the registration because that writes
    // real files there.
    ASSERT_EQ(dataHome.string().rfind(home.string(), 0), 0u) << "tests run in a temporary home";

    RegisterFileType("zpf", "Vexlor 账套数据", "/opt/vexlor/bin/vexlor", "4.6");
    CRegistryKey key;
    CString text;
    EXPECT_TRUE(key.ReadValue(HKEY_CLASSES_ROOT, ".zpf", "", text));
    // The extension key holds only the name of a class, built as extension plus "File".
    // Description, icon and open command are stored under that class.
    EXPECT_EQ(text, "zpfFile");
    EXPECT_TRUE(key.ReadValue(HKEY_CLASSES_ROOT, "zpfFile", "", text));
    EXPECT_EQ(text, "Vexlor 账套数据");
    EXPECT_TRUE(key.ReadValue(HKEY_CLASSES_ROOT, "zpfFile\\DefaultIcon", "", text));
    EXPECT_EQ(text, "/opt/vexlor/bin/vexlor,1");
    EXPECT_TRUE(key.ReadValue(HKEY_CLASSES_ROOT, "zpfFile\\shell\\open\\command", "", text));
    EXPECT_EQ(text, "/opt/vexlor/bin/vexlor \"%1\"");

    const std::string entry = ReadFile(dataHome / "applications" / "vexlor-zpf.desktop");
    // The quotes enclose the program only; %f, which the desktop replaces by the file, has to stay
    // outside them.
    EXPECT_NE(entry.find("Exec=\"/opt/vexlor/bin/vexlor\" %f\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("MimeType=application/x-vexlor-zpf;\n"), std::string::npos);
    // The entry is written in UTF-8 while the literals here are GBK, so the expected name is
    // converted before the search.
    EXPECT_NE(entry.find("Name=Vexlor " + vx::GbkToUtf8("账套数据") + "\n"), std::string::npos);
    const std::string mime = ReadFile(dataHome / "mime" / "packages" / "vexlor-zpf.xml");
    EXPECT_NE(mime.find("<glob pattern=\"*.zpf\"/>"), std::string::npos) << mime;
    // The type has to be the same in both files: the MIME package maps *.zpf to it, and the
    // desktop entry maps it to the program.
    EXPECT_NE(mime.find("type=\"application/x-vexlor-zpf\""), std::string::npos);

    // Registering again at the next start leaves unchanged files alone.
    struct stat before {}, after {};
    ASSERT_EQ(stat((dataHome / "applications" / "vexlor-zpf.desktop").c_str(), &before), 0);
    RegisterFileType("zpf", "Vexlor 账套数据", "/opt/vexlor/bin/vexlor", "4.6");
    ASSERT_EQ(stat((dataHome / "applications" / "vexlor-zpf.desktop").c_str(), &after), 0);
    // A file replaced by a newly created one would normally have another inode, so equal numbers
    // show that the first one was kept.
    EXPECT_EQ(before.st_ino, after.st_ino);
}

// The first three cases have a usable extension and fail on the version; the other four have
// version 4.6 and fail on the extension. A backslash would split the registry key, and "../e"
// would put a path into the file name.
TEST_F(RegKeyTest, RegisterFileTypeWritesNothingForOldVersionsOrOddExtensions) {
    const fs::path apps = fs::path(std::getenv("XDG_DATA_HOME")) / "applications";
    CRegistryKey key;
    CString text;
    struct Case {
        const char* extension;
        const char* version;
    } cases[] = {
        {"aaa", "3.5"}, {"bbb", "S1"}, {"ccc", "standard"}, {"", "4.6"}, {"a\\b", "4.6"}, {"x y", "4.6"}, {"../e", "4.6"},
    };
    for (const Case& c : cases) {
        RegisterFileType(c.extension, "desc", "/opt/vexlor", c.version);
        EXPECT_FALSE(key.ReadValue(HKEY_CLASSES_ROOT, CString(".") + c.extension, "", text)) << c.extension;
        EXPECT_FALSE(fs::exists(apps / (std::string("vexlor-") + c.extension + ".desktop"))) << c.extension;
    }
    CStringArray names;
    // With "a\b" accepted, the class name "a\bFile" would have created a key "a" with a subkey.
    EXPECT_FALSE(key.EnumSubKeys(HKEY_CLASSES_ROOT, "a", names));
}

TEST_F(RegKeyTest, ExecLineQuotesTheProgram) {
    RegisterFileType("qx", "d", "/opt/my $dir/vexlor%", "4.6");
    const std::string entry = ReadFile(fs::path(std::getenv("XDG_DATA_HOME")) / "applications" / "vexlor-qx.desktop");
    // The file holds two backslashes before the dollar sign: one level is removed when the entry
    // is read as a string, the other when the quoted argument is parsed. A percent sign is doubled
    // because a single one starts a field code such as %f.
    EXPECT_NE(entry.find("Exec=\"/opt/my \\\\$dir/vexlor%%\" %f\n"), std::string::npos) << entry;
}

TEST(SpecialFolders, XdgFolders) {
    const std::string home = std::getenv("HOME");
    const std::string dataHome = std::getenv("XDG_DATA_HOME");
    const std::string vexlorHome = std::getenv("VEXLOR_HOME");
    EXPECT_EQ(GetSpecialFolder(kFolderWindows), FromFsPath(dataHome));
    EXPECT_EQ(GetSpecialFolder(kFolderSystem), FromFsPath(vexlorHome));
    EXPECT_EQ(GetSpecialFolder(kFolderCommonFiles), FromFsPath(vexlorHome));
    EXPECT_EQ(GetSpecialFolder(kFolderProgramFiles), FromFsPath(dataHome));
    // This default holds only while no user-dirs.dirs names a desktop, so it is checked before
    // that file is written below.
    EXPECT_EQ(GetSpecialFolder(kFolderDesktop), FromFsPath(home + "/Desktop"));
    EXPECT_EQ(GetSpecialFolder(kFolderStartMenu), FromFsPath(dataHome + "/applications"));
    EXPECT_EQ(GetSpecialFolder(kFolderPrograms), FromFsPath(dataHome + "/applications"));
    // The system may return the folder with a slash at the end, while the helper's answer has
    // none. The length check keeps a bare "/" intact.
    std::string temp = fs::temp_directory_path().string();
    while (temp.size() > 1 && temp.back() == '/') temp.pop_back();
    EXPECT_EQ(GetSpecialFolder(kFolderTemp), FromFsPath(temp));
    EXPECT_EQ(GetSpecialFolder(kFolderCurrent), FromFsPath(fs::current_path()));
    EXPECT_EQ(GetSpecialFolder(9), "");
    EXPECT_EQ(GetSpecialFolder(-1), "");

    // The desktop named in the user's folder settings.
    const std::string dirs = std::string(std::getenv("XDG_CONFIG_HOME")) + "/user-dirs.dirs";
    // $HOME has to be expanded, and the UTF-8 name has to come back as GBK. The temporary stream
    // is closed at the end of the statement, before the lookup reads the file.
    std::ofstream(dirs) << "# comment\nXDG_DESKTOP_DIR=\"$HOME/" << vx::GbkToUtf8("桌面") << "\"\n";
    EXPECT_EQ(GetSpecialFolder(kFolderDesktop), FromFsPath(home) + "/桌面");
    // Removed so that later lookups in the same configuration folder get the default desktop
    // again.
    fs::remove(dirs);
}

TEST(ControlFiles, RegisterServerFileCallsTheEntry) {
    EXPECT_FALSE(RegisterServerFile(""));
    vxtest::TempDir dir;
    const CString notLibrary = CString(dir.file("x.so").c_str());
    std::ofstream(dir.file("x.so")) << "not a library";
    // An existing file that is no library gives FALSE, just like a missing one.
    EXPECT_FALSE(RegisterServerFile(notLibrary));
    EXPECT_FALSE(RegisterServerFile(CString(dir.file("missing.so").c_str())));

    const CString module = VX_TEST_REGSERVER;
    EXPECT_FALSE(UnregisterServerFile(module));  // the module has no such entry
    // The sign decides: 0x80004005 has its top bit set and is negative in 32 bits, but it would
    // count as positive if kept in a wider type.
    setenv("VX_REGSERVER_RESULT", "0x80004005", 1);
    EXPECT_FALSE(RegisterServerFile(module));  // a failure result (32 bits, negative)
    setenv("VX_REGSERVER_RESULT", "1", 1);
    EXPECT_TRUE(RegisterServerFile(module));  // positive results are successes too
    unsetenv("VX_REGSERVER_RESULT");
    EXPECT_TRUE(RegisterServerFile(module));
    // Still loaded after success: the same module instance has counted both calls.
    void* loaded = dlopen(VX_TEST_REGSERVER, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(loaded, nullptr);
    auto calls = reinterpret_cast<int (*)()>(dlsym(loaded, "RegServerCalls"));
    ASSERT_NE(calls, nullptr);
    EXPECT_GE(calls(), 1);
    // Gives back only the reference taken by the dlopen above.
    dlclose(loaded);
}
