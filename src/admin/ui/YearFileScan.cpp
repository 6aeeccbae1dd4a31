/*
 * These functions decide which files of a folder count as year files and how a path relates to the
 * file in use. FindYearFiles walks the folder and asks IsListedYearFile about each entry, which
 * tests attributes and name before it tries to open the file. The application's own session is
 * only read, since the test opening uses a separate session object.
 */
#include "admin/ui/YearFileScan.h"

#include <exception>
#include <filesystem>

#include "app/QxWinApp.h"
#include "app/YearFileSession.h"
#include "platform/base/FileFind.h"
#include "platform/base/FileSystem.h"

CString JoinFolderPath(const CString& folder, const CString& name) {
    // An empty folder gives the name alone, without a "/" that would turn it into a path from the
    // root.
    if (folder.IsEmpty()) return name;
    if (folder.Right(1) == "/") return folder + name;
    return folder + "/" + name;
}

CString TrimTrailingSlashes(const CString& folder) {
    CString result = folder;
    while (result.GetLength() > 1 && result.Right(1) == "/") result = result.Left(result.GetLength() - 1);
    return result;
}

CString YearDataExtension() {
    const CQxWinApp* app = GetTheApp();
    return app && !app->m_strDataExtension.IsEmpty() ? app->m_strDataExtension : CString("CWD");
}

BOOL IsListedYearFile(const CFileFind& found, const CString& dataExtension, CString& year) {
    if (found.IsDots() || found.IsDirectory() || found.IsReadOnly() || found.IsHidden() || found.IsSystem())
        return FALSE;
    const CString name = found.GetFileName();
    const int dot = name.ReverseFind('.');
    // The last dot must stand at index 4: "2004.cwd" passes for the extension CWD, while
    // "2004.a.cwd" has it at 6 and fails.
    if (dot != 4 || name.Mid(dot + 1).CompareNoCase(dataExtension) != 0) return FALSE;
    BOOL open = FALSE;
    try {
        CYearFileSession file;
        file.Open(found.GetFilePath(), "101", FALSE, dataExtension);
        file.CloseDatabase();
        open = file.IsOpen();
    } catch (const std::exception&) {
        open = FALSE;  // a damaged file is no year file
    }
    // The caller's year is set only on success.
    if (open) year = name.Left(4);
    return open;
}

BOOL IsAdministratorLoggedIn() {
    CQxWinApp* app = GetTheApp();
    if (!app) return FALSE;
    CYearFileSession& file = app->GetYearFileSession();
    return file.IsOpen() && file.GetDatabase()->IsOpen() && file.GetOperatorNo() == "101";
}

BOOL IsOpenYearFile(const CString& path) {
    CQxWinApp* app = GetTheApp();
    if (!app || !app->GetYearFileSession().IsOpen()) return FALSE;
    std::error_code ec;
    // The files themselves are compared, not the spelling, so another path to the same file
    // matches too. An error, such as a path that does not exist, gives FALSE.
    return std::filesystem::equivalent(vx::NativePath(path), vx::NativePath(app->GetYearFileSession().GetFilePath()),
                                       ec) &&
           !ec;
}

void FindYearFiles(const CString& folder, const CString& dataExtension, std::map<CString, CString>& files) {
    files.clear();
    if (folder.IsEmpty()) return;
    CFileFind found;
    BOOL more = found.FindFile(JoinFolderPath(TrimTrailingSlashes(folder), "*." + dataExtension));
    while (more) {
        // FindNextFile makes the next entry current and tells whether more follow, so the entry is
        // examined even when it returns FALSE.
        more = found.FindNextFile();
        CString year;
        // The order of the tests matters, as the first one fills year. If two entries give the
        // same year, the first found is kept.
        if (IsListedYearFile(found, dataExtension, year) && files.find(year) == files.end())
            files[year] = found.GetFilePath();
    }
}
