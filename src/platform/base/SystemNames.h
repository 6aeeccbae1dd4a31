#pragma once
// The names of this computer and of the logged-on user, as GBK texts.
//
// Both follow the size protocol of the program's callers: when the buffer
// (size in bytes, terminator included) is too small, or missing, the call
// fails and *size receives the bytes needed including the terminator; on
// success the name is written with its terminator and *size receives its
// length without the terminator.

#include "platform/base/Types.h"

// The longest computer name, in bytes, without its terminator.
constexpr DWORD MAX_COMPUTERNAME_LENGTH = 15;

// The host name up to its first '.', cut to MAX_COMPUTERNAME_LENGTH bytes.
BOOL GetComputerName(LPSTR buffer, DWORD* size);

// The log-in name of the effective user (from the user database, else $USER or $LOGNAME).
BOOL GetUserName(LPSTR buffer, DWORD* size);
