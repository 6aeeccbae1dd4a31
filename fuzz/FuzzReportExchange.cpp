// Fuzz target of the report exchange: a report data file comes from another
// firm, so any bytes must end in the backup set's own messages or in an
// import that writes only the receiver's report tables, whole or not at
// all, without a crash and without an allocation beyond the file's size.
// The first byte answers the set's first questions (its bits, Yes for a 1) and,
// in its top bit, grants the write password of the receiver's protected
// report; the rest is the set.
//
// Each input is restored as the exchange dialog restores it (mode 3, any
// source) into a scratch exchange database, whose rows are then listed,
// planned and imported into a scratch year file holding two reports (7,
// and 12 with a write password). After each input the scratch exchange
// database is emptied and the year file's reports are put back. Neither
// file may gain or lose a table or a column. The files lie in a private
// folder under TMPDIR, removed when the fuzzer exits; the set is a file in
// memory.
#include <sqlite3.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "admin/backup/QxMDBBak.h"
#include "core/db/DbFiles.h"
#include "platform/base/FileSystem.h"
#include "platform/base/MessageBoxPort.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoException.h"
#include "platform/dao/DbConnection.h"
#include "report/designer/BbExchange.h"
#include "report/grid/QxbbData.h"

namespace {

unsigned g_answers = 0;
int g_asked = 0;

// The first seven questions take the bits; later ones are answered Yes, so
// that a set with more tables than the scratch knows still comes through.
int Answer(const CString&, UINT type) {
    if ((type & 0xF) != vx::kMbYesNo) return vx::kIdOk;
    const int answer = g_asked >= 7 || (g_answers & 1) ? vx::kIdYes : vx::kIdNo;
    g_answers >>= 1;
    ++g_asked;
    return answer;
}

const char* const kTables[] = {"SYSCSTAB", "QXVAR",   "bbInfo",  "bbInfo1", "bbInfo2",
                               "bbInfo3",  "bbInfo4", "bbInfo5", "bbInfo6", "bbInfo7"};

void CreateTables(CDaoDatabase* db) {
    db->Execute("CREATE TABLE SYSCSTAB(CS LONG,CSN LONG,CSNA CHAR(200),CSVAL CHAR(200))");
    db->Execute("CREATE TABLE QXVAR(nSoft Long,nNo Long,SVAR CHAR(10),SEXP CHAR(200),SNOTE CHAR(60),NTYPE LONG)");
    CQxbbData::CreateTables(db);
}

std::string g_folder;

void RemoveFolder() {
    std::error_code ignored;
    if (!g_folder.empty()) std::filesystem::remove_all(g_folder, ignored);
}

CQxbbData Report(const char* name, const char* password) {
    CQxbbData g;
    g.sNa = name;
    g.sWritePsd = password;
    g.nRowNum = g.nColNum = 2;
    g.arCellText.SetSize(4);
    g.arRowHeight.SetSize(2);
    g.arColWidth.SetSize(2);
    return g;
}

struct Scratch {
    Scratch() {
        const CString made = vx::MakePrivateTempFolder("vexlor-fuzz-exchange");
        if (made.IsEmpty()) std::abort();
        g_folder = vx::NativePath(made);
        std::atexit(&RemoveFolder);  // runs after this object's destructor has closed the files
        folder = made;
        boundPath = folder + "/BbDataMDB.bbdata";
        exchangePath = folder + "/rebuild.bbdata";
        yearPath = folder + "/2025.zpf";
        setFd = memfd_create("report-data-file", MFD_CLOEXEC);
        if (setFd < 0) std::abort();
        set.Format("/proc/self/fd/%d", setFd);
        vx::SetMessageBoxHandler(&Answer);
        facts.nProductCode = 25;
        facts.nYear = 2025;
        if (!CreateDatabase(&bound, boundPath)) std::abort();
        CreateTables(&bound);
        exchange.Create(exchangePath);
        CreateTables(&exchange);
        year.Create(yearPath);
        CreateTables(&year);
        exchangeSchema = Schema(exchange);
        yearSchema = Schema(year);
        PutBackReports();
    }
    ~Scratch() {
        for (auto& kept : versions) sqlite3_finalize(kept.second);
    }
    long long Schema(CDaoDatabase& database) {
        sqlite3* handle = database.RequireConnection().Handle();
        sqlite3_stmt*& st = versions[handle];
        if (!st && sqlite3_prepare_v2(handle, "PRAGMA schema_version", -1, &st, nullptr) != SQLITE_OK) std::abort();
        long long version = -1;
        if (sqlite3_step(st) == SQLITE_ROW) version = sqlite3_column_int64(st, 0);
        sqlite3_reset(st);
        return version;
    }
    void PutBackReports() {
        for (const char* table : kTables) year.Execute(CString("DELETE FROM ") + table);
        Report("汇总表", "").SaveToDatabase(7, CString(), TRUE, &year);
        Report("旧表", "Pw1").SaveToDatabase(12, CString(), TRUE, &year);
    }
    CString folder, boundPath, exchangePath, yearPath, set;
    int setFd = -1;
    CBackupSetFacts facts;
    CDaoDatabase bound;     // what the restore is bound to; never replaced here
    CDaoDatabase exchange;  // kept open: the restore's rebuild shares its connection
    CDaoDatabase year;
    long long exchangeSchema = -1, yearSchema = -1;
    std::map<sqlite3*, sqlite3_stmt*> versions;
};

Scratch& TheScratch() {
    static Scratch scratch;
    return scratch;
}

// The program's restore, rebuilding into the scratch exchange database.
class CRestoreIntoExchange : public CQxMDBBak {
public:
    using CQxMDBBak::CQxMDBBak;

protected:
    BOOL CreateRebuild(CDaoDatabase& rebuilt, const CString&) override {
        rebuilt.Open(TheScratch().exchangePath);
        return TRUE;
    }
    BOOL ReplaceByRebuild(CDaoDatabase&, const CString&) override { return TRUE; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    Scratch& s = TheScratch();
    if (ftruncate(s.setFd, 0) != 0 || pwrite(s.setFd, data + 1, size - 1, 0) != static_cast<ssize_t>(size - 1))
        std::abort();
    g_answers = data[0] & 0x7F;
    g_asked = 0;
    BOOL restored = FALSE;
    {
        CRestoreIntoExchange set(&s.bound, s.facts);
        restored = set.Restore(s.set, CQxMDBBak::kRestoreAnySource);
    }
    if (restored) {
        try {
            const std::vector<BbExchangeRow> rows = CBbExchange::FileRows(&s.exchange, &s.year);
            const std::vector<BbExchangePair> plan =
                CBbExchange::BuildPlan(rows, CBbExchange::FileUnitName(&s.exchange), &s.year);
            std::map<int, CString> granted;
            for (const BbProtectedReport& r : CBbExchange::ProtectedReports(plan, &s.year))
                if (data[0] & 0x80) granted[r.no] = r.password;
            CBbExchange::Import(plan, granted, &s.exchange, &s.year);
        } catch (const CDaoException&) {
            // A text too long for its column and the like: the import was rolled back whole.
        }
    }
    if (s.Schema(s.exchange) != s.exchangeSchema || s.Schema(s.year) != s.yearSchema) std::abort();
    for (const char* table : kTables) s.exchange.Execute(CString("DELETE FROM ") + table);
    s.PutBackReports();
    return 0;
}
