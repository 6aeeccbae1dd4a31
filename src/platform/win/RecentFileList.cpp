/*
 * Keeps a fixed row of path slots that Add and Remove shift in place, with empty strings filling
 * the unused ones. ReadList and WriteList both name values through EntryName, so a slot returns to
 * the same place.
 */
#include "platform/win/RecentFileList.h"

#include "platform/win/WinApp.h"

CRecentFileList::CRecentFileList(UINT nStart, LPCTSTR lpszSection, LPCTSTR lpszEntryFormat, int nSize)
    : m_nStart(nStart),
      m_strSectionName(lpszSection ? lpszSection : ""),
      m_strEntryFormat(lpszEntryFormat ? lpszEntryFormat : ""),
      m_nSize(nSize > 0 ? nSize : 0),
      m_names(static_cast<size_t>(m_nSize)) {}

CString CRecentFileList::operator[](int nIndex) const {
    return nIndex >= 0 && nIndex < m_nSize ? m_names[static_cast<size_t>(nIndex)] : CString();
}

void CRecentFileList::Add(LPCTSTR lpszPathName) {
    // Held in its own string because the argument may point into an entry that the shift
    // overwrites.
    const CString path = lpszPathName ? lpszPathName : "";
    if (path.IsEmpty() || m_nSize == 0) return;
    // Without a match the last slot is given up: adding D to A, B, C gives D, A, B, while adding B
    // gives B, A, C.
    int found = m_nSize - 1;
    for (int i = 0; i < m_nSize; ++i) {
        if (m_names[static_cast<size_t>(i)].CompareNoCase(path) == 0) {
            found = i;
            break;
        }
    }
    for (int i = found; i > 0; --i) m_names[static_cast<size_t>(i)] = m_names[static_cast<size_t>(i - 1)];
    m_names[0] = path;
}

void CRecentFileList::Remove(int nIndex) {
    if (nIndex < 0 || nIndex >= m_nSize) return;
    for (int i = nIndex; i + 1 < m_nSize; ++i) m_names[static_cast<size_t>(i)] = m_names[static_cast<size_t>(i + 1)];
    // Emptying the freed slot keeps the last path from appearing twice and lets WriteList clear
    // its stored value.
    m_names[static_cast<size_t>(m_nSize - 1)].Empty();
}

CString CRecentFileList::EntryName(int nIndex) const {
    CString name;
    name.Format(m_strEntryFormat.GetString(), nIndex + 1);
    return name;
}

void CRecentFileList::ReadList(CWinApp& app) {
    for (int i = 0; i < m_nSize; ++i)
        m_names[static_cast<size_t>(i)] = app.GetProfileString(m_strSectionName, EntryName(i), "");
}

void CRecentFileList::WriteList(CWinApp& app) {
    for (int i = 0; i < m_nSize; ++i) {
        const CString& name = m_names[static_cast<size_t>(i)];
        app.WriteProfileString(m_strSectionName, EntryName(i), name.IsEmpty() ? nullptr : name.GetString());
    }
}
