// A business document page saved after another workstation worked on the same
// document: changed, deleted, deleted and stored anew under its number, given
// its voucher or had it deleted. The page's save (a re-save with lines, or
// the emptied save that deletes) is refused naming the document, and the
// voucher made or deleted, and writes nothing;
// with two connections one after the other, and with two workstations
// released together round after round. And the emptied save of a document
// that has its voucher, refused until the voucher is deleted. And the
// document list's deletion, which acts only on what the list read.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

#include "core/db/CodeReferencePort.h"
#include "inventory/documents/BusinessDocumentFixture.h"
#include "inventory/documents/ChDjDeletion.h"
#include "inventory/documents/P3Record.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoWorkspace.h"
#include "support/TwoWorkstations.h"

using namespace inventorytest;

namespace {

// Plays the inventory module before the voucher store: a deleted voucher's
// references in the documents' headers and lines are blanked with it.
class DocumentVoucherReferences : public ICodeReferenceSource {
public:
    void GetCodeReferences(const CString& kind, CStringArray& tables, CStringArray& columns,
                           CStringArray& conditions) override {
        if (kind != "CERDIR_UPDATE_CER") return;
        for (const auto& [table, list] : {std::pair{"GdDir", "TT,Cer,T,OP1"}, std::pair{"GdDir", "STT,SCer,ST,OP2"},
                                          std::pair{"P3", "TT,Cer,T,OP1"}}) {
            tables.Add(table);
            columns.Add(list);
            conditions.Add("");
        }
    }
};

class StaleDocumentTest : public BusinessDocumentFixture {
protected:
    void SetUp() override {
        BusinessDocumentFixture::SetUp();
        previousSource = vx::db::SetCodeReferenceSource(&references);
    }
    void TearDown() override {
        vx::db::SetCodeReferenceSource(previousSource);
        BusinessDocumentFixture::TearDown();
    }
    DocumentVoucherReferences references;
    ICodeReferenceSource* previousSource = nullptr;

    // Purchases 000001..000003 from 2121-01, one line each: 10 of 1-01 for 100.
    void MakeDocuments() {
        MakeFile(true);
        for (const char* number : {"000001", "000002", "000003"}) ASSERT_TRUE(Store(db, number, "10", "100"));
    }
    // A new purchase of the number (the first free one when empty) with its one line.
    static bool Store(CDaoDatabase& on, const char* number, const char* quantity, const char* amount) {
        CChDjCore core;
        core.Bind(0, &on);
        core.m_current.InitNew(0, &on);
        if (*number) core.m_current.GNO = number;
        core.m_current.PT = "20240310";
        core.m_current.FNO = "2121-01";
        CString message;
        return core.ValidateHeader().IsEmpty() && SaveLines(core, quantity, amount, message) == CChDjCore::kSaved;
    }
    // The page of the stored purchase on the connection, loaded as the window loads it.
    static CChDjCore Page(CDaoDatabase& on, const char* number = "000003") {
        CChDjCore page;
        page.Bind(0, &on);
        EXPECT_TRUE(page.Load(number));
        return page;
    }
    // Saves the page with one line of 1-01, or emptied of every row when quantity is null.
    static CChDjCore::SaveResult SaveLines(CChDjCore& page, const char* quantity, const char* amount,
                                           CString& message) {
        const Grid filled({1, 3, 10, 14, 18}, {{"01", "1-01", quantity ? quantity : "", "", amount ? amount : ""}});
        const Grid empty({1, 3, 10, 14, 18}, {{}});
        CP3Array lines;
        if (page.CollectLines((quantity ? filled : empty).grid, "2121-01", "", lines) != 0) return CChDjCore::kRefused;
        return page.Save(lines, message);
    }
    // Everything the file holds of the purchases: headers, then lines.
    static std::string Contents(CDaoDatabase& on) {
        CGdDirArray headers;
        vx::inventory::ReadHeaders(0, "", headers, &on);
        std::string text;
        for (INT_PTR i = 0; i < headers.GetSize(); ++i)
            text += std::string(headers[i].GNO.GetString()) + "/" + headers[i].CER.GetString() + " ";
        CP3Array lines;
        vx::inventory::ReadP3RowsOf("Where GNO<>''", "Order By GNO,RN", lines, &on);
        for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
            CString line;
            line.Format("%s:%g:%.2f ", lines[i].KNO.GetString(), lines[i].NU, lines[i].MY);
            text += line.GetString();
        }
        return text;
    }
    // The quantity of the document's line, -1 when the document is not stored.
    static double Quantity(CDaoDatabase& on, const char* number = "000003") {
        CP3Array lines;
        if (CP3Record::ReadDocumentLines(0, number, lines, &on) != 1) return -1;
        return lines[0].NU;
    }
    // Voucher 03/<voucher> of the purchase made on the connection, as the voucher dialog makes it.
    static void MakeVoucher(CDaoDatabase& on, const char* number, const char* voucher) {
        CChVoucherBuilder builder(0, Documents(number));
        CVoucherHeader v = MarchVoucher(1);
        v.CER = voucher;
        CVoucherLineArray lines;
        builder.BuildLines(lines, &on);
        const CVoucherHeader store;
        ASSERT_EQ(store.Insert(v, &on), 1);
        store.InsertLines(v, lines, &on);
        ASSERT_TRUE(builder.WriteBackReferences(v, &on).IsEmpty());
    }
    // The purchase as the document list read it when it was filled: unfiltered, and
    // filtered by the month, which read the same.
    static CChDjShown Shown(CDaoDatabase& on, const char* number = "000003") {
        CChDjShownList all, march;
        CChDjDeletion::ReadShown(0, "", all, &on);
        CChDjDeletion::ReadShown(0, " And PTT='03'", march, &on);
        EXPECT_EQ(all.size(), march.size());
        for (size_t i = 0; i < all.size() && i < march.size(); ++i) {
            EXPECT_EQ(all[i].header, march[i].header);
            EXPECT_EQ(all[i].lines, march[i].lines);
            if (all[i].header.GNO == number) return all[i];
        }
        ADD_FAILURE() << number << " not listed";
        return {};
    }
};

