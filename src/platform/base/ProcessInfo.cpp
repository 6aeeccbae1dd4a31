/*
 * Answers process, thread and timing queries through system calls and the C++ library.
 */
#include "platform/base/ProcessInfo.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <thread>

DWORD GetCurrentThreadId() { return static_cast<DWORD>(::syscall(SYS_gettid)); }

DWORD GetCurrentProcessId() { return static_cast<DWORD>(::getpid()); }

ULONGLONG GetTickCount64() {
    // A steady clock ignores changes to the wall clock, so intervals stay right.
    auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<ULONGLONG>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

// Keeps the low 32 bits; unsigned subtraction still gives the interval across one wrap.
DWORD GetTickCount() { return static_cast<DWORD>(GetTickCount64()); }

void Sleep(DWORD milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }
