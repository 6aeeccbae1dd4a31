/*
 * Reads, writes, lists and deletes registry values over the vx::reg store, finds special folders,
 * calls the registration entry of a shared library and registers a file type. The CRegistryKey
 * methods share one handle, m_hKey: those that take a root and subkey replace it and leave it
 * closed, so QueryValue works only between an Open and the next Close. RegisterFileType checks the
 * extension, writes its registry values and then has InstallDesktopFileType write the matching
 * desktop files.
 */
#include "core/util/RegKey.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <utility>

#include "core/util/NumberFormat.h"
#include "core/util/PathHelpers.h"
#include "platform/base/CodePage.h"
#include "platform/base/ProgramFolders.h"
#include "platform/base/FileSystem.h"

// RunIfPresent passes this on, so that the tools inherit the program's environment.
extern char** environ;

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------
// CRegistryKey

CRegistryKey::~CRegistryKey() { Close(); }

// The handle is cleared even when CloseKey reports an error, so a second call finds nothing to
// close.
LONG CRegistryKey::Close() {
    if (!m_hKey) return 0;
    const LONG r = vx::reg::CloseKey(m_hKey);
    m_hKey = nullptr;
    return r;
}

// Drops the key held before, because m_hKey is overwritten and the old handle could not be closed
// afterwards.
LONG CRegistryKey::Open(HKEY root, LPCTSTR subKey) {
    Close();
    return vx::reg::OpenKey(root, subKey ? subKey : "", &m_hKey);
}

LONG CRegistryKey::QueryValue(LPCTSTR name, CString& text) {
    if (!m_hKey) return ERROR_INVALID_HANDLE;
    DWORD type = REG_NONE;
    std::string data;
    const LONG r = vx::reg::QueryValue(m_hKey, name ? name : "", &type, &data);
    if (r != ERROR_SUCCESS) return r;
    // A REG_DWORD of any other size falls through to the text branch. The number is shown
    // unsigned: four bytes of 0xFF give 4294967295.
    if (type == REG_DWORD && data.size() == sizeof(DWORD)) {
        DWORD value = 0;
        std::memcpy(&value, data.data(), sizeof value);
        text.Format("%u", static_cast<unsigned>(value));
    } else {
        // Up to the first zero byte; a value without one ends after its last byte.
        text = CString(std::string(data.c_str()));
    }
    return ERROR_SUCCESS;
}

BOOL CRegistryKey::ReadValue(HKEY root, LPCTSTR subKey, LPCTSTR name, CString& text) {
    LONG r = Open(root, subKey);
    if (r == ERROR_SUCCESS) r = QueryValue(name, text);
    Close();
    if (r != ERROR_SUCCESS) text.Empty();
    return r == ERROR_SUCCESS;
}

BOOL CRegistryKey::WriteValue(HKEY root, LPCTSTR subKey, LPCTSTR name, LPCTSTR text) {
    Close();
    LONG r = vx::reg::CreateKey(root, subKey ? subKey : "", &m_hKey);
    if (r == ERROR_SUCCESS) {
        const char* t = text ? text : "";
        // The length counts the terminating zero: "abc" is stored as 4 bytes, a null text as one
        // zero byte.
        r = vx::reg::SetValue(m_hKey, name ? name : "", REG_SZ, t, std::strlen(t) + 1);
    }
    Close();
    return r == ERROR_SUCCESS;
}

BOOL CRegistryKey::DeleteValue(HKEY root, LPCTSTR subKey, LPCTSTR name) {
    LONG r = Open(root, subKey);
    if (r == ERROR_SUCCESS) r = vx::reg::DeleteValue(m_hKey, name ? name : "");
    Close();
    return r == ERROR_SUCCESS;
}

BOOL CRegistryKey::DeleteKey(HKEY root, LPCTSTR subKey) {
    Close();
    return vx::reg::DeleteKey(root, subKey ? subKey : "") == ERROR_SUCCESS;
}

BOOL CRegistryKey::EnumSubKeys(HKEY root, LPCTSTR subKey, CStringArray& names) {
    names.RemoveAll();
    if (Open(root, subKey) != ERROR_SUCCESS) {
        Close();
        return FALSE;
    }
    CString name;
    for (DWORD i = 0; vx::reg::EnumKey(m_hKey, i, name) == ERROR_SUCCESS; ++i) names.Add(name);
    Close();
    return TRUE;
}

