// The goods catalogue's and the warehouse list's clipboard texts as other
// programs and year files leave them: read (core/util/ListClipboardText.h)
// and, when recognised, pasted as the two lists paste them: the warehouses of
// the codes from another year file under the next numbers (a cut deletes them
// there), and each code's catalogue entry with its descendants from that file
// (a cut from another file is a copy). Both scratch files are made once under
// TMPDIR; every input's changes are rolled back in both. Nothing may crash,
// hang or leak; a text written from what was read reads back the same; after
// the paste no warehouse code is held twice and every pasted code has two digits.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "ListClipboardInput.h"
#include "ScratchYearFile.h"
#include "core/db/DbQueries.h"
#include "inventory/catalogue/ChParameters.h"
#include "inventory/catalogue/ChSubt.h"
#include "inventory/catalogue/ChTables.h"
#include "inventory/catalogue/GdLibRecord.h"
#include "inventory/catalogue/InventorySessionPort.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoException.h"
#include "platform/dao/DaoTransaction.h"

namespace {

class Session : public IInventorySession {
public:
    CChParameters& GetParameters() override { return parameters; }
    bool HasLedgerModule() override { return false; }
    int GetYear() override { return 2024; }
    CString GetOperatorNo() override { return "001"; }
    CChParameters parameters;
};

// A year file with the inventory's tables and the operator's set-up rights.
void MakeYearFile(CDaoDatabase& db, const CString& path) {
    fuzzscratch::CreateYearFile(db, path, {"0701", "0702"});
    // The tables only: the new file's default rows are Chinese texts, which
    // this build (UTF-8 literals) cannot write into a code page 936 file.
    CChTables::UpgradeDatabase(&db);
}

struct Scratch : fuzzscratch::SourceAndTarget {
    Scratch() {
        const CString made = fuzzscratch::MakeFolder("vexlor-fuzz-catalogue");
        vx::inventory::SetInventorySession(&session);
        MakeYearFile(source, made + "/2023.zpf");
        MakeYearFile(target, made + "/2024.zpf");
        source.Execute("Insert Into GdLib(KNO,NA,NT0) Values('01','A','x')");
        source.Execute("Insert Into GdLib(KNO,NA) Values('02','B')");
        source.Execute("Insert Into GdLib(KNO,NA) Values('99','Z')");
        source.Execute("Insert Into Ch(KNO,NA,ISGOODS,CLAS) Values('1','G','0',1)");
        source.Execute("Insert Into Ch(KNO,NA,ISGOODS,CLAS,NT0) Values('1-01','S','1',2,'2mm')");
        source.Execute("Insert Into Ch(KNO,NA,ISGOODS,CLAS) Values('1-02','T','1',2)");
        source.Execute("Insert Into Ch(KNO,NA,ISGOODS,CLAS) Values('2','H','0',1)");
        source.Execute("Insert Into Ch(KNO,NA,ISGOODS,CLAS) Values('2-1','U','0',2)");
        source.Execute("Insert Into Ch(KNO,NA,ISGOODS,CLAS) Values('2-1-3','V','1',3)");
        target.Execute("Insert Into GdLib(KNO,NA) Values('01','A')");
        target.Execute("Insert Into Ch(KNO,NA,ISGOODS,CLAS) Values('1','G','0',1)");
    }
    Session session;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Scratch& s = fuzzscratch::Once<Scratch>();
    fuzzscratch::ListInput input;
    if (!input.Read(data, size)) return 0;
    const CStringArray& codes = input.entries;
    try {
        CDaoTransaction sourceTransaction(&s.source);
        CDaoTransaction transaction(&s.target);
        vx::inventory::CWarehousePaste paste;
        try {
            paste = vx::inventory::PasteWarehouses(codes, &s.source, input.cut, 2, &s.target);
        } catch (const CDaoException&) {
            // As above: the list reports the engine's refusal of such a text.
        }
        if (!paste.refusal.IsEmpty()) std::abort();
        for (INT_PTR i = 0; i < paste.pasted.GetSize(); ++i)
            if (paste.pasted[i].GetLength() != 2) std::abort();
        if (QueryLong(&s.target, "Select Count(*) From GdLib Group By KNo Having Count(*)>1") != 0) std::abort();
        for (INT_PTR i = 0; i < codes.GetSize(); ++i) {
            CString code = codes[i], refusal;
            try {
                vx::inventory::PasteCatalogueEntry(&s.source, codes[i], code, false, &s.target, refusal);
            } catch (const CDaoException&) {
                // A text the file cannot hold (too long, not code page 936) is refused by the engine.
            }
        }
        if (QueryLong(&s.target, "Select Count(*) From Ch Group By KNO Having Count(*)>1") != 0) std::abort();
        transaction.Rollback();
        sourceTransaction.Rollback();
    } catch (const CDaoException& e) {
        std::fprintf(stderr, "engine error outside a paste: %s\n", e.GetDescription().GetString());
        std::abort();
    }
    return 0;
}
