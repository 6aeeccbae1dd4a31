// Reads arbitrary bytes as a registry store file, walks every key and value,
// and writes a value back (which rewrites the file): nothing may crash. The
// store lives in a private folder under the system's temporary folder (TMPDIR),
// removed with everything the store left in it when the fuzzer exits.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/base/FileSystem.h"
#include "platform/base/RegistryStore.h"

namespace {

void Walk(HKEY key, int depth) {
    if (depth > 64) return;
    CString name;
    for (DWORD i = 0; vx::reg::EnumValue(key, i, name) == ERROR_SUCCESS; ++i) {
        CString text;
        vx::reg::QueryString(key, name, text);
    }
    for (DWORD i = 0; vx::reg::EnumKey(key, i, name) == ERROR_SUCCESS; ++i) {
        HKEY sub = nullptr;
        if (vx::reg::OpenKey(key, name, &sub) == ERROR_SUCCESS) {
            Walk(sub, depth + 1);
            vx::reg::CloseKey(sub);
        }
    }
}

std::string g_folder;

void RemoveFolder() {
    std::error_code ignored;
    if (!g_folder.empty()) std::filesystem::remove_all(g_folder, ignored);
}

const std::string& StoreFile() {
    static const std::string file = [] {
        const CString folder = vx::MakePrivateTempFolder("vexlor-fuzz-registry");
        if (folder.IsEmpty()) std::abort();
        g_folder = vx::NativePath(folder);
        std::atexit(&RemoveFolder);
        return g_folder + "/store.txt";
    }();
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& file = StoreFile();
    vx::reg::SetStoreFile(file);
    if (FILE* f = std::fopen(file.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    vx::reg::SetStoreFile(file);  // forget the tree read from the previous input
    Walk(HKEY_CURRENT_USER, 0);
    Walk(HKEY_CLASSES_ROOT, 0);
    vx::reg::WriteString(HKEY_CURRENT_USER, "Software\\Fuzz", "v", "1");
    CString text;
    vx::reg::ReadString(HKEY_CURRENT_USER, "Software\\Fuzz", "v", text);
    if (text != "1") __builtin_trap();
    std::remove((file + ".damaged").c_str());
    return 0;
}
