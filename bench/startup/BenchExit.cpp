// The exit figure: the program from its exit command ("文件(&F)" then
// "退出(&X)", keys from xdotool) to the end of its process, beside the floor
// of a bare Qt main window quitting from the same menu (bench_bare_quit).
//
//     DISPLAY=:N bench_exit [benchmark flags]
//
// Runs on the X display of $DISPLAY, best with a window manager (openbox):
// the keys go to the window that has the focus. Each iteration starts the
// program on a year file made once in a temporary data folder (its own HOME,
// XDG folders and VEXLOR_HOME, in the run's folder), logs in as the offered operator with the
// Enter key, waits for the main frame, opens the file menu, and then times
// the key of the exit item to the process's end (waitpid). The start and the
// log-in are outside the timing.
//
// The program's exits and the bare program's are taken in turns (program,
// bare, bare, program, program, bare, ...), so that a change of the machine's
// load meets both alike; each benchmark then reports its own five.
//
// After each exit of the program the work of the exit is checked: the year
// file left whole (no journal or write-ahead log beside it, and the SQLite
// integrity check clean), one more end-of-work entry in the operation log,
// the frame's settings rows in the parameter database (removed before each
// start, so that they are this exit's). A missing one stops the benchmark with
// an error, and so does a program that has not ended 30 s after its exit key.
//
// Nothing the bench starts outlives it, however it ends: every program it
// starts is killed by the kernel when the bench goes (PR_SET_PDEATHSIG), and
// under strace the program is tied to strace the same way (setpriv).
//
// With EXIT_FLUSH_DELAY_MS=n the program runs under strace, which makes each
// of its flushes to the disk (fsync, fdatasync) take n ms: a busy disk's; with
// EXIT_SHARED_FLUSH_DELAY_MS=n only those of the year file's folder (the
// year file, the log file, their journals, the folder): a network share's,
// the parameter database staying on the workstation's own disk.
// EXIT_PROGRAM names another build of the program.
//
// Where the time went (strace -f -tt of the exit, perf): the flushes, and the
// teardown a bare Qt program has too (windows, fonts, the X connection, the
// memory maps). The log file, beside the year file on the folder the
// workstations share, is written in rollback-journal mode with full syncs
// (the journal, its folder, the journal's header, the file: four flushes a
// write); the parameter database in WAL mode (the log's header and folder at
// the first write, the log and the file when it is closed). The exit wrote
// the log twice (the task's end, then the end-of-work entry): 13 flushes in
// all, now 8 (the log written once). Nothing else waits: no thread join,
// sleep or timer; the year file, only read, closes without a flush. On this
// machine's disk a flush takes 0.2-6 ms, beside a parallel build too.
// Figures (openbox on Xvfb, 8 shared cores, 5 exits each), before the log
// was written once, then now:
//                                          before        now
//   own disk, load 18-19                   146-152 ms    112-131 ms
//   own disk, beside a build, load 8-10                  138-173 ms
//   own disk, no load                                    39 ms
//   every flush 100 ms, load 3-19          1339-1353 ms  810-986 ms
//   the shared folder's flushes (load 3-5):
//     1 ms                                               52 ms
//     20 ms                                              135 ms
//     50 ms                                              255 ms
//     100 ms                                             466 ms
//   bare Qt main window: 34 ms (no load), 90-105 ms (load 8-10)
// So the exit stays under 0.3 s while the shared folder's flushes take up
// to about 50 ms. Beyond that the floor is the log's end-of-work entry
// itself: four flushes of the shared folder, what a write to a file other
// workstations share needs to survive a crash of this one's machine whole.
#include <benchmark/benchmark.h>

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "BenchFiles.h"

#include "core/db/DbFiles.h"
#include "core/db/DbQueries.h"
#include "main/QxvdApp.h"
#include "platform/base/FileSystem.h"
#include "platform/dao/DaoDatabase.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string g_program, g_bare;
std::string g_home, g_yearFile, g_dataFolder;

// Runs a command line through the shell, its output as text (xdotool's window ids).
std::string Output(const std::string& command) {
    std::string text;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buf[256];
        while (std::fgets(buf, sizeof buf, pipe)) text += buf;
        pclose(pipe);
    }
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    const auto newline = text.rfind('\n');
    return newline == std::string::npos ? text : text.substr(newline + 1);
}

