// Fuzz target of the backup set reader: backup sets come back from other
// machines and media, so any bytes must end in FALSE or in the reader's own
// messages and questions, without a crash, without an allocation beyond the
// file's size (run with -malloc_limit_mb), and without a statement other than
// inserts into the scratch year file's own tables: after every input the
// scratch file must hold exactly its tables and columns, open, with no work
// file left beside it. The first byte picks the read mode (its low two bits)
// and the answers to the questions (the next bits, Yes for a 1, in order);
// the rest is the set.
//
// The scratch year file is made once and stays open from one input to the
// next; only an input whose restore replaced it (Touched) has it made again.
// An input that did not replace it must have left it unchanged: no row and no
// schema change (the engine's own counters say so without reading the file).
// The year file, the set and the restore's work file lie in a private folder
// under the system's temporary folder (TMPDIR), removed when the fuzzer exits:
// the restore replaces a file on disk, so the year file cannot live in memory.
#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "admin/backup/QxMDBBak.h"
#include "core/db/DbFiles.h"
#include "platform/base/FileSystem.h"
#include "platform/base/MessageBoxPort.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoTableDef.h"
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

// The tables and columns of the database, as one text.
std::string Schema(CDaoDatabase* db) {
    std::string schema;
    const short n = db->GetTableDefCount();
    for (short i = 0; i < n; ++i) {
        CDaoTableDefInfo info;
        db->GetTableDefInfo(i, info);
        schema += info.m_strName.GetString();
        CDaoTableDef def(db);
        def.Open(info.m_strName);
        for (short f = 0; f < def.GetFieldCount(); ++f) {
            CDaoFieldInfo field;
            def.GetFieldInfo(f, field);
            schema += " " + std::string(field.m_strName.GetString()) + ":" + std::to_string(field.m_nType);
        }
        schema += ";";
    }
    return schema;
}

// The engine's count of changes made through the connection and the file's schema version.
std::pair<long long, long long> Counters(CDaoDatabase& db) {
    sqlite3* handle = db.RequireConnection().Handle();
    long long version = -1;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(handle, "PRAGMA schema_version", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        version = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return {sqlite3_total_changes64(handle), version};
}

std::string g_folder;

void RemoveFolder() {
    std::error_code ignored;
    if (!g_folder.empty()) std::filesystem::remove_all(g_folder, ignored);
}

struct Scratch {
    Scratch() {
        const CString made = vx::MakePrivateTempFolder("vexlor-fuzz-backup");
        if (made.IsEmpty()) std::abort();
        g_folder = vx::NativePath(made);
        std::atexit(&RemoveFolder);  // runs after this object's destructor has closed the file
        folder = made;
        path = folder + "/2006.zpf";
        set = folder + "/in.bak";
        vx::SetMessageBoxHandler(&Answer);
        facts.nProductCode = 25;
        facts.nYear = 2006;
        facts.createYearTables = &CreateTables;
    }
    // The year file as every input finds it.
    void Build() {
        if (db.IsOpen()) db.Close();
        if (vx::FileExists(path) && !DaoDeleteDatabaseFile(path)) std::abort();
        if (!CreateDatabase(&db, path)) std::abort();
        CreateTables(&db);
        db.Execute("INSERT INTO SYSTAB(NA,AN,PY,MM) VALUES('\xBC\xD7','A01',2006,0)");  // 甲 in code page 936, in any build
        if (schema.empty()) schema = Schema(&db);
        stale = false;
    }
    CString folder, path, set;
    CBackupSetFacts facts;
    CDaoDatabase db;
    std::string schema;
    bool stale = true;
};

Scratch& TheScratch() {
    static Scratch scratch;
    return scratch;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    Scratch& s = TheScratch();
    if (s.stale || !s.db.IsOpen()) s.Build();
    {
        std::ofstream out(vx::NativePath(s.set), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    }
    g_answers = data[0] >> 2;
    const auto before = Counters(s.db);
    BOOL touched = FALSE;
    {
        CQxMDBBak set(&s.db, s.facts);
        set.Restore(s.set, data[0] & 3);
        touched = set.Touched();
    }
    if (!s.db.IsOpen()) std::abort();
    if (touched) {
        // Replaced by the rebuilt file: its tables must be the year file's own.
        if (Schema(&s.db) != s.schema) std::abort();
        s.stale = true;
    } else if (Counters(s.db) != before) {
        std::abort();  // the bound file was written without being replaced
    }
    if (vx::FileExists(s.path + ".vxrestore")) std::abort();
    return 0;
}
