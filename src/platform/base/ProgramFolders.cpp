/*
 * Derives the program's paths from the environment, the user database and /proc, and converts them
 * with FromNativePath. DataFolder reads the environment and calls CreateFolderTree each time, and
 * GetExePath goes through it, so asking for that path also touches the disk.
 */
#include "platform/base/ProgramFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/base/FileSystem.h"

namespace vx {

std::string HomeFolder() {
    if (const char* h = std::getenv("HOME"); h && *h == '/') return h;
    // No HOME: the user database; never a folder that other users share.
    struct passwd pw {};
    struct passwd* found = nullptr;
    char buf[4096];
    // A return of 0 with found still null means the user has no entry.
    if (::getpwuid_r(::getuid(), &pw, buf, sizeof buf, &found) == 0 && found && found->pw_dir && *found->pw_dir)
        return found->pw_dir;
    return "/";
}

CString DataFolder() {
    std::string folder;
    // Taken as given, without the /vexlor suffix added below.
    if (const char* v = std::getenv("VEXLOR_HOME"); v && *v) {
        folder = v;
    } else {
        if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x == '/') folder = x;
        else folder = HomeFolder() + "/.local/share";
        folder += "/vexlor";
    }
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    CString gbk = FromNativePath(folder);
    CreateFolderTree(gbk);
    return gbk;
}

}  // namespace vx

CString GetExePath() { return vx::DataFolder() + "/vexlor.exe"; }

CString vx::RunningProgramFile() {
    char buf[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return CString();
    // readlink writes no terminating null, so the length comes from n.
    return FromNativePath(std::string(buf, static_cast<size_t>(n)));
}
