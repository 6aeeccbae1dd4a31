// Fuzz target of the backup set reader: backup sets come back from other
// machines and media, so any bytes must end in FALSE or in the reader's own
// messages and questions, without a crash, without an allocation beyond the
// file's size (run with -malloc_limit_mb), and without a statement other than
// inserts into the scratch year file's own tables: after every input the
// scratch file must hold exactly its tables and columns, open, with no work
// file left beside it. The first byte picks the read mode (its low two bits)
// and the answers to the questions (the next bits, Yes for a 1, in order);
// the rest is the set.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "admin/backup/QxMDBBak.h"
#include "core/db/DbFiles.h"
#include "platform/base/FileSystem.h"
#include "platform/base/MessageBoxPort.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoTableDef.h"
#include "platform/dao/DaoTypes.h"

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

struct Scratch {
    Scratch() {
        char pattern[] = "/tmp/vexlor-fuzz-backup-XXXXXX";
        folder = mkdtemp(pattern);
        path = folder + "/2006.zpf";
        set = folder + "/in.bak";
        vx::SetMessageBoxHandler(&Answer);
        facts.nProductCode = 25;
        facts.nYear = 2006;
        facts.createYearTables = &CreateTables;
    }
    CString folder, path, set;
    CBackupSetFacts facts;
    std::string schema;
};

Scratch& TheScratch() {
    static Scratch scratch;
    return scratch;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    Scratch& s = TheScratch();
    CDaoDatabase db;
    if (vx::FileExists(s.path)) DaoDeleteDatabaseFile(s.path);
    if (!CreateDatabase(&db, s.path)) std::abort();
    CreateTables(&db);
    db.Execute("INSERT INTO SYSTAB(NA,AN,PY,MM) VALUES('甲','A01',2006,0)");
    if (s.schema.empty()) s.schema = Schema(&db);
    {
        std::ofstream out(vx::NativePath(s.set), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    }
    g_answers = data[0] >> 2;
    {
        CQxMDBBak set(&db, s.facts);
        set.Restore(s.set, data[0] & 3);
    }
    if (!db.IsOpen() || Schema(&db) != s.schema) std::abort();
    if (vx::FileExists(s.path + ".vxrestore")) std::abort();
    db.Close();
    return 0;
}
