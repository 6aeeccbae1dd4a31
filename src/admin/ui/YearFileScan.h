#pragma once
// The year data files of a folder as the system dialogs list them (the year
// data files dialog, the account-set search). A listed year file is a plain
// file — not a folder, not read-only, hidden or system — whose name without
// extension has four characters, whose extension is the data extension in any
// letter case, and which opens as a year data file for the administrator
// "101" (CYearFileSession::Open). Files are kept under their real names.
//
//  1. A file named like a year file that does not open as one is skipped; the
//     test open never throws to the caller and leaves no database open.

#include <map>

#include "platform/base/String.h"
#include "platform/base/Types.h"

class CFileFind;

// The folder and the name joined by one "/" (a folder "/" or ending in "/" gives no second one).
CString JoinFolderPath(const CString& folder, const CString& name);
// The folder without its trailing "/" (the root "/" stays).
CString TrimTrailingSlashes(const CString& folder);
// The application's data extension ("CWD" without an application).
CString YearDataExtension();
// TRUE when the search's current entry is a listed year file; year gets the name without extension.
BOOL IsListedYearFile(const CFileFind& found, const CString& dataExtension, CString& year);
// TRUE while the administrator "101" is logged in to the application's open year file.
BOOL IsAdministratorLoggedIn();
// TRUE when the path names the application's open year file.
BOOL IsOpenYearFile(const CString& path);
// The listed year files of the folder: year -> path, in year order.
void FindYearFiles(const CString& folder, const CString& dataExtension, std::map<CString, CString>& files);
