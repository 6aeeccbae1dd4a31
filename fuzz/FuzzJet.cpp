// Fuzz target of the Jet dialect: any statement text must translate, run on a
// small schema in memory and read back, or fail with the engine's error, in
// bounded time and memory; no value of the dialect's functions may overflow
// (built with clang's float-cast-overflow check). The first byte picks the
// execute option and whether a query is read backwards; the rest is the
// statement. Every statement runs in a transaction that is rolled back, so the
// schema and rows stay those below; the translations and prepared statements
// stay from one input to the next, as they do in the program.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/dao/DaoException.h"
#include "platform/dao/DbConnection.h"

namespace {

vx::dao::DbConnection& Schema() {
    static std::unique_ptr<vx::dao::DbConnection> conn = [] {
        auto c = vx::dao::DbConnection::CreateInMemory();
        const char* setup[] = {
            "Create Table SUBT(KNO CHAR(14),NA CHAR(50),CLAS LONG,FZ CHAR(1),N SHORT,B BYTE,M MEMO)",
            "Create Index SUBT On SUBT(KNO)",
            "Create Table P0(TT CHAR(2),T CHAR(8),CER CHAR(4),RN LONG,KNO CHAR(14),F LONG,MY DOUBLE,MRY TEXT(40))",
            "Create Index P01 On P0(KNO,T)",
            "Insert Into SUBT(KNO,NA,CLAS,FZ,N,B,M) Values('1001','现金',1,'0',1,2,'memo')",
            "Insert Into SUBT(KNO,NA,CLAS,FZ,N,B) Values('1001-01','人民币',2,'1',-5,255)",
            "Insert Into SUBT(KNO,NA,CLAS) Values('abc',Null,3)",
            "Insert Into P0(TT,T,CER,RN,KNO,F,MY,MRY) Values('01','20240101','0001',1,'1001-01',1,100.5,'上年结转')",
            "Insert Into P0(TT,T,CER,RN,KNO,F,MY,MRY) Values('02','20240203','0002',2,'1001',-1,1e300,'x')",
        };
        for (const char* sql : setup) c->Execute(sql, true);
        return c;
    }();
    return *conn;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const uint8_t mode = data[0];
    const std::string sql(reinterpret_cast<const char*>(data + 1), size - 1);
    vx::dao::DbConnection& conn = Schema();
    conn.BeginTrans();
    try {
        if (sql.size() >= 6 && (sql[0] | 0x20) == 's') {
            auto cursor = conn.Query(sql, (mode & 2) != 0);
            std::vector<vx::dao::DbValue> row;
            long n = 0;
            while (n < 1000 && cursor->Fetch(n)) cursor->Row(n++, row);
            if ((mode & 4) && n > 0 && !(mode & 2)) cursor->Row(0, row);
        } else {
            conn.Execute(sql, (mode & 1) != 0);
        }
    } catch (const CDaoException&) {
    }
    try {
        conn.Rollback();
    } catch (const CDaoException&) {
    }
    return 0;
}
