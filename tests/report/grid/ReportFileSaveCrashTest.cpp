// A report saved as a file, killed at random instants: the file is always the
// old report or the new one, whole, and the work file a killed save leaves
// beside it ("<file>.~save") is gone after the next open or save.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "platform/base/CodePage.h"
#include "platform/base/File.h"
#include "platform/base/MessageBoxPort.h"
#include "report/grid/QxbbData.h"
#include "support/CrashLoop.h"
#include "support/TempDir.h"

namespace {

int Quiet(const CString&, UINT) { return vx::kIdOk; }

// A report of rows x 40 whose every cell holds the mark and its index.
CQxbbData Marked(char mark, int rows) {
    CQxbbData g;
    g.nRowNum = rows;
    g.nColNum = 40;
    g.arCellText.SetSize(static_cast<INT_PTR>(rows) * 40);
    for (INT_PTR i = 0; i < g.arCellText.GetSize(); ++i) g.arCellText[i].Format("%c%lld 一二三四五六七八", mark, static_cast<long long>(i));
    return g;
}

// The mark of a whole report file: 'o' or 'n', and '?' for anything else.
char MarkOf(const CString& path, int rows) {
    CQxbbData g;
    if (!g.LoadFile(path, FALSE) || g.nRowNum != rows || g.nColNum != 40) return '?';
    const char mark = g.arCellText[0].IsEmpty() ? '?' : g.arCellText[0][0];
    const CQxbbData expected = Marked(mark, rows);
    for (INT_PTR i = 0; i < g.arCellText.GetSize(); ++i)
        if (g.arCellText[i] != expected.arCellText[i]) return '?';
    return mark;
}

TEST(ReportFileSaveCrashTest, AKilledSaveLeavesAWholeReportAndItsWorkFileGoesAtTheNextOpenOrSave) {
    vx::SetMessageBoxHandler(Quiet);
    vxtest::TempDir dir;
    constexpr int kRows = 400;
    int leftovers = 0, opened = 0, saved = 0;
    vxtest::CrashLoopOptions options;
    options.loops = 100;
    // The kills spread over the whole work: three times as long as one save takes here (a
    // sanitized build on a loaded machine takes many times the 40 ms of a plain one, and a
    // save in a round may take longer again than the one timed when the load rises).
    {
        const auto start = std::chrono::steady_clock::now();
        CQxbbData timed = Marked('n', kRows);
        ASSERT_TRUE(timed.SaveFile(CString(dir.file("timing.KVR"))));
        const auto took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
        options.maxDelayUs = std::max(40000, static_cast<int>(took.count() * 3));
    }
    const auto tally = vxtest::RunCrashLoop(
        dir.path(), options,
        [&](const std::string& file, int) {
            std::error_code ignored;
            std::filesystem::remove(file + ".KVR.~save", ignored);
            CQxbbData old = Marked('o', kRows);
            ASSERT_TRUE(old.SaveFile(CString(file + ".KVR")));
        },
        [](const std::string& file) {
            vx::SetMessageBoxHandler(Quiet);
            CQxbbData fresh = Marked('n', kRows);
            fresh.SaveFile(CString(file + ".KVR"));
        },
        [&](const std::string& file, int round, bool finished) {
            const CString report(file + ".KVR");
            const std::string work = file + ".KVR.~save";
            if (std::filesystem::exists(work)) ++leftovers;
            if (round % 2 == 0) {
                // The next open.
                const char mark = MarkOf(report, kRows);
                EXPECT_TRUE(mark == 'n' || (!finished && mark == 'o')) << "round " << round << ": " << mark;
                ++opened;
            } else {
                // The next save, of the old report again.
                CQxbbData old = Marked('o', kRows);
                EXPECT_TRUE(old.SaveFile(report)) << "round " << round;
                EXPECT_EQ(MarkOf(report, kRows), 'o') << "round " << round;
                ++saved;
            }
            EXPECT_FALSE(std::filesystem::exists(work)) << "round " << round;
        });
    vx::SetMessageBoxHandler(nullptr);
    // The kills landed inside saves: some rounds found a work file.
    EXPECT_GT(tally.interrupted, 0);
    EXPECT_GT(leftovers, 0);
    EXPECT_EQ(opened + saved, options.loops);
}

TEST(ReportFileSaveCrashTest, AWorkFileAnotherSaveIsWritingStays) {
    vx::SetMessageBoxHandler(Quiet);
    vxtest::TempDir dir;
    const CString report(dir.file("R.KVR"));
    CQxbbData old = Marked('o', 2);
    ASSERT_TRUE(old.SaveFile(report));
    // Another workstation's save holds its work file.
    CFile writing;
    ASSERT_TRUE(writing.Open(report + ".~save", CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive));
    EXPECT_EQ(MarkOf(report, 2), 'o');
    EXPECT_TRUE(std::filesystem::exists(dir.file("R.KVR.~save")));
    // A save meanwhile is told that the file is being saved elsewhere, and changes nothing.
    std::vector<CString> told;
    static std::vector<CString>* s_told = nullptr;
    s_told = &told;
    vx::SetMessageBoxHandler([](const CString& text, UINT) {
        s_told->push_back(text);
        return vx::kIdOk;
    });
    CQxbbData fresh = Marked('n', 2);
    EXPECT_FALSE(fresh.SaveFile(report));
    EXPECT_EQ(told, (std::vector<CString>{"报表文件“" + report +
                                          "”正由另一台工作站保存或读取，本次没有存盘，文件保持原样。请稍后再存盘。"}));
    EXPECT_EQ(MarkOf(report, 2), 'o');
    writing.Close();
    EXPECT_EQ(MarkOf(report, 2), 'o');
    EXPECT_FALSE(std::filesystem::exists(dir.file("R.KVR.~save")));
    EXPECT_TRUE(fresh.SaveFile(report));
    EXPECT_EQ(MarkOf(report, 2), 'n');
    vx::SetMessageBoxHandler(nullptr);
}

// Two workstations save the same report file at once, released together: each
// save either lands whole or is told that the other is saving; the file is always
// one of the two reports, whole.
TEST(ReportFileSaveRaceTest, TwoWorkstationsSavingOneFileAreToldOfEachOther) {
    vx::SetMessageBoxHandler(Quiet);
    vxtest::TempDir dir;
    constexpr int kRows = 100, kRounds = 60;
    const CString report(dir.file("R.KVR"));
    int busy = 0;
    for (int round = 0; round < kRounds; ++round) {
        CQxbbData old = Marked('o', kRows);
        ASSERT_TRUE(old.SaveFile(report));
        int release[2];
        ASSERT_EQ(::pipe(release), 0);
        pid_t children[2];
        for (int w = 0; w < 2; ++w) {
            children[w] = ::fork();
            ASSERT_GE(children[w], 0);
            if (children[w] == 0) {
                // Exit 0 saved, 1 told of the other save, 2 any other answer.
                static int s_outcome = 0;
                vx::SetMessageBoxHandler([](const CString& text, UINT) {
                    s_outcome = text.Find("正由另一台工作站保存") >= 0 ? 1 : 2;
                    if (s_outcome == 2) std::fprintf(stderr, "told: %s\n", vx::GbkToUtf8(text.str()).c_str());
                    return vx::kIdOk;
                });
                ::close(release[1]);
                char byte;
                while (::read(release[0], &byte, 1) < 0) {}
                CQxbbData mine = Marked(w == 0 ? 'a' : 'b', kRows);
                const BOOL saved = mine.SaveFile(report);
                ::_exit(saved ? (s_outcome == 0 ? 0 : 2) : (s_outcome == 1 ? 1 : 2));
            }
        }
        ::close(release[0]);
        ::close(release[1]);  // both start at once
        int saved = 0;
        for (pid_t child : children) {
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFEXITED(status));
            const int outcome = WEXITSTATUS(status);
            EXPECT_NE(outcome, 2) << "round " << round;
            if (outcome == 0) ++saved;
            if (outcome == 1) ++busy;
        }
        const char mark = MarkOf(report, kRows);
        EXPECT_TRUE(saved > 0 ? (mark == 'a' || mark == 'b') : mark == 'o') << "round " << round << ": " << mark;
        EXPECT_FALSE(std::filesystem::exists(dir.file("R.KVR.~save"))) << "round " << round;
    }
    vx::SetMessageBoxHandler(nullptr);
    std::printf("%d of %d rounds: one save was told of the other\n", busy, kRounds);
}

