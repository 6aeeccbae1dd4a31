// Start-up of the program. Until the application shell exists this reports
// which layers are built into this binary.
#include <cstdio>

#include "platform/base/CodePage.h"
#include "platform/base/String.h"

int main() {
    CString title = "Vexlor 财务软件";
    std::printf("%s\n", vx::GbkToUtf8(title.str()).c_str());
    std::printf(
        "Built so far: the platform base layer (code page 936 strings, collections, files, archives,\n"
        "registry store), the database layer over SQLite with the Jet SQL dialect, the text, number,\n"
        "date, money-word, path and registry helpers, the formula engine, and the window layer over Qt\n"
        "with the base dialog, background pictures, wait and progress dialogs and the folder chooser.\n"
        "The application shell, log-in and the accounting modules come next.\n");
    return 0;
}
