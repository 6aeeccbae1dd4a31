/*
 * Searches one folder for names that fit a pattern. FindFile collects the whole result as a
 * snapshot in m_entries, and FindNextFile then moves m_current through it; the getters read the
 * current entry and do not touch the disk again. FindFile itself stands before the first entry, so
 * FindNextFile has to be called once before any getter has something to report. Close drops the
 * snapshot, and a new FindFile starts with it.
 */
#include "platform/base/FileFind.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>

#include "platform/base/FileSystem.h"

IMPLEMENT_DYNAMIC(CFileFind, CObject)

namespace {

// Folds ASCII letters only and leaves the bytes of GBK characters alone.
unsigned char Fold(unsigned char c) { return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c; }

// A lead byte right before the terminator counts as one byte, so stepping never passes the end of
// the text.
int CharLen(const char* s) { return (static_cast<unsigned char>(*s) >= 0x80 && s[1]) ? 2 : 1; }

bool SameChar(const char* a, int la, const char* b, int lb) {
    if (la != lb) return false;
    if (la == 1) return Fold(static_cast<unsigned char>(*a)) == Fold(static_cast<unsigned char>(*b));
    // Double-byte characters must be equal byte for byte: a second byte can fall in the ASCII
    // letter range, and folding it would equate different characters.
    return a[0] == b[0] && a[1] == b[1];
}

// Wildcard match over GBK characters; '*' with backtracking to the last star.
bool Match(const char* p, const char* n) {
    // These remember the pattern after the last star and where in the name its trial began. For
    // "*.txt" and "a.b.txt" the trial at ".b.txt" fails on "b", the star takes one more character
    // each time, and the trial at ".txt" succeeds.
    const char* starP = nullptr;
    const char* starN = nullptr;
    while (*n) {
        if (*p == '*') {
            while (*p == '*') ++p;
            // A star at the end of the pattern takes whatever is left of the name.
            if (!*p) return true;
            starP = p;
            starN = n;
            continue;
        }
        int lp = *p ? CharLen(p) : 0, ln = CharLen(n);
        if (*p && (*p == '?' || SameChar(p, lp, n, ln))) {
            p += lp;
            n += ln;
            continue;
        }
        if (!starP) return false;
        // Moves by a whole character, so a trial never begins in the middle of a GBK pair.
        starN += CharLen(starN);
        n = starN;
        p = starP;
    }
    while (*p == '*') ++p;
    return !*p;
}

bool HasWildcards(const CString& s) { return s.FindOneOf("*?") >= 0; }

int LastSlash(const CString& path) {
    int last = -1;
    for (int i = 0; i < path.GetLength(); i += path.CharLengthAt(i))
        if (path[i] == '/') last = i;
    return last;
}

// The entry's own status, that of its target when it is a link (a dangling
// link keeps its own and is still listed); isLink tells which.
bool StatEntry(const std::string& native, struct stat& st, bool& isLink) {
    if (::lstat(native.c_str(), &st) != 0) return false;
    isLink = S_ISLNK(st.st_mode);
    struct stat target {};
    if (isLink && ::stat(native.c_str(), &target) == 0) st = target;
    return true;
}

}  // namespace

bool CFileFind::MatchName(const char* pattern, const char* name) {
    if (!pattern || !name) return false;
    if (Match(pattern, name)) return true;
    // "X.*" also matches "X" (a name without extension).
    std::string p = pattern;
    // "*.*" is retried as "*", which is why it also finds "README".
    if (p.size() >= 2 && p.compare(p.size() - 2, 2, ".*") == 0) return Match(p.substr(0, p.size() - 2).c_str(), name);
    return false;
}

BOOL CFileFind::FindFile(const char* pattern, DWORD) {
    Close();
    CString pat = (pattern && *pattern) ? CString(pattern) : CString("*.*");
    int slash = LastSlash(pat);
    // Without a slash the current folder is searched; for "/etc" the slash is at 0 and the folder
    // is the root itself.
    CString folder = slash < 0 ? vx::GetCurrentFolder() : (slash == 0 ? CString("/") : pat.Left(slash));
    CString part = pat.Mid(slash + 1);
    m_root = folder;
    // A pattern ending in a slash names no entry and finds nothing.
    if (part.IsEmpty()) return FALSE;
    std::string base = vx::NativePath(folder);
    if (!base.empty() && base.back() != '/') base += '/';

    auto add = [&](const CString& name, const std::string& native) {
        struct stat st {};
        Entry e;
        // An entry that vanished since the folder was read is left out.
        if (!StatEntry(native, st, e.isLink)) return;
        e.name = name;
        e.isDir = S_ISDIR(st.st_mode);
        e.readOnly = !(st.st_mode & S_IWUSR);
        e.size = e.isDir ? 0 : static_cast<ULONGLONG>(st.st_size);
        e.mtime = st.st_mtim.tv_sec;
        e.atime = st.st_atim.tv_sec;
        e.ctime = st.st_ctim.tv_sec;
        m_entries.push_back(std::move(e));
    };

    // A plain name is looked up directly, without reading the folder, so upper and lower case
    // matter here as far as the file system says, unlike in the wildcard branch.
    if (!HasWildcards(part)) {
        add(part, base + vx::NativePath(part));
    } else {
        DIR* dir = ::opendir(base.empty() ? "." : base.c_str());
        if (!dir) return FALSE;
        while (dirent* d = ::readdir(dir)) {
            CString name = vx::FromNativePath(d->d_name);
            // The path is built from the native bytes of the entry, so it does not depend on
            // converting the GBK name back.
            if (MatchName(part, name)) add(name, base + d->d_name);
        }
        ::closedir(dir);
        std::sort(m_entries.begin(), m_entries.end(), [](const Entry& a, const Entry& b) {
            int c = a.name.CompareNoCase(b.name);
            // Names that differ only in case are ordered by exact comparison, which keeps the
            // order the same from run to run.
            return c != 0 ? c < 0 : a.name.Compare(b.name) < 0;
        });
    }
    return m_entries.empty() ? FALSE : TRUE;
}

