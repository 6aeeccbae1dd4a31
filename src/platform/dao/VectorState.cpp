/*
 * Probes the processor once and keeps the answer, which both public functions consult before
 * issuing an instruction that would fault where it is unsupported. Other compilers and processors
 * get a no-op and an "unknown" answer.
 */
#include "platform/dao/VectorState.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <cpuid.h>
#endif

namespace vx::dao {

#if defined(__x86_64__) && defined(__GNUC__)
namespace {

struct Support {
    bool avx = false;       // VZEROUPPER can be issued
    bool inUseBits = false;  // XGETBV 1 answers which state is in use
};

const Support& Supported() {
    static const Support support = [] {
        Support s;
        unsigned a = 0, b = 0, c = 0, d = 0;
        if (!__get_cpuid(1, &a, &b, &c, &d)) return s;
        const bool osxsave = (c & bit_OSXSAVE) != 0;
        // XGETBV is itself an invalid instruction unless the system has enabled OSXSAVE, so this
        // test must come before it.
        if (!osxsave || (c & bit_AVX) == 0) return s;
        unsigned lo = 0, hi = 0;
        __asm__ volatile("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0));
        // Both bits are needed: 0x7 passes, while 0x3 (no AVX state) fails.
        s.avx = (lo & 0x6) == 0x6;  // the system keeps the SSE and AVX state
        if (s.avx && __get_cpuid_count(0xD, 1, &a, &b, &c, &d)) s.inUseBits = (a & 0x4) != 0;
        return s;
    }();
    return support;
}

}  // namespace

void ClearUpperVectorState() {
    if (Supported().avx) __asm__ volatile("vzeroupper" ::: "memory");
}

bool UpperVectorStateInUse(bool& known) {
    known = Supported().inUseBits;
    if (!known) return false;
    unsigned lo = 0, hi = 0;
    __asm__ volatile("xgetbv" : "=a"(lo), "=d"(hi) : "c"(1));
    // Bit 2 stands for the upper halves.
    return (lo & 0x4) != 0;
}

#else

void ClearUpperVectorState() {}

bool UpperVectorStateInUse(bool& known) {
    known = false;
    return false;
}

#endif

}  // namespace vx::dao