// What another workstation did to 000003 after the page loaded it.
struct Rival {
    const char* name;
    std::function<void(CDaoDatabase&)> act;
    const char* refusal;  // what the page is told, before "，本单没有…，请重新打开单据！"
    std::function<void(CDaoDatabase&)> before = nullptr;  // done to the file before the page loads it
};

// The voucher 03/<number> deleted as the document list deletes it: with the document's references.
void DeleteVoucher(CDaoDatabase& on, const char* number) {
    const CVoucherHeader store;
    ASSERT_TRUE(store.Delete("03", number, 1, &on));
    vx::inventory::SetVoucherRef(0, "000003", "", "", "", "", &on);
}

TEST_F(StaleDocumentTest, APageAnotherWorkstationOvertookIsRefusedAndWritesNothing) {
    MakeDocuments();
    const char* const changed = "单据000003在本单读出之后已被修改（其他工作站存盘、删除后重新开单或处理凭证）";
    const Rival rivals[] = {
        {"re-saved with 7 / 7.00",
         [](CDaoDatabase& on) {
             CChDjCore other = Page(on);
             CString message;
             ASSERT_EQ(SaveLines(other, "7", "7", message), CChDjCore::kSaved) << message;
         },
         changed},
        {"deleted", [](CDaoDatabase& on) { ASSERT_TRUE(CGdDirRecord::Delete(0, "000003", false, &on)); },
         "单据000003在本单读出之后已被删除（其他工作站删除）"},
        {"deleted, and a new purchase stored under the freed number",
         [](CDaoDatabase& on) {
             ASSERT_TRUE(CGdDirRecord::Delete(0, "000003", false, &on));
             ASSERT_TRUE(Store(on, "", "4", "40"));  // the first free number is 000003 again
             ASSERT_EQ(Quantity(on), 4);
         },
         changed},
        {"given its voucher", [](CDaoDatabase& on) { MakeVoucher(on, "000003", "0001"); },
         "单据000003在本单读出之后已由其他工作站生成记账凭证（03月0001号）"},
        {"its voucher deleted", [](CDaoDatabase& on) { DeleteVoucher(on, "0001"); },
         "单据000003的记账凭证（03月0001号）在本单读出之后已由其他工作站删除",
         [](CDaoDatabase& on) { MakeVoucher(on, "000003", "0001"); }},
        {"its voucher deleted and another made",
         [](CDaoDatabase& on) {
             DeleteVoucher(on, "0001");
             MakeVoucher(on, "000003", "0002");
         },
         "单据000003的记账凭证（03月0001号）在本单读出之后已由其他工作站删除，又生成记账凭证（03月0002号）",
         [](CDaoDatabase& on) { MakeVoucher(on, "000003", "0001"); }},
    };
    const std::string model = dir.file("model.zpf");
    db.Close();
    ASSERT_TRUE(DaoCopyDatabaseFile(path.c_str(), model.c_str()));
    for (const Rival& rival : rivals) {
        for (const bool emptied : {true, false}) {
            SCOPED_TRACE(std::string(rival.name) + (emptied ? ", page emptied" : ", page re-saved"));
            ASSERT_TRUE(DaoCopyDatabaseFile(model.c_str(), path.c_str()));
            db.Open(path.c_str());
            if (rival.before) rival.before(db);
            CChDjCore page = Page(db);
            {
                CDaoWorkspace ws;
                CDaoDatabase other(&ws);
                other.Open(path.c_str());
                rival.act(other);
                other.Close();
            }
            const std::string before = Contents(db);
            CString message;
            EXPECT_EQ(SaveLines(page, emptied ? nullptr : "5", "50", message), CChDjCore::kRefused);
            EXPECT_EQ(message, CString(rival.refusal) + "，本单没有" + (emptied ? "删除" : "存盘") + "，请重新打开单据！");
            EXPECT_EQ(Contents(db), before);
            EXPECT_TRUE(page.m_bStored);
            // Loaded again, the page saves what it shows (emptied, once the voucher is gone).
            if (Quantity(db) > 0) {
                page = Page(db);
                if (emptied && CChDjCore::HasVoucher(page.m_loaded)) {
                    EXPECT_EQ(SaveLines(page, nullptr, nullptr, message), CChDjCore::kRefused);
                    EXPECT_NE(message.Find("已生成记账凭证"), -1);
                    db.Close();
                    continue;
                }
                EXPECT_EQ(SaveLines(page, emptied ? nullptr : "5", "50", message),
                          emptied ? CChDjCore::kDeleted : CChDjCore::kSaved)
                    << message;
                EXPECT_EQ(Quantity(db), emptied ? -1 : 5);
            }
            db.Close();
        }
    }
}

