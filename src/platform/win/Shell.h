#pragma once
// Opening a file, a folder or a program the way the desktop does (the "open"
// verb): a program starts with its parameter text as its one argument, any other
// file or folder opens with the desktop's program for it. A file named without a
// folder is looked for in the directory given (the program's working directory),
// else in the current one. Goes through the prompt hook, so that tests record the
// request and nothing starts.

#include "platform/base/String.h"
#include "platform/win/WinDefs.h"

// Results at or below 32 are errors.
constexpr INT_PTR SE_ERR_FNF = 2, SE_ERR_ACCESSDENIED = 5, SE_ERR_NOASSOC = 31, kShellSuccess = 42;

// Returns a value above 32 on success. The verb may be null or "open"; others are refused.
INT_PTR ShellExecute(HWND hWnd, LPCTSTR lpOperation, LPCTSTR lpFile, LPCTSTR lpParameters, LPCTSTR lpDirectory,
                     int nShowCmd);