// The visible window whose title matches the pattern, waited for up to 60 s; empty when none came.
std::string WaitForWindow(const std::string& pattern) {
    const auto limit = Clock::now() + std::chrono::seconds(60);
    while (Clock::now() < limit) {
        const std::string id = Output("xdotool search --onlyvisible --name '" + pattern + "' 2>/dev/null");
        if (!id.empty()) return id;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return std::string();
}

// A UTF-8 text (the literals of this program are GBK, as the program's own).
std::string Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

bool Run(const std::string& command) { return std::system(command.c_str()) == 0; }

// Starts a program that the kernel kills when the bench goes, however it goes
// (a kill -9 included): it may hold windows on the display and files in the
// run's folder.
pid_t Spawn(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t bench = getpid();
    const pid_t pid = fork();
    if (pid != 0) return pid;
    // The child: only calls that are safe after a fork of a process with threads.
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != bench) _exit(127);  // the bench went meanwhile
    execve(argv[0], argv.data(), environ);
    _exit(127);
}

// Waits for the process's end up to the limit; false when it has not ended then.
bool WaitFor(pid_t pid, std::chrono::milliseconds limit) {
    const int handle = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (handle >= 0) {
        pollfd ended{handle, POLLIN, 0};
        int ready = 0;
        const auto deadline = Clock::now() + limit;
        do {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            ready = poll(&ended, 1, static_cast<int>(std::max<long long>(left.count(), 0)));
        } while (ready < 0 && errno == EINTR);
        close(handle);
        if (ready == 0) return false;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return true;
}

// Ends a program that is left running: asked first, then killed.
void Stop(pid_t pid) {
    kill(pid, SIGTERM);
    if (WaitFor(pid, std::chrono::seconds(10))) return;
    kill(pid, SIGKILL);
    WaitFor(pid, std::chrono::seconds(10));
}

// The environment of the timed programs: a home and data folder of their own, the X platform.
void SetProgramEnvironment(const std::string& root) {
    g_home = root + "/home";
    g_dataFolder = g_home + "/vexlor";
    fs::create_directories(g_dataFolder);
    fs::create_directories(root + "/run");
    fs::permissions(root + "/run", fs::perms::owner_all);
    setenv("HOME", g_home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (g_home + "/.config").c_str(), 1);
    setenv("XDG_DATA_HOME", (g_home + "/.local/share").c_str(), 1);
    setenv("XDG_CACHE_HOME", (g_home + "/.cache").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (root + "/run").c_str(), 1);
    setenv("VEXLOR_HOME", g_dataFolder.c_str(), 1);
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    unsetenv("SESSION_MANAGER");
}

// The year file the program opens, made by the product's own tables and rows.
bool MakeYearFile() {
    CQxvdApp maker;
    maker.SetProductNames();
    maker.ComposeVersionTexts();
    maker.RegisterModules();
    const CString folder = vx::FromNativePath(g_dataFolder + Utf8(u8"/账套"));
    vx::CreateFolderTree(folder);
    const CString path = folder + "/2006.zpf";
    CDaoDatabase db;
    if (!CreateDatabase(&db, path)) return false;
    maker.CreateYearTables(&db);
    maker.InsertDefaultRows(&db, 2006);
    db.Close();
    g_yearFile = vx::NativePath(path);
    return true;
}

// The operation log beside the year file.
std::string LogFile() { return g_dataFolder + Utf8(u8"/账套/2006_zpf.slg"); }

// A count read from a file; the parameter database opened as the program opens it
// (its journal mode kept, as between two runs of the program).
long CountOf(const std::string& file, const char* sql, bool ownUserFile = false) {
    CDaoDatabase db;
    db.SetOwnUserFile(ownUserFile);
    if (!OpenDatabase(&db, vx::FromNativePath(file))) return -1;
    const long n = QueryLong(&db, sql);
    db.Close();
    return n;
}

// What the exit must have done, empty when all of it is there.
std::string ExitWorkMissing(long endEntriesBefore) {
    for (const char* tail : {"-wal", "-journal", "-shm"})
        if (fs::exists(g_yearFile + tail)) return std::string("the year file's ") + tail + " is left";
    {
        CDaoDatabase db;
        if (!OpenDatabase(&db, vx::FromNativePath(g_yearFile))) return "the year file does not open";
        const int faults = QueryLong(&db, "Select Count(*) From pragma_integrity_check Where integrity_check<>'ok'");
        db.Close();
        if (faults != 0) return "the year file is not whole";
    }
    if (CountOf(LogFile(), "Select Count(*) From QxLog Where nTaskID=1") != endEntriesBefore + 1)
        return "no end-of-work entry in the operation log";
    if (CountOf(g_dataFolder + "/vexlor.PST", "Select Count(*) From SysCsTab Where Cs=1201", true) <= 0)
        return "the frame's settings are not stored";
    return std::string();
}

long EndEntries() {
    return fs::exists(LogFile()) ? CountOf(LogFile(), "Select Count(*) From QxLog Where nTaskID=1") : 0;
}

// Removes the frame's settings rows that an earlier exit stored, so that the
// check after the exit sees this exit's; the start then reads no stored
// settings, as the first start does. False when they stay.
bool ClearFrameSettings() {
    const std::string file = g_dataFolder + "/vexlor.PST";
    if (!fs::exists(file)) return true;
    CDaoDatabase db;
    db.SetOwnUserFile(true);
    if (!OpenDatabase(&db, vx::FromNativePath(file))) return false;
    db.Execute("Delete From SysCsTab Where Cs=1201", dbFailOnError);
    const long left = QueryLong(&db, "Select Count(*) From SysCsTab Where Cs=1201");
    db.Close();
    return left == 0;
}

// Starts a program, brings it to its main window with the file menu open, and
// times the exit item's key to the process's end. Seconds; negative on a failure.
double TimeExit(const std::vector<std::string>& command, bool logIn, const std::string& framePattern) {
    const pid_t pid = Spawn(command);
    if (pid <= 0) return -1;
    const auto fail = [pid](const char* what) {
        std::fprintf(stderr, "%s\n", what);
        Stop(pid);
        return -1.0;
    };
    if (logIn) {
        const std::string dialog = WaitForWindow(Utf8(u8"^打开Vexlor数据文件$"));
        if (dialog.empty()) return fail("no log-in dialog");
        if (!Run("xdotool windowactivate --sync " + dialog + " key Return")) return fail("no key for the log-in");
    }
    const std::string frame = WaitForWindow(framePattern);
    if (frame.empty()) return fail("no main window");
    // Let the start's last work (the first paints, the module pane) end.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    if (!Run("xdotool windowactivate --sync " + frame + " key alt+f")) return fail("no key for the menu");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto start = Clock::now();
    const pid_t key = Spawn({"/usr/bin/xdotool", "key", "x"});
    const bool ended = WaitFor(pid, std::chrono::seconds(30));
    const auto end = Clock::now();
    if (key > 0 && !WaitFor(key, std::chrono::seconds(10))) Stop(key);
    if (!ended) return fail("the program did not end within 30 s of its exit key");
    return std::chrono::duration<double>(end - start).count();
}

// The program's command line. With EXIT_FLUSH_DELAY_MS it runs under strace,
// which makes each of its flushes to the disk (fsync, fdatasync) take that
// long; with EXIT_SHARED_FLUSH_DELAY_MS only the flushes of the year file's
// folder and the files in it (the year file, the operation log, their
// journals): the folder the workstations share, slow over a network, while
// the parameter database stays on the workstation's own disk. The filter
// (seccomp) stops the program at its flushes only.
std::vector<std::string> ProgramCommand() {
    const char* all = std::getenv("EXIT_FLUSH_DELAY_MS");
    const char* shared = std::getenv("EXIT_SHARED_FLUSH_DELAY_MS");
    const int delay = all ? std::atoi(all) : shared ? std::atoi(shared) : 0;
    if (delay <= 0) return {g_program, g_yearFile};
    std::vector<std::string> command{"/usr/bin/strace", "-f", "-qq", "--seccomp-bpf", "-o", "/dev/null",
                                     "-e", "trace=fsync,fdatasync", "-e",
                                     "inject=fsync,fdatasync:delay_exit=" + std::to_string(delay * 1000)};
    if (!all) {
        const std::string folder = fs::path(g_yearFile).parent_path().string();
        for (const std::string& path : {folder, g_yearFile, g_yearFile + "-journal", LogFile(), LogFile() + "-journal"}) {
            command.push_back("-P");
            command.push_back(path);
        }
    }
    // strace lets its programs run on when it is killed: the program goes with strace.
    for (const char* tie : {"/usr/bin/setpriv", "--pdeathsig", "KILL"}) command.push_back(tie);
    command.push_back(g_program);
    command.push_back(g_yearFile);
    return command;
}

// The figures of both programs, taken in turns at the first benchmark that
// runs, and handed out to each benchmark's iterations.
constexpr int kExits = 5;
struct Series {
    std::vector<double> seconds;
    std::string error;
};
Series g_programExits, g_bareExits;

void ProgramExitOnce() {
    if (!g_programExits.error.empty()) return;
    const long before = EndEntries();
    if (!ClearFrameSettings()) {
        g_programExits.error = "the frame's settings of an earlier exit could not be removed";
        return;
    }
    const double seconds = TimeExit(ProgramCommand(), true, Utf8(u8"^Vexlor财务软件.*："));
    if (seconds < 0) {
        g_programExits.error = "the program did not reach its main window or did not end";
        return;
    }
    if (const std::string missing = ExitWorkMissing(before); !missing.empty()) {
        g_programExits.error = missing;
        return;
    }
    g_programExits.seconds.push_back(seconds);
}

void BareExitOnce() {
    if (!g_bareExits.error.empty()) return;
    const double seconds = TimeExit({g_bare}, false, Utf8(u8"^Vexlor退出对照$"));
    if (seconds < 0) {
        g_bareExits.error = "the bare program did not show its window or did not end";
        return;
    }
    g_bareExits.seconds.push_back(seconds);
}

void MeasureInTurns() {
    static bool measured = false;
    if (measured) return;
    measured = true;
    // Program and bare program in turns, each round in the other order: a
    // load that grows or falls over the run weighs on both alike.
    for (int round = 0; round < kExits; ++round) {
        if (round % 2 == 0) {
            ProgramExitOnce();
            BareExitOnce();
        } else {
            BareExitOnce();
            ProgramExitOnce();
        }
    }
}

void Report(benchmark::State& state, const Series& series) {
    MeasureInTurns();
    if (!series.error.empty()) {
        state.SkipWithError(series.error.c_str());
        return;
    }
    size_t next = 0;
    for (auto _ : state) state.SetIterationTime(series.seconds[next++ % series.seconds.size()]);
}

void BM_ProgramExit(benchmark::State& state) { Report(state, g_programExits); }
BENCHMARK(BM_ProgramExit)->UseManualTime()->Iterations(kExits)->Unit(benchmark::kMillisecond);

void BM_BareQtExit(benchmark::State& state) { Report(state, g_bareExits); }
BENCHMARK(BM_BareQtExit)->UseManualTime()->Iterations(kExits)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "bench_exit needs an X display ($DISPLAY), best with a window manager\n");
        return 2;
    }
    const fs::path self = fs::canonical("/proc/self/exe").parent_path();
    g_program = (self.parent_path() / "src/main/vexlor").string();
    g_bare = (self / "bench_bare_quit").string();
    if (const char* p = std::getenv("EXIT_PROGRAM")) g_program = p;
    for (const std::string& f : {g_program, g_bare})
        if (!fs::exists(f)) {
            std::fprintf(stderr, "missing %s\n", f.c_str());
            return 2;
        }
    // The run's folder goes with the run, however it ends.
    SetProgramEnvironment(vx::bench::RunFolder());
    {
        // The year file is made here without a display; the timed programs use the X display.
        const std::string display = std::getenv("DISPLAY");
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        int qargc = 1;
        QApplication app(qargc, argv);
        if (!MakeYearFile()) {
            std::fprintf(stderr, "the year file could not be made\n");
            return 2;
        }
        setenv("QT_QPA_PLATFORM", "xcb", 1);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
