// Vouchers generated from business documents by two workstations, round
// after round: two generations of the same batch released together, and a
// generation against a re-save of one of its documents, each side leading
// some rounds and the rest released together. Whatever the
// interleaving, a document carries at most one voucher, every voucher is
// pointed at by the documents it was made of, and its amounts are theirs.
#include <gtest/gtest.h>
#include <functional>
#include <string>

#include "inventory/documents/BusinessDocumentFixture.h"
#include "inventory/documents/ChVoucherBuilder.h"
#include "ledger/vouchers/VoucherGenerator.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoWorkspace.h"
#include "support/TwoWorkstations.h"

using namespace inventorytest;

namespace {

constexpr int kRounds = 100;
constexpr int kDocuments = 5;

class VoucherGenerationRaceTest : public BusinessDocumentFixture {
protected:
    // kDocuments purchases 000001.. of one line each, 10 of 1-01 at amount.
    void MakeDocuments() {
        MakeFile(true);
        Param(8, 1);
        for (int i = 1; i <= kDocuments; ++i) SaveDocument(db, i, "100", false);
        db.Close();
    }
    static bool SaveDocument(CDaoDatabase& on, int number, const char* amount, bool existing) {
        CChDjCore core;
        core.Bind(0, &on);
        CString gno;
        gno.Format("%06d", number);
        if (existing) {
            if (!core.Load(gno)) return false;
        } else {
            core.m_current.InitNew(0, &on);
            core.m_current.PT = "20240310";
            core.m_current.GNO = gno;
            core.m_current.FNO = "2121-01";
            core.m_loaded = core.m_current;
            if (!core.ValidateHeader().IsEmpty()) return false;
        }
        Grid g({1, 3, 10, 14, 18}, {{"01", "1-01", "10", "10", amount}});
        CP3Array lines;
        core.CollectLines(g.grid, "2121-01", "", lines);
        CString message;
        return core.Save(lines, message) == CChDjCore::kSaved;
    }
    // The generation of the dialog's OK: lines built before the store, references written in it.
    static bool Generate(CDaoDatabase& on, const char* number) {
        CGdDirArray batch;
        for (int i = 1; i <= kDocuments; ++i) {
            CGdDirRecord h;
            h.GNO.Format("%06d", i);
            batch.Add(h);
        }
        CChVoucherBuilder builder(0, batch);
        CVoucherLineArray lines;
        builder.BuildLines(lines, &on);
        CVoucherGenerator::MergeLines(lines);
        if (lines.IsEmpty()) return false;
        CVoucherHeader v;
        v.Clear();
        v.T = "20240310";
        v.TT = "03";
        v.CER = number;
        v.OPP = "001";
        v.PN = 1;
        CString refusal;
        return CVoucherGenerator::Store(v, lines, &on, [&] { return builder.WriteBackReferences(v, &on); },
                                        CString(), &refusal) == CVoucherGenerator::kStored;
    }
    // Runs the two works as two workstations, each on its own connection, released in the given order.
    void RunRound(vxtest::RaceLead lead, unsigned seed, const std::function<bool(CDaoDatabase&)>& a,
                  const std::function<bool(CDaoDatabase&)>& b) {
        vxtest::RunTwoWorkstations(round, seed, {nullptr, a}, {nullptr, b}, lead, 2000);
    }
    struct Outcome {
        long vouchers = 0;    // in CerDir
        long mismatches = 0;  // documents or lines pointing nowhere, vouchers nothing points at, amounts not theirs
    };
    Outcome Read() {
        CDaoWorkspace ws;
        CDaoDatabase check(&ws);
        check.Open(round.c_str());
        Outcome o;
        o.vouchers = ledgertest::Count(check, "Select Count(*) From CerDir");
        o.mismatches =
            ledgertest::Count(check, "Select Count(*) From GdDir g Where Cer<>'' And 0=(Select Count(*) From "
                                     "CerDir c Where c.TT=g.TT And c.Cer=g.Cer)") +
            ledgertest::Count(check, "Select Count(*) From P3 p Where Yw='0' And GNo<>'' And Cer<>(Select "
                                     "g.Cer From GdDir g Where g.Yw=p.Yw And g.GNo=p.GNo)") +
            ledgertest::Count(check, "Select Count(*) From CerDir c Where 0=(Select Count(*) From GdDir g Where "
                                     "g.TT=c.TT And g.Cer=c.Cer)") +
            ledgertest::Count(check, "Select Count(*) From CerDir c Where Abs((Select Sum(MY) From P0 Where "
                                     "P0.TT=c.TT And P0.Cer=c.Cer And F=1)-(Select Sum(MY) From P3 Where "
                                     "P3.TT=c.TT And P3.Cer=c.Cer And GNo<>''))>0.001");
        check.Close();
        return o;
    }
    void CopyRound(int n) {
        round = dir.file("round" + std::to_string(n) + ".zpf");
        ASSERT_TRUE(DaoCopyDatabaseFile(path.c_str(), round.c_str()));
    }
    std::string round;
};

TEST_F(VoucherGenerationRaceTest, TwoWorkstationsGeneratingTheSameBatchMakeOneVoucher) {
    MakeDocuments();
    long second = 0, mismatches = 0, stored = 0;
    for (int n = 0; n < kRounds; ++n) {
        CopyRound(n);
        RunRound(vxtest::RaceLead::Together, n, [](CDaoDatabase& on) { return Generate(on, "0001"); },
                 [](CDaoDatabase& on) { return Generate(on, "0002"); });
        const Outcome o = Read();
        second += o.vouchers > 1 ? o.vouchers - 1 : 0;
        stored += o.vouchers;
        mismatches += o.mismatches;
    }
    EXPECT_EQ(second, 0);
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(stored, kRounds);
}

TEST_F(VoucherGenerationRaceTest, ADocumentReSavedMeanwhileNeverCarriesAVoucherOfItsOldAmounts) {
    MakeDocuments();
    long mismatches = 0, generated = 0, resaved = 0;
    for (int n = 0; n < kRounds; ++n) {
        CopyRound(n);
        RunRound(vxtest::RaceLeadOfRound(n), n, [](CDaoDatabase& on) { return Generate(on, "0001"); },
                 [](CDaoDatabase& on) { return SaveDocument(on, 3, "250", true); });
        const Outcome o = Read();
        mismatches += o.mismatches;
        generated += o.vouchers;
        CDaoWorkspace ws;
        CDaoDatabase check(&ws);
        check.Open(round.c_str());
        resaved += ledgertest::Count(check, "Select Count(*) From P3 Where GNo='000003' And MY=250");
        check.Close();
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_GT(generated, 0);
    EXPECT_GT(resaved, 0);
}

}  // namespace