TEST_F(StaleDocumentTest, AnUnchangedPageSavesAndThenHoldsWhatItStored) {
    MakeDocuments();
    CChDjCore page = Page(db);
    CString message;
    ASSERT_EQ(SaveLines(page, "5", "50", message), CChDjCore::kSaved) << message;
    // Saved twice from the same page: the second save starts from what the first stored.
    ASSERT_EQ(SaveLines(page, "6", "60", message), CChDjCore::kSaved) << message;
    EXPECT_EQ(Quantity(db), 6);
    ASSERT_EQ(SaveLines(page, nullptr, nullptr, message), CChDjCore::kDeleted) << message;
    EXPECT_EQ(Quantity(db), -1);
    EXPECT_EQ(Count("Select Count(*) From GdDir"), 2);
}

// The emptied save while the document has its voucher is refused naming the
// voucher; the list's deletion of the voucher comes first, and the page loaded
// before it is then out of date.
TEST_F(StaleDocumentTest, AnEmptiedDocumentWithItsVoucherIsRefusedUntilTheVoucherIsDeleted) {
    MakeDocuments();
    StoreVoucher(Documents("000003"), 1);
    CChDjCore page = Page(db);
    CString message;
    EXPECT_EQ(SaveLines(page, nullptr, nullptr, message), CChDjCore::kRefused);
    EXPECT_EQ(message, CString("单据000003已生成记账凭证（03月0001号），须先在“存货单据目录”中用“删除”删除凭证，"
                               "本单没有删除！"));
    EXPECT_EQ(Quantity(db), 10);
    EXPECT_EQ(Count("Select Count(*) From CerDir"), 1);
    // Deleted as the list deletes it: the voucher, and the document's references to it.
    const CVoucherHeader store;
    ASSERT_TRUE(store.Delete("03", "0001", 1, &db));
    vx::inventory::SetVoucherRef(0, "000003", "", "", "", "", &db);
    EXPECT_EQ(SaveLines(page, nullptr, nullptr, message), CChDjCore::kRefused);
    EXPECT_EQ(message, CString("单据000003的记账凭证（03月0001号）在本单读出之后已由本工作站其他窗口删除，本单没有删除，"
                               "请重新打开单据！"));
    page = Page(db);
    EXPECT_EQ(SaveLines(page, nullptr, nullptr, message), CChDjCore::kDeleted) << message;
    EXPECT_EQ(Quantity(db), -1);
    // A sale's two vouchers are both named.
    CGdDirRecord sale;
    sale.GNO = "000004";
    sale.TT = "03";
    sale.CER = "0002";
    sale.STT = "04";
    sale.SCER = "0001";
    EXPECT_EQ(CChDjCore::VoucherFirstRefusal(sale),
              CString("单据000004已生成记账凭证（03月0002号、04月0001号），须先在“存货单据目录”中用“删除”删除凭证，"
                      "本单没有删除！"));
}

