/*
 * Checks the splitting and judging of file names, and the making of folders, against real
 * temporary folders. A CFileNameCheck takes a path, splits it into server, drive or share, title
 * and extension, and keeps one status that its methods update and GetStatusText turns into a
 * message. Status 1 means usable; the others tell why a name is refused or what was found on disk.
 * Slashes and backslashes both separate levels, and a drive letter is looked up as a folder with
 * that name.
 */
#include "core/util/FileNames.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/util/PathHelpers.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

TEST(FileNames, PartsOfUsableNames) {
    vxtest::TempDir dir;
    const CString root = dir.path().c_str();
    struct Case {
        // Title and extension come from the part after the last separator. A path that ends in a
        // separator therefore has neither, yet is still usable.
        CString path;
        const char* title;
        const char* extension;
    } cases[] = {
        {root + "/账套/2006.zpf", "2006", "zpf"},
        {root + "\\a.b\\2006", "2006", ""},  // a dot in a folder name only
        {"2006.zpf", "2006", "zpf"},
        {"./sub/2006.zpf", "2006", "zpf"},
        {"../2006", "2006", ""},
        {root + "/folder/", "", ""},
    };
    for (const Case& c : cases) {
        CFileNameCheck check(c.path);
        EXPECT_EQ(check.GetStatus(), 1) << c.path;
        EXPECT_EQ(check.GetTitle(), c.title) << c.path;
        EXPECT_EQ(check.GetExtension(), c.extension) << c.path;
        // The path comes back exactly as given, backslashes included.
        EXPECT_EQ(check.GetPath(), c.path);
    }
}

TEST(FileNames, StatusesAndTheirTexts) {
    // A null text means that only the status is compared. The codes here are 0 for an empty name,
    // -1 for a forbidden one, 4 for a drive or share that is not found and 5 for a server without
    // a share.
    struct Case {
        const char* path;
        int status;
        const char* text;
    } cases[] = {
        {"", 0, "文件名为空！"},
        {"a*b", -1, "文件名不能包含以下字母！\n\n\t/?*|<>\""},
        {"a|b", -1, nullptr},
        {"a\"b", -1, nullptr},
        {".hidden", -1, nullptr},
        {"/tmp/a:b", -1, nullptr},
        {"//server", 5, "文件名无驱动器名！"},
        {"///server", -1, nullptr},
        {"//server//x", -1, nullptr},
        {"//no-such-server/share/a", 4, "文件名中含有无效驱动器名！"},
        {"Q:/2006.zpf", 4, nullptr},  // a drive that does not exist
        // Names that would leave the intended folder or cannot be names.
        {"/data/../etc/passwd", -1, nullptr},
        {"../../x", -1, nullptr},
        {"a//b", -1, nullptr},
        {"a/./b", -1, nullptr},
        {"a\tb", -1, nullptr},
        {"a\nb/c", -1, nullptr},
    };
    for (const Case& c : cases) {
        CFileNameCheck check(c.path);
        CString text;
        EXPECT_EQ(check.GetStatusText(text), c.status) << CString(c.path);
        if (c.text) {
            EXPECT_EQ(text, c.text) << CString(c.path);
        }
    }
    // An object made without a path reports the same as one made with an empty path.
    CFileNameCheck none;
    CString text;
    EXPECT_EQ(none.GetStatusText(text), 0);
    EXPECT_EQ(text, "文件名为空！");
}

TEST(FileNames, NetworkNamesAndDrives) {
    CFileNameCheck server("\\\\server");
    EXPECT_EQ(server.GetStatus(), 5);
    EXPECT_EQ(server.GetServer(), "server");

    // The parts are filled in even though the share is not found, so they can be read whatever the
    // status says.
    CFileNameCheck share("\\\\server\\share\\a");
    EXPECT_EQ(share.GetServer(), "server");
    EXPECT_EQ(share.GetDriveOrShare(), "share");
    EXPECT_EQ(share.GetTitle(), "a");
    EXPECT_EQ(share.GetStatus(), 4);  // no such share here

    // Only the parts are compared: the status would depend on whether the current folder holds one
    // named "D:".
    CFileNameCheck drive("D:2006");
    EXPECT_EQ(drive.GetDriveOrShare(), "D");
    EXPECT_EQ(drive.GetTitle(), "2006");

    // A drive is a folder of that name; with one present the name is usable.
    vxtest::TempDir dir;
    fs::create_directories(fs::path(dir.path()) / "D:");
    const fs::path before = fs::current_path();
    // The drive folder is found relative to the current folder, so the process has to stand in the
    // temporary folder while the object is constructed. The status is read only after moving back,
    // which shows that it was settled in the constructor.
    fs::current_path(dir.path());
    CFileNameCheck onDrive("D:\\账套\\2006.zpf");
    fs::current_path(before);
    EXPECT_EQ(onDrive.GetStatus(), 1);
    EXPECT_EQ(onDrive.GetDriveOrShare(), "D");
    EXPECT_EQ(onDrive.GetTitle(), "2006");
    EXPECT_EQ(onDrive.GetExtension(), "zpf");
}

