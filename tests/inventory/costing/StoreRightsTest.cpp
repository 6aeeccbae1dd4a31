// Every inventory store asks its right inside its own transaction: an
// operator without it is refused with the store's message and the year file
// stays as it was (read back through a second connection, committed rows
// only). With the right, the same call writes, so each case shows a store
// that would have written. The goods editor's stores also write only over
// the entry, link and opening layers the editor read.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/db/ListRowRefusal.h"
#include "inventory/catalogue/ChFormats.h"
#include "inventory/catalogue/ChSubt.h"
#include "inventory/catalogue/GdLibRecord.h"
#include "inventory/catalogue/InventorySessionPort.h"
#include "inventory/catalogue/ZwChRecord.h"
#include "inventory/costing/CostingMethod.h"
#include "inventory/costing/StockLedger.h"
#include "inventory/documents/BusinessDocumentFixture.h"
#include "inventory/documents/ChVoucherBuilder.h"
#include "inventory/documents/GdDirRecord.h"
#include "ledger/vouchers/VoucherGenerator.h"
#include "ledger/vouchers/VoucherHeader.h"
#include "platform/dao/DaoRecordset.h"
#include "platform/dao/DaoTransaction.h"

namespace inventorytest {
namespace {

using namespace vx::inventory;

// Every row of every table of the file, as committed.
std::string CommittedRows(const std::string& path) {
    // This connection is apart from the fixture's db and opened read-only, so rows that db has
    // written but not committed do not show up in the text.
    sqlite3* file = nullptr;
    std::string out;
    if (sqlite3_open_v2(path.c_str(), &file, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return "open failed";
    std::vector<std::string> tables;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(file, "Select name From sqlite_master Where type='table' Order By name", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    for (const std::string& table : tables) {
        // The heading keeps tables apart in the text, so a row that moves to another table, or a
        // new empty table, still changes the result.
        out += "[" + table + "]\n";
        // Sorting by the first three columns keeps the text from depending on where rows happen to
        // lie in the file.
        sqlite3_prepare_v2(file, ("Select * From \"" + table + "\" Order By 1,2,3").c_str(), -1, &st, nullptr);
        // A table with fewer than three columns makes the sorted statement fail to prepare, which
        // leaves st null; it is then read unsorted.
        if (!st) sqlite3_prepare_v2(file, ("Select * From \"" + table + "\"").c_str(), -1, &st, nullptr);
        while (st && sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                const unsigned char* v = sqlite3_column_text(st, c);
                // SQLite returns a null pointer for NULL, which must not be appended as a string;
                // the marker also keeps NULL distinct from an empty text.
                out += v ? reinterpret_cast<const char*>(v) : "<null>";
                out += '|';
            }
            out += '\n';
        }
        sqlite3_finalize(st);
        st = nullptr;
    }
    sqlite3_close(file);
    return out;
}

// Re-exports Core as public because the stores in the case table are lambdas outside the class and
// could not reach a protected member. SetUp leaves the rows that the cases start from.
class StoreRightsTest : public BusinessDocumentFixture {
public:
    using BusinessDocumentFixture::Core;

protected:
    // The base SetUp and MakeFile come first, since the lines after them write through db.
    // Warehouse 03 named C is what the update case expects to find, and the purchase of 10 at 10
    // for 100 is the document that the voucher case is built from.
    void SetUp() override {
        BusinessDocumentFixture::SetUp();
        MakeFile(true);
        ledgertest::SetRight(db, "001", "0730");
        Exec("Insert Into GdLib(KNO,NA) Values('03','C')");
        // A stored purchase 000001 for the delete.
        SavePurchase(Grid({1, 3, 10, 14, 18}, {{"01", "1-01", "10", "10", "100"}}));
    }
};

// One store call with the right it needs. The test runs store twice, first with the right taken
// away and then with it given back, so the function must build its input afresh on each call and
// must change at least one row when it succeeds.
struct Case {
    const char* name;
    const char* right;
    CString message;
    // Runs the store; its refusal (empty when it wrote).
    std::function<CString(StoreRightsTest&, CDaoDatabase&)> store;
};

// Folds a store's result into one text, where empty means written. A store that fails without
// giving a message becomes "refused", so it cannot pass for a success: (true, "") gives "",
// (false, "") gives "refused".
CString Refusal(bool done, const CString& refusal) { return done ? CString() : (refusal.IsEmpty() ? "refused" : refusal); }

// The cases share one file and run in table order, and what a case writes on its second run stays
// for those after it. Warehouse 03 must be renamed before it is deleted under its new name, and
// document 000002 must be saved before it is deleted. Moving or removing a case can therefore
// break a later one.
TEST_F(StoreRightsTest, EveryStoreWithoutItsRightIsRefusedAndWritesNothing) {
    // Group 2 is loaded before any case runs, and the changed entry case captures it by reference
    // as the state before the edit. It has to outlive the loop below.
    CChSubt group;
    group.KNO() = "2";
    group.Load(&db, kQxWhereRecord, false);
    const std::vector<Case> cases = {
        {"insert warehouse", kWarehouseRight, kWarehouseRightMessage,
         [](StoreRightsTest&, CDaoDatabase& file) {
             CGdLibRecord w;
             w.KNO = "04";
             w.NA = "D";
             CString refusal;
             return Refusal(InsertWarehouse(w, &file, &refusal), refusal);
         }},
        {"update warehouse", kWarehouseRight, kWarehouseRightMessage,
         [](StoreRightsTest&, CDaoDatabase& file) {
             // The before record has to match the stored row, so it carries the name C that SetUp
             // inserted.
             CGdLibRecord before, after;
             before.KNO = after.KNO = "03";
             before.NA = "C";
             after.NA = "C2";
             CString refusal;
             return Refusal(UpdateWarehouse(before, after, &file, &refusal), refusal);
         }},
        {"paste warehouses", kWarehouseRight, kWarehouseRightMessage,
         [](StoreRightsTest&, CDaoDatabase& file) {
             CStringArray codes;
             codes.Add("03");
             // The same file serves as source and target, so warehouse 03 is pasted beside itself.
             const CWarehousePaste paste = PasteWarehouses(codes, &file, false, 5, &file);
             // Success is judged by the number of pasted warehouses, not by an empty refusal, so a
             // paste that silently did nothing gives an empty text here and is caught by the row
             // comparison in the loop.
             return paste.pasted.GetSize() == 1 ? CString() : paste.refusal;
         }},
        {"delete warehouse", kWarehouseRight, kWarehouseRightMessage,
         [](StoreRightsTest&, CDaoDatabase& file) {
             CGdLibRecord shown;
             shown.KNO = "03";
             shown.NA = "C2";  // as the update left it
             CString refusal;
             return Refusal(DeleteWarehouse(shown, &file, &refusal) == EWarehouseDeletion::kDeleted, refusal);
         }},
        {"new catalogue entry", kCatalogueRight, kCatalogueRightMessage,
         [](StoreRightsTest&, CDaoDatabase& file) {
             CChSubt entry, parent;
             entry.KNO() = "2-2";
             entry.NA() = "胶水";
             entry.ISGOODS() = "1";
             parent.KNO() = "2";
             CString refusal;
             return Refusal(WriteCatalogueEntry(entry, parent, true, &file, refusal), refusal);
         }},
        {"changed catalogue entry", kCatalogueRight, kCatalogueRightMessage,
         [&group](StoreRightsTest&, CDaoDatabase& file) {
             // A copy is edited so that group keeps the old name and can be passed as the earlier
             // state on both runs.
             CChSubt entry = group;
             entry.NA() = "杂货";
             CString refusal;
             return Refusal(WriteCatalogueEntry(entry, group, false, &file, refusal), refusal);
         }},
        {"remove catalogue entry", kCatalogueRight, kCatalogueRightMessage,
         [](StoreRightsTest&, CDaoDatabase& file) {
             CString refusal;
             return Refusal(RemoveCatalogueEntry("2-01", &file, refusal), refusal);
         }},
        {"paste catalogue entry", kCatalogueRight, kCatalogueRightMessage,
         [](StoreRightsTest&, CDaoDatabase& file) {
             CString code = "2-5", refusal;
             return Refusal(PasteCatalogueEntry(&file, "1-02", code, false, &file, refusal), refusal);
         }},
        {"group link", kCatalogueRight, kCatalogueRightMessage,
         [](StoreRightsTest&, CDaoDatabase& file) {
             CZwChRecord link;
             link.CNO = "01";
             link.KNO = "2";
             link.ZNO[0] = "1244-01";
             link.TaxRate = 17;
             CString refusal;
             return Refusal(ReplaceGroupLink("01", "2", link, "", &file, refusal), refusal);
         }},
        {"opening balance", kOpeningRight, kOpeningRightMessage,
         [](StoreRightsTest&, CDaoDatabase& file) {
             CP3Array layers;
             CP3Record layer;
             // Quantity, price and amount agree (5 at 2 makes 10), so the missing right is the
             // only thing left to refuse.
             layer.NU = 5;
             layer.DJ = 2;
             layer.MY = 10;
             layers.Add(layer);
             return SaveGoodsOpening("02", "1-02", layers, &file);
         }},
        {"format count", kFormatRight, kFormatRightMessage,
         [](StoreRightsTest&, CDaoDatabase& file) { return StoreFormatItemCount(10, "仓库附加要素项", 5, &file); }},
        {"format item name", kFormatRight, kFormatRightMessage,
         [](StoreRightsTest&, CDaoDatabase& file) { return StoreFormatItemName(10, 0, "地点", &file); }},
        {"costing method", kMethodRight, kMethodRightMessage,
         [](StoreRightsTest&, CDaoDatabase& file) {
             CCostingMethod method;
             method.choices[1] = 0;
             method.choices[2] = 2;
             method.choices[3] = 3;
             method.roots[0] = "2121";
             // Needed by the call as an output; the test looks at the returned message alone.
             CostingMethodField field;
             return SaveCostingMethod(method, &file, field);
         }},
        {"document save", "0724", "你无操作此种存货单据的权限！",
         [](StoreRightsTest& t, CDaoDatabase&) {
             // The core comes from the fixture, so the file argument is not used. Number 000002
             // follows the purchase 000001 that SetUp stored.
             CChDjCore core = t.Core(0);
             core.m_current.GNO = "000002";
             Grid g({1, 3, 10, 14, 18}, {{"02", "1-02", "1", "3", "3"}});
             CP3Array lines;
             // The grid text is turned into document lines first, because Save takes lines and not
             // the grid: here one line of 1 at 3 for 3 in warehouse 02.
             core.CollectLines(g.grid, "", "", lines);
             CString message;
             return core.Save(lines, message) == CChDjCore::kSaved ? CString() : message;
         }},
        {"document delete", "0724", kDocumentRightMessage,
         [](StoreRightsTest&, CDaoDatabase& file) {
             // Removes the document that the case above saved on its granted run. Both cases use
             // right 0724, but the messages differ, so each refusal is compared with its own text.
             CString refusal;
             return Refusal(CGdDirRecord::Delete(0, "000002", false, &file, &refusal), refusal);
         }},
        {"cost sheet", "0730", "你无权限操作“出库成本结转单”！",
         [](StoreRightsTest&, CDaoDatabase& file) {
             CCostSheetBasis sheet;
             // The basis is computed just before the save and handed to it, so the sheet is
             // checked against figures taken from the same state of the file. The price of 10 is
             // that of the stored purchase.
             ComputeCostSheet("03", 0, sheet, &file);
             return SaveCheckedMonthCosts("03", {{"01", "1-01", 10.0}}, "001", &file, sheet);
         }},
        {"voucher from documents", "0116", CVoucherGenerator::StoreMessage(CVoucherGenerator::kNoRight),
         [](StoreRightsTest&, CDaoDatabase& file) {
             // Document 000001 is still there, since the delete case took 000002.
             CChVoucherBuilder builder(0, Documents("000001"));
             const CVoucherHeader v = MarchVoucher(1);
             CVoucherLineArray lines;
             builder.BuildLines(lines, &file);
             CVoucherGenerator::MergeLines(lines);
             // The write-back goes in as a callback, not as a call after Store, so it is part of
             // the store being tested. The lambda holds builder and v by reference, and both live
             // until Store returns.
             const auto result = CVoucherGenerator::Store(
                 v, lines, &file, [&] { return builder.WriteBackReferences(v, &file); }, CVoucherHeader::kMakeRight);
             // Store answers with a code, so any result but kStored is turned into its message to
             // be compared like the other refusals.
             return result == CVoucherGenerator::kStored ? CString() : CVoucherGenerator::StoreMessage(result);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The right is taken away case by case and given back further down, so a later case that
        // needs the same right starts from a granted one.
        ledgertest::SetRight(db, "001", c.right, false);
        // Read after the right is changed, so that the change of right itself does not count as a
        // write by the store.
        const std::string before = CommittedRows(path);
        EXPECT_EQ(c.store(*this, db), c.message);
        EXPECT_TRUE(CommittedRows(path) == before) << "written without the right";
        ledgertest::SetRight(db, "001", c.right);
        // A new baseline is needed because giving the right back comes between the two runs.
        const std::string granted = CommittedRows(path);
        // Emptied so that the text printed on a failure comes from this run and not from the
        // refused one.
        ledgertest::Messages().clear();
        EXPECT_EQ(c.store(*this, db), CString()) << (Messages().empty() ? CString() : Messages().back());
        // A store that reports success but leaves every row as it was fails here, which would also
        // make its refusal above meaningless.
        EXPECT_TRUE(CommittedRows(path) != granted) << "nothing written with the right";
    }
}

// A figure that is not finite, or too large to keep its digits, is refused
// before the transaction with the goods (or warehouse and goods) and the
// column named; nothing reaches the file.
TEST_F(StoreRightsTest, NumbersThatCannotBeStoredAreRefusedNamingRowAndColumn) {
    const double nan = std::nan(""), inf = HUGE_VAL;
    // Unlike Case, it has no right to switch, and every message is non-empty, because each of
    // these stores has to refuse.
    struct NumberCase {
        const char* name;
        std::function<CString(CDaoDatabase&)> store;
        CString message;
    };
    // Builds a store from three figures. The inner lambda copies them, since it runs after this
    // call has returned.
    const auto opening = [](double nu, double dj, double my) {
        return [=](CDaoDatabase& file) {
            CP3Array layers;
            CP3Record good, bad;
            // The first layer is valid, so the message must name the second one; a check that
            // always named layer 1 would be caught.
            good.NU = 1;
            good.DJ = good.MY = 2;
            bad.NU = nu;
            bad.DJ = dj;
            bad.MY = my;
            layers.Add(good);
            layers.Add(bad);
            return SaveGoodsOpening("02", "1-02", layers, &file);
        };
    };
    // Without an amount the bad figure is the price; with one, the price is a good 1 and the
    // amount is bad. The valid first row makes the message name warehouse 02 and goods 1-02, not
    // just the first line.
    const auto costSheet = [](double price, std::optional<double> amount = std::nullopt) {
        return [=](CDaoDatabase& file) {
            CCostSheetBasis sheet;
            ComputeCostSheet("03", 0, sheet, &file);
            return SaveCheckedMonthCosts("03", {{"01", "1-01", 10.0}, {"02", "1-02", price, amount}}, "001", &file,
                                         sheet);
        };
    };
    const auto link = [](double rate) {
        return [=](CDaoDatabase& file) {
            CZwChRecord l;
            l.CNO = "01";
            l.KNO = "2";
            l.ZNO[0] = "1244-01";
            l.TaxRate = rate;
            CString refusal;
            // The returned result is dropped because the refusal text is what is compared; had the
            // link been accepted, an empty text would not match the expected message.
            ReplaceGroupLink("01", "2", l, "", &file, refusal);
            return refusal;
        };
    };
    // In the opening and cost sheet rows one figure is bad and the others given are 1, so the
    // column named in the message can only come from the bad one. 1e308 is finite and still has to
    // be refused, which a bare test for NaN and infinity would let through.
    const std::vector<NumberCase> cases = {
        {"opening quantity NaN", opening(nan, 1, 1), "存货1-02期初第2层的“数量”不是可以存盘的数字，不能存盘！"},
        {"opening price +inf", opening(1, inf, 1), "存货1-02期初第2层的“单价”不是可以存盘的数字，不能存盘！"},
        {"opening amount -inf", opening(1, 1, -inf), "存货1-02期初第2层的“金额”不是可以存盘的数字，不能存盘！"},
        {"opening amount 1e308", opening(1, 1, 1e308), "存货1-02期初第2层的“金额”不是可以存盘的数字，不能存盘！"},
        {"cost price NaN", costSheet(nan), "仓库02存货1-02的“单价”不是可以存盘的数字，不能存盘！"},
        {"cost price -inf", costSheet(-inf), "仓库02存货1-02的“单价”不是可以存盘的数字，不能存盘！"},
        {"cost price 1e308", costSheet(1e308), "仓库02存货1-02的“单价”不是可以存盘的数字，不能存盘！"},
        {"cost amount NaN", costSheet(1, nan), "仓库02存货1-02的“金额”不是可以存盘的数字，不能存盘！"},
        {"cost amount 1e308", costSheet(1, 1e308), "仓库02存货1-02的“金额”不是可以存盘的数字，不能存盘！"},
        {"tax rate NaN", link(nan), "税率不合理！"},
        {"tax rate +inf", link(inf), "税率不合理！"},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken anew for every case, so a write by one case is reported once and not again by
        // those after it.
        const std::string before = CommittedRows(path);
        EXPECT_EQ(c.store(db), c.message);
        EXPECT_TRUE(CommittedRows(path) == before) << "written";
    }
}

// Every row of the catalogue, the links and the opening rows, as this connection reads them.
std::string EditorRows(CDaoDatabase& file) {
    // Reads through the caller's connection, so it sees changes inside a transaction still open
    // there. CommittedRows would miss them, and the test below does all its work in a transaction
    // that is rolled back.
    std::string out;
    // Fixed sort orders make two readings comparable as plain text. An empty GNO picks the opening
    // rows out of P3, and RN keeps the layers of one goods in order.
    for (const char* sql : {"Select * From Ch Order By KNO", "Select * From ZwCh Order By CNO,KNO",
                            "Select CNO,KNO,NU,MY,DJ From P3 Where GNO='' Order By CNO,KNO,RN"}) {
        CDaoRecordset rs(&file);
        rs.Open(AFX_DAO_USE_DEFAULT_TYPE, sql);
        for (; !rs.IsEOF(); rs.MoveNext()) {
            for (short c = 0; c < rs.GetFieldCount(); ++c) {
                const CDaoFieldValue v = rs.GetFieldValue(c);
                // Adding the two number fields avoids a branch for each numeric kind.
                // std::to_string writes six decimals, so a rate of 17 becomes 17.000000 and a
                // difference below that precision would not show.
                out += v.kind == CDaoFieldValue::Text ? v.strValue.str() : std::to_string(v.dblValue + v.lValue);
                out += '|';
            }
            out += '\n';
        }
        rs.Close();
    }
    return out;
}

// The goods editor's stores write only over what it read: group 1 (in warehouse 01 with its link)
// and the opening layers of 1-02 in warehouse 02, read before another workstation's change. Each
// case runs in a transaction of its own, rolled back after it.
TEST_F(StoreRightsTest, TheGoodsEditorsStoresWriteOnlyOverWhatItRead) {
    // Both rights are granted first, so a refusal in this test cannot come from a missing right.
    for (const char* right : {kCatalogueRight, kOpeningRight}) ledgertest::SetRight(db, "001", right);
    // One layer of 4 at 2 for 8, inserted before the per-case transactions begin, so each rollback
    // leaves it in place for the next case.
    Exec("Insert Into P3(YW,GNO,CNO,KNO,NU,MY,DJ,F,RN) Values('0','','02','1-02',4,8,2,1,1)");
    // Selects which store a case calls. kLink and kNoLink call the same one: the first replaces a
    // link that was read, the second writes for a group that had no link when it was read.
    enum Store { kEntry, kLink, kNoLink, kLayers };
    const CString changed = ListRowRefusal("存货1", EListRowChange::kChanged, "保存");
    const struct {
        Store store;
        // Up to two statements that play the other workstation. Slots left out are null and are
        // skipped, so an empty list means nobody interfered.
        const char* meanwhile[2];
        // Empty means the store has to write; any other text means it has to refuse with exactly
        // this message and leave the rows alone.
        CString refusal;
    } cases[] = {
        {kEntry, {}, ""},
        {kEntry, {"Update Ch Set NA='原材料' Where KNO='1'"}, changed},
        {kEntry, {"Delete From Ch Where KNO='1'"}, ListRowRefusal("存货1", EListRowChange::kDeleted, "保存")},
        // Deleted and made again under the code, with an attribute.
        {kEntry,
         {"Delete From Ch Where KNO='1'", "Insert Into Ch(KNO,NA,ISGOODS,CLAS,NT0) Values('1','原料','0',1,'钢')"},
         changed},
        {kLink, {}, ""},
        {kLink, {"Update ZwCh Set TaxRate=9 Where CNO='01' And KNO='1'"}, changed},
        {kLink, {"Delete From ZwCh Where CNO='01' And KNO='1'"}, changed},
        {kNoLink, {"Insert Into ZwCh(CNO,KNO,ZNO0,ZNO1,ZNO2,ZNO3,ZNO4,TaxRate) Values('01','2','1244','','','','',6)"},
         ListRowRefusal("存货2", EListRowChange::kChanged, "保存")},
        {kLayers, {}, ""},
        {kLayers, {"Update P3 Set NU=5,MY=10 Where GNO='' And KNO='1-02'"}, ListRowRefusal("存货1-02", EListRowChange::kChanged, "保存")},
        {kLayers, {"Delete From P3 Where GNO='' And KNO='1-02'"}, ListRowRefusal("存货1-02", EListRowChange::kChanged, "保存")},
    };
    for (const auto& c : cases) {
        const std::string what = std::to_string(c.store) + " " + (c.meanwhile[0] ? c.meanwhile[0] : "nothing");
        // Everything the case does, the interfering statements included, happens inside this
        // transaction, so each case starts from the same rows.
        CDaoTransaction isolate(&db);
        CChSubt entry;
        entry.KNO() = "1";
        entry.Load(&db, kQxWhereRecord, false);
        // Group 2 has no link at this point, so the read below finds none and the interfering
        // insert makes one appear.
        const CString group = c.store == kNoLink ? "2" : "1";
        CZwChRecord link;
        link.Read("01", group, &db);
        CP3Array layers;
        // All three readings are taken before the interfering statements run. They are the picture
        // that the editor holds, and reading them later would hide the change from the stores.
        ReadOpeningLayers("02", "1-02", layers, &db);
        for (const char* sql : c.meanwhile)
            if (sql) Exec(sql);
        // Taken after the interference, so only a write by the store itself can make a difference.
        const std::string before = EditorRows(db);
        CString refusal;
        switch (c.store) {
        case kEntry: {
            CChSubt typed = entry;
            typed.NA() = "原料及主要材料";
            // The entry as read is passed twice, as the state before the edit and, by address, as
            // the reading that the file is checked against.
            WriteCatalogueEntry(typed, entry, false, &db, refusal, &entry);
            break;
        }
        case kLink:
        case kNoLink: {
            CZwChRecord typed = link;
            // The keys are set by hand because for kNoLink there was no row to supply them.
            typed.CNO = "01";
            typed.KNO = group;
            typed.TaxRate = 17;
            ReplaceGroupLink("01", group, typed, link.ZNO[0], &db, refusal, &link);
            break;
        }
        case kLayers: {
            CP3Array typed;
            // A separate copy is edited so that layers stays as it was read and can be passed for
            // the comparison.
            typed.Copy(layers);
            // The layer becomes 6 at the old price of 2 for 12, so quantity and amount still
            // agree. Index 0 exists in every case, since the layers were read before the statement
            // that deletes them.
            typed[0].NU = 6;
            typed[0].MY = 12;
            refusal = SaveGoodsOpening("02", "1-02", typed, &db, &layers, "1-02");
            break;
        }
        }
        EXPECT_EQ(refusal, c.refusal) << what;
        // Rows must stay the same exactly when a refusal is expected. With no interference the
        // expected text is empty, so the rows have to differ; after a delete it is not, so they
        // have to be equal.
        EXPECT_EQ(EditorRows(db) == before, !c.refusal.IsEmpty()) << what;
        // Undoes the interfering statements and also what a successful store wrote.
        isolate.Rollback();
    }
}

}  // namespace
}  // namespace inventorytest
