/*
 * Exercises a registry kept in a text file. The fixture points the store at a temporary file, and
 * the tests write through the key and value calls, then read back from the tree in memory or,
 * after naming the file again with SetStoreFile, from disk. Some tests look at the raw text or
 * plant their own, which pins the file format and how the store treats damage and outside changes.
 */
#include "platform/base/RegistryStore.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/TempDir.h"

using namespace vx::reg;

namespace {

// Each test works on its own store file.
class RegistryStore : public ::testing::Test {
protected:
    void SetUp() override { SetStoreFile(m_dir.file("registry.txt")); }
    // An empty path returns the store to its default place, so nothing later writes into this
    // test's folder.
    void TearDown() override { SetStoreFile(""); }
    // Reads in binary so that bytes compare exactly; a file that can't be opened gives an empty
    // string.
    std::string FileText() {
        std::ifstream in(m_dir.file("registry.txt"), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // Replaces the whole file behind the store's back. The stream closes on return, so the text is
    // complete before the next read.
    void WriteFile(const std::string& text) {
        std::ofstream out(m_dir.file("registry.txt"), std::ios::binary);
        out << text;
    }
    vxtest::TempDir m_dir;
};

}  // namespace

TEST_F(RegistryStore, DefaultPlaceIsUnderTheConfigFolder) {
    SetStoreFile("");
    // XDG_CONFIG_HOME must be set when this runs, since a std::string can't be built from the null
    // getenv otherwise returns.
    EXPECT_EQ(StoreFile(), std::string(getenv("XDG_CONFIG_HOME")) + "/vexlor/registry.txt");
}

TEST_F(RegistryStore, ValuesSurviveInTheFileAndKeyNamesIgnoreCase) {
    ASSERT_TRUE(WriteString(HKEY_CURRENT_USER, "Software\\DaVediv\\Prod\\Sect", "DataDir", "/home/a/数据"));
    ASSERT_TRUE(WriteDword(HKEY_CURRENT_USER, "Software\\DaVediv\\Prod\\Sect", "Opno", 101));
    // Read back through other spellings of the key and value names.
    CString text;
    // The trailing backslash adds no further key level.
    EXPECT_TRUE(ReadString(HKEY_CURRENT_USER, "software\\DAVEDIV\\prod\\sect\\", "datadir", text));
    EXPECT_EQ(text, "/home/a/数据");
    DWORD d = 0;
    EXPECT_TRUE(ReadDword(HKEY_CURRENT_USER, "Software\\DaVediv\\Prod\\Sect", "OPNO", d));
    EXPECT_EQ(d, 101u);
    // A dword read as a string comes back in decimal: 101 here, although the file holds it as hex
    // 00000065.
    EXPECT_TRUE(ReadString(HKEY_CURRENT_USER, "Software\\DaVediv\\Prod\\Sect", "Opno", text));
    EXPECT_EQ(text, "101");
    // Another root is another tree.
    EXPECT_FALSE(ReadString(HKEY_CLASSES_ROOT, "Software\\DaVediv\\Prod\\Sect", "DataDir", text));
    // A failed read clears the text, which still held "101" from the read before.
    EXPECT_EQ(text, "");

    // The file is readable UTF-8 text; reloading it (as another process would) gives the same values.
    std::string file = FileText();
    EXPECT_NE(file.find("[HKEY_CURRENT_USER\\Software\\DaVediv\\Prod\\Sect]"), std::string::npos);
    // Narrow literals are GBK bytes here while the file is UTF-8, so the expected line has to be a
    // u8 literal.
    EXPECT_NE(file.find(reinterpret_cast<const char*>(u8"\"DataDir\"=str(1):\"/home/a/数据\"")), std::string::npos);
    EXPECT_NE(file.find("\"Opno\"=dword:00000065"), std::string::npos);
    SetStoreFile(m_dir.file("registry.txt"));  // forget the cached tree
    EXPECT_TRUE(ReadString(HKEY_CURRENT_USER, "Software\\DaVediv\\Prod\\Sect", "DataDir", text));
    EXPECT_EQ(text, "/home/a/数据");
}

TEST_F(RegistryStore, AwkwardNamesAndTextsRoundTrip) {
    // Quotes, brackets, percent signs, line breaks, a trail byte 0x5C (淺),
    // a lone lead byte and a pair that is not GBK must all come back unchanged.
    const std::string texts[] = {"a\"b]c%41\\d", "line1\r\nline2\t", "淺\\乚]", std::string("x\x81", 2),
                                 std::string("\xFF\x30z", 3), ""};
    HKEY k = nullptr;
    // The second byte of 淺 is a backslash, so the path must be split by characters, not bytes, to
    // give three levels.
    ASSERT_EQ(CreateKey(HKEY_CURRENT_USER, "Software\\淺]%\\子键", &k), ERROR_SUCCESS);
    int i = 0;
    for (const std::string& t : texts) {
        // Puts the awkward text into the name as well as the value. The counter keeps names
        // distinct, and the empty text still gets one, "v5".
        std::string name = "v" + std::to_string(i++) + t;
        ASSERT_EQ(SetString(k, name.c_str(), t.c_str()), ERROR_SUCCESS);
    }
    const unsigned char blob[] = {0, 1, 0xFE, 0xFF};
    ASSERT_EQ(SetValue(k, "blob", REG_BINARY, blob, sizeof blob), ERROR_SUCCESS);
    CloseKey(k);

    SetStoreFile(m_dir.file("registry.txt"));  // read everything from the file again
    ASSERT_EQ(OpenKey(HKEY_CURRENT_USER, "Software\\淺]%\\子键", &k), ERROR_SUCCESS);
    i = 0;
    for (const std::string& t : texts) {
        std::string name = "v" + std::to_string(i++) + t;
        CString got;
        EXPECT_EQ(QueryString(k, name.c_str(), got), ERROR_SUCCESS) << i;
        EXPECT_EQ(got.str(), t) << i;
    }
    DWORD type = 0;
    std::string data;
    ASSERT_EQ(QueryValue(k, "blob", &type, &data), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_BINARY);
    EXPECT_EQ(data, std::string(reinterpret_cast<const char*>(blob), sizeof blob));
    CString s;
    // Binary data is refused as a string, not converted.
    EXPECT_EQ(QueryString(k, "blob", s), ERROR_INVALID_PARAMETER);
    CloseKey(k);
}

TEST_F(RegistryStore, EnumerateDeleteAndHandles) {
    HKEY k = nullptr;
    ASSERT_EQ(CreateKey(HKEY_CURRENT_USER, "Software\\T", &k), ERROR_SUCCESS);
    HKEY child = nullptr;
    bool created = false;
    // Creates the missing parent "b" along with "deep".
    ASSERT_EQ(CreateKey(k, "b\\deep", &child, &created), ERROR_SUCCESS);
    EXPECT_TRUE(created);
    CloseKey(child);
    ASSERT_EQ(CreateKey(k, "B", &child, &created), ERROR_SUCCESS);  // same key as "b"
    EXPECT_FALSE(created);
    CloseKey(child);
    ASSERT_EQ(CreateKey(k, "a", &child), ERROR_SUCCESS);
    CloseKey(child);
    SetString(k, "z", "1");
    SetString(k, "y", "2");
    SetString(k, "Z", "3");  // replaces "z" in its place, keeps the first spelling

    std::vector<std::string> keys, values;
    CString name;
    for (DWORD i = 0; EnumKey(k, i, name) == ERROR_SUCCESS; ++i) keys.push_back(name.str());
    for (DWORD i = 0; EnumValue(k, i, name) == ERROR_SUCCESS; ++i) values.push_back(name.str());
    // Subkeys come out sorted although "b" was made first, while values keep the order in which
    // they were first written.
    EXPECT_EQ(keys, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(values, (std::vector<std::string>{"z", "y"}));
    EXPECT_EQ(EnumKey(k, 2, name), ERROR_NO_MORE_ITEMS);
    DWORD nk = 0, nv = 0;
    EXPECT_EQ(QueryInfoKey(k, &nk, &nv), ERROR_SUCCESS);
    EXPECT_EQ(nk, 2u);
    EXPECT_EQ(nv, 2u);

    EXPECT_EQ(DeleteValue(k, "Y"), ERROR_SUCCESS);
    EXPECT_EQ(DeleteValue(k, "y"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(DeleteKey(k, "b"), ERROR_KEY_HAS_CHILDREN);  // a plain delete keeps a key with subkeys
    EXPECT_EQ(DeleteKey(k, "a"), ERROR_SUCCESS);
    EXPECT_EQ(DeleteKey(k, "a"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(DeleteTree(k, "b"), ERROR_SUCCESS);
    EXPECT_EQ(OpenKey(k, "b\\deep", &child), ERROR_FILE_NOT_FOUND);
    // A failed open nulls the handle, which still held the closed one from before.
    EXPECT_EQ(child, nullptr);

    // A handle whose key was deleted reports it; a closed handle is refused.
    HKEY same = nullptr;
    // A second handle to the key k already refers to, so the delete below happens while both are
    // open.
    ASSERT_EQ(OpenKey(HKEY_CURRENT_USER, "Software\\T", &same), ERROR_SUCCESS);
    EXPECT_EQ(DeleteTree(HKEY_CURRENT_USER, "software\\t"), ERROR_SUCCESS);
    EXPECT_EQ(SetString(same, "x", "1"), ERROR_KEY_DELETED);
    EXPECT_EQ(CloseKey(same), ERROR_SUCCESS);
    EXPECT_EQ(CloseKey(same), ERROR_INVALID_HANDLE);
    EXPECT_EQ(SetString(same, "x", "1"), ERROR_INVALID_HANDLE);
    EXPECT_EQ(DeleteKey(HKEY_CURRENT_USER, ""), ERROR_ACCESS_DENIED);  // a root stays
    // The key is gone, but its handle still has to be closed.
    CloseKey(k);
}

TEST_F(RegistryStore, DamagedFileReadsAsEmptyAndIsKeptAside) {
    // The explicit length, 2 + 7 + 1 + 4 = 14, keeps the zero byte and what follows it.
    WriteFile(std::string("\x01\x02garbage\0more", 14));
    CString text = "old";
    EXPECT_FALSE(ReadString(HKEY_CURRENT_USER, "Software", "x", text));
    EXPECT_EQ(text, "");
    EXPECT_TRUE(WriteString(HKEY_CURRENT_USER, "Software", "x", "1"));
    EXPECT_TRUE(ReadString(HKEY_CURRENT_USER, "Software", "x", text));
    EXPECT_EQ(text, "1");
    EXPECT_TRUE(std::ifstream(m_dir.file("registry.txt.damaged")).good());

    // Bad lines are skipped, good ones kept.
    WriteFile("[HKEY_CURRENT_USER\\K]\n\"a\"=str(1):\"ok\"\n\"b\"=dword:zz\n\"c\"=hex(3):0\n"
              "[NOT_A_ROOT\\K]\n\"d\"=str(1):\"lost\"\nnonsense\n\"e\"=str(1):\"unterminated\n");
    // The tree in memory still comes from the earlier content; naming the file again has the
    // planted lines read.
    SetStoreFile(m_dir.file("registry.txt"));
    EXPECT_TRUE(ReadString(HKEY_CURRENT_USER, "K", "a", text));
    EXPECT_EQ(text, "ok");
    DWORD d = 0;
    EXPECT_FALSE(ReadDword(HKEY_CURRENT_USER, "K", "b", d));
    EXPECT_FALSE(ReadString(HKEY_CURRENT_USER, "K", "e", text));
}

TEST_F(RegistryStore, ChangesByAnotherWriterAreSeen) {
    ASSERT_TRUE(WriteString(HKEY_CURRENT_USER, "K", "a", "1"));
    // Another process replaces the file.
    std::string text = FileText();
    // The search includes the quotes, so the 1 in str(1) is not hit.
    text.replace(text.find("\"1\""), 3, "\"2\"");
    std::string tmp = m_dir.file("other");
    { std::ofstream(tmp, std::ios::binary) << text; }
    // The new text is as long as the old, so file size can't reveal the change, and no
    // SetStoreFile follows: the read itself has to notice.
    std::rename(tmp.c_str(), m_dir.file("registry.txt").c_str());
    CString got;
    EXPECT_TRUE(ReadString(HKEY_CURRENT_USER, "K", "a", got));
    EXPECT_EQ(got, "2");
}
