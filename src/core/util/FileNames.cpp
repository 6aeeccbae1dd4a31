/*
 * Splits a path into a start that must already exist and the rest below it, judges both, and
 * creates missing folders. The constructor and MakeFolder set the status to kValid, run SplitPath,
 * which writes the status only on failure, and have RestIsUsable judge the names below the start.
 * The status carries the outcome between these steps, and an earlier failure is not replaced by a
 * later one.
 */
#include "core/util/FileNames.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "core/util/PathHelpers.h"
#include "platform/base/FileSystem.h"

namespace fs = std::filesystem;

namespace {

// Characters no name may hold; the rest of a path may not hold ":" either.
const char kBadPathChars[] = "?*|<>\"";
const char kBadRestChars[] = ":?*|<>\"";

bool HasControlChars(const CString& text) {
    for (int i = 0; i < text.GetLength(); ++i) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed, fall below
        // 0x20 and get Chinese names refused.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F) return true;
    }
    return false;
}

bool StartsWith(const CString& text, const char* prefix) { return text.Find(prefix) == 0; }

bool IsFolder(const CString& path) {
    std::error_code ec;
    return fs::is_directory(ToFsPath(path), ec);
}

}  // namespace

CFileNameCheck::CFileNameCheck() = default;

CFileNameCheck::CFileNameCheck(const CString& path) : m_path(path), m_status(kValid) {
    CString folder, rest;
    SplitPath(path, folder, rest);
    if (!RestIsUsable(rest)) {
        if (m_status == kValid) m_status = kBadChars;
        return;
    }
    const int slash = rest.ReverseFind('/');
    const CString name = slash >= 0 ? rest.Mid(slash + 1) : rest;
    // Only the last dot splits: "a/b.tar.gz" gives the title "b.tar" and the extension "gz". A
    // path ending in "/" leaves both empty.
    const int dot = name.ReverseFind('.');
    if (dot >= 0) {
        m_extension = name.Mid(dot + 1);
        m_title = name.Left(dot);
    } else {
        m_title = name;
    }
}

CFileNameCheck::~CFileNameCheck() = default;

int CFileNameCheck::GetStatusText(CString& text) const {
    switch (m_status) {
        case kEmpty: text = "文件名为空！"; break;
        case kValid: text = "文件名正确！"; break;
        case kFileExists: text = "文件名已存在！"; break;
        case kBadDrive: text = "文件名中含有无效驱动器名！"; break;
        case kNoShare: text = "文件名无驱动器名！"; break;
        case kBadChars: text = "文件名不能包含以下字母！\n\n\t/?*|<>\""; break;
        case kCreateFailed: text = "创建文件夹失败！"; break;
        default: text.Empty(); break;
    }
    return m_status;
}

void CFileNameCheck::CheckExists() {
    if (m_status != kValid || m_path.IsEmpty()) return;
    std::error_code ec;
    const fs::path p = ToFsPath(NormalizeSeparators(m_path));
    if (fs::exists(p, ec) && !fs::is_directory(p, ec)) m_status = kFileExists;
}

void CFileNameCheck::MakeFolder(const CString& folderPath) {
    m_status = kValid;
    CString folder, rest;
    SplitPath(folderPath, folder, rest);
    // CheckExists looks at m_path, the constructor's path, and leaves a failed status alone, so
    // the next test covers a failure of SplitPath as well.
    CheckExists();
    if (m_status != kValid) return;
    if (!RestIsUsable(rest)) {
        m_status = kBadChars;
        return;
    }
    // Each pass moves one level, with its "/", from rest to folder: for "/a/b" folder goes from
    // "/" to "/a/" and then to "/a/b". Parents come first because create_directory makes a single
    // level.
    while (!rest.IsEmpty()) {
        const int slash = rest.Find('/');
        const CString level = slash >= 0 ? rest.Left(slash + 1) : rest;
        rest = rest.Mid(level.GetLength());
        folder += level;
        if (PathExists(folder)) {
            // A file in the place of a folder means the folder cannot be made.
            if (!IsFolder(folder)) {
                m_status = kCreateFailed;
                return;
            }
            continue;
        }
        std::error_code ec;
        if (!fs::create_directory(ToFsPath(folder), ec) || ec) {
            m_status = kCreateFailed;
            return;
        }
    }
}

