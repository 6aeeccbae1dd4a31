#pragma once
// A year file with what business documents need: two warehouses (01 A, 02 B),
// a class 1 with goods 1-01 and 1-02, a class 2 with goods 2-01 that has no
// link, ledger accounts of stock, sales, cost, tax, payables and receivables,
// links of class 1 in both warehouses at 13 %, and the operate rights of every
// kind for operator 001. With or without the ledger's tables.

#include <initializer_list>
#include <string>
#include <vector>

#include "core/util/StringArrayEx.h"
#include "inventory/catalogue/InventoryFixture.h"
#include "inventory/documents/ChDjCore.h"
#include "inventory/documents/ChVoucherBuilder.h"
#include "inventory/documents/GdDirRecord.h"
#include "ledger/accounts/LedgerTables.h"
#include "ledger/vouchers/VoucherHeader.h"

namespace inventorytest {

class BusinessDocumentFixture : public InventoryFixture {
protected:
    void SetUp() override {
        InventoryFixture::SetUp();
        MakeInventory();
    }
    // The inventory's tables and rows; with ledger the ledger's tables and a registered ledger.
    void MakeFile(bool ledger) {
        inventory.ledger = ledger;
        if (ledger) MakeLedger();
        Exec("Delete From GdLib");
        Exec("Insert Into GdLib(KNO,NA) Values('01','A')");
        Exec("Insert Into GdLib(KNO,NA) Values('02','B')");
        Exec("Insert Into Ch(KNO,NA,ISGOODS,CLAS) Values('1','原料','0',1)");
        Exec("Insert Into Ch(KNO,NA,ISGOODS,CLAS,NT0,NT1) Values('1-01','钢板','1',2,'2mm','鞍山')");
        Exec("Insert Into Ch(KNO,NA,ISGOODS,CLAS) Values('1-02','铁丝','1',2)");
        Exec("Insert Into Ch(KNO,NA,ISGOODS,CLAS) Values('2','杂项','0',1)");
        Exec("Insert Into Ch(KNO,NA,ISGOODS,CLAS) Values('2-01','胶带','1',2)");
        Exec("Delete From SUBT");
        for (const char* code : {"1243", "1131-01", "1131-02", "2121-01", "5101", "5401", "2171", "1244", "1245",
                                 "1244-01", "1245-01", "5501"})
            Exec(std::string("Insert Into SUBT(KNO,NA) Values('") + code + "','科目" + code + "')");
        for (const char* w : {"01", "02"})
            Exec(std::string("Insert Into ZWCH(CNO,KNO,ZNO0,ZNO1,ZNO2,ZNO3,ZNO4,TaxRate) Values('") + w +
                 "','1','1243','5101','5401','','2171',13)");
        for (int kind = 0; kind < 6; ++kind) {
            CString code;
            code.Format("07%02d", 24 + kind);
            ledgertest::SetRight(db, "001", code);
        }
    }
    void Param(int index, int value) { inventory.parameters.Set(index, value); }

    // A grid of the given field codes, in display order, and rows of texts.
    struct Grid {
        CArray<CStringArrayEx, const CStringArrayEx&> rows;
        CChDjGrid grid;
        Grid(std::initializer_list<int> codes, std::initializer_list<std::vector<const char*>> cells) {
            int c = 0;
            for (int code : codes) grid.column[code] = c++;
            grid.nColCount = c;
            for (const auto& row : cells) {
                CStringArrayEx r;
                r.SetSize(c + 3);
                for (size_t i = 0; i < row.size(); ++i) r[static_cast<INT_PTR>(i)] = row[i];
                rows.Add(r);
            }
            grid.rows = &rows;
        }
    };
    CChDjCore Core(int kind) {
        CChDjCore core;
        core.Bind(kind, &db);
        core.m_current.InitNew(kind, &db);
        core.m_current.PT = "20240310";
        core.m_loaded = core.m_current;
        return core;
    }
    long Rows(const std::string& sql) { return Count(sql); }

    // Saves the grid's rows (goods, quantity, price, amount) as purchase 000001 from
    // supplier 2121-01 of March 10th; the document's core after the save.
    CChDjCore SavePurchase(const Grid& g) {
        CChDjCore core = Core(0);
        core.m_current.GNO = "000001";
        core.m_current.FNO = "2121-01";
        EXPECT_TRUE(core.ValidateHeader().IsEmpty());
        CP3Array lines;
        EXPECT_EQ(core.CollectLines(g.grid, "2121-01", "", lines), 0);
        CString message;
        EXPECT_EQ(core.Save(lines, message), CChDjCore::kSaved) << message;
        return core;
    }
    // The stored document of the number, as a list of documents hands it to the voucher.
    static CGdDirArray Documents(const char* number) {
        CGdDirArray documents;
        CGdDirRecord h;
        h.GNO = number;
        documents.Add(h);
        return documents;
    }
    // Voucher 03/0001 of March 10th by operator 001 with the attachments.
    static CVoucherHeader MarchVoucher(int attachments) {
        CVoucherHeader v;
        v.T = "20240310";
        v.TT = "03";
        v.CER = "0001";
        v.OPP = "001";
        v.PN = attachments;
        return v;
    }
    // Voucher 03/0001 of the documents, stored as the voucher dialog does: the builder's
    // lines, the header and lines, the documents' references to it.
    void StoreVoucher(const CGdDirArray& documents, int attachments) {
        CChVoucherBuilder builder(0, documents);
        const CVoucherHeader v = MarchVoucher(attachments);
        CVoucherLineArray lines;
        builder.BuildLines(lines, &db);
        const CVoucherHeader store;
        ASSERT_EQ(store.Insert(v, &db), 1);
        store.InsertLines(v, lines, &db);
        builder.WriteBackReferences(v, &db);
    }
};

}  // namespace inventorytest
