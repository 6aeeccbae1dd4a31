/*
 * Checks CTextFile and IsUnicodeTextFile against real files in a temporary directory that each
 * test makes for itself. ReadBytes and WriteBytes go around CTextFile, so a test can compare what
 * the class reads or writes with the exact bytes on disk. ReadLines and WriteLines go through the
 * class: open, move the lines, close. Text literals are GBK bytes, and Utf16File turns them into
 * the UTF-16 form a file would hold. The write tests also depend on how a file object ends, since
 * Close or leaving the scope puts the new content in place, while Abort or an exception drops it.
 */
#include "core/util/TextFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/base/CodePage.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// A path that cannot be opened gives an empty string, just as an empty file does, so a comparison
// with "" does not prove that the file exists.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The stream is a temporary that dies at the end of the statement. That flushes and closes the
// file before the caller opens it again; earlier content is cut off.
void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The UTF-16LE bytes of a GBK text, after the byte order mark.
std::string Utf16File(const CString& gbk) {
    std::string bytes = "\xFF\xFE";
    for (char16_t u : vx::GbkToUtf16(gbk.str())) {
        // Low byte first: 甲 is U+7532 and goes out as 32 75.
        bytes += static_cast<char>(u & 0xFF);
        bytes += static_cast<char>(u >> 8);
    }
    return bytes;
}

// Open gets FALSE even for UTF-16 files, because reading goes by the mark in the file and not by
// this argument. A failed Open is only recorded here: an ASSERT needs a void function, and this
// one returns the lines.
std::vector<CString> ReadLines(const std::string& path, bool* unicode = nullptr) {
    CTextFile file;
    EXPECT_TRUE(file.Open(path.c_str(), CFile::modeRead | CFile::typeText, FALSE));
    if (unicode) *unicode = file.IsUnicode();
    std::vector<CString> lines;
    CString line;
    while (file.ReadString(line)) lines.push_back(line);
    file.Close();
    return lines;
}

void WriteLines(const std::string& path, const std::vector<CString>& lines, bool unicode) {
    CTextFile file;
    // When this fails it leaves only the helper, not the calling test, which goes on and then also
    // fails at its byte comparison.
    ASSERT_TRUE(file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeText, unicode));
    // The lines come without their ends, so one "\n" is added to each, and TRUE has it written as
    // "\r\n".
    for (const CString& line : lines) file.WriteText(line + "\n", TRUE);
    file.Close();
}

}  // namespace

TEST(TextFile, Utf16FileRoundTripsByteForByte) {
    vxtest::TempDir dir;
    // The text has a tab, an empty line and characters whose GBK trail bytes look like '\\' and
    // '['. The last "\r\n" ends the fourth line and does not start a fifth.
    const std::string original = Utf16File("第一行\r\n二\tb\r\n\r\n淺[乕]\r\n");
    WriteBytes(dir.file("in.txt"), original);
    EXPECT_TRUE(IsUnicodeTextFile(dir.file("in.txt").c_str()));

    // Starts at the opposite of the expected value, so the check below passes only if ReadLines
    // really set it. The GBK test starts at true for the same reason.
    bool unicode = false;
    const std::vector<CString> lines = ReadLines(dir.file("in.txt"), &unicode);
    EXPECT_TRUE(unicode);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "第一行");
    EXPECT_EQ(lines[1], "二\tb");
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3], "淺[乕]");

    WriteLines(dir.file("out.txt"), lines, true);
    EXPECT_EQ(ReadBytes(dir.file("out.txt")), original);
}

TEST(TextFile, GbkFileRoundTripsByteForByte) {
    vxtest::TempDir dir;
    const CString text = "科目代码\t科目名称\r\n1001\t现金\r\n淺\\x\r\n";
    WriteBytes(dir.file("in.txt"), text.str());
    EXPECT_FALSE(IsUnicodeTextFile(dir.file("in.txt").c_str()));

    bool unicode = true;
    const std::vector<CString> lines = ReadLines(dir.file("in.txt"), &unicode);
    EXPECT_FALSE(unicode);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], "1001\t现金");
    EXPECT_EQ(lines[2], "淺\\x");

    WriteLines(dir.file("out.txt"), lines, false);
    EXPECT_EQ(ReadBytes(dir.file("out.txt")), text.str());
}

