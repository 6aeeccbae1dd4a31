// Fuzz target of the report consolidation's summary program: programs travel
// inside reports from other firms, so any text must end in references or in
// a program error, without a crash and without a walk that never ends.
//
// The input is the program text (dictionary summary.dict). A private folder under TMPDIR, made once,
// holds folders a/b (the current folder, with the year files 2006.zpf and
// 2007.zpf, whose catalogues list a few children of reports 1 to 3) and a
// link from a/b/loop back to a. The target is child 5/3 of report 3 in
// a/b/2006.zpf. So that no input walks the machine's other folders, inputs
// with a "\" or a "/" that starts no comment (and so could name a folder
// outside) are passed over; relative folders stay within the scratch folder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/db/DbFiles.h"
#include "platform/base/FileSystem.h"
#include "platform/base/MessageBoxPort.h"
#include "platform/dao/DaoDatabase.h"
#include "report/designer/ReportConsolidation.h"
#include "report/grid/QxbbData.h"

namespace {

std::string g_folder;

void RemoveFolder() {
    std::error_code ignored;
    if (!g_folder.empty()) std::filesystem::remove_all(g_folder, ignored);
}

int Answer(const CString&, UINT) { return vx::kIdOk; }

void MakeYearFile(const CString& path) {
    CDaoDatabase db;
    if (!CreateDatabase(&db, path)) std::abort();
    CQxbbData::CreateTables(&db);
    // Texts in GBK bytes, as the year files hold them (this build keeps literals in UTF-8).
    for (const char* row : {"1,'1'", "1,'2'", "2,'1'", "3,''", "3,'5\\3'", "3,'\xBC\xBE\\3'"})
        db.Execute(CString("Insert Into bbInfo7(nNo,sSubNo,sNa,srptNo) Values(") + row + ",'\xD4\xC2','')");
    db.Close();
}

struct Scratch {
    Scratch() {
        const CString made = vx::MakePrivateTempFolder("vexlor-fuzz-summary");
        if (made.IsEmpty()) std::abort();
        g_folder = vx::NativePath(made);
        std::atexit(&RemoveFolder);
        vx::SetMessageBoxHandler(&Answer);
        const std::filesystem::path inner = std::filesystem::path(g_folder) / "a" / "b";
        std::filesystem::create_directories(inner);
        std::filesystem::create_directory_symlink(std::filesystem::path(g_folder) / "a", inner / "loop");
        std::filesystem::current_path(inner);
        MakeYearFile(made + "/a/b/2006.zpf");
        MakeYearFile(made + "/a/b/2007.zpf");
        target.name = "R";
        target.inDatabase = true;
        target.reportNo = 3;
        target.childNo = "5/3";
        target.yearFile = made + "/a/b/2006.zpf";
        target.extension = "zpf";
    }
    CReportConsolidation::Target target;
};

Scratch& TheScratch() {
    static Scratch scratch;
    return scratch;
}

// A "/" that opens or closes a comment cannot name a folder.
bool NamesNoFolder(const std::string& s) {
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\') return false;
        if (s[i] != '/') continue;
        const bool opens = i + 1 < s.size() && (s[i + 1] == '/' || s[i + 1] == '*');
        const bool closes = i > 0 && s[i - 1] == '*';
        if (!opens && !closes) return false;
        if (opens) ++i;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Scratch& scratch = TheScratch();
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (!NamesNoFolder(text)) return 0;
    std::vector<CString> references;
    CString error;
    const bool ok = CReportConsolidation::RunProgram(CString(text), scratch.target, references, error);
    if (ok != error.IsEmpty()) std::abort();
    for (size_t i = 0; i < references.size(); ++i)
        for (size_t j = i + 1; j < references.size(); ++j)
            if (references[i].CompareNoCase(references[j]) == 0) std::abort();
    return 0;
}
