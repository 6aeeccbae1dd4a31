/*
 * Runs unzip through the shell and collects its output in binary-safe chunks; errors are
 * discarded, so a missing part looks the same as an empty one.
 */
#include "support/ZipPart.h"

#include <cstdio>
#include <cstdlib>

namespace vxtest {

bool HaveUnzip() { return std::system("unzip -v >/dev/null 2>&1") == 0; }

std::string ZipPart(const std::string& zip, const std::string& part) {
    std::string out;
    if (FILE* p = popen(("unzip -p '" + zip + "' '" + part + "' 2>/dev/null").c_str(), "r")) {
        char buf[4096];
        std::size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        pclose(p);
    }
    return out;
}

}  // namespace vxtest
