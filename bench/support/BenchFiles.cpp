#include "BenchFiles.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <regex>
#include <stdexcept>
#include <vector>

#include "platform/base/FileSystem.h"

extern char** environ;

namespace vx::bench {
namespace {

namespace fs = std::filesystem;

class RunFiles {
public:
    RunFiles() {
        const std::string prefix = std::string("vexlor-bench-") + program_invocation_short_name;
        m_folder = vx::NativePath(vx::MakePrivateTempFolder(prefix.c_str()));
        if (m_folder.empty()) throw std::runtime_error("bench: no temporary folder under " + prefix);
        StartWatcher();
    }
    ~RunFiles() {
        std::error_code ignored;
        for (const std::string& path : m_others) fs::remove_all(path, ignored);
        fs::remove_all(m_folder, ignored);
        if (m_watchEnd >= 0) ::close(m_watchEnd);  // the watcher finds nothing left and ends
    }
    RunFiles(const RunFiles&) = delete;
    RunFiles& operator=(const RunFiles&) = delete;

    const std::string& Folder() const { return m_folder; }

    void Add(const std::string& path) {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_others.push_back(path);
        if (m_watchEnd < 0) return;
        const std::string line = path + "\n";
        // MSG_NOSIGNAL: a watcher killed by hand costs this run its cleaning after a kill, not its life.
        for (size_t sent = 0; sent < line.size();) {
            const ssize_t n = ::send(m_watchEnd, line.data() + sent, line.size() - sent, MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return;
            sent += static_cast<size_t>(n);
        }
    }

private:
    // The watcher reads the paths a line each; at the end of its input (this
    // process gone, or its folder removed at a normal exit) it removes them.
    void StartWatcher() {
        int ends[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return;  // the normal exit still cleans
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, ends[0], 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        // Nothing else of this process's (a test's pipe, a log) is kept open by the watcher.
        posix_spawn_file_actions_addclosefrom_np(&actions, 3);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attributes, 0);
        const char* script = "trap '' INT HUP TERM; while IFS= read -r p; do set -- \"$@\" \"$p\"; done; rm -rf -- \"$@\"";
        char* argv[] = {const_cast<char*>("sh"), const_cast<char*>("-c"), const_cast<char*>(script),
                        const_cast<char*>("vexlor-bench-watcher"), m_folder.data(), nullptr};
        pid_t watcher = 0;
        if (posix_spawn(&watcher, "/bin/sh", &actions, &attributes, argv, environ) == 0) m_watchEnd = ends[1];
        else ::close(ends[1]);
        ::close(ends[0]);
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }

    std::string m_folder;
    std::vector<std::string> m_others;
    std::mutex m_mutex;
    int m_watchEnd = -1;
};

RunFiles& Files() {
    static RunFiles files;
    return files;
}

bool IsRunning(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

// Removes what a generation of a process that is gone left in the folder: a
// "<name>.part<pid>" folder, or a file of that name and the journal or lock
// files of the database beside it.
void RemoveStaleParts(const std::string& folder) {
    static const std::regex part(R"(.*\.part([0-9]+)([-.][A-Za-z]+)?)");
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        std::smatch found;
        const std::string name = entry.path().filename().string();
        if (!std::regex_match(name, found, part)) continue;
        const long pid = std::strtol(found[1].str().c_str(), nullptr, 10);
        if (pid <= 0 || pid == ::getpid() || IsRunning(static_cast<pid_t>(pid))) continue;
        std::error_code ignored;
        fs::remove_all(entry.path(), ignored);
    }
}

}  // namespace

const std::string& RunFolder() { return Files().Folder(); }

void RemoveWhenGone(const std::string& path) { Files().Add(path); }

void QtRuntimeFolderInRun() {
    if (const char* given = std::getenv("XDG_RUNTIME_DIR"); given && *given) return;
    const std::string folder = RunFolder() + "/runtime";
    fs::create_directories(folder);
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace);
    setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
}

std::string CacheFolder() {
    if (const char* own = std::getenv("VEXLOR_BENCH_CACHE"); own && *own) return own;
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg) return std::string(xdg) + "/vexlor-bench";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.cache/vexlor-bench";
    return (fs::temp_directory_path() / "vexlor-bench").string();
}

std::string CachedFile(const std::string& name, const std::function<void(const std::string& path)>& make) {
    const std::string folder = CacheFolder();
    fs::create_directories(folder);
    RemoveStaleParts(folder);
    const std::string final = folder + "/" + name;
    if (fs::exists(final)) return final;
    const std::string part = final + ".part" + std::to_string(::getpid());
    RemoveWhenGone(part);
    fs::remove_all(part);
    fs::create_directory(part);
    std::fprintf(stderr, "Generating the bench file %s ...\n", final.c_str());
    make(part + "/" + name);
    fs::rename(part + "/" + name, final);
    fs::remove_all(part);
    return final;
}

}  // namespace vx::bench
