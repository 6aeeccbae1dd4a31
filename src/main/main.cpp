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
        "bitmap files, registry store), the database layer over SQLite with the Jet SQL dialect and the\n"
        "coded-record base, the text, number, date, money-word, path, registry, pinyin and paper-form\n"
        "helpers, the formula engine and the accounting evaluator, the window layer over Qt with frames,\n"
        "documents and views and the dialog, list and print bases, the module registry with the five\n"
        "module descriptors, the system tables of a year file, the open year file, rights, the operation\n"
        "log, the log-in and backup sets. The start-up, the log-in dialog and the modules' own work come next.\n");
    return 0;
}
