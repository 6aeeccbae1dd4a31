#include "platform/base/ProgramFolders.h"

#include <cstdlib>
#include <string>

#include "platform/base/FileSystem.h"

namespace vx {

CString DataFolder() {
    std::string folder;
    if (const char* v = std::getenv("VEXLOR_HOME"); v && *v) {
        folder = v;
    } else {
        if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x == '/') folder = x;
        else if (const char* h = std::getenv("HOME"); h && *h) folder = std::string(h) + "/.local/share";
        else folder = "/tmp";
        folder += "/vexlor";
    }
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    CString gbk = FromNativePath(folder);
    CreateFolderTree(gbk);
    return gbk;
}

}  // namespace vx

CString GetExePath() { return vx::DataFolder() + "/vexlor.exe"; }
