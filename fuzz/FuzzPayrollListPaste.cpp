// The payroll formats' and items' clipboard texts (the lists' common text,
// core/util/ListClipboardText.h) as other programs and year files leave them:
// read and, when recognised, pasted as the two lists paste them from another
// year file: the formats of the codes with all their items, and the items of
// the numbers that follow a source format into format "1". Both scratch
// files are made once under TMPDIR; every input's changes are rolled back.
// Nothing may crash, hang or leak; a text written from what was read reads
// back the same; afterwards no format and no item of a format is held twice.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "ListClipboardInput.h"
#include "ScratchYearFile.h"
#include "core/db/DbQueries.h"
#include "payroll/PayrollListPaste.h"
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

void MakeYearFile(CDaoDatabase& db, const CString& path) {
    fuzzscratch::CreateYearFile(db, path, {"0601"});
    CPayrollTables::UpgradeDatabase(&db);
}

struct Scratch : fuzzscratch::SourceAndTarget {
    Scratch() {
        const CString made = fuzzscratch::MakeFolder("vexlor-fuzz-payroll-lists");
        vx::payroll::SetPayrollSession(&session);
        MakeYearFile(source, made + "/2023.zpf");
        MakeYearFile(target, made + "/2024.zpf");
        for (const char* format : {"1", "2", "3"}) {
            source.Execute(CString("Insert Into GzFmt(KNO,Na) Values('") + format + "','F" + format + "')");
            for (const char* item : {"01", "02", "17", "96"})
                source.Execute(CString("Insert Into GzCol(FMT,KNO,NA,COPY,bSTR,FLA) Values('") + format + "','" + item +
                               "','I" + item + "','1','0','')");
        }
        target.Execute("Insert Into GzFmt(KNO,Na) Values('1','F1')");
        target.Execute("Insert Into GzCol(FMT,KNO,NA,COPY,bSTR,FLA) Values('1','01','I01','1','0','')");
    }
    Session session;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Scratch& s = fuzzscratch::Once<Scratch>();
    fuzzscratch::ListInput input;
    if (!input.Read(data, size)) return 0;
    const CStringArray& texts = input.entries;
    try {
        CDaoTransaction transaction(&s.target);
        try {
            vx::payroll::PasteFormats(texts, &s.source, &s.target);
        } catch (const CDaoException&) {
            // A text the file cannot hold (too long, not code page 936) is refused by the engine.
        }
        CStringArray pasted;
        try {
            vx::payroll::PasteFormatItems(texts, &s.source, "1", &s.target, pasted);
        } catch (const CDaoException&) {
        }
        if (QueryLong(&s.target, "Select Count(*) From GzFmt Group By KNO Having Count(*)>1") != 0) std::abort();
        if (QueryLong(&s.target, "Select Count(*) From GzCol Group By FMT,KNO Having Count(*)>1") != 0) std::abort();
        transaction.Rollback();
    } catch (const CDaoException& e) {
        std::fprintf(stderr, "engine error outside a paste: %s\n", e.GetDescription().GetString());
        std::abort();
    }
    return 0;
}
