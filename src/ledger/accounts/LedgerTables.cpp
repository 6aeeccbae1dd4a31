#include "ledger/accounts/LedgerTables.h"

#include <initializer_list>

#include "core/db/DbFiles.h"
#include "core/db/DbQueries.h"
#include "ledger/accounts/LedgerStatements.h"
#include "ledger/accounts/VoucherNumberCounts.h"
#include "ledger/accounts/VoucherOperators.h"
#include "ledger/accounts/ZwSubt.h"
#include "platform/base/MessageBoxPort.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoTransaction.h"

using vx::ledger::Run;

namespace {

void Inform(const char* text) { vx::ShowMessageBox(text, vx::kMbOk | vx::kMbIconInformation); }

// Runs one step in its own transaction; reopens afterwards when asked.
template <class F>
void Step(CDaoDatabase* pDatabase, bool reopen, F f) {
    bool again = reopen;
    {
        CDaoTransaction transaction(pDatabase);
        if (f()) again = true;
        transaction.Commit();
    }
    if (again) vx::ledger::ReopenOutsideTransaction(pDatabase);
}

// A step of plain statements, after its message when it has one.
void Upgrade(CDaoDatabase* pDatabase, const char* message, std::initializer_list<const char*> statements) {
    if (message) Inform(message);
    Step(pDatabase, true, [&] {
        for (const char* sql : statements) Run(pDatabase, sql);
        return true;
    });
}

// Every column the period sums read, in account order: their aggregate over a
// year of lines reads this index alone, never the rows themselves.
void CreateSumsIndex(CDaoDatabase* pDatabase) { Run(pDatabase, "CREATE INDEX P03 ON P0(KNO,T,MK,CER,F,MY,NU)"); }

// Every column an account's book reads, in account and month order: a book of
// a whole year reads its lines from this index alone, a few hundred pages kept
// together, instead of one page of the table for every line (the lines of an
// account lie all over the file). The first book of a session thus touches few
// pages of the file; the period sums stay on the narrower P03.
void CreateBooksIndex(CDaoDatabase* pDatabase) {
    Run(pDatabase, "CREATE INDEX P04 ON P0(KNO,TT,MK,T,CER,RN,F,MY,NU,OPNO,MRY)");
}

void CreateLineTable(CDaoDatabase* pDatabase) {
    Run(pDatabase,
        "CREATE TABLE P0(T CHAR(8),CER CHAR(4),RN LONG,DZ CHAR(4),MRY CHAR(40),KNO CHAR(25),F LONG,MY DOUBLE,"
        "NU DOUBLE,MK CHAR(1),TT CHAR(2),OPNO CHAR(3),LY CHAR(1),bz CHAR(1))");
    Run(pDatabase, "CREATE INDEX P0 ON P0(TT,CER)");
    Run(pDatabase, "CREATE INDEX P01 ON P0(KNO,T)");
    Run(pDatabase, "CREATE INDEX P02 ON P0(KNO,TT)");
    CreateSumsIndex(pDatabase);
    CreateBooksIndex(pDatabase);
}

void CreateVoucherTables(CDaoDatabase* pDatabase) {
    Run(pDatabase, "CREATE TABLE CERCLS(CNO CHAR(2),NA CHAR(20))");
    Run(pDatabase, "CREATE TABLE AUTDIR(N LONG,NA CHAR(40),bz CHAR(1))");
    Run(pDatabase,
        "CREATE TABLE AUTCER(N LONG,RN LONG,MRY CHAR(40),KNO CHAR(200),F LONG,FML CHAR(250),FMLNU CHAR(250),"
        "USINGSUB CHAR(5))");
    Run(pDatabase,
        "CREATE TABLE CERDIR(T CHAR(8),CER CHAR(4),OPP CHAR(3),OPN CHAR(3),PN LONG,LY CHAR(1),MK CHAR(1),"
        "TT CHAR(2),bz CHAR(1))");
    Run(pDatabase, "CREATE INDEX CERDIR ON CERDIR(T,CER)");
    Run(pDatabase, "CREATE INDEX CERDIR1 ON CERDIR(TT,CER)");
    CVoucherNumberCounts::Install(pDatabase);
}

void CreateCurrencyTables(CDaoDatabase* pDatabase) {
    if (!TableExists(pDatabase, "WBT")) Run(pDatabase, "CREATE TABLE WBT(WNO CHAR(4),NA CHAR(10),HO CHAR(25))");
    if (!TableExists(pDatabase, "WBR")) {
        Run(pDatabase, "CREATE TABLE WBR(WNO CHAR(4),T CHAR(8),MY1 DOUBLE,MY2 DOUBLE)");
        Run(pDatabase, "CREATE INDEX WBR ON WBR(WNO,T)");
    }
}

// The columns that came with the item catalogue.
void AddItemColumns(CDaoDatabase* pDatabase) {
    CLedgerTables::CreateItemTables(pDatabase);
    Run(pDatabase, "Alter Table Cerdir Add bz Char(1)");
    Run(pDatabase, "Update Cerdir Set bz='0'");
    Run(pDatabase, "Alter Table P0 Add DZ Char(4)");
    Run(pDatabase, "Alter Table P0 Add LY Char(1)");
    Run(pDatabase, "Alter Table P0 Add bz Char(1)");
    Run(pDatabase, "Update P0 Set DZ='',LY='0',bz='0'");
    CString sql;
    for (int i = 0; i < 5; ++i) {
        sql.Format("Alter Table SUBT Add K%d CHAR(1)", i);
        Run(pDatabase, sql);
    }
    Run(pDatabase, "Update SUBT Set K0='',K1='',K2='',K3='',K4=''");
    Run(pDatabase, "Alter Table AUTDIR Add bz Char(1)");
    Run(pDatabase, "Update AUTDIR Set bz='0'");
}

}  // namespace