// Two workstations, round after round: the page loaded 000003 before the
// release and saves it (emptied, or with 5 / 50); the rival re-saves it from
// its own page (9 / 90), deletes it from the document list, or deletes it and
// stores a new purchase under the freed number (4 / 40). A save reported as
// done is never undone by the other side's page, and a page saved after the
// rival's work is always refused.
TEST_F(StaleDocumentTest, TwoWorkstationsNeverLoseWhatTheOtherReportedDone) {
    MakeDocuments();
    db.Close();
    constexpr int kRoundsEach = 20;
    enum RivalKind { kResave, kDelete, kDeleteAndStore };
    int failures = 0;
    std::array<std::array<int, 2>, 3> done{};  // per rival: page saves, rival works reported done
    for (int rival = kResave; rival <= kDeleteAndStore; ++rival) {
        for (int round = 0; round < 2 * kRoundsEach; ++round) {
            const bool emptied = round % 2 == 0;
            const vxtest::RaceLead lead = vxtest::RaceLeadOfRound(round / 2);
            const std::string file = dir.file("round" + std::to_string(rival) + "-" + std::to_string(round) + ".zpf");
            ASSERT_TRUE(DaoCopyDatabaseFile(path.c_str(), file.c_str()));
            CChDjCore page, rivalPage;
            vxtest::Workstation rivalSide{
                [&](CDaoDatabase& on) {
                    if (rival == kResave) rivalPage = Page(on);
                },
                [&](CDaoDatabase& on) {
                    CString message;
                    if (rival == kResave) {
                        rivalPage.Bind(0, &on);
                        return SaveLines(rivalPage, "9", "90", message) == CChDjCore::kSaved;
                    }
                    const bool deleted = CGdDirRecord::Delete(0, "000003", false, &on);
                    return rival == kDelete ? deleted : Store(on, "", "4", "40");
                }};
            vxtest::Workstation pageSide{[&](CDaoDatabase& on) { page = Page(on); },
                                         [&](CDaoDatabase& on) {
                                             page.Bind(0, &on);
                                             CString message;
                                             return SaveLines(page, emptied ? nullptr : "5", "50", message) ==
                                                    (emptied ? CChDjCore::kDeleted : CChDjCore::kSaved);
                                         }};
            const std::array<int, 2> codes = vxtest::RunTwoWorkstations(file, round, rivalSide, pageSide, lead);
            const bool r = codes[0] == 0, p = codes[1] == 0;
            CDaoWorkspace ws;
            CDaoDatabase check(&ws);
            check.Open(file.c_str());
            const double quantity = Quantity(check);
            check.Close();
            const double pageQuantity = emptied ? -1 : 5;
            bool sound = true;
            switch (rival) {
                case kResave:
                    sound = !(p && r) && quantity == (r ? 9 : p ? pageQuantity : 10);
                    break;
                case kDelete:
                    // Never two deletions of one document; a page's re-save is kept unless the list deleted it after.
                    sound = !(p && emptied && r) && (r || !p || quantity == pageQuantity) && (!r || quantity == -1);
                    break;
                case kDeleteAndStore:
                    sound = !r || quantity == 4;
                    break;
            }
            // The rival first: the page meets its work and is refused. The page first: it saves.
            if (lead == vxtest::RaceLead::First) sound = sound && !p;
            if (lead == vxtest::RaceLead::Second) sound = sound && p;
            if (!sound) {
                ++failures;
                ADD_FAILURE() << "rival " << rival << " round " << round << (emptied ? " emptied" : " re-saved")
                              << ": page " << codes[1] << " rival " << codes[0] << " quantity " << quantity;
            }
            done[static_cast<size_t>(rival)][0] += p;
            done[static_cast<size_t>(rival)][1] += r;
        }
    }
    EXPECT_EQ(failures, 0);
    for (const auto& d : done) {
        EXPECT_GT(d[0], 0);
        EXPECT_GT(d[1], 0);
    }
}

}  // namespace

