#pragma once
// CRecentFileList: the most recently used files of the application, newest
// first, at most the size given at construction. Kept in the application's
// profile under a section, one value per entry ("File1", "File2", ...).

#include <vector>

#include "platform/base/String.h"
#include "platform/base/Types.h"

class CWinApp;

class CRecentFileList {
public:
    CRecentFileList(UINT nStart, LPCTSTR lpszSection, LPCTSTR lpszEntryFormat, int nSize);
    virtual ~CRecentFileList() = default;

    int GetSize() const { return m_nSize; }
    // The entry at the index, empty when there is none.
    CString operator[](int nIndex) const;
    // Puts the path first; an entry of the same path (case ignored) moves up.
    virtual void Add(LPCTSTR lpszPathName);
    virtual void Remove(int nIndex);
    // Reads the entries from the application's profile, or writes them back
    // (an empty entry removes the stored value).
    virtual void ReadList(CWinApp& app);
    virtual void WriteList(CWinApp& app);

    UINT m_nStart;  // command id of the first entry in a menu

private:
    CString EntryName(int nIndex) const;

    CString m_strSectionName;
    CString m_strEntryFormat;
    int m_nSize;
    std::vector<CString> m_names;  // m_nSize entries, empty when unused
};
