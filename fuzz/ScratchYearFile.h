#pragma once
// The scratch folder and year files of the fuzz targets that paste into a year
// file: a private folder under TMPDIR, removed when the target ends; message
// boxes answered with OK; year files that hold the operator "001" with the
// rights the pastes ask for and the parameter table, to which each target adds
// its module's tables.
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "platform/base/FileSystem.h"
#include "platform/base/MessageBoxPort.h"
#include "platform/dao/DaoDatabase.h"

namespace fuzzscratch {

inline std::string& Folder() {
    static std::string folder;
    return folder;
}

inline void RemoveFolder() {
    std::error_code ignored;
    if (!Folder().empty()) std::filesystem::remove_all(Folder(), ignored);
}

inline int AnswerOk(const CString&, UINT) { return vx::kIdOk; }

// Makes the folder (the run ends when it cannot be made) and answers the message boxes; its path.
// The folder goes when the target ends, after the static objects made later (the files) are closed.
inline CString MakeFolder(const char* name) {
    const CString made = vx::MakePrivateTempFolder(name);
    if (made.IsEmpty()) std::abort();
    Folder() = vx::NativePath(made);
    std::atexit(&RemoveFolder);
    vx::SetMessageBoxHandler(&AnswerOk);
    return made;
}

// A new year file with the rights of operator "001" and the parameter table.
inline void CreateYearFile(CDaoDatabase& db, const CString& path, std::initializer_list<const char*> rights) {
    db.Create(path);
    db.Execute("CREATE TABLE PWR(OPNO CHAR(3),PWR CHAR(4))");
    for (const char* right : rights) db.Execute(CString("Insert Into PWR(OPNO,PWR) Values('001','") + right + "')");
    db.Execute("CREATE TABLE SysCsTab(Cs LONG,CsN LONG,CsNa CHAR(200),CsVal CHAR(200))");
}

// The two year files of a paste from one file into another.
struct SourceAndTarget {
    CDaoDatabase source;
    CDaoDatabase target;
};

// The target's scratch, made at its first input and kept for the run.
template <typename Scratch>
Scratch& Once() {
    static Scratch scratch;
    return scratch;
}

}  // namespace fuzzscratch
