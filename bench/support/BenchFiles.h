#pragma once
// The files a bench run makes: every bench keeps them in its run's folder, or,
// for a generated file kept between runs, in the cache folder, so that no run
// leaves a file behind however it ends.
//
// The run's folder is removed with everything in it when the process ends: at
// a normal exit (a return from main, exit()) by its own destructor, and after
// an abort, a crash or a kill -9 by a watcher started with it. The watcher is
// a shell in a process group of its own (a Ctrl-C at the terminal does not
// reach it) that reads, from a socket whose other end only this process holds
// (close-on-exec), the paths it is to remove; the kernel closes that end when
// the process goes, and the watcher removes the folder and those paths.

#include <functional>
#include <string>

namespace vx::bench {

// This run's own folder (mode 0700) under $TMPDIR, else /tmp, named after the
// program; made, with its watcher, at the first call.
const std::string& RunFolder();

// Has path (a file or a folder outside the run's folder) removed too when the
// process ends, however it ends.
void RemoveWhenGone(const std::string& path);

// Qt's runtime folder in the run's folder: without XDG_RUNTIME_DIR, Qt makes
// "runtime-<user>" under TMPDIR and leaves it there. A Qt bench calls this
// before it makes its application; a runtime folder already given is kept.
void QtRuntimeFolderInRun();

// Where generated files are kept between runs: $VEXLOR_BENCH_CACHE, else
// $XDG_CACHE_HOME/vexlor-bench, else ~/.cache/vexlor-bench.
std::string CacheFolder();

// The file `name` in the cache folder, made by make(path) when it is missing.
// make writes at a path in a folder "<name>.part<pid>" beside the final name,
// and the file is renamed to its final name only when complete: a killed
// generation leaves no half file under that name, its watcher removes the
// folder, and the first look into the cache folder after a crash of the
// watcher too removes every ".part<pid>" left there by a process that is gone.
std::string CachedFile(const std::string& name, const std::function<void(const std::string& path)>& make);

}  // namespace vx::bench
