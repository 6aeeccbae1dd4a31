/*
 * Gives the computer and user names from the POSIX host and account data, converted to GBK. Both
 * calls end in CopyName, which reads *size as the buffer size and writes back the name's length.
 */
#include "platform/base/SystemNames.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/base/CodePage.h"

namespace {

BOOL CopyName(const std::string& name, LPSTR buffer, DWORD* size) {
    if (!size) return FALSE;
    DWORD needed = static_cast<DWORD>(name.size()) + 1;
    // The needed size counts the closing zero, the success result does not: "abc" asks for 4 and
    // then reports 3.
    if (!buffer || *size < needed) {
        *size = needed;
        return FALSE;
    }
    std::memcpy(buffer, name.c_str(), needed);
    *size = needed - 1;
    return TRUE;
}

// Cuts a GBK text to at most n bytes without splitting a two-byte character.
std::string CutGbk(const std::string& s, size_t n) {
    size_t i = 0;
    while (i < s.size()) {
        size_t len = (static_cast<unsigned char>(s[i]) >= 0x80 && i + 1 < s.size()) ? 2 : 1;
        // With n = 3, two two-byte characters are cut to 2 bytes.
        if (i + len > n) break;
        i += len;
    }
    return s.substr(0, i);
}

}  // namespace

BOOL GetComputerName(LPSTR buffer, DWORD* size) {
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) != 0) return FALSE;
    std::string name(host);
    // Only the part before the first dot is kept.
    if (size_t dot = name.find('.'); dot != std::string::npos) name.resize(dot);
    return CopyName(CutGbk(vx::Utf8ToGbk(name), MAX_COMPUTERNAME_LENGTH), buffer, size);
}

BOOL GetUserName(LPSTR buffer, DWORD* size) {
    std::string name;
    long bufSize = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when there is no fixed limit.
    std::vector<char> work(bufSize > 0 ? static_cast<size_t>(bufSize) : 16384);
    passwd pwd{};
    passwd* found = nullptr;
    // A missing entry also returns 0, but with found null.
    if (getpwuid_r(geteuid(), &pwd, work.data(), work.size(), &found) == 0 && found && found->pw_name)
        name = found->pw_name;
    if (name.empty()) {
        for (const char* var : {"USER", "LOGNAME"}) {
            if (const char* v = std::getenv(var); v && *v) {
                name = v;
                break;
            }
        }
    }
    if (name.empty()) return FALSE;
    return CopyName(vx::Utf8ToGbk(name), buffer, size);
}
