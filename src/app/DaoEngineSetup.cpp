#include "app/DaoEngineSetup.h"

#include <iterator>

#include "core/util/FileNames.h"
#include "core/util/PathHelpers.h"
#include "core/util/RegKey.h"
#include "platform/base/FileSystem.h"
#include "platform/base/MessageBoxPort.h"
#include "platform/base/ProgramFolders.h"
#include "platform/dao/DaoDatabase.h"

namespace {

constexpr DaoEngineFile kEngineFiles[] = {
    {false, "DAO2535.TLB", kEngineSharedDaoFolder},
    {false, "VBAEN32.OLB", kEngineSystemFolder},
    {true, "MSJET35.DLL", kEngineSystemFolder},
    {true, "MSJINT35.DLL", kEngineSystemFolder},
    {true, "MSJTER35.DLL", kEngineSystemFolder},
    {true, "MSREPL35.DLL", kEngineSystemFolder},
    {true, "msvcirt.dll", kEngineSystemFolder},
    {true, "msvcrt40.dll", kEngineSystemFolder},
    {true, "msvcrt.dll", kEngineSystemFolder},
    {true, "vbajet32.dll", kEngineSystemFolder},
    {true, "VBAR332.DLL", kEngineSystemFolder},
    {true, "Dao350.dll", kEngineSharedDaoFolder},
};
constexpr int kEngineFileCount = static_cast<int>(std::size(kEngineFiles));

constexpr const char* kStateValue = "DaoJet";

CString TargetPath(const DaoEngineFile& file) {
    CString path;
    path.Format("%s/%s", GetDaoEngineTargetFolder(file.target).GetString(), file.name);
    return path;
}

// Copies the engine files from the source folder and registers them.
void ConfigureDatabaseEngine(const CString& sourceFolder) {
    for (const DaoEngineFile& file : kEngineFiles) {
        const CString folder = GetDaoEngineTargetFolder(file.target);
        if (!vx::FolderExists(folder)) {
            CFileNameCheck check;
            check.MakeFolder(folder);
        }
    }
    for (int i = kEngineFileCount - 1; i >= 0; --i) {
        if (kEngineFiles[i].registerFile) UnregisterServerFile(TargetPath(kEngineFiles[i]));
    }
    for (const DaoEngineFile& file : kEngineFiles) {
        CString source;
        source.Format("%s/%s", sourceFolder.GetString(), file.name);
        if (!vx::FileExists(source)) {
            CString message;
            message.Format("Access数据库引擎库文件：“%s”不存在！", source.GetString());
            vx::ShowMessageBox(message, vx::kMbOk | vx::kMbIconInformation);
        } else {
            CopyFile(source, TargetPath(file), FALSE);
        }
    }
    for (const DaoEngineFile& file : kEngineFiles) {
        if (file.registerFile) RegisterServerFile(TargetPath(file));
    }
}

}  // namespace

const DaoEngineFile* GetDaoEngineFiles(int& count) {
    count = kEngineFileCount;
    return kEngineFiles;
}

CString GetDaoEngineStateKey(int productCode, LPCTSTR editionLabel) {
    CString key;
    key.Format("Software\\ZuDoro\\%d\\%s", productCode, editionLabel ? editionLabel : "");
    return key;
}

CString GetDaoEngineSourceFolder(LPCTSTR programPath) {
    CString folder = GetFolderPart(GetFolderPart(programPath ? programPath : ""));
    // The folder part never ends in a separator; a path written with "\" is read
    // with "/" by the path helpers.
    folder.TrimRight('/');
    return folder;
}

CString GetDaoEngineTargetFolder(int target) {
    if (target == kEngineSharedDaoFolder) {
        CString folder;
        folder.Format("%s/MICROSOFT SHARED/DAO", GetSpecialFolder(kFolderCommonFiles).GetString());
        return folder;
    }
    return GetSpecialFolder(kFolderSystem);
}

BOOL CheckDatabaseEngine(int productCode, LPCTSTR editionLabel) {
    return CheckDatabaseEngine(productCode, editionLabel, GetExePath());
}

BOOL CheckDatabaseEngine(int productCode, LPCTSTR editionLabel, LPCTSTR programPath) {
    const CString sourceFolder = GetDaoEngineSourceFolder(programPath);
    if (sourceFolder.IsEmpty() || !PathExists(sourceFolder)) return TRUE;

    const CString key = GetDaoEngineStateKey(productCode, editionLabel);
    CString state;
    CRegistryKey reg;
    const BOOL stateRead = reg.ReadValue(HKEY_CURRENT_USER, key, kStateValue, state);

    if (stateRead && state != "1") {
        ConfigureDatabaseEngine(sourceFolder);
        reg.WriteValue(HKEY_CURRENT_USER, key, kStateValue, "1");
        return TRUE;
    }

    CString testPath;
    testPath.Format("%s/DaoJet.MDB", sourceFolder.GetString());
    try {
        CDaoDatabase db;
        if (!PathExists(testPath)) db.Create(testPath, dbLangGeneral);
        else db.Open(testPath, FALSE, FALSE, "");
        db.Close();
    } catch (CDaoException&) {
        reg.WriteValue(HKEY_CURRENT_USER, key, kStateValue, "0");
        vx::ShowMessageBox("Access数据库引擎无法正常工作，请重新启动软件，系统会为您自动配置！",
                           vx::kMbOk | vx::kMbIconError);
        return FALSE;
    }
    if (!stateRead) reg.WriteValue(HKEY_CURRENT_USER, key, kStateValue, "1");
    return TRUE;
}
