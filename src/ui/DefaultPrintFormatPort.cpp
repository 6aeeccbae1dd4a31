/*
 * Keeps one program-wide pointer to the print format source and writes default formats to a
 * database.
 */
#include "ui/DefaultPrintFormatPort.h"

#include "ui/QxPrintFormat.h"

namespace {
IDefaultPrintFormatSource* g_source = nullptr;
}  // namespace

namespace vx::ui {

IDefaultPrintFormatSource* SetDefaultPrintFormatSource(IDefaultPrintFormatSource* source) {
    IDefaultPrintFormatSource* old = g_source;
    g_source = source;
    return old;
}

IDefaultPrintFormatSource* GetDefaultPrintFormatSource() { return g_source; }

void WriteDefaultPrintFormats(CDaoDatabase* pDatabase, int nCount, const int* types) {
    for (int i = 0; i < nCount; ++i) {
        // A fresh object for each type keeps one type's settings out of the next.
        CQxPrintFormat format;
        format.LoadDefaults(types[i], "0");
        format.Save(pDatabase, types[i], "0");
    }
}

}  // namespace vx::ui