TEST(TextFile, ReadAllJoinsLinesWithLineFeeds) {
    vxtest::TempDir dir;
    // Mixed line ends and a last line without one: ReadAll puts one "\n" after each line it reads,
    // so "three" gains one that the file does not have.
    WriteBytes(dir.file("a.txt"), "one\r\ntwo\nthree");
    CTextFile file;
    ASSERT_TRUE(file.Open(dir.file("a.txt").c_str(), CFile::modeRead, FALSE));
    EXPECT_EQ(file.ReadAll(), "one\ntwo\nthree\n");

    WriteBytes(dir.file("u.txt"), Utf16File("x\r\ny"));
    CTextFile unicode;
    ASSERT_TRUE(unicode.Open(dir.file("u.txt").c_str(), CFile::modeRead, FALSE));
    EXPECT_EQ(unicode.ReadAll(), "x\ny\n");

    // With nothing after the mark there is no line at all, so no "\n" is added either.
    WriteBytes(dir.file("bom-only.txt"), "\xFF\xFE");
    CTextFile empty;
    ASSERT_TRUE(empty.Open(dir.file("bom-only.txt").c_str(), CFile::modeRead, FALSE));
    EXPECT_EQ(empty.ReadAll(), "");
}

TEST(TextFile, DamagedTextReadsWithoutFailing) {
    vxtest::TempDir dir;
    // UTF-16 with a lone surrogate, a unit outside GBK and an odd last byte.
    WriteBytes(dir.file("bad16.txt"), std::string("\xFF\xFE" "a\0\x00\xD8" "b\0\r\0\n\0" "\x01\x0E" "c\0" "\x41", 17));
    // The 17 bytes are the mark, seven units and one spare byte. D800 has no partner and 0E01 is
    // not in GBK, so each becomes one '?'; the spare 41 after "c" is dropped.
    const std::vector<CString> lines = ReadLines(dir.file("bad16.txt"));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "a?b");
    EXPECT_EQ(lines[1], "?c");

    // Bytes that are no GBK: a lone lead byte, 0xFF, a zero byte.
    const std::string junk("\x81\n\xFF\xFF\x00z\r\n\xB0", 9);
    WriteBytes(dir.file("bad.txt"), junk);
    const std::vector<CString> raw = ReadLines(dir.file("bad.txt"));
    ASSERT_EQ(raw.size(), 3u);
    // The lead byte 81 must not swallow the "\n" behind it as its trail byte, or the first two
    // lines would run together and the count would be 2.
    EXPECT_EQ(raw[0].str(), "\x81");
    EXPECT_EQ(raw[2].str(), "\xB0");

    // A very long UTF-16 line arrives whole.
    CString longLine;
    // 3000 characters take 6000 bytes in UTF-16 and 6000 again in GBK.
    for (int i = 0; i < 3000; ++i) longLine += "账";
    WriteBytes(dir.file("long.txt"), Utf16File(longLine + "\r\nend"));
    const std::vector<CString> longLines = ReadLines(dir.file("long.txt"));
    ASSERT_EQ(longLines.size(), 2u);
    EXPECT_EQ(longLines[0], longLine);
}

