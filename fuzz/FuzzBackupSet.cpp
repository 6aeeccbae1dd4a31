// Fuzz target of the backup set reader: backup sets come back from other
// machines and media, so any bytes must end in FALSE or in the reader's own
// messages and questions, without a crash, without an allocation beyond the
// file's size (run with -malloc_limit_mb), and without a statement other than
// inserts into the rebuilt year file's own tables. The first byte picks the
// read mode (its low two bits) and the answers to the questions (the next
// bits, Yes for a 1, in order); the rest is the set.
//
// The restore runs as the program's does (CQxMDBBak::Restore of the set's
// file): reading, checking and inserting the set and the integrity check of
// the rebuild are the program's own code. Only its first and last steps are
// this target's: the rebuild is made in a scratch year file whose tables were
// made once (instead of a new work file with the year tables each time), and
// a rebuild that would replace the year file is checked instead: no table or
// column of the scratch may have changed. After each input the scratch's rows
// are deleted. The bound year file is made once too, and stays open from one
// input to the next; no input may change it (the engine's own counters say so
// without reading the file) or leave a work file beside it.
// The two files lie in a private folder under the system's temporary folder
// (TMPDIR), removed when the fuzzer exits; the set is a file in memory.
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
#include "platform/dao/DaoTypes.h"
#include "platform/dao/DbConnection.h"

namespace {

unsigned g_answers = 0;

int Answer(const CString&, UINT type) {
    if ((type & 0xF) != vx::kMbYesNo) return vx::kIdOk;
    const int answer = (g_answers & 1) ? vx::kIdYes : vx::kIdNo;
    g_answers >>= 1;
    return answer;
}

void CreateTables(CDaoDatabase* db) {
    db->Execute("CREATE TABLE SYSTAB(NA CHAR(40),KJ CHAR(8),AN CHAR(10),PY LONG,MM LONG,JT CHAR(3),T1 CHAR(8),T13 CHAR(8))");
    db->Execute("CREATE TABLE SYSCSTAB(CS LONG,CSN LONG,CSNA CHAR(200),CSVAL CHAR(200))");
    db->Execute("CREATE TABLE T(B DOUBLE,C CHAR(40),A LONG,S SHORT)");
}

std::string g_folder;

void RemoveFolder() {
    std::error_code ignored;
    if (!g_folder.empty()) std::filesystem::remove_all(g_folder, ignored);
}

const char* const kTables[] = {"SYSTAB", "SYSCSTAB", "T"};

struct Scratch {
    Scratch() {
        const CString made = vx::MakePrivateTempFolder("vexlor-fuzz-backup");
        if (made.IsEmpty()) std::abort();
        g_folder = vx::NativePath(made);
        std::atexit(&RemoveFolder);  // runs after this object's destructor has closed the files
        folder = made;
        path = folder + "/2006.zpf";
        rebuildPath = folder + "/rebuild.zpf";
        // The set in memory, read through its name as a file.
        setFd = memfd_create("backup-set", MFD_CLOEXEC);
        if (setFd < 0) std::abort();
        set.Format("/proc/self/fd/%d", setFd);
        vx::SetMessageBoxHandler(&Answer);
        facts.nProductCode = 25;
        facts.nYear = 2006;
        // The scratch already holds the year tables; it has no password, so that the restore's
        // open of it shares the connection kept here without a password check.
        if (!CreateDatabase(&db, path)) std::abort();
        rebuild.Create(rebuildPath);
        CreateTables(&db);
        db.Execute("INSERT INTO SYSTAB(NA,AN,PY,MM) VALUES('\xBC\xD7','A01',2006,0)");  // 甲 in code page 936, in any build
        CreateTables(&rebuild);
        rebuildSchema = Counters(rebuild).second;
    }
    ~Scratch() {
        for (auto& kept : versions) sqlite3_finalize(kept.second);
    }
    // The engine's count of changes made through the connection and the file's schema version
    // (the statement that reads it is kept prepared for each connection).
    std::pair<long long, long long> Counters(CDaoDatabase& database) {
        sqlite3* handle = database.RequireConnection().Handle();
        sqlite3_stmt*& st = versions[handle];
        if (!st && sqlite3_prepare_v2(handle, "PRAGMA schema_version", -1, &st, nullptr) != SQLITE_OK) std::abort();
        long long version = -1;
        if (sqlite3_step(st) == SQLITE_ROW) version = sqlite3_column_int64(st, 0);
        sqlite3_reset(st);
        return {sqlite3_total_changes64(handle), version};
    }
    CString folder, path, rebuildPath, set;
    int setFd = -1;
    CBackupSetFacts facts;
    CDaoDatabase db;
    CDaoDatabase rebuild;  // kept open: the restore's rebuild shares its connection
    long long rebuildSchema = -1;
    std::map<sqlite3*, sqlite3_stmt*> versions;
};

Scratch& TheScratch() {
    static Scratch scratch;
    return scratch;
}

// The program's restore, rebuilding into the scratch.
class CRestoreIntoScratch : public CQxMDBBak {
public:
    using CQxMDBBak::CQxMDBBak;

protected:
    BOOL CreateRebuild(CDaoDatabase& rebuilt, const CString&) override {
        rebuilt.Open(TheScratch().rebuildPath);
        return TRUE;
    }
    BOOL ReplaceByRebuild(CDaoDatabase& rebuilt, const CString&) override {
        // What would take the year file's place: its own tables and columns, nothing else.
        Scratch& s = TheScratch();
        if (s.Counters(rebuilt).second != s.rebuildSchema) std::abort();
        return TRUE;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    Scratch& s = TheScratch();
    if (ftruncate(s.setFd, 0) != 0 ||
        pwrite(s.setFd, data + 1, size - 1, 0) != static_cast<ssize_t>(size - 1))
        std::abort();
    g_answers = data[0] >> 2;
    const auto before = s.Counters(s.db);
    {
        CRestoreIntoScratch set(&s.db, s.facts);
        set.Restore(s.set, data[0] & 3);
        if (set.Touched()) std::abort();  // the rebuild never closes the year file here
    }
    if (!s.db.IsOpen() || s.Counters(s.db) != before) std::abort();  // the year file was written
    if (vx::FileExists(s.path + ".vxrestore")) std::abort();
    if (s.Counters(s.rebuild).second != s.rebuildSchema) std::abort();  // a table or column of the rebuild changed
    for (const char* table : kTables) s.rebuild.Execute(CString("DELETE FROM ") + table);
    return 0;
}
