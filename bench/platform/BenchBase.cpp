// Figures of the platform base layer: archive streaming (the backup sets and
// report files go through it), text line reading, registry reads and writes,
// and the code page converter.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "BenchFiles.h"
#include "platform/base/Archive.h"
#include "platform/base/CodePage.h"
#include "platform/base/FileSystem.h"
#include "platform/base/MemFile.h"
#include "platform/base/RegistryStore.h"
#include "platform/base/StdioFile.h"

namespace {

// A file in the run's folder, which goes with the run.
std::string TempFile(const char* name) { return vx::bench::RunFolder() + "/" + name; }

// One "row": a code, a name, two amounts and a count, as a backup set writes them.
void WriteRows(CArchive& ar, int rows) {
    CString code = "1001-01", name = "银行存款－工商银行";
    // The order and types written here are what BM_ArchiveLoadRows extracts. An archive stores no
    // field names, so a change in one needs the same change in the other.
    for (int i = 0; i < rows; ++i) ar << code << name << 1234.56 << -7.5 << i;
}

void BM_ArchiveStoreRows(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    CString path = vx::FromNativePath(TempFile("store.bin"));
    for (auto _ : state) {
        // The file is created anew in each iteration, so opening and closing it count in the
        // figure.
        CFile f(path, CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive);
        CArchive ar(&f, CArchive::store);
        WriteRows(ar, rows);
        // The archive buffers its output and writes the rest on Close, so it has to be closed
        // while the file is still open.
        ar.Close();
        f.Close();
    }
    state.SetItemsProcessed(state.iterations() * rows);
    DeleteFile(path);
}
BENCHMARK(BM_ArchiveStoreRows)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ArchiveLoadRows(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    CString path = vx::FromNativePath(TempFile("load.bin"));
    {
        // At the end of this block the archive is destroyed before the file, being declared after
        // it. Its buffer is thus written out and the file closed before the timed loop opens it.
        CFile f(path, CFile::modeCreate | CFile::modeReadWrite);
        CArchive ar(&f, CArchive::store);
        WriteRows(ar, rows);
    }
    for (auto _ : state) {
        CFile f(path, CFile::modeRead | CFile::shareDenyWrite);
        CArchive ar(&f, CArchive::load);
        CString code, name;
        double a = 0, b = 0;
        int n = 0;
        // After the last row n is rows - 1, 99999 for the registered argument.
        for (int i = 0; i < rows; ++i) ar >> code >> name >> a >> b >> n;
        benchmark::DoNotOptimize(n);
    }
    state.SetItemsProcessed(state.iterations() * rows);
    DeleteFile(path);
}
BENCHMARK(BM_ArchiveLoadRows)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_StdioReadLines(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    CString path = vx::FromNativePath(TempFile("lines.txt"));
    {
        CStdioFile f(path, CFile::modeCreate | CFile::modeWrite);
        // Each line ends in a line feed, so the reader below finds as many lines as were written.
        for (int i = 0; i < lines; ++i) f.WriteString("1001-01\t银行存款\t1234.56\n");
    }
    for (auto _ : state) {
        // Opened again in each iteration, because the previous one has read its file to the end.
        CStdioFile f(path, CFile::modeRead);
        CString line;
        int n = 0;
        while (f.ReadString(line)) ++n;
        benchmark::DoNotOptimize(n);
    }
    state.SetItemsProcessed(state.iterations() * lines);
    DeleteFile(path);
}
BENCHMARK(BM_StdioReadLines)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_RegistryWriteValue(benchmark::State& state) {
    // Points the registry functions at a file in the run's folder. It comes before the first write
    // so that the bench's values go there.
    vx::reg::SetStoreFile(TempFile("registry.txt"));
    int i = 0;
    for (auto _ : state) {
        // The names go round through "1" to "50", starting with "2"; the 50th write gives "1".
        // After the first round each write replaces an existing value and the store stops growing.
        std::string name = std::to_string(++i % 50 + 1);
        vx::reg::WriteString(HKEY_CURRENT_USER, "Software\\DaVediv\\QxListCtrl\\List", name.c_str(), "search text");
    }
    std::filesystem::remove(TempFile("registry.txt"));
    vx::reg::SetStoreFile("");
}
BENCHMARK(BM_RegistryWriteValue)->Unit(benchmark::kMicrosecond);

void BM_RegistryReadValue(benchmark::State& state) {
    vx::reg::SetStoreFile(TempFile("registry-read.txt"));
    // Fills the key before timing, so that the read of "25" searches among 50 names and finds one.
    for (int i = 1; i <= 50; ++i)
        vx::reg::WriteString(HKEY_CURRENT_USER, "Software\\DaVediv\\QxListCtrl\\List", std::to_string(i).c_str(), "x");
    CString text;
    for (auto _ : state) vx::reg::ReadString(HKEY_CURRENT_USER, "Software\\DaVediv\\QxListCtrl\\List", "25", text);
    std::filesystem::remove(TempFile("registry-read.txt"));
    vx::reg::SetStoreFile("");
}
BENCHMARK(BM_RegistryReadValue)->Unit(benchmark::kMicrosecond);

// 10 MB of Chinese text through the code page converter, both ways.
std::string TenMegabytesOfGbk() {
    // Whole lines are added until the size reaches 10,485,760 bytes, so the text ends at a line
    // end, slightly over the limit, and not inside a character.
    std::string s;
    const std::string line = "会计凭证 2024-01 银行存款－工商银行 1234.56\r\n";
    while (s.size() < 10u << 20) s += line;
    return s;
}

void BM_GbkToUtf8(benchmark::State& state) {
    const std::string gbk = TenMegabytesOfGbk();
    for (auto _ : state) benchmark::DoNotOptimize(vx::GbkToUtf8(gbk));
    // Counts the bytes of the input. BM_Utf8ToGbk does likewise with its UTF-8 input, which is
    // longer for the same text (three bytes for a common Chinese character against two), so the
    // two rates do not compare directly.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(gbk.size()));
}
BENCHMARK(BM_GbkToUtf8)->Unit(benchmark::kMillisecond);

void BM_Utf8ToGbk(benchmark::State& state) {
    // The input comes from the converter itself, outside the timed loop.
    const std::string utf8 = vx::GbkToUtf8(TenMegabytesOfGbk());
    for (auto _ : state) benchmark::DoNotOptimize(vx::Utf8ToGbk(utf8));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(utf8.size()));
}
BENCHMARK(BM_Utf8ToGbk)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
