#pragma once
// Path parts, report files and report references, and cells of tab-separated
// text.
//
// Paths are GBK texts with "/" between folders; a "\" in a path (as stored by
// older data or typed by a user) is read as "/". Extensions are compared in
// upper case. ToFsPath and FromFsPath hand a path to std::filesystem and back
// (through the platform's native path form).
//
// A report is a file with the extension ".KVR"; its data files (".BSJ") lie
// in the folder beside it that is named like the report's title, or below it.
// A report reference names a report as folder, number and name
// ("/data/SET.DAT/3/SUB/X": folder /data/SET.DAT, number 3, name SUB/X).

#include <filesystem>

#include "platform/base/String.h"
#include "platform/base/StringArray.h"

// The std::filesystem path of a GBK path, and back.
std::filesystem::path ToFsPath(const CString& path);
CString FromFsPath(const std::filesystem::path& path);

// The path with every "\" read as "/".
CString NormalizeSeparators(const CString& path);

// True when something (file or folder) exists at the path.
bool PathExists(const CString& path);

// The text after the last "." of the file name, in upper case; empty when
// that "." lies before the last "/" or there is none.
CString GetFileExtension(const CString& path);

// The file name without folder and extension.
CString GetFileTitle(const CString& path);

// The path without its last component, after one trailing "/" is dropped;
// empty when no "/" remains or the result would be empty or end with "/".
CString GetFolderPart(const CString& path);

// The first existing report file found upwards from the path
// (for /a/b/R: /a/b/R.KVR, /a/b.KVR, /a.KVR), or the empty text.
CString FindReportFile(const CString& path);

// True when a data file of the report exists in its data folder or below.
bool ReportHasDataFile(const CString& reportPath);

// Looks for a file matching the pattern ("*" and "?" wildcards, letters in
// either case) in the folder and, depth first, in its subfolders. On success
// the folder argument holds the file's full path. A pattern with a blank,
// "#", "%", ";", "/" or "\" never matches.
bool FindFileInFolder(const CString& pattern, CString& folder);

// Splits a report reference. Returns 2 for a ".KVR" path and 3 for a ".BSJ"
// path (the folder then holds the path), -2 for another extension, and 1 when
// the path was split into folder, number and name. A separator at the end
// closes the last level: "/d/2024.zpf/4/" is report 4 with no child number.
int ParseReportPath(const CString& path, CString& folder, int& number, CString& name);

// Rewrites the reference as a full report reference; a reference without a
// folder of its own is taken relative to the base reference.
void BuildReportPath(CString& reference, const CString& base);

// Rows and columns of a tab-separated text (line ends "\r\n", "\n\r", "\r"
// or "\n"; the columns are those of the first line).
void GetTabbedTextSize(const CString& text, int& rows, int& columns);

// The cell at row and column (from 0); empty when there is no such cell.
CString GetTabbedCell(const CString& text, int row, int column);

// The rows of a tab-separated text, each without its line end, as
// GetTabbedTextSize counts them (at least one); cell j of a row is its
// tab-separated field j. One pass over the text, for texts of many rows.
void GetTabbedRows(const CString& text, CStringArray& rows);