void CLedgerTables::CreateItemTables(CDaoDatabase* pDatabase) {
    Run(pDatabase, "CREATE TABLE PRG(KNO CHAR(16),Na CHAR(60),UN CHAR(10),Path CHAR(255))");
    Run(pDatabase, "CREATE INDEX PRG ON PRG(KNO)");
    CreateItemLinesTable(pDatabase);
}

void CLedgerTables::CreateItemLinesTable(CDaoDatabase* pDatabase) {
    Run(pDatabase,
        "CREATE TABLE PM(T CHAR(8),CER CHAR(4),RN LONG,MRY CHAR(40),KNO CHAR(25),KNO0 CHAR(16),KNO1 CHAR(16),"
        "KNO2 CHAR(16),KNO3 CHAR(16),KNO4 CHAR(16),F LONG,MY DOUBLE,NU DOUBLE,MK CHAR(1),TT CHAR(2),OPNO CHAR(3),"
        "LY CHAR(1),bz CHAR(1),JC CHAR(1))");
    Run(pDatabase, "CREATE INDEX PM ON PM(TT,CER)");
    Run(pDatabase, "CREATE INDEX PM0 ON PM(KNO)");
    CString sql;
    for (int i = 0; i < 5; ++i) {
        sql.Format("CREATE INDEX PM%d ON PM(KNO%d)", i + 1, i);
        Run(pDatabase, sql);
    }
}

void CLedgerTables::UpgradeDatabase(CDaoDatabase* pDatabase) {
    if (TableExists(pDatabase, "PzMakerKno")) Run(pDatabase, "Drop TABLE PzMakerKno");
    if (!TableExists(pDatabase, "AST")) {
        Step(pDatabase, true, [&] {
            Run(pDatabase,
                "CREATE TABLE AST(KNO Char(25),ggtz Char(60),cfdd Char(60),sybm Char(30),uy Double,nu Double,"
                "dw Char(10),mmy Double,Amy Double,zy Double,MO Char(25),ZO Char(25),BT Char(6),K Char(1),"
                "gb Char(10),bz Char(250),zt Double,my Double)");
            Run(pDatabase, "CREATE INDEX AST ON AST(KNO)");
            return true;
        });
    }
    if (!TableExists(pDatabase, "P0")) {
        Step(pDatabase, true, [&] {
            CZwSubt::CreateOrUpgradeTable("SUBT", pDatabase);
            CreateLineTable(pDatabase);
            CreateItemTables(pDatabase);
            CreateVoucherTables(pDatabase);
            CreateCurrencyTables(pDatabase);
            return true;
        });
        return;
    }
    if (!FieldExists(pDatabase, "P0", "Opno")) {
        Inform("该年度数据需要升级！");
        Step(pDatabase, true, [&] {
            Run(pDatabase, "Alter Table P0 Add OPNO Char(3)");
            FillLedgerOperators(pDatabase);
            return true;
        });
    }
    if (!TableExists(pDatabase, "PRG")) {
        Inform("该年度数据需要升级：支持分项目、单位核算！");
        Step(pDatabase, true, [&] {
            AddItemColumns(pDatabase);
            return true;
        });
    } else {
        if (!FieldExists(pDatabase, "PM", "NU"))
            Upgrade(pDatabase, "该年度数据需要升级：支持分项目的数量核算！",
                    {"Alter Table PM Add NU Double", "Update PM Set NU=0", "Alter Table PRG Add UN Char(10)",
                     "Update Prg Set UN=''"});
        if (TableExists(pDatabase, "CKDW") && !FieldExists(pDatabase, "CKDW", "Path"))
            Upgrade(pDatabase, "该年度数据需要升级：支持单位的账套位置！",
                    {"Alter Table CkDw Add Path Char(255)", "Update CkDw Set Path=''"});
        if (!FieldExists(pDatabase, "P0", "DZ"))
            Upgrade(pDatabase, nullptr, {"Alter Table P0 Add DZ Char(4)", "Update P0 Set DZ=''"});
    }
    if (TableExists(pDatabase, "Flxz"))
        Upgrade(pDatabase, "该年度数据需要升级：完善现金流量表！",
                {"DROP TABLE Flxz", "Delete From QxFormList WHERE nFlag=102 Or nFlag=260"});
    if (!FieldExists(pDatabase, "AUTCER", "USINGSUB"))
        Upgrade(pDatabase, nullptr,
                {"Alter Table AUTCER Add USINGSUB CHAR(5)", "Update AUTCER Set USINGSUB='00000'",
                 "Update AUTCER Set F=F/2,USINGSUB='11111' Where abs(F)=2"});
    // Files made before the covering indexes gain them in one step (once; a few seconds on a large year).
    const bool sums = !IndexExists(pDatabase, "P0", "P03"), books = !IndexExists(pDatabase, "P0", "P04");
    if (sums || books) {
        Step(pDatabase, false, [&] {
            if (sums) CreateSumsIndex(pDatabase);
            if (books) CreateBooksIndex(pDatabase);
            return false;
        });
    }
    // Files made before the voucher number counts gain them silently, as do
    // files whose counting triggers another tool removed; a file opened
    // read-only does without (the store then counts itself).
    if (pDatabase->CanUpdate() && !CVoucherNumberCounts::IsInstalled(pDatabase)) {
        Step(pDatabase, false, [&] {
            CVoucherNumberCounts::Install(pDatabase);
            return false;
        });
    }
    // The account table: a current one runs nothing.
    if (!TableExists(pDatabase, "SUBT") || FieldExists(pDatabase, "SUBT", "DW"))
        Step(pDatabase, false, [&] { return CZwSubt::CreateOrUpgradeTable("SUBT", pDatabase); });
}
