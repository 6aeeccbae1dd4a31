/*
 * Tries the database engine in the program's folder before start-up goes on, and keeps the outcome
 * in the current user's registry. The folder and the registry key are worked out first, then a
 * small test file is opened, or created when absent, and closed again. An engine error becomes a
 * message box and FALSE; success, or having no folder to test, gives TRUE.
 */
#include "app/DaoEngineSetup.h"

#include "core/util/PathHelpers.h"
#include "core/util/RegKey.h"
#include "platform/base/MessageBoxPort.h"
#include "platform/base/ProgramFolders.h"
#include "platform/dao/DaoDatabase.h"

namespace {

constexpr const char* kStateValue = "DaoJet";

}  // namespace

CString GetDaoEngineStateKey(int productCode, LPCTSTR editionLabel) {
    CString key;
    // A null label counts as empty: code 12 without a label gives a key that ends in "\12\".
    key.Format("Software\\ZuDoro\\%d\\%s", productCode, editionLabel ? editionLabel : "");
    return key;
}

CString GetDaoEngineTestFolder(LPCTSTR programPath) {
    CString folder = GetFolderPart(programPath ? programPath : "");
    // The folder part never ends in a separator; a path written with "\" is read
    // with "/" by the path helpers.
    folder.TrimRight('/');
    return folder;
}

BOOL CheckDatabaseEngine(int productCode, LPCTSTR editionLabel) {
    return CheckDatabaseEngine(productCode, editionLabel, GetExePath());
}

BOOL CheckDatabaseEngine(int productCode, LPCTSTR editionLabel, LPCTSTR programPath) {
    const CString folder = GetDaoEngineTestFolder(programPath);
    if (folder.IsEmpty() || !PathExists(folder)) return TRUE;

    const CString key = GetDaoEngineStateKey(productCode, editionLabel);
    CString state;
    CRegistryKey reg;
    const BOOL stateRead = reg.ReadValue(HKEY_CURRENT_USER, key, kStateValue, state);

    CString testPath;
    testPath.Format("%s/DaoJet.MDB", folder.GetString());
    try {
        CDaoDatabase db;
        if (!PathExists(testPath)) db.Create(testPath, dbLangGeneral);
        else db.Open(testPath, FALSE, FALSE, "");
        db.Close();
    } catch (CDaoException& e) {
        reg.WriteValue(HKEY_CURRENT_USER, key, kStateValue, "0");
        CString message;
        message.Format("数据库引擎不能在文件夹“%s”中建立或打开数据库：\n%s", folder.GetString(),
                       e.GetDescription().GetString());
        vx::ShowMessageBox(message, vx::kMbOk | vx::kMbIconError);
        return FALSE;
    }
    // Writes only when the value was missing or different, so a start after a good one leaves the
    // registry alone.
    if (!stateRead || state != "1") reg.WriteValue(HKEY_CURRENT_USER, key, kStateValue, "1");
    return TRUE;
}