TEST(FileNames, SplitPathStarts) {
    // The folder is only the start of the path, not the whole parent: a root, a drive, a share, or
    // "./" for a plain relative path. The rest keeps the remaining levels, written with forward
    // slashes.
    struct Case {
        const char* path;
        const char* folder;
        const char* rest;
    } cases[] = {
        {".", "./", ""},          {"/a/b", "/", "a/b"},       {"./a", "./", "a"},
        {"..", "..", ""},         {"../a/b", "../", "a/b"},   {"a/b", "./", "a/b"},
        {"\\a\\b", "/", "a/b"},   {"D:2006", "D:/", "2006"},  {"D:\\x", "D:/", "x"},
        {"//srv/share/a/b", "//srv/share/", "a/b"},
    };
    for (const Case& c : cases) {
        CFileNameCheck check;
        CString folder = "old", rest = "old";
        check.SplitPath(c.path, folder, rest);
        EXPECT_EQ(folder, c.folder) << c.path;
        EXPECT_EQ(rest, c.rest) << c.path;
    }
}

TEST(FileNames, CheckExistsFindsFilesOnly) {
    vxtest::TempDir dir;
    const CString file = CString(dir.path().c_str()) + "/2006.zpf";
    // The temporary stream is closed at the end of this statement, so the file is complete on disk
    // before it is checked.
    std::ofstream(ToFsPath(file)) << "x";
    CFileNameCheck existing(file);
    existing.CheckExists();
    EXPECT_EQ(existing.GetStatus(), 2);
    CString text;
    existing.GetStatusText(text);
    EXPECT_EQ(text, "文件名已存在！");

    CFileNameCheck folder(dir.path().c_str());
    // A folder at the path does not count as an existing file, so the status stays 1, as it does
    // for a missing name.
    folder.CheckExists();
    EXPECT_EQ(folder.GetStatus(), 1);

    CFileNameCheck missing(CString(dir.path().c_str()) + "/2007.zpf");
    missing.CheckExists();
    EXPECT_EQ(missing.GetStatus(), 1);
}

TEST(FileNames, MakeFolderCreatesEveryLevel) {
    vxtest::TempDir dir;
    const CString root = dir.path().c_str();
    // One object serves several calls below, so each MakeFolder has to set the status afresh: it
    // goes from 1 to -21, then to -1 and 0.
    CFileNameCheck check;
    check.MakeFolder(root + "/x/数据/z");
    EXPECT_EQ(check.GetStatus(), 1);
    EXPECT_TRUE(fs::is_directory(ToFsPath(root + "/x/数据/z")));

    // Existing levels are left alone; a trailing separator is fine.
    std::ofstream(ToFsPath(root + "/x/keep.txt")) << "x";
    check.MakeFolder(root + "\\x\\数据\\w\\");
    EXPECT_EQ(check.GetStatus(), 1);
    EXPECT_TRUE(fs::exists(ToFsPath(root + "/x/keep.txt")));
    EXPECT_TRUE(fs::is_directory(ToFsPath(root + "/x/数据/w")));

    // A file in the place of a level: the folder cannot be made.
    check.MakeFolder(root + "/x/keep.txt");
    EXPECT_EQ(check.GetStatus(), -21);
    // A file in the middle of the path stops the work just as one at its end does.
    check.MakeFolder(root + "/x/keep.txt/below");
    EXPECT_EQ(check.GetStatus(), -21);
    CString text;
    check.GetStatusText(text);
    EXPECT_EQ(text, "创建文件夹失败！");

    // Resolved, this path would lie beside the temporary folder, not in it. It is refused before
    // anything is created, which the check on the parent folder confirms.
    check.MakeFolder(root + "/x/../../escaped");
    EXPECT_EQ(check.GetStatus(), -1);
    EXPECT_FALSE(fs::exists(fs::path(dir.path()).parent_path() / "escaped"));
    check.MakeFolder(root + "/a:b");
    EXPECT_EQ(check.GetStatus(), -1);
    check.MakeFolder("");
    EXPECT_EQ(check.GetStatus(), 0);

    // The path given to the constructor is a file: nothing is made.
    CFileNameCheck file(root + "/x/keep.txt");
    // MakeFolder also looks at the object's own path first; since a file is there, the status
    // becomes 2 and the folder asked for is not made.
    file.MakeFolder(root + "/other");
    EXPECT_EQ(file.GetStatus(), 2);
    EXPECT_FALSE(fs::exists(ToFsPath(root + "/other")));
}

TEST(FileNames, IsValidName) {
    for (const char* good : {"2006.zpf", "账套", "a b", "淺"}) EXPECT_TRUE(CFileNameCheck::IsValidName(good)) << good;
    // A name is a single level, so separators and colons are refused, as are "." and "..", which
    // mean folders.
    for (const char* bad : {"", ".", "..", "a/b", "a\\b", "a:b", "a*b", "a\tb", "a|b"})
        EXPECT_FALSE(CFileNameCheck::IsValidName(bad)) << CString(bad);
}

TEST(FileNames, DefaultDataFolderIsInTheHomeFolder) {
    const char* home = std::getenv("HOME");
    // This has to stop the test, since the lines below would build a path from a null pointer.
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(GetDataDrive(), FromFsPath(home));
    EXPECT_EQ(GetDefaultDataFolder(), FromFsPath(home) + "/Vexlor数据");
}
