// The employee list's clipboard texts as other programs and year files leave
// them: read (EmployeeClipboard.h) and, when whole, pasted into a month of a
// scratch year file as the list pastes them (each code fitted to the file's
// code length, each employee through the guarded insert), inside a
// transaction that is rolled back. Nothing may crash, hang or leak; a text
// read back from what was read is the same text; after the paste no code is
// held twice in the month.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "ScratchYearFile.h"
#include "core/db/DbQueries.h"
#include "payroll/EmployeeClipboard.h"
#include "payroll/GzMenRecord.h"
#include "payroll/PayrollSession.h"
#include "payroll/PayrollTables.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoException.h"
#include "platform/dao/DaoTransaction.h"

namespace {

class Session : public IPayrollSession {
public:
    CString GetOperatorNo() override { return "001"; }
};

struct Scratch {
    Scratch() {
        const CString made = fuzzscratch::MakeFolder("vexlor-fuzz-payroll");
        vx::payroll::SetPayrollSession(&session);
        fuzzscratch::CreateYearFile(db, made + "/2024.zpf", {"0602"});
        CPayrollTables::UpgradeDatabase(&db);
        db.Execute("Insert Into SysCsTab(Cs,CsN,CsNa,CsVal) Values(9120,1,'code','4')");
        db.Execute("Insert Into GzFmt(KNO,Na) Values('1','F')");
        db.Execute("Insert Into gzDw(KNO,NA) Values('01','D')");
        db.Execute("Insert Into GzMen(TT,KNO,DW,Fmt,NA,BANK) Values('03','0001','01','1','A','')");
        length = CPayrollTables::GetEmployeeCodeLength(&db);
    }
    Session session;
    CDaoDatabase db;
    int length = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Scratch& s = fuzzscratch::Once<Scratch>();
    const CString text(reinterpret_cast<const char*>(data), static_cast<int>(size));
    CString path, month;
    CGzMenRecordArray employees;
    if (!vx::payroll::ParseEmployeeClipboard(text, path, month, employees)) {
        if (!path.IsEmpty() || !month.IsEmpty() || employees.GetSize() != 0) std::abort();
        return 0;
    }
    const CString again = vx::payroll::EmployeeClipboardText(path, month, employees);
    if (again != text) std::abort();
    try {
        CDaoTransaction transaction(&s.db);
        for (INT_PTR i = 0; i < employees.GetSize(); ++i) {
            CGzMenRecord employee = employees[i];
            employee.KNO = vx::payroll::FitEmployeeCode(employee.KNO, s.length);
            employee.DW = "01";
            employee.Fmt = "1";
            employee.TT = "03";
            try {
                employee.Insert(&s.db);
            } catch (const CDaoException&) {
                // A text the file cannot hold (too long, not code page 936) is refused by the engine.
            }
        }
        // The first code held more than once, if any (no row: 0).
        if (QueryLong(&s.db, "Select Count(*) From GzMen Where TT='03' Group By KNO Having Count(*)>1") != 0)
            std::abort();
        transaction.Rollback();
    } catch (const CDaoException& e) {
        std::fprintf(stderr, "engine error outside an insert: %s\n", e.GetDescription().GetString());
        std::abort();
    }
    return 0;
}
