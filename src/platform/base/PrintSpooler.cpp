/*
 * Holds the process-wide spooler pointer, swapped atomically so that the caller gets back exactly
 * the one replaced.
 */
#include "platform/base/PrintSpooler.h"

#include <atomic>

namespace vx {

namespace {

std::atomic<PrintSpooler*> g_spooler{nullptr};

}  // namespace

PrintSpooler* GetPrintSpooler() { return g_spooler.load(); }

PrintSpooler* SetPrintSpooler(PrintSpooler* spooler) { return g_spooler.exchange(spooler); }

}  // namespace vx
