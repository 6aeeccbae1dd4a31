// Every test binary runs with HOME, the XDG folders and the program data folder
// pointed at a fresh temporary folder, so that no test reads or writes the
// user's own settings, registry store or data.
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

struct IsolatedHome {
    std::string root;
    IsolatedHome() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "vexlor-home-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) return;
        root = tmpl;
        auto sub = [&](const char* name) {
            std::string p = root + "/" + name;
            std::filesystem::create_directories(p);
            return p;
        };
        setenv("HOME", root.c_str(), 1);
        setenv("XDG_CONFIG_HOME", sub(".config").c_str(), 1);
        setenv("XDG_DATA_HOME", sub(".local/share").c_str(), 1);
        setenv("XDG_CACHE_HOME", sub(".cache").c_str(), 1);
        std::string runtime = sub("run");
        std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        setenv("VEXLOR_HOME", sub("vexlor").c_str(), 1);
    }
    ~IsolatedHome() {
        if (root.empty()) return;
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

IsolatedHome g_isolatedHome;

}  // namespace