// names[i] and texts[i] belong together throughout. After an unreadable value the pairs gathered
// so far stay in the arrays, so callers must go by the result.
BOOL CRegistryKey::EnumValues(HKEY root, LPCTSTR subKey, CStringArray& names, CStringArray& texts, int sortMode) {
    names.RemoveAll();
    texts.RemoveAll();
    if (Open(root, subKey) != ERROR_SUCCESS) {
        Close();
        return FALSE;
    }
    CString name, text;
    for (DWORD i = 0; vx::reg::EnumValue(m_hKey, i, name) == ERROR_SUCCESS; ++i) {
        // Uses the key the loop still holds; ReadValue would close it in the middle of the
        // enumeration.
        if (QueryValue(name, text) != ERROR_SUCCESS) {
            Close();
            return FALSE;
        }
        names.Add(name);
        texts.Add(text);
    }
    Close();

    if (sortMode != kSortByName && sortMode != kSortByNumber) return TRUE;
    auto before = [sortMode](const CString& a, const CString& b) {
        if (sortMode == kSortByName) return a.Compare(b) < 0;
        return TextToInt(a, 0) < TextToInt(b, 0);
    };
    // Exchange sort: each later pair that belongs before position i is swapped with it.
    const INT_PTR n = names.GetSize();
    // Names 10, 9, 2 by number: i=0 swaps to 9, 10, 2 and then to 2, 10, 9; i=1 swaps to 2, 9, 10.
    // By name the result is 10, 2, 9. Each text moves with its name.
    for (INT_PTR i = 0; i < n; ++i) {
        for (INT_PTR j = i + 1; j < n; ++j) {
            if (before(names[j], names[i])) {
                std::swap(names[i], names[j]);
                std::swap(texts[i], texts[j]);
            }
        }
    }
    return TRUE;
}

BOOL CRegistryKey::DeleteAllValues(HKEY root, LPCTSTR subKey) {
    if (Open(root, subKey) != ERROR_SUCCESS) {
        Close();
        return FALSE;
    }
    // Names first: deleting while enumerating would skip values.
    CStringArray names;
    CString name;
    for (DWORD i = 0; vx::reg::EnumValue(m_hKey, i, name) == ERROR_SUCCESS; ++i) names.Add(name);
    BOOL all = TRUE;
    for (const CString& n : names) {
        if (vx::reg::DeleteValue(m_hKey, n) != ERROR_SUCCESS) all = FALSE;
    }
    Close();
    return all;
}

// Children go before the key because DeleteKey takes only a key without subkeys. For A with child
// B the order is: values of A, values of A\B, key A\B, key A. A failure is remembered, but the
// walk goes on.
BOOL CRegistryKey::DeleteTree(HKEY root, LPCTSTR subKey) {
    const CString path = subKey ? subKey : "";
    BOOL ok = DeleteAllValues(root, path);
    // The names are collected before the first child is deleted, and EnumSubKeys has closed m_hKey
    // by then, so the recursion can reuse the handle.
    CStringArray children;
    if (!EnumSubKeys(root, path, children)) ok = FALSE;
    for (const CString& child : children) {
        CString childPath;
        childPath.Format("%s\\%s", path.GetString(), child.GetString());
        if (!DeleteTree(root, childPath)) ok = FALSE;
    }
    if (!DeleteKey(root, path)) ok = FALSE;
    return ok;
}

// ---------------------------------------------------------------------------
// Special folders

namespace {

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    return home && *home ? home : "/";
}

// An XDG variable when it holds an absolute path, else the fallback below home.
std::string XdgFolder(const char* variable, const char* fallback) {
    const char* value = std::getenv(variable);
    if (value && value[0] == '/') return value;
    return HomeFolder() + "/" + fallback;
}

std::string DataHome() { return XdgFolder("XDG_DATA_HOME", ".local/share"); }

// XDG_DESKTOP_DIR of user-dirs.dirs ("$HOME/..." or an absolute path), else ~/Desktop.
std::string DesktopFolder() {
    std::ifstream in(XdgFolder("XDG_CONFIG_HOME", ".config") + "/user-dirs.dirs");
    std::string line;
    while (std::getline(in, line)) {
        const std::string key = "XDG_DESKTOP_DIR=";
        // The key must start the line, which also passes over comments; a line with an unusable
        // value does not end the search.
        if (line.compare(0, key.size(), key) != 0) continue;
        std::string value = line.substr(key.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        // With home /home/u, "$HOME/Work" loses its first 5 characters and becomes /home/u/Work.
        if (value.compare(0, 5, "$HOME") == 0) return HomeFolder() + value.substr(5);
        if (!value.empty() && value[0] == '/') return value;
    }
    return HomeFolder() + "/Desktop";
}

}  // namespace

