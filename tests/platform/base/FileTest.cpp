/*
 * Exercises file access, directory listing, mount tables, folder handling, program folders and
 * time against real files and folders on disk. Most tests build a fresh temporary folder, put
 * files in it with WriteAll, act through the class or function under test, then read the raw bytes
 * back with ReadAll. Because those two helpers use plain streams, they show what is really on
 * disk, independent of CFile's modes. Paths travel as GBK strings and are converted with
 * vx::NativePath where a system call or stream needs them. State that outlives a test, such as
 * environment variables or the clock source, is saved first and put back.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <sstream>

#include "platform/base/Drives.h"
#include "platform/base/File.h"
#include "platform/base/FileFind.h"
#include "platform/base/FileSystem.h"
#include "platform/base/ProgramFolders.h"
#include "platform/base/StdioFile.h"
#include "platform/base/Time.h"
#include "support/TempDir.h"

namespace {

// Paths are GBK, as the program passes them (narrow literals are GBK); the
// disk holds UTF-8 names.
CString Gbk(const std::string& utf8) { return vx::FromNativePath(utf8); }

// Returns the bytes unchanged, since the stream is binary. A file that cannot be opened gives ""
// just as an empty one does, so a check against "" alone does not prove the file exists.
std::string ReadAll(const CString& path) {
    std::ifstream in(vx::NativePath(path), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Replaces the previous content. The stream is a temporary destroyed at the end of the statement,
// so the bytes are flushed and the file closed before the caller's next line.
void WriteAll(const CString& path, const std::string& bytes) {
    std::ofstream(vx::NativePath(path), std::ios::binary) << bytes;
}

}  // namespace

TEST(CFile, WriteSeekReadAndGbkNames) {
    vxtest::TempDir dir;
    CString path = Gbk(dir.path()) + "/账套.dat";
    {
        CFile f(path, CFile::modeCreate | CFile::modeReadWrite);
        f.Write("hello world", 11);
        EXPECT_EQ(f.GetLength(), 11u);
        EXPECT_EQ(f.Seek(6, CFile::begin), 6u);
        // Zeroed so that the five bytes read at offset 6 are followed by a terminator; Read itself
        // is given a byte count, and the string comparison below needs the end mark.
        char buf[16] = {};
        EXPECT_EQ(f.Read(buf, sizeof buf), 5u);  // fewer at the end, no exception
        EXPECT_STREQ(buf, "world");
        EXPECT_EQ(f.Read(buf, 4), 0u);
        EXPECT_EQ(f.GetPosition(), 11u);
        // Cuts the 11 bytes to "hello" while the position still stands at 11, beyond the new end.
        // SeekToEnd must therefore answer 5, the new length and not the old position.
        f.SetLength(5);
        EXPECT_EQ(f.SeekToEnd(), 5u);
        EXPECT_EQ(f.GetFileName(), "账套.dat");
        EXPECT_EQ(f.GetFileTitle(), "账套");
        EXPECT_EQ(f.GetFilePath(), path);
        // A position before the start is refused by exception, unlike a read at the end, which
        // just returns fewer bytes.
        EXPECT_THROW(f.Seek(-1, CFile::begin), CFileException);
        f.Close();
        EXPECT_FALSE(f.IsOpen());
    }
    EXPECT_EQ(ReadAll(path), "hello");

    // modeNoTruncate keeps the content; modeCreate alone empties it.
    {
        CFile f(path, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite);
        // The file opens at position 0, so without this seek the "!" would overwrite the "h" and
        // give "!ello".
        f.SeekToEnd();
        f.Write("!", 1);
    }
    EXPECT_EQ(ReadAll(path), "hello!");
    { CFile f(path, CFile::modeCreate | CFile::modeWrite); }
    EXPECT_EQ(ReadAll(path), "");

    CFileStatus st;
    EXPECT_TRUE(CFile::GetStatus(path, st));
    EXPECT_EQ(st.m_size, 0u);
    EXPECT_EQ(st.m_szFullName, path);
    EXPECT_FALSE(st.m_attribute & CFile::directory);
    EXPECT_FALSE(CFile::GetStatus(path + "x", st));
}

TEST(CFile, FailuresNameTheirCause) {
    vxtest::TempDir dir;
    // The folder "none" does not exist either, and the cause reported below is still fileNotFound.
    CString missing = Gbk(dir.file("none/x.dat"));
    CFile f;
    // One exception object serves several failed opens; its cause is checked after an open and
    // before the next one fills it again.
    CFileException e;
    EXPECT_FALSE(f.Open(missing, CFile::modeRead, &e));
    EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
    EXPECT_EQ(e.m_strFileName, missing);
    EXPECT_FALSE(f.Open(Gbk(dir.path()), CFile::modeRead, &e));  // a folder is not a file
    EXPECT_EQ(e.m_cause, CFileException::accessDenied);
    EXPECT_FALSE(f.Open("", CFile::modeRead, &e));
    try {
        CFile g(missing, CFile::modeRead);
        FAIL();
    } catch (CFileException& ex) {
        EXPECT_EQ(ex.m_cause, CFileException::fileNotFound);
    }
    // None of the opens above succeeded, so f has no file; the exception must come before the null
    // buffer is touched.
    EXPECT_THROW(f.Read(nullptr, 1), CFileException);  // not open
    EXPECT_THROW(CFile::Remove(missing), CFileException);
    EXPECT_THROW(CFile::Rename(missing, missing + "2"), CFileException);
}

TEST(CFile, ShareModesAreKeptAcrossOpens) {
    vxtest::TempDir dir;
    CString path = Gbk(dir.file("year.dat"));
    WriteAll(Gbk(dir.file("year.dat")), "x");
    CFileException e;
    {
        // Both readers deny writing but ask only to read, so neither breaks the other's terms. The
        // exclusive open below asks for what they deny and must fail with a sharing violation.
        CFile reader(path, CFile::modeRead | CFile::shareDenyWrite);
        CFile another(path, CFile::modeRead | CFile::shareDenyWrite);  // readers share
        CFile excl;
        EXPECT_FALSE(excl.Open(path, CFile::modeReadWrite | CFile::shareExclusive, &e));
        EXPECT_EQ(e.m_cause, CFileException::sharingViolation);
        // Nobody deletes, moves or replaces a file that is open.
        EXPECT_TRUE(vx::IsFileInUse(path));
        EXPECT_FALSE(DeleteFile(path));
        // Read directly after the failed delete, because a later call may set another error code.
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
        WriteAll(Gbk(dir.file("other.dat")), "y");
        // The FALSE permits overwriting, so the refusal here comes from the open readers and not
        // from the target's existence. Had the copy gone through, the final check for "x" would
        // find "y".
        EXPECT_FALSE(CopyFile(Gbk(dir.file("other.dat")), path, FALSE));
        EXPECT_THROW(CFile::Remove(path), CFileException);
    }
    // The readers closed at the end of the block, which releases their claim on the file.
    EXPECT_FALSE(vx::IsFileInUse(path));
    {
        CFile excl(path, CFile::modeReadWrite | CFile::shareExclusive);
        CFile reader;
        EXPECT_FALSE(reader.Open(path, CFile::modeRead | CFile::shareDenyNone, &e));
        // A failed create-and-truncate leaves the holder's content alone.
        CFile trunc;
        // modeCreate without modeNoTruncate empties a file, so the share check has to come before
        // the truncation. The "x" read back after the block shows that order was kept.
        EXPECT_FALSE(trunc.Open(path, CFile::modeCreate | CFile::modeWrite, &e));
    }
    EXPECT_EQ(ReadAll(Gbk(dir.file("year.dat"))), "x");
    EXPECT_TRUE(DeleteFile(path));
}

TEST(CStdioFile, TextModeWritesCrLfAndReadsEitherLineEnd) {
    vxtest::TempDir dir;
    CString path = Gbk(dir.file("t.txt"));
    {
        CStdioFile f(path, CFile::modeCreate | CFile::modeWrite | CFile::typeText);
        f.WriteString("甲\n乙\n");
        f.WriteString("no end");
    }
    EXPECT_EQ(ReadAll(path), "甲\r\n乙\r\nno end");

    // Mixes the line ends on purpose: "\r\n", a bare "\n", an empty line, and a lone "\r" inside
    // "c\rd", which does not end a line.
    WriteAll(Gbk(dir.file("mixed.txt")), "a\r\nb\n\nc\rd\r\n");
    CStdioFile f(Gbk(dir.file("mixed.txt")), CFile::modeRead);
    std::vector<std::string> lines;
    CString line;
    while (f.ReadString(line)) lines.push_back(line.str());
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "", "c\rd"}));
    EXPECT_FALSE(f.ReadString(line));
    // A read at the end also clears the string, so the last line is not left in it to be taken for
    // a new one.
    EXPECT_EQ(line, "");

    // The buffer form keeps "\n" and stops at the buffer size.
    f.SeekToBegin();
    // Room for two characters and the terminator, so "a\n" just fits.
    char buf[3];
    ASSERT_NE(f.ReadString(buf, sizeof buf), nullptr);
    EXPECT_STREQ(buf, "a\n");
    ASSERT_NE(f.ReadString(buf, sizeof buf), nullptr);
    EXPECT_STREQ(buf, "b\n");
    f.SeekToBegin();
    char raw[16] = {};
    // The file has 11 bytes; the "\r" of the two "\r\n" pairs is dropped, leaving 9. The lone "\r"
    // between c and d stays and is counted.
    EXPECT_EQ(f.Read(raw, 15), 9u);  // text mode reads "\r\n" as "\n"
    EXPECT_EQ(std::string(raw), "a\nb\n\nc\rd\n");

    // Binary mode keeps "\r" and writes "\n" as it is.
    CStdioFile b(Gbk(dir.file("mixed.txt")), CFile::modeRead | CFile::typeBinary);
    ASSERT_TRUE(b.ReadString(line));
    EXPECT_EQ(line, "a\r");
    CStdioFile w(Gbk(dir.file("bin.txt")), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
    w.WriteString("x\ny");
    // w is still in scope, so it must be closed here for its text to be on disk when ReadAll
    // looks.
    w.Close();
    EXPECT_EQ(ReadAll(Gbk(dir.file("bin.txt"))), "x\ny");
}

TEST(CFileFind, WildcardsDotsAndFolders) {
    vxtest::TempDir dir;
    CString root = Gbk(dir.path());
    for (const char* name : {"2023.qxd", "2024.QXD", "2024.bak", "readme", "报表.KVR"}) WriteAll(root + "/" + name, "12345");
    ASSERT_TRUE(CreateDirectory(root + "/sub"));

    // Collects the matching names in the order the search gives them. FindFile only says whether
    // there is a first entry; GetFileName is valid after FindNextFile has stepped onto it.
    auto list = [&](const char* pattern) {
        std::vector<std::string> names;
        CFileFind ff;
        BOOL more = ff.FindFile(root + "/" + pattern);
        while (more) {
            // The result tells whether another entry follows, not whether this one is valid. The
            // name is therefore taken even when it is FALSE, or the last match would be lost.
            more = ff.FindNextFile();
            names.push_back(ff.GetFileName().str());
        }
        return names;
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(list("*.qxd"), (V{"2023.qxd", "2024.QXD"}));  // case ignored
    // The expected order ignores case too: "2024.bak" comes before "2024.QXD", while plain byte
    // order would put the capital Q first.
    EXPECT_EQ(list("202?.*"), (V{"2023.qxd", "2024.bak", "2024.QXD"}));
    EXPECT_EQ(list("readme.*"), (V{"readme"}));  // "X.*" matches X without extension
    EXPECT_EQ(list("??.KVR"), (V{"报表.KVR"}));  // '?' is one character, also a Chinese one
    EXPECT_EQ(list("*.*").size(), 8u);                      // ".", "..", five files, "sub"
    EXPECT_EQ(list("nothing*"), V{});
    EXPECT_EQ(list("2024.bak"), (V{"2024.bak"}));  // no wildcard: that one entry

    CFileFind ff;
    EXPECT_FALSE(ff.FindFile(Gbk(dir.file("missing/*.*"))));
    ASSERT_TRUE(ff.FindFile(root + "/*"));
    int dots = 0, dirs = 0;
    BOOL more = TRUE;
    while (more) {
        more = ff.FindNextFile();
        if (ff.IsDots()) {
            ++dots;
            // The dot entries are skipped before the folder check, so that dirs counts "sub" alone
            // and the path check below does not meet them.
            continue;
        }
        if (ff.IsDirectory()) {
            ++dirs;
            EXPECT_EQ(ff.GetFilePath(), root + "/sub");
        } else {
            EXPECT_EQ(ff.GetLength(), 5u);
            CTime t;
            EXPECT_TRUE(ff.GetLastWriteTime(t));
            // A minute of slack covers the time between writing the files and looking at them.
            EXPECT_LE(std::abs((CTime::GetCurrentTime() - t).GetTotalSeconds()), 60);
        }
    }
    EXPECT_EQ(dots, 2);
    EXPECT_EQ(dirs, 1);

    // The first "*" takes "x" and the second takes the middle "a". In the next case the "c" after
    // the "b" is left over, so the whole name does not match.
    EXPECT_TRUE(CFileFind::MatchName("*a*b", "xaab"));
    EXPECT_FALSE(CFileFind::MatchName("*a*b", "xaabc"));
    // The "*" takes a backslash like any other character. In the line below the two literals join
    // into a two-character name, which a single "?" cannot match.
    EXPECT_TRUE(CFileFind::MatchName("淺*", "淺\\"));
    EXPECT_FALSE(CFileFind::MatchName("?", "淺"  "x"));
}

TEST(CFileFind, LinksShowTheirTargetAndAreMarked) {
    vxtest::TempDir dir;
    CString root = Gbk(dir.path());
    ASSERT_TRUE(CreateDirectory(root + "/真"));
    WriteAll(root + "/文件", "1");
    ASSERT_EQ(::symlink(vx::NativePath(root + "/真").c_str(), vx::NativePath(root + "/链").c_str()), 0);
    // The target name exists nowhere in the folder, so this link dangles.
    ASSERT_EQ(::symlink("nowhere", vx::NativePath(root + "/断").c_str()), 0);
    struct Seen {
        bool dir, link;
    };
    // Keyed by name, so the checks do not depend on listing order. The size is asserted first
    // because seen[...] would quietly add a missing name with both flags false.
    std::map<std::string, Seen> seen;
    CFileFind ff;
    BOOL more = ff.FindFile(root + "/*");
    while (more) {
        more = ff.FindNextFile();
        if (!ff.IsDots())
            seen[ff.GetFileName().str()] = {ff.IsDirectory() != FALSE, ff.MatchesMask(FILE_ATTRIBUTE_REPARSE_POINT) != FALSE};
    }
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_TRUE(seen["链"].dir);
    EXPECT_TRUE(seen["链"].link);
    EXPECT_FALSE(seen["断"].dir);  // a dangling link is listed as a file
    EXPECT_TRUE(seen["断"].link);
    EXPECT_TRUE(seen["真"].dir);
    EXPECT_FALSE(seen["真"].link);
    EXPECT_FALSE(seen["文件"].link);
}

TEST(Drives, HomeFirstThenDiskAndNetworkMountsOnly) {
    vxtest::TempDir dir;
    const CString root = Gbk(dir.path());
    for (const char* name : {"disk", "my disk", "share", "cd", "proc"}) ASSERT_TRUE(CreateDirectory(root + "/" + name));
    const std::string native = dir.path();
    // Nine lines in the format of the system's mount table, where a space in a path is written as
    // the octal escape \040. They include a repeated mount, an optical disc, two pseudo file
    // systems and a mount point whose folder is not created.
    std::ofstream(dir.file("mounts")) << "/dev/sda1 / ext4 rw 0 0\n"
                                      << "proc " << native << "/proc proc rw 0 0\n"
                                      << "/dev/sdb1 " << native << "/my\\040disk ext4 rw 0 0\n"
                                      << "/dev/sdb2 " << native << "/disk xfs rw 0 0\n"
                                      << "/dev/sdb2 " << native << "/disk xfs rw 0 0\n"
                                      << "server:/x " << native << "/share nfs4 rw 0 0\n"
                                      << "/dev/sr0 " << native << "/cd iso9660 ro 0 0\n"
                                      << "tmpfs /run tmpfs rw 0 0\n"
                                      << "/dev/sdc1 " << native << "/missing ext4 rw 0 0\n";
    const std::vector<CString> roots = vx::ListDriveRoots(dir.file("mounts").c_str());
    const CString home = vx::FromNativePath(vx::HomeFolder());
    // Home comes first, then "/", "my disk", "disk" and "share" in table order. The repeated /disk
    // line counts once, and proc, the disc, tmpfs and the missing folder are left out.
    ASSERT_EQ(roots.size(), 5u);
    EXPECT_EQ(roots[0], home);
    EXPECT_EQ(roots[1], CString("/"));
    EXPECT_EQ(roots[2], root + "/my disk");
    EXPECT_EQ(roots[3], root + "/disk");
    EXPECT_EQ(roots[4], root + "/share");

    const auto table = vx::ReadMountTable(dir.file("mounts").c_str());
    // The raw table keeps all nine lines, duplicates and missing folders included; the filtering
    // belongs to ListDriveRoots. Indexes below follow the lines written above: 1 is proc, 5 nfs4,
    // 6 iso9660, 7 tmpfs.
    ASSERT_EQ(table.size(), 9u);
    EXPECT_EQ(table[1].kind, vx::MountKind::Pseudo);
    EXPECT_EQ(table[5].kind, vx::MountKind::Network);
    EXPECT_EQ(table[6].kind, vx::MountKind::Optical);
    EXPECT_EQ(table[7].kind, vx::MountKind::Pseudo);
    EXPECT_TRUE(vx::ReadMountTable(dir.file("none").c_str()).empty());
}

TEST(FileSystem, CopyMoveDeleteAndFolders) {
    vxtest::TempDir dir;
    CString root = Gbk(dir.path());
    WriteAll(Gbk(dir.file("a.txt")), "AAA");
    WriteAll(Gbk(dir.file("b.txt")), "BBB");

    EXPECT_FALSE(CopyFile(root + "/a.txt", root + "/b.txt", TRUE));  // fail if it exists
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
    EXPECT_EQ(ReadAll(Gbk(dir.file("b.txt"))), "BBB");
    EXPECT_TRUE(CopyFile(root + "/a.txt", root + "/b.txt", FALSE));
    EXPECT_EQ(ReadAll(Gbk(dir.file("b.txt"))), "AAA");
    // Opening the target for writing would empty the source, so the copy must be refused before
    // that; the content is checked next.
    EXPECT_FALSE(CopyFile(root + "/a.txt", root + "/a.txt", FALSE));  // onto itself
    EXPECT_EQ(ReadAll(Gbk(dir.file("a.txt"))), "AAA");
    EXPECT_FALSE(CopyFile(root + "/none.txt", root + "/c.txt", FALSE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));

    EXPECT_FALSE(MoveFile(root + "/a.txt", root + "/b.txt"));  // target exists
    EXPECT_TRUE(MoveFile(root + "/a.txt", root + "/新.txt"));
    EXPECT_TRUE(vx::FileExists(root + "/新.txt"));
    EXPECT_FALSE(vx::FileExists(root + "/a.txt"));

    // Attributes: existence, folders, read-only files.
    EXPECT_EQ(GetFileAttributes(root + "/none"), INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(GetFileAttributes(root) & FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_TRUE(SetFileAttributes(root + "/b.txt", FILE_ATTRIBUTE_READONLY));
    EXPECT_TRUE(GetFileAttributes(root + "/b.txt") & FILE_ATTRIBUTE_READONLY);
    EXPECT_FALSE(DeleteFile(root + "/b.txt"));  // read-only files stay
    // Lifts the read-only mark, after which the same delete succeeds. The second delete fails
    // because the file is gone.
    EXPECT_TRUE(SetFileAttributes(root + "/b.txt", FILE_ATTRIBUTE_NORMAL));
    EXPECT_TRUE(DeleteFile(root + "/b.txt"));
    EXPECT_FALSE(DeleteFile(root + "/b.txt"));
    EXPECT_FALSE(DeleteFile(root));  // never a folder

    EXPECT_FALSE(CreateDirectory(root + "/x/y"));  // parent missing
    // Unlike CreateDirectory above, this makes the missing parents as well, and accepts a trailing
    // slash.
    EXPECT_TRUE(vx::CreateFolderTree(root + "/x/数据/z/"));
    EXPECT_TRUE(vx::FolderExists(root + "/x/数据/z"));
    EXPECT_TRUE(vx::CreateFolderTree(root + "/x/数据/z"));  // already there
    EXPECT_FALSE(CreateDirectory(root + "/x"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_FALSE(vx::CreateFolderTree(root + "/新.txt/sub"));  // a file is in the way
    EXPECT_FALSE(RemoveDirectory(root + "/x"));           // not empty
    // Removes the innermost folder alone; x still holds 数据.
    EXPECT_TRUE(RemoveDirectory(root + "/x/数据/z"));
}

TEST(FileSystem, PrivateTempFoldersAreNewAndClosedToOthers) {
    const CString a = vx::MakePrivateTempFolder("vx模板");
    const CString b = vx::MakePrivateTempFolder("vx模板");
    ASSERT_FALSE(a.IsEmpty());
    EXPECT_NE(a, b);
    EXPECT_TRUE(vx::FolderExists(a));
    EXPECT_NE(a.Find("vx模板-"), -1);
    struct stat st {};
    ASSERT_EQ(::stat(vx::NativePath(a).c_str(), &st), 0);
    // The mask drops the file type bits, leaving the permissions: full access for the owner, none
    // for group and others.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // These folders do not lie in a vxtest::TempDir, so the test removes them itself.
    EXPECT_TRUE(RemoveDirectory(a));
    EXPECT_TRUE(RemoveDirectory(b));
}

TEST(ProgramFolders, DataFolderAndProgramPath) {
    CString home = vx::DataFolder();
    // Needs VEXLOR_HOME to be set before the tests start.
    EXPECT_EQ(home, vx::FromNativePath(getenv("VEXLOR_HOME")));
    EXPECT_EQ(GetExePath(), home + "/vexlor.exe");

    vxtest::TempDir dir;
    // Copied into a string because the pointer from getenv may not survive the changes to the
    // environment below.
    std::string saved = getenv("VEXLOR_HOME");
    unsetenv("VEXLOR_HOME");
    setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
    EXPECT_EQ(vx::DataFolder(), Gbk(dir.path()) + "/vexlor");
    EXPECT_TRUE(vx::FolderExists(Gbk(dir.path()) + "/vexlor"));  // made on demand
    // Later tests in the process rely on this variable. The checks above are EXPECT and not
    // ASSERT, so a failure still reaches this line.
    setenv("VEXLOR_HOME", saved.c_str(), 1);
}

TEST(CTime, FormatsLocalTime) {
    CTime t(2024, 2, 29, 13, 5, 9);
    EXPECT_EQ(t.Format("%Y%m%d%H%M%S"), "20240229130509");
    // Days count from Sunday as 1, which makes Thursday 5.
    EXPECT_EQ(t.GetDayOfWeek(), 5);  // a Thursday
    // 2024 is a leap year, so 1 March is one day after 29 February.
    EXPECT_EQ((CTime(2024, 3, 1, 13, 5, 9) - t).GetDays(), 1);
    CString now = FormatNow("%Y%m%d%H%M%S");
    EXPECT_EQ(now.GetLength(), 14);
    // SpanIncluding returns the leading run of digits; equal to the whole string, it shows that no
    // other character occurs.
    EXPECT_EQ(now.SpanIncluding("0123456789"), now);
    EXPECT_EQ(FormatNow("%Y年"), CTime::GetCurrentTime().Format("%Y") + "年");
    EXPECT_EQ(FormatNow(""), "");
}

TEST(CTime, TheInstalledClockGivesTheCurrentMoment) {
    // Static, so that the lambda below can use it without a capture.
    static const std::time_t kMoment = CTime(2006, 3, 14, 9, 30, 5).GetTime();
    vx::ClockSource previous = vx::SetClockSource([] { return kMoment; });
    EXPECT_EQ(CTime::GetCurrentTime().GetTime(), kMoment);
    EXPECT_EQ(FormatNow("%Y%m%d%H%M%S"), "20060314093005");
    // The clock is shared by the whole process, so the previous source goes back before the real
    // time is compared.
    vx::SetClockSource(previous);
    EXPECT_LE(std::abs(CTime::GetCurrentTime().GetTime() - std::time(nullptr)), 60);
}

TEST(FileSystem, AFileTheDatabaseLayerHoldsIsNotReplaced) {
    // The database layer marks an open database with a lock on "<file>.lck".
    vxtest::TempDir dir;
    CString db = Gbk(dir.file("2024.qxd"));
    WriteAll(db, "data");
    WriteAll(Gbk(dir.file("new.qxd")), "other");
    int fd = ::open(dir.file("2024.qxd.lck").c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    // A shared lock is enough to mark the database as in use: deleting, overwriting, moving and
    // truncating are refused below, while a plain read is let through.
    ASSERT_EQ(::flock(fd, LOCK_SH), 0);
    EXPECT_TRUE(vx::IsFileInUse(db));
    EXPECT_FALSE(DeleteFile(db));
    EXPECT_FALSE(CopyFile(Gbk(dir.file("new.qxd")), db, FALSE));
    EXPECT_FALSE(MoveFile(db, Gbk(dir.file("moved.qxd"))));
    CFile f;
    EXPECT_FALSE(f.Open(db, CFile::modeCreate | CFile::modeWrite));
    EXPECT_TRUE(f.Open(db, CFile::modeRead | CFile::shareDenyNone));  // reading is fine
    f.Close();
    EXPECT_EQ(ReadAll(db), "data");
    ::close(fd);
    // Closing the descriptor released the lock. The .lck file itself remains, so it is the lock
    // and not the file's presence that counts.
    EXPECT_FALSE(vx::IsFileInUse(db));
    EXPECT_TRUE(DeleteFile(db));
}
