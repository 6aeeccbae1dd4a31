#pragma once
// CFileFind: lists the files and folders that match a pattern.
//
//   CFileFind ff;
//   BOOL more = ff.FindFile("/data/2024/*.*");
//   while (more) { more = ff.FindNextFile(); if (ff.IsDots()) continue; ... }
//
// The pattern is a folder and a last part with the wildcards '*' (any run of
// characters) and '?' (one character, one or two bytes in GBK); letters match
// without regard to ASCII case, and "X.*" also matches "X" without an
// extension ("*.*" matches every name). A last part without wildcards names
// one file or folder. No pattern means "*.*" in the current folder. The
// entries "." and ".." are listed when the pattern matches them. Entries come
// in name order (ASCII case ignored). Names are given in GBK; a name with
// characters outside GBK shows them as '?'. An entry that is a symbolic link
// shows its target's kind and attributes (a dangling link is a file) and is
// marked FILE_ATTRIBUTE_REPARSE_POINT, so that a walk can keep from following
// links to folders.

#include <vector>

#include "platform/base/Object.h"
#include "platform/base/String.h"
#include "platform/base/Time.h"
#include "platform/base/Types.h"

class CFileFind : public CObject {
    DECLARE_DYNAMIC(CFileFind)
public:
    CFileFind() = default;
    ~CFileFind() override = default;

    // Starts a search; FALSE when nothing matches (or the folder cannot be read).
    BOOL FindFile(const char* pattern = nullptr, DWORD flags = 0);
    // Steps to the next entry; answers FALSE when that entry is the last one
    // (it is still valid to read). Must be called once before reading the first.
    BOOL FindNextFile();
    void Close();

    CString GetFileName() const;   // name with extension
    CString GetFilePath() const;   // folder + "/" + name
    CString GetFileTitle() const;  // name without extension
    CString GetRoot() const { return m_root; }
    ULONGLONG GetLength() const;
    BOOL GetLastWriteTime(CTime& time) const;
    BOOL GetLastAccessTime(CTime& time) const;
    BOOL GetCreationTime(CTime& time) const;

    BOOL IsDots() const;
    BOOL IsDirectory() const;
    BOOL IsReadOnly() const;
    BOOL IsHidden() const;
    BOOL IsArchived() const;
    BOOL IsNormal() const { return FALSE; }
    BOOL IsSystem() const { return FALSE; }
    // True when every attribute flag in mask (FILE_ATTRIBUTE_*) is set on the current entry.
    BOOL MatchesMask(DWORD mask) const;

    // The match of one name against one pattern part, as FindFile uses it.
    static bool MatchName(const char* pattern, const char* name);

private:
    struct Entry {
        CString name;
        bool isDir = false;
        bool readOnly = false;
        bool isLink = false;
        ULONGLONG size = 0;
        std::time_t mtime = 0, atime = 0, ctime = 0;
    };
    const Entry* Current() const;

    CString m_root;
    std::vector<Entry> m_entries;
    int m_current = -1;
};
