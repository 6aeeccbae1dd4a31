#pragma once
// A year file of 2024 holding purchases only, as the program stores them, for
// the benches of the document page and list: operator 001 with the purchases'
// operate right, without the ledger; warehouses 01 and 02; 2,000 goods codes.
// Purchase d (0, 1, ...) has the number d + 1, the counterparty 2121-01 to
// 2121-40 and lines alternating between the two warehouses.

#include <functional>
#include <string>

#include "admin/BusinessMonths.h"
#include "inventory/catalogue/ChParameters.h"
#include "inventory/catalogue/ChTables.h"
#include "inventory/catalogue/InventorySessionPort.h"
#include "inventory/documents/GdDirRecord.h"
#include "inventory/documents/P3Record.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoTransaction.h"

namespace purchasebench {

constexpr int kGoods = 2000;

// Operator 001 with the purchases' operate right, without the ledger.
class BenchSession : public IInventorySession {
public:
    CChParameters& GetParameters() override { return parameters; }
    bool HasLedgerModule() override { return false; }
    int GetYear() override { return 2024; }
    CString GetOperatorNo() override { return "001"; }
    CChParameters parameters;
};

// The bench's session while it lives.
struct SessionScope {
    SessionScope() : previous(vx::inventory::SetInventorySession(&session)) {}
    ~SessionScope() { vx::inventory::SetInventorySession(previous); }
    SessionScope(const SessionScope&) = delete;
    SessionScope& operator=(const SessionScope&) = delete;
    BenchSession session;
    IInventorySession* previous;
};

inline CP3Record Line(int document, int line) {
    CP3Record l;
    l.CNO = line % 2 ? "02" : "01";
    l.KNO.Format("1-%04d", 1 + (document * 7 + line * 13) % kGoods);
    l.MRY = "从供货方购进";
    l.NU = 1 + (document + line) % 9;
    l.DJ = 10 + (document + line) % 50 + 0.25;
    l.MY = l.NU * l.DJ;
    l.TAX = l.MY * 0.13;
    l.F = 1;
    return l;
}

// The purchases 0 .. documents - 1, purchase d of linesOf(d) lines dated 2024, month monthOf(d), day dayOf(d).
inline void Generate(const std::string& path, int documents, const std::function<int(int)>& linesOf,
                     const std::function<int(int)>& monthOf, const std::function<int(int)>& dayOf) {
    SessionScope scope;
    CDaoDatabase db;
    db.Create(path.c_str());
    db.Execute("CREATE TABLE SysCsTab(Cs LONG,CsN LONG,CsNa CHAR(200),CsVal CHAR(200))");
    db.Execute("CREATE TABLE PWR(OPNO CHAR(3),PWR CHAR(4))");
    db.Execute("Insert Into PWR(OPNO,PWR) Values('001','0724')");
    db.Execute("CREATE TABLE OPR(OPNO CHAR(3),NA CHAR(20),PSD CHAR(200))");
    db.Execute("Insert Into OPR(OPNO,NA,PSD) Values('001','张三','')");
    CBusinessMonths::Reset(&db, 2024);
    CChTables::UpgradeDatabase(&db);
    CChTables::InitNewDatabase(&db, 2024);
    CDaoTransaction fill(&db);
    db.Execute("Insert Into GdLib(KNO,NA) Values('02','二库')");
    CGdDirRecord header;
    header.NT.SetSize(vx::inventory::GetHeaderItemCount("0", &db));
    for (int d = 0; d < documents; ++d) {
        header.Clear();
        header.YW = "0";
        header.GNO.Format("%06d", d + 1);
        header.PTT.Format("%02d", monthOf(d));
        header.PT.Format("2024%02d%02d", monthOf(d), dayOf(d));
        header.FNO.Format("2121-%02d", 1 + d % 40);
        header.OP0 = "001";
        header.Insert(&db);
        CP3Array lines;
        for (int l = 0; l < linesOf(d); ++l) lines.Add(Line(d, l));
        vx::inventory::InsertP3Rows(header, lines, &db);
    }
    fill.Commit();
    db.Close();
}

}  // namespace purchasebench