// Several Windows kinds share one place here: two fall on the user's data folder, two on
// vx::DataFolder, which is returned without the trimming below. The error_code calls do not throw
// when the lookup fails; they leave the folder empty.
CString GetSpecialFolder(int kind) {
    std::string folder;
    std::error_code ec;
    switch (kind) {
        case kFolderWindows:
        case kFolderProgramFiles: folder = DataHome(); break;
        case kFolderSystem:
        case kFolderCommonFiles: return vx::DataFolder();
        case kFolderDesktop: folder = DesktopFolder(); break;
        case kFolderStartMenu:
        case kFolderPrograms: folder = DataHome() + "/applications"; break;
        case kFolderTemp: folder = fs::temp_directory_path(ec).string(); break;
        case kFolderCurrent: folder = fs::current_path(ec).string(); break;
        default: return CString();
    }
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return vx::FromNativePath(folder);
}

// ---------------------------------------------------------------------------
// Control files

namespace {

// Zero and positive answers both count as success; a failure after the load closes the library
// again.
BOOL CallServerEntry(LPCTSTR path, const char* entry) {
    if (!path || !*path) return FALSE;
    // RTLD_NOW resolves the library's functions at load time, so an unresolved one fails here and
    // not during the call; RTLD_LOCAL keeps its names from libraries loaded later.
    void* library = dlopen(ToFsPath(path).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) return FALSE;
    // The entry answers a 32-bit result code; negative means failure.
    using EntryFn = LONG (*)();
    auto fn = reinterpret_cast<EntryFn>(dlsym(library, entry));
    if (!fn) {
        dlclose(library);
        return FALSE;
    }
    if (fn() < 0) {
        dlclose(library);
        return FALSE;
    }
    return TRUE;  // the library stays loaded
}

}  // namespace

BOOL RegisterServerFile(LPCTSTR path) { return CallServerEntry(path, "DllRegisterServer"); }

BOOL UnregisterServerFile(LPCTSTR path) { return CallServerEntry(path, "DllUnregisterServer"); }

// ---------------------------------------------------------------------------
// File type registration

