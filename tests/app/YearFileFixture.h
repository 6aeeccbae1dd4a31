#pragma once
// Helpers of the year-file tests (application, administration, product):
// an application with the product's names, real year files in a temporary
// folder, and a clock the test sets.

#include <ctime>
#include <vector>

#include "app/QxWinApp.h"
#include "core/db/DbFiles.h"
#include "core/util/RegKey.h"
#include "core/util/TextHelpers.h"
#include "platform/base/FileSystem.h"
#include "platform/base/Time.h"
#include "platform/dao/DaoDatabase.h"

namespace vxtest {

// The moment the program sees while the object lives.
class FixedClock {
public:
    explicit FixedClock(const CTime& moment) {
        s_now = moment.GetTime();
        m_previous = vx::SetClockSource([] { return s_now; });
    }
    ~FixedClock() { vx::SetClockSource(m_previous); }
    FixedClock(const FixedClock&) = delete;
    FixedClock& operator=(const FixedClock&) = delete;

    void Set(const CTime& moment) { s_now = moment.GetTime(); }
    void AddDays(int days) { s_now += static_cast<std::time_t>(days) * 86400; }
    void AddSeconds(int seconds) { s_now += seconds; }

private:
    static inline std::time_t s_now = 0;
    vx::ClockSource m_previous = nullptr;
};

// Names the application as the product does (code 25, "zpf", "Qxvd", "A4.6.42企业"),
// records an exit instead of ending the test.
template <typename Base = CQxWinApp>
class NamedApp : public Base {
public:
    NamedApp() {
        this->m_nProductCode = 25;
        this->m_strEditionLabel = "A4.6企业";
        this->m_strFullVersion = "A4.6.42企业";
        this->m_strDataExtension = "zpf";
        this->m_strInternalName = "Qxvd";
        this->m_strProductName = "Vexlor财务软件";
        CRegistryKey().DeleteTree(HKEY_CURRENT_USER, "Software\\DaVediv\\Qxvd");
        CRegistryKey().DeleteTree(HKEY_CURRENT_USER, "Software\\ZuDoro\\25");
    }
    void ExitProgram(int nCode) override { exitCodes.push_back(nCode); }
    std::vector<int> exitCodes;
};

// A new year file <folder>/<name> with the system tables and default rows of
// the year `py` (its SYSTAB year).
inline CString MakeYearFile(CQxWinApp& app, const CString& folder, const CString& name, int py) {
    vx::CreateFolderTree(folder);
    const CString path = folder + "/" + name;
    CDaoDatabase db;
    if (!CreateDatabase(&db, path)) return CString();
    app.CreateYearTables(&db);
    app.InsertDefaultRows(&db, py);
    db.Close();
    return path;
}

inline CString MakeYearFile(CQxWinApp& app, const CString& folder, int year) {
    return MakeYearFile(app, folder, FormatString("%d.zpf", year), year);
}

// An empty parameter database <folder>/vexlor.PST as the application's, with
// its settings table.
inline void MakeParamDatabase(CQxWinApp& app, const CString& folder) {
    app.GetParamDatabase()->Create(folder + "/vexlor.PST");
    app.GetParamDatabase()->Execute("CREATE TABLE SYSCSTAB(CS LONG,CSN LONG,CSNA CHAR(200),CSVAL CHAR(200))");
}

// A new year file of the year in the folder, opened by the operator, and an
// empty parameter database beside it; the open file's database, null when the
// file did not open.
inline CDaoDatabase* OpenNewYearFile(CQxWinApp& app, const CString& folder, int year, const CString& op) {
    const CString path = MakeYearFile(app, folder, year);
    if (app.GetYearFileSession().Open(path, op, FALSE, "zpf") != 1) return nullptr;
    MakeParamDatabase(app, folder);
    return app.GetCurrentDatabase();
}

// Runs statements on a closed year file.
inline void ExecuteOn(const CString& path, std::initializer_list<const char*> statements) {
    CDaoDatabase db;
    OpenDatabase(&db, path);
    for (const char* sql : statements) db.Execute(sql, dbFailOnError);
    db.Close();
}

}  // namespace vxtest