void CFileNameCheck::SplitPath(const CString& path, CString& folder, CString& rest) {
    folder.Empty();
    rest.Empty();
    if (path.IsEmpty()) {
        m_status = kEmpty;
        return;
    }
    if (path.FindOneOf(kBadPathChars) >= 0) {
        m_status = kBadChars;
        return;
    }
    const CString p = NormalizeSeparators(path);

    if (StartsWith(p, "//")) {
        // A network name: //server/share/rest.
        folder = "//";
        CString r = p.Mid(2);
        if (r.Find("//") >= 0 || StartsWith(r, "/")) {
            m_status = kBadChars;
            return;
        }
        int slash = r.Find('/');
        if (slash < 0) {
            m_server = r;
            folder += r;
            m_status = kNoShare;
            return;
        }
        // "//srv/data/x/y" gives the server "srv", the share "data", the folder "//srv/data/" and
        // the rest "x/y".
        m_server = r.Left(slash);
        folder += m_server + "/";
        r = r.Mid(slash + 1);
        slash = r.Find('/');
        if (slash < 0) {
            m_driveOrShare = r;
            folder += r;
        } else {
            m_driveOrShare = r.Left(slash);
            folder += m_driveOrShare + "/";
            rest = r.Mid(slash + 1);
        }
        if (!PathExists(folder)) m_status = kBadDrive;
        return;
    }

    // The order of the cases matters: ".", "./", ".." and "../" must be taken before the general
    // "." case, which refuses a path such as ".config". "./.config" passes, since RestIsUsable
    // accepts a name that merely begins with a dot.
    if (p == ".") {
        folder = "./";
    } else if (StartsWith(p, "/")) {
        folder = "/";
        rest = p.Mid(1);
    } else if (StartsWith(p, "./") || p == "..") {
        folder = p.Left(2);
        rest = p.Mid(2);
    } else if (StartsWith(p, "../")) {
        folder = "../";
        rest = p.Mid(3);
    } else if (StartsWith(p, ".")) {
        m_status = kBadChars;
    } else if (const int colon = p.Find(':'); colon >= 0) {
        folder = p.Left(colon + 1) + "/";
        rest = p.Mid(colon + 1);
        if (StartsWith(rest, "/")) rest = rest.Mid(1);
        m_driveOrShare = p.Left(colon);
        if (!PathExists(folder)) m_status = kBadDrive;
    } else {
        folder = "./";
        rest = p;
    }
}

bool CFileNameCheck::RestIsUsable(const CString& rest) const {
    if (rest.FindOneOf(kBadRestChars) >= 0 || HasControlChars(rest)) return false;
    // Every name below the start must be a real name; only a final "/" may
    // leave an empty one.
    int start = 0;
    // For "a/b/" start goes 0, 2, 4 and the loop ends before an empty last name is seen; "a//b"
    // meets an empty name at 2 and fails. An empty rest is usable.
    while (start < rest.GetLength()) {
        const int slash = rest.Find('/', start);
        const CString name = slash < 0 ? rest.Mid(start) : rest.Mid(start, slash - start);
        if (name.IsEmpty() || name == "." || name == "..") return false;
        if (slash < 0) break;
        start = slash + 1;
    }
    return true;
}

bool CFileNameCheck::IsValidName(const CString& name) {
    if (name.IsEmpty() || name == "." || name == "..") return false;
    // The separators are tested apart because kBadRestChars leaves them out: a rest may hold "/",
    // a single name may not.
    if (name.FindOneOf(kBadRestChars) >= 0 || name.FindOneOf("/\\") >= 0) return false;
    return !HasControlChars(name);
}

CString GetDataDrive() {
    std::string home;
    if (const char* env = std::getenv("HOME"); env && *env) {
        home = env;
    } else if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) {
        home = pw->pw_dir;
    }
    while (home.size() > 1 && home.back() == '/') home.pop_back();
    // A home of "/" becomes empty because GetDefaultDataFolder adds its own "/"; the result would
    // otherwise start with "//", which SplitPath reads as a network name.
    if (home == "/") home.clear();
    return vx::FromNativePath(home);
}

CString GetDefaultDataFolder() { return GetDataDrive() + "/Vexlor数据"; }
