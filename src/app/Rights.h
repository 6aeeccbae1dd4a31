#pragma once
// Rights tests. A right code is four characters: the module number as two
// digits and the item as two ("0001" system administration, "0114" of the
// ledger, "0731" of inventory). The open year file builds the logged-in
// operator's rights string at log-in (CYearFileSession::ReadRights): every
// granted code followed by one blank, so a four-character code can only match
// a whole granted code.
//
//  1. The tests are plain substring tests on that string: before any log-in
//     (an empty string) every test is FALSE, and no operator is an exception —
//     the commands that the administrator "101" may use test for it themselves.

#include "platform/base/String.h"
#include "platform/base/Types.h"

// TRUE when the logged-in operator holds the right code.
BOOL HasRight(const CString& code);
// HasRight of the last four characters of the module number + 100 followed by the item code.
BOOL HasModuleRight(int nModule, const CString& item);
// The code HasModuleRight tests: module 1, item "14" gives "0114".
CString ModuleRightCode(int nModule, const CString& item);
// TRUE when the main window has an active document window.
BOOL HasActiveChild();
