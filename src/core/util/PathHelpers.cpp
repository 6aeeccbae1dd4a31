#include "core/util/PathHelpers.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/util/TextHelpers.h"
#include "platform/base/FileSystem.h"

namespace fs = std::filesystem;

namespace {

// Wildcard match of a GBK name: "*" any run, "?" one character; ASCII letters
// match in either case, as file names do on the systems the data come from.
bool WildcardMatch(const char* pattern, const char* name) {
    auto fold = [](unsigned char c) { return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 32) : c; };
    auto charLen = [](const char* p) { return (static_cast<unsigned char>(*p) >= 0x80 && p[1]) ? 2 : 1; };
    const char* starP = nullptr;
    const char* starN = nullptr;
    while (*name) {
        if (*pattern == '*') {
            starP = ++pattern;
            starN = name;
            continue;
        }
        const int n = charLen(name);
        bool same = false;
        if (*pattern == '?') {
            same = true;
        } else if (*pattern) {
            const int m = charLen(pattern);
            same = m == n && fold(pattern[0]) == fold(name[0]) && (n == 1 || pattern[1] == name[1]);
        }
        if (same) {
            pattern += (*pattern == '?') ? 1 : n;
            name += n;
        } else if (starP) {
            pattern = starP;
            starN += charLen(starN);
            name = starN;
        } else {
            return false;
        }
    }
    while (*pattern == '*') ++pattern;
    return *pattern == '\0';
}

struct DirEntry {
    CString name;
    bool folder;    // a folder, or a link to one
    bool descend;   // a real folder, searched below
};