BOOL CFileFind::FindNextFile() {
    // The result tells whether more entries follow, not whether this step worked: three entries
    // give TRUE, TRUE, FALSE, and the third is current when FALSE comes back. Callers must
    // therefore still handle the entry after FALSE. Further calls stay on the last one.
    if (m_current + 1 >= static_cast<int>(m_entries.size())) return FALSE;
    ++m_current;
    return m_current + 1 < static_cast<int>(m_entries.size()) ? TRUE : FALSE;
}

void CFileFind::Close() {
    m_entries.clear();
    m_current = -1;
    m_root.Empty();
}

const CFileFind::Entry* CFileFind::Current() const {
    // Null before the first FindNextFile and after Close; the getters turn that into empty text,
    // zero or FALSE.
    if (m_current < 0 || m_current >= static_cast<int>(m_entries.size())) return nullptr;
    return &m_entries[static_cast<size_t>(m_current)];
}

CString CFileFind::GetFileName() const {
    const Entry* e = Current();
    return e ? e->name : CString();
}

CString CFileFind::GetFilePath() const {
    const Entry* e = Current();
    if (!e) return CString();
    if (m_root.IsEmpty()) return e->name;
    // The root folder already ends in a slash, so adding another would give "//etc".
    if (m_root[m_root.GetLength() - 1] == '/') return m_root + e->name;
    return m_root + "/" + e->name;
}

CString CFileFind::GetFileTitle() const {
    CString name = GetFileName();
    int dot = name.ReverseFind('.');
    return dot > 0 ? name.Left(dot) : name;
}

ULONGLONG CFileFind::GetLength() const {
    const Entry* e = Current();
    return e ? e->size : 0;
}

BOOL CFileFind::GetLastWriteTime(CTime& time) const {
    const Entry* e = Current();
    if (!e) return FALSE;
    time = CTime(e->mtime);
    return TRUE;
}

BOOL CFileFind::GetLastAccessTime(CTime& time) const {
    const Entry* e = Current();
    if (!e) return FALSE;
    time = CTime(e->atime);
    return TRUE;
}

BOOL CFileFind::GetCreationTime(CTime& time) const {
    const Entry* e = Current();
    if (!e) return FALSE;
    time = CTime(e->ctime);
    return TRUE;
}

BOOL CFileFind::IsDots() const {
    const Entry* e = Current();
    return e && e->isDir && (e->name == "." || e->name == "..");
}

BOOL CFileFind::IsDirectory() const {
    const Entry* e = Current();
    return e && e->isDir;
}

BOOL CFileFind::IsReadOnly() const {
    const Entry* e = Current();
    return e && e->readOnly;
}

BOOL CFileFind::IsHidden() const {
    const Entry* e = Current();
    return e && e->name.GetLength() > 1 && e->name[0] == '.' && e->name != "..";
}

BOOL CFileFind::IsArchived() const {
    const Entry* e = Current();
    return e && !e->isDir;
}

BOOL CFileFind::MatchesMask(DWORD mask) const {
    const Entry* e = Current();
    if (!e) return FALSE;
    DWORD a = 0;
    if (e->isDir) a |= FILE_ATTRIBUTE_DIRECTORY;
    if (e->readOnly) a |= FILE_ATTRIBUTE_READONLY;
    if (IsHidden()) a |= FILE_ATTRIBUTE_HIDDEN;
    if (!e->isDir) a |= FILE_ATTRIBUTE_ARCHIVE;
    if (e->isLink) a |= FILE_ATTRIBUTE_REPARSE_POINT;
    // All bits of the mask must be present: directory plus read-only does not match a read-only
    // file. An empty mask matches nothing.
    return (a & mask) == mask && mask != 0;
}
