// A business document page saved after another workstation worked on the same
// document: changed, deleted, deleted and stored anew under its number, or
// given its voucher. The page's save (a re-save with lines, or the emptied
// save that deletes) is refused naming the document and writes nothing;
// with two connections one after the other, and with two workstations
// released together round after round. And the emptied save of a document
// that has its voucher, refused until the voucher is deleted.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

#include "inventory/documents/BusinessDocumentFixture.h"
#include "inventory/documents/P3Record.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoWorkspace.h"
#include "support/TwoWorkstations.h"

using namespace inventorytest;

namespace {

class StaleDocumentTest : public BusinessDocumentFixture {
protected:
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
    // The quantity of 000003's line, -1 when the document is not stored.
    static double Quantity(CDaoDatabase& on) {
        CP3Array lines;
        if (CP3Record::ReadDocumentLines(0, "000003", lines, &on) != 1) return -1;
        return lines[0].NU;
    }
};

// What another workstation did to 000003 after the page loaded it.
struct Rival {
    const char* name;
    std::function<void(CDaoDatabase&)> act;
    const char* refusal;  // what the page is told, before "，本单没有…，请重新打开单据！"
};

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
        {"given its voucher", [this](CDaoDatabase&) { StoreVoucher(Documents("000003"), 1); }, changed},
    };
    const std::string model = dir.file("model.zpf");
    db.Close();
    ASSERT_TRUE(DaoCopyDatabaseFile(path.c_str(), model.c_str()));
    for (const Rival& rival : rivals) {
        for (const bool emptied : {true, false}) {
            SCOPED_TRACE(std::string(rival.name) + (emptied ? ", page emptied" : ", page re-saved"));
            ASSERT_TRUE(DaoCopyDatabaseFile(model.c_str(), path.c_str()));
            db.Open(path.c_str());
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
    EXPECT_NE(message.Find("单据000003在本单读出之后已被修改"), -1) << message.GetString();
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