namespace {

// The document list read the purchases; then another workstation worked on
// 000003 (or on other documents, or on nothing); the list deletes 000003, or
// its voucher. Only what the list read is deleted: a document changed since
// is named and kept as the other workstation left it, one deleted meanwhile
// is passed over, one only others were written beside goes. Alike in a file
// that keeps document marks and in one that does not (read before they came
// in), where the list reads the lines.
TEST_F(StaleDocumentTest, TheListDeletesOnlyTheDocumentItRead) {
    MakeDocuments();
    StoreVoucher(Documents("000002"), 1);
    const std::string marked = dir.file("marked.zpf"), unmarked = dir.file("unmarked.zpf");
    db.Close();
    ASSERT_TRUE(DaoCopyDatabaseFile(path.c_str(), marked.c_str()));
    ASSERT_TRUE(DaoCopyDatabaseFile(path.c_str(), unmarked.c_str()));
    {
        CDaoWorkspace ws;
        CDaoDatabase older(&ws);
        older.Open(unmarked.c_str());
        older.RequireConnection().ExecuteNative(
            "DROP TRIGGER GDDIR_MARK_INSERT;DROP TRIGGER GDDIR_MARK_DELETE;DROP TRIGGER GDDIR_MARK_UPDATE;"
            "DROP TRIGGER P3_MARK_UPDATE;DROP TABLE MSysVxGdMark;DROP TABLE MSysVxGdClock;");
        older.Close();
    }
    const struct {
        const char* name;
        const char* number;
        int what;
        std::function<void(CDaoDatabase&)> act;
        CChDjDeletion::Outcome outcome;
        double quantity;  // of the document afterwards, -1 when it is gone
        long vouchers;    // left in the file
    } cases[] = {
        {"nothing", "000003", CChDjDeletion::kDocument, nullptr, CChDjDeletion::kDeleted, -1, 1},
        {"deleted, and a new purchase stored under the freed number", "000003", CChDjDeletion::kDocument,
         [](CDaoDatabase& on) {
             ASSERT_TRUE(CGdDirRecord::Delete(0, "000003", false, &on));
             ASSERT_TRUE(Store(on, "", "1", "999"));
         },
         CChDjDeletion::kChanged, 1, 1},
        {"re-saved with other lines under the same header", "000003", CChDjDeletion::kDocument,
         [](CDaoDatabase& on) {
             CChDjCore page = Page(on);
             CString message;
             ASSERT_EQ(SaveLines(page, "7", "7", message), CChDjCore::kSaved) << message;
         },
         CChDjDeletion::kChanged, 7, 1},
        {"a line changed in place", "000003", CChDjDeletion::kDocument,
         [](CDaoDatabase& on) { on.Execute("Update P3 Set NU=7 Where GNO='000003'", dbFailOnError); },
         CChDjDeletion::kChanged, 7, 1},
        {"others re-saved and stored", "000003", CChDjDeletion::kDocument,
         [](CDaoDatabase& on) {
             CChDjCore page = Page(on, "000001");
             CString message;
             ASSERT_EQ(SaveLines(page, "7", "7", message), CChDjCore::kSaved) << message;
             ASSERT_TRUE(Store(on, "000004", "1", "1"));
         },
         CChDjDeletion::kDeleted, -1, 1},
        {"given its voucher", "000003", CChDjDeletion::kDocument,
         [](CDaoDatabase& on) { MakeVoucher(on, "000003", "0002"); }, CChDjDeletion::kChanged, 10, 2},
        {"deleted", "000003", CChDjDeletion::kDocument,
         [](CDaoDatabase& on) { ASSERT_TRUE(CGdDirRecord::Delete(0, "000003", false, &on)); }, CChDjDeletion::kGone,
         -1, 1},
        {"its voucher deleted and made again", "000002", CChDjDeletion::kVoucher,
         [](CDaoDatabase& on) {
             ASSERT_TRUE(CVoucherHeader().Delete("03", "0001", 1, &on));
             MakeVoucher(on, "000002", "0003");
         },
         CChDjDeletion::kChanged, 10, 1},
    };
    for (const auto& c : cases) {
        for (const bool marks : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (marks ? ", marked" : ", unmarked"));
            ASSERT_TRUE(DaoCopyDatabaseFile((marks ? marked : unmarked).c_str(), path.c_str()));
            db.Open(path.c_str());
            const CChDjShown shown = Shown(db, c.number);
            EXPECT_EQ(shown.marked, marks);
            if (c.act) {
                CDaoWorkspace ws;
                CDaoDatabase other(&ws);
                other.Open(path.c_str());
                c.act(other);
                other.Close();
            }
            const std::string before = Contents(db);
            CChDjDeletion deletion(0, c.what, &db);
            CString message;
            EXPECT_EQ(deletion.Delete(shown, message), c.outcome);
            EXPECT_EQ(message, c.outcome == CChDjDeletion::kChanged
                                   ? CString("单据") + c.number + "在目录读出之后已被修改，没有删除，请刷新目录！"
                                   : CString());
            if (c.outcome != CChDjDeletion::kDeleted) {
                EXPECT_EQ(Contents(db), before);
            }
            EXPECT_EQ(Quantity(db, c.number), c.quantity);
            EXPECT_EQ(Count("Select Count(*) From CerDir"), c.vouchers);
            db.Close();
        }
    }
}

