#pragma once
// Files and folders by GBK path: existence and attribute tests, copy, move,
// delete, folder creation, the current folder, and the conversion of paths
// to the native (UTF-8) form. Every call answers FALSE/false on failure and
// leaves the reason in GetLastError (ERROR_* codes of Types.h); none throws.
//
// A file that is open elsewhere (vx::IsFileInUse: a CFile of any process, or
// a database of the database layer) is not deleted, moved or replaced.

#include <string>

#include "platform/base/String.h"
#include "platform/base/Types.h"

constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFFu;
constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x01;
constexpr DWORD FILE_ATTRIBUTE_HIDDEN = 0x02;
constexpr DWORD FILE_ATTRIBUTE_SYSTEM = 0x04;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr DWORD FILE_ATTRIBUTE_ARCHIVE = 0x20;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
// A symbolic link (listed by CFileFind::MatchesMask; the other attributes are its target's).
constexpr DWORD FILE_ATTRIBUTE_REPARSE_POINT = 0x400;

// The error code of the last failed call of this thread.
DWORD GetLastError();
void SetLastError(DWORD error);

// Attributes of a file or folder (a name starting with '.' is hidden, a file
// without write permission for its owner is read-only, a plain file has the
// archive flag); INVALID_FILE_ATTRIBUTES when it does not exist.
DWORD GetFileAttributes(const char* path);
// Only FILE_ATTRIBUTE_READONLY has an effect: it removes or gives back write permission.
BOOL SetFileAttributes(const char* path, DWORD attributes);

// Copies a plain file, replacing the target unless failIfExists. The copy is
// written beside the target and renamed over it, so the target is never half
// written; it keeps the source's permissions and last write time.
// A database file (one that starts with SQLite's header) is copied through the
// database engine once the database layer has installed its file operations,
// so that the copy holds every committed row, also those still in the file's log.
BOOL CopyFile(const char* existingFile, const char* newFile, BOOL failIfExists);
// Moves or renames a file or folder; fails when the new name exists. A database
// file never leaves its log behind: it moves through the engine (a copy with
// every committed row, then the original and its log go), or, without the
// database layer, together with its log.
BOOL MoveFile(const char* existingFile, const char* newFile);
// Deletes a file (never a folder). A database file goes with its log, so that
// no log is left to be taken for that of a later file of the same name.
BOOL DeleteFile(const char* path);
// Creates one folder; fails when it exists or its parent does not.
BOOL CreateDirectory(const char* path, void* securityAttributes = nullptr);
// Removes an empty folder.
BOOL RemoveDirectory(const char* path);
BOOL SetCurrentDirectory(const char* path);

namespace vx {

// GBK path -> UTF-8 path for the system, and back.
std::string NativePath(const char* gbkPath);
CString FromNativePath(const std::string& nativePath);

bool FileExists(const char* path);    // a file that is not a folder
bool FolderExists(const char* path);  // a folder
// Creates the folder and every missing folder above it; true when it exists as a folder afterwards.
bool CreateFolderTree(const char* path);
// A new folder that only this user may enter (mode 0700), named from the
// prefix under the system's temporary folder (TMPDIR, else /tmp); empty when
// it cannot be made. The caller removes it.
CString MakePrivateTempFolder(const char* prefix);
// The current folder (GBK), empty when unknown.
CString GetCurrentFolder();
// Makes a relative path absolute against the current folder.
CString AbsolutePath(const char* path);
// True when the file is open somewhere: some CFile (of any process) holds its
// lock, or the database layer holds the lock file "<path>.lck" beside it.
bool IsFileInUse(const char* path);
// Removes a work file that no CFile of any process holds, such as the one a
// save killed half-way leaves behind. A work file some process is writing
// (it holds its lock) stays. True when no such file remains.
bool RemoveAbandonedWorkFile(const char* path);

}  // namespace vx

namespace vx {
// The database layer's operations on database files, installed by the first
// database object. `copy`: true when the target holds a consistent copy with
// every committed row. `move`: the same, then the source and its log are gone
// (the target must not exist). `remove`: the file and its log are gone. Each
// refuses a file that a database object of any process has open. Until they
// are installed, copies are of bytes and moves and deletions take the log by name.
struct DatabaseFileOperations {
    bool (*copy)(const char* existingFile, const char* newFile) = nullptr;
    bool (*move)(const char* existingFile, const char* newFile) = nullptr;
    bool (*remove)(const char* path) = nullptr;
};
void SetDatabaseFileOperations(const DatabaseFileOperations& operations);
// The files the engine keeps beside a database file while it is in use.
extern const char* const kDatabaseSideFiles[3];  // "-wal", "-shm", "-journal"
// Moves a database file by name (native paths) with the files beside it, those
// first, so that its log is never left behind under the old name; on failure
// whatever moved goes back and GetLastError says why. For files the engine
// cannot copy, and for programs without the database layer.
bool MoveDatabaseFileByName(const std::string& nativeSource, const std::string& nativeTarget);
// True when the file starts with the database engine's file header.
bool IsDatabaseFile(const char* path);
}  // namespace vx
