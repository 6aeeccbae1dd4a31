#include "support/TempDir.h"

#include <algorithm>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace vxtest {

TempDir::TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "vexlor-test-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    m_path = tmpl;
}

TempDir::~TempDir() {
    std::error_code ec;
    // The program makes a year file's folder current (the log-in does): a test that
    // left the current folder inside this one is moved out, else what runs later in
    // the process (a shell command) finds its current folder gone.
    const std::filesystem::path current = std::filesystem::current_path(ec);
    if (!ec) {
        const std::filesystem::path root = std::filesystem::weakly_canonical(m_path, ec);
        const auto inside = std::mismatch(root.begin(), root.end(), current.begin(), current.end());
        if (!ec && inside.first == root.end()) std::filesystem::current_path(root.parent_path(), ec);
    }
    std::filesystem::remove_all(m_path, ec);
}

}  // namespace vxtest