// A voucher that several documents of the selection share goes once; the
// documents after the first are expected with their reference to it blank.
TEST_F(StaleDocumentTest, AVoucherSharedInTheSelectionIsDeletedOnce) {
    MakeDocuments();
    CGdDirArray both = Documents("000001");
    both.Append(Documents("000002"));
    StoreVoucher(both, 1);
    const CChDjShown first = Shown(db, "000001"), second = Shown(db, "000002");
    ASSERT_EQ(second.header.CER, CString("0001"));
    CChDjDeletion deletion(0, CChDjDeletion::kVoucher, &db);
    CString message;
    EXPECT_EQ(deletion.Delete(first, message), CChDjDeletion::kDeleted) << message;
    EXPECT_EQ(deletion.Delete(second, message), CChDjDeletion::kDeleted) << message;
    ASSERT_EQ(deletion.DeletedVouchers().size(), 1u);
    EXPECT_EQ(Count("Select Count(*) From CerDir"), 0);
    EXPECT_EQ(Count("Select Count(*) From GdDir Where CER<>''"), 0);
    // Read again, the documents go.
    CChDjDeletion documents(0, CChDjDeletion::kDocument, &db);
    for (const char* number : {"000001", "000002"})
        EXPECT_EQ(documents.Delete(Shown(db, number), message), CChDjDeletion::kDeleted) << number;
    EXPECT_EQ(Count("Select Count(*) From GdDir"), 1);
    EXPECT_EQ(documents.DeletedDocuments().size(), 2u);
}

