// Backup and restore of a year file with 100,000 rows in one table (a voucher
// line table's shape: longs, doubles and texts), through the backup set.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "BenchFiles.h"
#include "admin/backup/QxMDBBak.h"
#include "core/db/DbFiles.h"
#include "core/db/DbQueries.h"
#include "platform/base/FileSystem.h"
#include "platform/base/MessageBoxPort.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoTransaction.h"

namespace {

constexpr int kRows = 100000;

// Serves two callers: the fixture runs it on the new file, and the backup set receives it as
// facts.createYearTables. A column changed here must also be changed in the INSERT statements
// below.
void CreateTables(CDaoDatabase* db) {
    db->Execute("CREATE TABLE SYSTAB(NA CHAR(40),KJ CHAR(8),AN CHAR(10),PY LONG,MM LONG,JT CHAR(3),T1 CHAR(8),T13 CHAR(8))");
    db->Execute("CREATE TABLE SYSCSTAB(CS LONG,CSN LONG,CSNA CHAR(200),CSVAL CHAR(200))");
    db->Execute(
        "CREATE TABLE P0(TT CHAR(2),T CHAR(8),CER CHAR(4),RN LONG,KNO CHAR(14),F LONG,MY DOUBLE,SL DOUBLE,MRY CHAR(40))");
}

struct YearFile {
    YearFile() {
        folder = vx::FromNativePath(vx::bench::RunFolder());
        path = folder + "/2006.zpf";
        set = folder + "/2006.zpf.bak";
        CreateDatabase(&db, path);
        CreateTables(&db);
        db.Execute("INSERT INTO SYSTAB(NA,AN,PY,MM) VALUES('甲公司','A01',2006,0)");
        // One transaction spans all the inserts, so the file is committed once and not after each
        // row.
        CDaoTransaction transaction(&db);
        // For i = 5 the row is T '20060306', CER '0001', RN 1, KNO '1002-05', F 1, MY 5.25, SL 5.
        // Four rows share a CER, which starts again at '0000' after 40,000 rows.
        for (int i = 0; i < kRows; ++i) {
            CString sql;
            sql.Format("INSERT INTO P0(TT,T,CER,RN,KNO,F,MY,SL,MRY) VALUES('01','200603%02d','%04d',%d,'1002-%02d',%d,%d.25,"
                       "%d,'摘要第%d行')",
                       i % 28 + 1, i / 4 % 10000, i % 4, i % 50, i % 2 ? 1 : -1, i, i % 7, i);
            db.Execute(sql);
        }
        transaction.Commit();
        facts.nProductCode = 25;
        facts.nYear = 2006;
        facts.strEntityName = "甲公司";
        facts.strBacker = "管理员(101)";
        facts.createYearTables = &CreateTables;
    }
    CString folder, path, set;
    CDaoDatabase db;
    CBackupSetFacts facts;
};

// Built on the first call and shared by both benchmarks, so the rows are inserted once however
// often the library calls a benchmark function to settle its iteration count.
YearFile& TheYearFile() {
    static YearFile file;
    return file;
}

void BM_Backup100kRows(benchmark::State& state) {
    YearFile& f = TheYearFile();
    for (auto _ : state) {
        CQxMDBBak set(&f.db, f.facts);
        if (!set.Backup(f.set)) state.SkipWithError("backup failed");
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_Backup100kRows)->Unit(benchmark::kMillisecond);

void BM_Restore100kRows(benchmark::State& state) {
    YearFile& f = TheYearFile();
    {
        // Makes its own backup outside the timed loop, so the restore also works when a filter
        // leaves the backup benchmark out.
        CQxMDBBak set(&f.db, f.facts);
        set.Backup(f.set);
    }
    for (auto _ : state) {
        CQxMDBBak set(&f.db, f.facts);
        if (!set.Restore(f.set, CQxMDBBak::kRestore)) state.SkipWithError("restore failed");
    }
    // Checked once after the loop, untimed. Each pass restores into the same database, so rows
    // dropped or added twice would show in this count.
    if (QueryLong(&f.db, "Select Count(*) From P0") != kRows) state.SkipWithError("rows lost");
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_Restore100kRows)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
