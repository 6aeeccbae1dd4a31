#pragma once
// The running process and thread, the time since start-up, and waiting.

#include "platform/base/Types.h"

// The system's identifier of the calling thread (the thread id, not a pthread handle).
DWORD GetCurrentThreadId();
DWORD GetCurrentProcessId();
// Milliseconds since the system started (wraps after 49.7 days, as a DWORD does).
DWORD GetTickCount();
ULONGLONG GetTickCount64();
// Waits the given milliseconds.
void Sleep(DWORD milliseconds);