// Two workstations, round after round: the list read the purchases before the
// release and deletes 000003; the rival re-saves 000003 from its page with
// another line under the same header, deletes it and stores a new purchase
// under the freed number, or changes its line in place. What the rival
// reported done is never deleted by the list, and the two never both succeed.
TEST_F(StaleDocumentTest, TwoWorkstationsTheListNeverDeletesWhatItDidNotRead) {
    MakeDocuments();
    db.Close();
    constexpr int kRounds = 24;
    enum Rival { kResave, kDeleteAndStore, kChangeInPlace, kRivals };
    const char* const names[kRivals] = {"re-save", "delete and store", "change in place"};
    const double quantities[kRivals] = {9, 4, 6};  // of 000003 after the rival's work
    int failures = 0;
    std::array<std::array<int, 2>, kRivals> done{};  // per rival: list deletions, rival works reported done
    for (int rival = 0; rival < kRivals; ++rival) {
        for (int round = 0; round < kRounds; ++round) {
            const vxtest::RaceLead lead = vxtest::RaceLeadOfRound(round);
            const std::string file = dir.file("list" + std::to_string(rival) + "-" + std::to_string(round) + ".zpf");
            ASSERT_TRUE(DaoCopyDatabaseFile(path.c_str(), file.c_str()));
            CChDjShown shown;
            CChDjCore rivalPage;
            vxtest::Workstation listSide{[&](CDaoDatabase& on) { shown = Shown(on); },
                                         [&](CDaoDatabase& on) {
                                             CChDjDeletion deletion(0, CChDjDeletion::kDocument, &on);
                                             CString message;
                                             return deletion.Delete(shown, message) == CChDjDeletion::kDeleted;
                                         }};
            vxtest::Workstation rivalSide{[&](CDaoDatabase& on) {
                                              if (rival == kResave) rivalPage = Page(on);
                                          },
                                          [&](CDaoDatabase& on) {
                                              CString message;
                                              switch (rival) {
                                              case kResave:
                                                  rivalPage.Bind(0, &on);
                                                  return SaveLines(rivalPage, "9", "90", message) == CChDjCore::kSaved;
                                              case kDeleteAndStore:
                                                  return CGdDirRecord::Delete(0, "000003", false, &on) &&
                                                         Store(on, "", "4", "40");
                                              default:
                                                  on.Execute("Update P3 Set NU=6 Where GNO='000003'", dbFailOnError);
                                                  return on.GetRecordsAffected() == 1;
                                              }
                                          }};
            const std::array<int, 2> codes = vxtest::RunTwoWorkstations(file, round, listSide, rivalSide, lead);
            const bool l = codes[0] == 0, r = codes[1] == 0;
            CDaoWorkspace ws;
            CDaoDatabase check(&ws);
            check.Open(file.c_str());
            const double quantity = Quantity(check);
            check.Close();
            bool sound = !(l && r) && (!r || quantity == quantities[rival]) && (!l || quantity == -1);
            if (lead == vxtest::RaceLead::First) sound = sound && l;
            if (lead == vxtest::RaceLead::Second) sound = sound && r && !l;
            if (!sound) {
                ++failures;
                ADD_FAILURE() << names[rival] << " round " << round << ": list " << codes[0] << " rival " << codes[1]
                              << " quantity " << quantity;
            }
            done[rival][0] += l;
            done[rival][1] += r;
        }
    }
    EXPECT_EQ(failures, 0);
    for (const auto& d : done) {
        EXPECT_GT(d[0], 0);
        EXPECT_GT(d[1], 0);
    }
}

// After a save the page holds its lines as the file does, to the last bit:
// amounts rounded as stored, texts without the blanks that end them. A second
// save from the page is therefore never refused as overtaken.
TEST_F(StaleDocumentTest, ASavedPageHoldsItsLinesExactlyAsTheFileReadsThem) {
    MakeDocuments();
    CChDjCore page = Page(db);
    CP3Array lines;
    const Grid g({1, 3, 10, 14, 18, 5}, {{"01", "1-01", "1.0000004", "", "10.125", "摘要  \t"},
                                        {"01", "1-02", "3", "0.3333333", "", ""},
                                        {"02", "1-01", "7", "", "123456789012.345", ""}});
    ASSERT_EQ(page.CollectLines(g.grid, "2121-01", "", lines), 0);
    lines[1].MY = -0.004;  // rounds to a zero with a sign
    lines[1].mc[2] = "备注 ";
    CString message;
    ASSERT_EQ(page.Save(lines, message), CChDjCore::kSaved) << message;
    CP3Array read;
    CP3Record::ReadDocumentLines(0, "000003", read, &db);
    ASSERT_EQ(read.GetSize(), 3);
    EXPECT_EQ(CP3Digest::Of(page.m_loadedLines), CP3Digest::Of(read));
    EXPECT_EQ(CP3Digest::Of(page.m_loadedLines), CP3Digest::OfDocument(0, "000003", &db));
    EXPECT_EQ(page.m_loadedLines[0].MRY, CString("摘要"));
    EXPECT_EQ(page.m_loadedLines[0].MY, 10.13);
    EXPECT_EQ(page.m_loadedLines[1].mc[2], CString("备注"));
    EXPECT_EQ(page.m_loadedLines[2].FNO, CString("2121-01"));
    ASSERT_EQ(page.Save(lines, message), CChDjCore::kSaved) << message;
}

}  // namespace
