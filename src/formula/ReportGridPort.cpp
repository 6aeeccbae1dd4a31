/*
 * Keeps the pointer to the installed report reader, null until one is set; ownership stays with
 * the caller.
 */
#include "formula/ReportGridPort.h"

namespace vx::formula {

namespace {
IReportGridReader*& Reader() {
    static IReportGridReader* reader = nullptr;
    return reader;
}
}  // namespace

void SetReportGridReader(IReportGridReader* reader) { Reader() = reader; }
IReportGridReader* GetReportGridReader() { return Reader(); }

}  // namespace vx::formula