// The entries of a folder in name order ("." and ".." are never listed).
// Links to folders are not descended into, so a search cannot run in circles.
std::vector<DirEntry> ListFolder(const CString& folder) {
    std::vector<DirEntry> entries;
    std::error_code ec;
    fs::directory_iterator it(ToFsPath(folder), ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        std::error_code ec2;
        const bool isFolder = it->is_directory(ec2);
        const bool link = it->is_symlink(ec2);
        entries.push_back({FromFsPath(it->path().filename()), isFolder, isFolder && !link});
    }
    std::sort(entries.begin(), entries.end(), [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
    return entries;
}

// The last component of a normalized path (the whole path without a "/").
CString LastComponent(const CString& path) {
    const int slash = path.ReverseFind('/');
    return slash < 0 ? path : path.Mid(slash + 1);
}

}  // namespace

fs::path ToFsPath(const CString& path) { return fs::path(vx::NativePath(path)); }

CString FromFsPath(const fs::path& path) { return vx::FromNativePath(path.string()); }

CString NormalizeSeparators(const CString& path) {
    CString r = path;
    r.Replace('\\', '/');
    return r;
}

bool PathExists(const CString& path) {
    if (path.IsEmpty()) return false;
    std::error_code ec;
    return fs::exists(ToFsPath(path), ec);
}

CString GetFileExtension(const CString& path) {
    const CString p = NormalizeSeparators(path);
    const int dot = p.ReverseFind('.');
    if (dot < 0 || dot < p.ReverseFind('/')) return CString();
    CString ext = p.Mid(dot + 1);
    ext.MakeUpper();
    return ext;
}

CString GetFileTitle(const CString& path) {
    CString name = LastComponent(NormalizeSeparators(path));
    const int dot = name.ReverseFind('.');
    if (dot >= 0) name = name.Left(dot);
    return name;
}

CString GetFolderPart(const CString& path) {
    CString p = NormalizeSeparators(path);
    if (!p.IsEmpty() && p[p.GetLength() - 1] == '/') p = p.Left(p.GetLength() - 1);
    const int slash = p.ReverseFind('/');
    if (slash < 0) return CString();
    CString r = p.Left(slash);
    if (r.IsEmpty() || r[r.GetLength() - 1] == '/') return CString();
    return r;
}

CString FindReportFile(const CString& path) {
    CString work = NormalizeSeparators(path);
    const int dot = work.ReverseFind('.');
    if (dot >= 0 && dot > work.ReverseFind('/')) work = work.Left(dot);
    for (;;) {
        const CString name = LastComponent(work);
        if (name.IsEmpty()) return CString();
        work = GetFolderPart(work);
        if (work.IsEmpty()) return CString();
        const CString candidate = work + "/" + name + ".KVR";
        if (PathExists(candidate)) return candidate;
        // Reports copied from elsewhere may carry the extension in small letters.
        const CString lower = work + "/" + name + ".kvr";
        if (PathExists(lower)) return lower;
    }
}

bool ReportHasDataFile(const CString& reportPath) {
    const CString p = NormalizeSeparators(reportPath);
    const int slash = p.ReverseFind('/');
    CString folder = (slash >= 0 ? p.Left(slash + 1) : CString()) + GetFileTitle(p);
    return FindFileInFolder("*.BSJ", folder);
}

bool FindFileInFolder(const CString& pattern, CString& folder) {
    if (folder.IsEmpty()) return false;
    folder = NormalizeSeparators(folder);
    if (folder.GetLength() > 1 && folder[folder.GetLength() - 1] == '/') folder = folder.Left(folder.GetLength() - 1);
    if (pattern.FindOneOf(" #%;/\\") >= 0) return false;

    const std::vector<DirEntry> entries = ListFolder(folder);
    const CString prefix = folder == "/" ? CString() : folder;
    for (const DirEntry& e : entries) {
        if (!e.folder && WildcardMatch(pattern.GetString(), e.name.GetString())) {
            folder = prefix + "/" + e.name;
            return true;
        }
    }
    for (const DirEntry& e : entries) {
        if (!e.descend) continue;
        CString sub = prefix + "/" + e.name;
        const bool found = FindFileInFolder(pattern, sub);
        folder = sub;
        if (found) return true;
    }
    return false;
}

int ParseReportPath(const CString& path, CString& folder, int& number, CString& name) {
    name.Empty();
    number = 0;
    // Folder names keep their case: the file system tells them apart.
    CString remaining = NormalizeSeparators(path);
    folder = remaining;

    const CString ext = GetFileExtension(remaining);
    if (ext == "KVR") return 2;
    if (ext == "BSJ") return 3;
    if (!ext.IsEmpty()) return -2;

    // A mother table's reference ends with the separator behind its number
    // ("/d/2024.zpf/4/", as a child list gives it for the empty child
    // number): the separator closes the number, it adds no empty child level.
    if (remaining.GetLength() > 1 && remaining[remaining.GetLength() - 1] == '/')
        remaining = remaining.Left(remaining.GetLength() - 1);
    CString pending;
    for (;;) {
        const CString title = GetFileTitle(remaining);
        if (title.IsEmpty() || !GetFileExtension(remaining).IsEmpty()) break;
        if (remaining.Find('/') < 0 && remaining.GetLength() > 8 &&
            IsAllLetters(remaining.Left(remaining.GetLength() - 8)))
            break;
        remaining = GetFolderPart(remaining);
        name = name.IsEmpty() ? pending : pending + "/" + name;
        pending = title;
    }
    if (std::sscanf(pending.GetString(), "%d", &number) != 1) number = 0;
    folder = remaining;
    return 1;
}

void BuildReportPath(CString& reference, const CString& base) {
    reference = NormalizeSeparators(reference);
    CString baseFolder, baseName, refFolder, refName;
    int baseNumber = 0, refNumber = 0;
    if (ParseReportPath(base, baseFolder, baseNumber, baseName) != 1) return;
    if (ParseReportPath(reference, refFolder, refNumber, refName) != 1) return;

    CString r;
    if (!refFolder.IsEmpty()) {
        r.Format("%s/%d/%s", refFolder.GetString(), refNumber, refName.GetString());
        reference = r;
        return;
    }
    // Relative: the reference replaces as many trailing components of the
    // base's number and name as it has itself.
    CString relative;
    relative.Format("%d/%s", baseNumber, baseName.GetString());
    const int keep = CountFields(relative, '/', '"') - CountFields(reference, '/', '"');
    CString kept;
    for (int i = 0; i < keep; ++i) {
        if (i > 0) kept += "/";
        kept += GetField(relative, i, '/', '"');
    }
    if (!kept.IsEmpty()) r.Format("%s/%s/%s", baseFolder.GetString(), kept.GetString(), reference.GetString());
    else r.Format("%s/%s", baseFolder.GetString(), reference.GetString());
    reference = r;
}

namespace {

CString UnifyLineEnds(const CString& text) {
    CString t = text;
    t.Replace("\r\n", "\n");
    t.Replace("\n\r", "\n");
    t.Replace("\r", "\n");
    return t;
}

}  // namespace

void GetTabbedTextSize(const CString& text, int& rows, int& columns) {
    const CString t = UnifyLineEnds(text);
    rows = CountFields(t, '\n');
    // A final line end closes the last row; it does not start another one.
    if (!t.IsEmpty() && t[t.GetLength() - 1] == '\n') --rows;
    if (rows <= 0) rows = 1;
    columns = CountFields(GetField(t, 0, '\n'), '\t');
}

CString GetTabbedCell(const CString& text, int row, int column) {
    const CString t = UnifyLineEnds(text);
    return GetField(GetField(t, row, '\n'), column, '\t');
}

void GetTabbedRows(const CString& text, CStringArray& rows) {
    rows.RemoveAll();
    const CString t = UnifyLineEnds(text);
    // A line feed is never the trail byte of a double-byte character, so the
    // bytes can be searched directly.
    const std::string_view all(t.GetString(), static_cast<std::size_t>(t.GetLength()));
    std::size_t from = 0;
    while (from < all.size()) {
        std::size_t end = all.find('\n', from);
        if (end == std::string_view::npos) end = all.size();
        rows.Add(CString(all.substr(from, end - from)));
        from = end + 1;
    }
    if (rows.GetSize() == 0) rows.Add(CString());
}
