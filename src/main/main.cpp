// Start-up of the program. Until the application shell exists this reports
// which layers are built into this binary.
#include <cstdio>

#include "platform/base/CodePage.h"
#include "platform/base/String.h"

int main() {
    CString title = "Vexlor 财务软件";
    std::printf("%s\n", vx::GbkToUtf8(title.str()).c_str());
    std::printf("Built so far: the platform base layer (code page 936 strings, collections, files, archives,\n"
                "registry store) and the text and number helpers. The windows come with the window layer.\n");
    return 0;
}
