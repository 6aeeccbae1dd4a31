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
        "registry store), the database layer over SQLite with the Jet SQL dialect and the coded-record\n"
        "base, the text, number, date, money-word, path, registry, pinyin and paper-form helpers, the\n"
        "formula engine, and the window layer over Qt with frames, documents and views, the base dialog,\n"
        "background pictures, wait and progress dialogs, the folder chooser, the calculator and the\n"
        "input edit field, the module registry with the five module descriptors, the system tables of a\n"
        "year file and the formula variables. The start-up, log-in and the modules' own work come next.\n");
    return 0;
}