namespace {

// An extension that can stand in a key name, a file name and a MIME glob.
bool IsPlainExtension(const CString& ext) {
    // The tests are ASCII ranges, so a GBK character is refused by its lead byte. "KVR" passes;
    // ".KVR" and "A/B" do not.
    if (ext.IsEmpty() || ext.GetLength() > 32) return false;
    for (int i = 0; i < ext.GetLength(); ++i) {
        const char c = ext[i];
        const bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

// Writes a whole file or nothing: a temporary file beside it, then a rename.
// False when nothing was written, also when the file already holds the content.
bool WriteFileAtomically(const fs::path& path, const std::string& content) {
    {
        std::ifstream in(path, std::ios::binary);
        if (in) {
            std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // This answer is what spares InstallDesktopFileType the rebuild of a database that is
            // still current.
            if (old == content) return false;
        }
    }
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (ec) return false;
    // Lying in the target's own folder, the file can be renamed within one file system; the
    // process id keeps two running programs from sharing it.
    const fs::path temp = path.string() + ".tmp" + std::to_string(getpid());
    {
        // The state is checked after the flush because buffered output can fail that late; the
        // block's end closes the stream before the rename.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out << content;
        out.flush();
        if (!out) {
            out.close();
            fs::remove(temp, ec);
            return false;
        }
    }
    fs::rename(temp, path, ec);
    if (ec) fs::remove(temp, ec);
    return !ec;
}

// Goes over the input once, so the ampersands it adds are not escaped a second time.
std::string XmlEscape(const std::string& text) {
    std::string r;
    for (char c : text) {
        switch (c) {
            case '&': r += "&amp;"; break;
            case '<': r += "&lt;"; break;
            case '>': r += "&gt;"; break;
            case '"': r += "&quot;"; break;
            default: r += c;
        }
    }
    return r;
}

// One line of a desktop entry value: no line breaks; backslashes escaped.
std::string DesktopValue(const std::string& text) {
    std::string r;
    for (char c : text) {
        if (c == '\n' || c == '\r') r += ' ';
        else if (c == '\\') r += "\\\\";
        else r += c;
    }
    return r;
}

// The program as the quoted first argument of an Exec line.
std::string DesktopExecProgram(const std::string& program) {
    std::string quoted = "\"";
    for (char c : program) {
        // Two levels of escaping meet: within the quotes these four characters need a backslash,
        // and DesktopValue then doubles each backslash. /opt/a$b becomes "/opt/a\$b" and then
        // "/opt/a\\$b".
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        // A single percent sign would start a field code, like the %f that the caller appends.
        if (c == '%') quoted += '%';
        quoted += c;
    }
    quoted += '"';
    return DesktopValue(quoted);
}

// Runs a desktop database tool when the system has it; its output is dropped.
void RunIfPresent(const char* tool, const std::string& folder) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::string name = tool;
    std::string arg = folder;
    char* argv[] = {name.data(), arg.data(), nullptr};
    pid_t pid = 0;
    // A start that fails, as for a tool not found in PATH, is ignored. Otherwise the wait keeps
    // the ended tool from remaining as a zombie process.
    if (posix_spawnp(&pid, tool, &actions, nullptr, argv, environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
    }
    posix_spawn_file_actions_destroy(&actions);
}

// Expects an extension that passed IsPlainExtension, because it goes unescaped into both texts and
// both file names. Description and program come as GBK and are converted, since both files are
// UTF-8.
void InstallDesktopFileType(const CString& extension, const CString& description, const CString& program) {
    // Lower case makes KVR and kvr share one MIME type and one pair of files.
    CString lower = extension;
    lower.MakeLower();
    const std::string ext = lower.str();
    const std::string mimeType = "application/x-vexlor-" + ext;
    const fs::path dataHome = DataHome();

    const std::string mime =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
        "  <mime-type type=\"" + mimeType + "\">\n"
        "    <comment>" + XmlEscape(vx::GbkToUtf8(description.str())) + "</comment>\n"
        "    <glob pattern=\"*." + ext + "\"/>\n"
        "  </mime-type>\n"
        "</mime-info>\n";
    const std::string entry =
        "[Desktop Entry]\n"
        "Type=Application\n"
        "Name=" + DesktopValue(vx::GbkToUtf8(description.str())) + "\n"
        "Exec=" + DesktopExecProgram(vx::GbkToUtf8(program.str())) + " %f\n"
        "MimeType=" + mimeType + ";\n"
        "NoDisplay=true\n"
        "Terminal=false\n";

    // The desktop's databases are rebuilt only when a file changed.
    const fs::path mimeFolder = dataHome / "mime";
    const fs::path appFolder = dataHome / "applications";
    // The description goes into the packages folder, but the tool is given the mime folder above
    // it, where the built database lies.
    if (WriteFileAtomically(mimeFolder / "packages" / ("vexlor-" + ext + ".xml"), mime))
        RunIfPresent("update-mime-database", mimeFolder.string());
    if (WriteFileAtomically(appFolder / ("vexlor-" + ext + ".desktop"), entry))
        RunIfPresent("update-desktop-database", appFolder.string());
}

}  // namespace

void RegisterFileType(LPCTSTR extension, LPCTSTR description, LPCTSTR programPath, LPCTSTR version) {
    const CString ver = version ? version : "";
    if (ver == "3.5" || ver.Left(1) == "S" || ver.Left(1) == "s") return;
    const CString ext = extension ? extension : "";
    // The extension comes from a file name the user chose: anything that is
    // not a plain extension would make other keys or files.
    if (!IsPlainExtension(ext)) return;
    const CString desc = description ? description : "";
    const CString program = programPath ? programPath : "";

    CRegistryKey key;
    CString keyName, value;
    keyName.Format(".%s", ext.GetString());
    // For KVR, the key .KVR names the class KVRFile, and the later values are stored under that
    // class. An empty value name addresses a key's default value.
    value.Format("%sFile", ext.GetString());
    key.WriteValue(HKEY_CLASSES_ROOT, keyName, "", value);
    keyName.Format("%sFile", ext.GetString());
    key.WriteValue(HKEY_CLASSES_ROOT, keyName, "", desc);
    keyName.Format("%sFile\\DefaultIcon", ext.GetString());
    value.Format("%s,1", program.GetString());
    key.WriteValue(HKEY_CLASSES_ROOT, keyName, "", value);
    keyName.Format("%sFile\\shell\\open\\command", ext.GetString());
    // "%%1" is printed as %1, the place where the shell puts the file to open.
    value.Format("%s \"%%1\"", program.GetString());
    key.WriteValue(HKEY_CLASSES_ROOT, keyName, "", value);

    InstallDesktopFileType(ext, desc, program);
}