TEST(TextFile, WritingIsAllOrNothing) {
    vxtest::TempDir dir;
    const std::string path = dir.file("data.txt");
    WriteBytes(path, "old\r\n");
    // A mode unlike the usual default, so that the check after the replacement shows that the new
    // file took over the mode of the old one.
    chmod(path.c_str(), 0640);

    {
        CTextFile file;
        ASSERT_TRUE(file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite, FALSE));
        file.WriteText("new\n", TRUE);
        // Even flushed text must not show under the real path before the close.
        file.Flush();
        EXPECT_EQ(ReadBytes(path), "old\r\n");  // nothing replaced while writing
        file.Abort();
    }
    EXPECT_EQ(ReadBytes(path), "old\r\n");

    // An exception on its way out of the writing code leaves the old file.
    try {
        CTextFile file;
        ASSERT_TRUE(file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite, FALSE));
        file.WriteText("half", TRUE);
        // The file is still open here, so its destructor runs during unwinding. It has to tell
        // this from a normal end of scope, which puts the file in place as the last block shows.
        throw std::runtime_error("stop");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(ReadBytes(path), "old\r\n");

    {
        CTextFile file;
        ASSERT_TRUE(file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite, FALSE));
        EXPECT_EQ(file.GetFilePath(), CString(fs::absolute(path).string().c_str()));
        file.WriteText("new\n", TRUE);
        file.Close();
    }
    EXPECT_EQ(ReadBytes(path), "new\r\n");
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // The mask removes the file type bits that st_mode also holds.
    EXPECT_EQ(st.st_mode & 0777, 0640u);

    // Closing by going out of scope puts the file in place too.
    {
        CTextFile file;
        ASSERT_TRUE(file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite, FALSE));
        file.WriteText("scope", FALSE);
    }
    EXPECT_EQ(ReadBytes(path), "scope");

    // No temporary file is left behind.
    int entries = 0;
    // After an abort, an exception and two finished writes only data.txt may remain; a leftover
    // from any of them would raise the count.
    for (const auto& e : fs::directory_iterator(dir.path())) {
        (void)e;
        ++entries;
    }
    EXPECT_EQ(entries, 1);
}

TEST(TextFile, UnicodeWriteStartsWithTheByteOrderMark) {
    vxtest::TempDir dir;
    {
        CTextFile file;
        ASSERT_TRUE(file.Open(dir.file("u.txt").c_str(), CFile::modeCreate | CFile::modeWrite, TRUE));
        EXPECT_TRUE(file.IsWriteUnicode());
        // No WriteText was called, yet the file must hold the two bytes of the mark.
        file.Close();
    }
    EXPECT_EQ(ReadBytes(dir.file("u.txt")), "\xFF\xFE");

    // Line ends: "\r\n", "\r" and "\n" all become "\r\n"; without conversion they stay.
    {
        CTextFile file;
        ASSERT_TRUE(file.Open(dir.file("u.txt").c_str(), CFile::modeCreate | CFile::modeWrite, TRUE));
        // "\r\n" counts as one line end, so "b" is followed by one "\r\n" and not by two.
        file.WriteText("a\rb\r\nc\n", TRUE);
        file.WriteText("d\n", FALSE);
        file.Close();
    }
    EXPECT_EQ(ReadBytes(dir.file("u.txt")), Utf16File("a\r\nb\r\nc\r\nd\n"));

    // A text written at the start again, after a seek, begins with the mark again; a
    // text with a byte that is no character is left out whole.
    {
        CTextFile file;
        ASSERT_TRUE(file.Open(dir.file("u.txt").c_str(), CFile::modeCreate | CFile::modeWrite, TRUE));
        file.WriteText("abc", FALSE);
        file.SeekToBegin();
        // The mark goes out again over the old mark, and "x" lands on "a", which leaves "xbc".
        // Without the second mark "x" would overwrite the mark itself.
        file.WriteText("x", FALSE);
        file.SeekToEnd();
        // The "d" is a valid character, but it is dropped together with the lone lead byte 81, so
        // "好" follows "xbc" directly.
        file.WriteText("d\x81", FALSE);
        file.WriteText("好", FALSE);
        file.Close();
    }
    EXPECT_EQ(ReadBytes(dir.file("u.txt")), Utf16File("xbc好"));
}

TEST(TextFile, OpenFailures) {
    vxtest::TempDir dir;
    CTextFile file;
    CFileException error;
    EXPECT_FALSE(file.Open(dir.file("missing.txt").c_str(), CFile::modeRead, FALSE, &error));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
    // The parent folders do not exist. Open must report a cause and must not create them.
    EXPECT_FALSE(file.Open(dir.file("no/such/folder.txt").c_str(), CFile::modeCreate | CFile::modeWrite, FALSE, &error));
    EXPECT_NE(error.m_cause, CFileException::none);
    EXPECT_FALSE(fs::exists(dir.file("no")));
    EXPECT_FALSE(IsUnicodeTextFile(dir.file("missing.txt").c_str()));
    // Half a mark is too short to make a file Unicode.
    WriteBytes(dir.file("one.txt"), "\xFF");
    EXPECT_FALSE(IsUnicodeTextFile(dir.file("one.txt").c_str()));
}
