/*
 * Hands the request to the prompt hook unchanged except that null strings become empty ones, so
 * the hook receives no null text.
 */
#include "platform/win/Shell.h"

#include "platform/win/Prompts.h"

INT_PTR ShellExecute(HWND hWnd, LPCTSTR lpOperation, LPCTSTR lpFile, LPCTSTR lpParameters, LPCTSTR lpDirectory,
                     int nShowCmd) {
    return vx::win::GetPromptHook().ShellExecute(hWnd, lpOperation ? lpOperation : "", lpFile ? lpFile : "",
                                                 lpParameters ? lpParameters : "", lpDirectory ? lpDirectory : "",
                                                 nShowCmd);
}