// One workstation saves a report file while another reads it, both released together. The
// reader keeps reading until the saves have ended: each read gives the old report or the new one
// whole, or tells that the file is being saved or read elsewhere (from the save's rename until
// it lets the file go) in the words the saver is given; never that the document cannot be
// opened, for a file that opens a moment later.
TEST(ReportFileSaveRaceTest, AReadBesideASaveGivesAWholeReportOrTellsOfTheSave) {
    vx::SetMessageBoxHandler(Quiet);
    vxtest::TempDir dir;
    // A small report saved over and over: the reader opens it many times meanwhile, so that it
    // meets the moments when a save holds the file.
    constexpr int kRows = 2, kRounds = 10, kSaves = 50;
    const CString report(dir.file("R.KVR"));
    int whole = 0, told = 0, other = 0;
    for (int round = 0; round < kRounds; ++round) {
        CQxbbData old = Marked('o', kRows);
        ASSERT_TRUE(old.SaveFile(report));
        // release: closed to start both; saving: its write end lives as long as the save;
        // results: one byte per read, 'w' whole, 't' told of the save, 'x' anything else.
        int release[2], saving[2], results[2];
        ASSERT_EQ(::pipe(release), 0);
        ASSERT_EQ(::pipe(saving), 0);
        ASSERT_EQ(::pipe(results), 0);
        pid_t children[2];
        for (int w = 0; w < 2; ++w) {
            children[w] = ::fork();
            ASSERT_GE(children[w], 0);
            if (children[w] != 0) continue;
            ::close(release[1]);
            ::close(results[0]);
            ::close(w == 0 ? saving[0] : saving[1]);
            if (w == 0) ::close(results[1]);
            static CString s_told;
            vx::SetMessageBoxHandler([](const CString& text, UINT) {
                s_told = text;
                return vx::kIdOk;
            });
            char byte;
            while (::read(release[0], &byte, 1) < 0) {}
            if (w == 0) {
                for (int i = 0; i < kSaves; ++i) {
                    CQxbbData fresh = Marked(i % 2 ? 'o' : 'n', kRows);
                    fresh.SaveFile(report);
                }
                ::_exit(0);
            }
            const CString busy = "报表文件“" + report + "”正由另一台工作站保存或读取，本次没有读出。请稍后再打开。";
            for (bool saved = false; !saved;) {
                pollfd p{saving[0], POLLIN, 0};
                saved = ::poll(&p, 1, 0) > 0;
                s_told.Empty();
                const char mark = MarkOf(report, kRows);
                const char outcome = mark == 'o' || mark == 'n' ? 'w' : s_told == busy ? 't' : 'x';
                if (outcome == 'x') std::fprintf(stderr, "told: %s\n", vx::GbkToUtf8(s_told.str()).c_str());
                if (::write(results[1], &outcome, 1) != 1) ::_exit(2);
            }
            ::_exit(0);
        }
        ::close(release[0]);
        ::close(saving[0]);
        ::close(saving[1]);
        ::close(results[1]);
        ::close(release[1]);  // both start at once
        for (char outcome; ::read(results[0], &outcome, 1) == 1;) {
            whole += outcome == 'w';
            told += outcome == 't';
            other += outcome == 'x';
        }
        ::close(results[0]);
        for (pid_t child : children) {
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round;
        }
    }
    vx::SetMessageBoxHandler(nullptr);
    EXPECT_EQ(other, 0);
    std::printf("%d reads whole, %d told of the save\n", whole, told);
}

}  // namespace
