/*
 * Mirrors one text file as a tree of keys in memory and answers registry-style calls from that
 * tree. Reading calls go through Read, which takes the store's mutex and reloads the tree if the
 * file has changed; changing calls go through Change, which also holds the lock file and saves
 * when the callback reports a change. Handles carry a root number and a path, not a pointer into
 * the tree, so they outlast reloads and are looked up again when used. Names and texts are GBK in
 * memory and UTF-8 with %HH escapes on disk.
 */
#include "platform/base/RegistryStore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "platform/base/CodePage.h"
#include "platform/base/ProgramFolders.h"

struct VxRegKeyTag {
    int root = 0;
    std::vector<std::string> path;  // GBK names below the root
};

namespace vx::reg {
namespace {

// The order is fixed by the handle values: RootIndex turns 0x80000001 into 1, which must select
// HKEY_CURRENT_USER here. The same names head the sections of the file.
const char* const kRootNames[] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE", "HKEY_USERS"};
constexpr int kRootCount = 4;
constexpr size_t kMaxNameLength = 255;
// A store larger than this is not a store this program wrote: read it as damaged.
constexpr off_t kMaxStoreSize = 64 * 1024 * 1024;

struct Value {
    std::string name;
    DWORD type = REG_NONE;
    // Raw bytes whatever the type; a REG_DWORD is kept as its four bytes in the machine's own
    // order.
    std::string data;
};

struct Key {
    std::string name;
    std::map<std::string, std::unique_ptr<Key>> children;  // by folded name
    std::vector<Value> values;
};

// Folds the ASCII letters of one-byte characters (a trail byte is never folded).
std::string Fold(const std::string& s) {
    std::string r = s;
    for (size_t i = 0; i < r.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(r[i]);
        // A byte from 0x80 up starts a two-byte character whose second byte may equal an ASCII
        // letter. Skipping it keeps two different characters from folding to the same name.
        if (c >= 0x80) {
            ++i;
        } else if (c >= 'A' && c <= 'Z') {
            r[i] = static_cast<char>(c - 'A' + 'a');
        }
    }
    return r;
}

// Splits a key path on '\\' characters (not on trail bytes); empty parts are skipped.
bool SplitPath(const char* sub, std::vector<std::string>& parts) {
    if (!sub) return true;
    std::string cur;
    for (const char* p = sub; *p;) {
        unsigned char c = static_cast<unsigned char>(*p);
        // A trail byte can be 0x5C, the code of the backslash, so both bytes are taken together. A
        // lone high byte at the end of the string falls through and is added as it is, which keeps
        // p from stepping over the terminator.
        if (c >= 0x80 && p[1]) {
            cur.append(p, 2);
            p += 2;
            continue;
        }
        if (c == '\\') {
            if (!cur.empty()) parts.push_back(cur);
            cur.clear();
        } else {
            cur += *p;
        }
        ++p;
    }
    if (!cur.empty()) parts.push_back(cur);
    for (const std::string& s : parts)
        if (s.size() > kMaxNameLength) return false;
    return true;
}

// ---- Text form of names and texts --------------------------------------------------

void AppendHex(std::string& out, unsigned char c) {
    static const char digits[] = "0123456789ABCDEF";
    out += '%';
    out += digits[c >> 4];
    out += digits[c & 15];
}

// GBK -> UTF-8 with %HH for '%', the special characters, control characters
// and bytes that do not round-trip through GBK.
std::string Escape(const std::string& gbk, const char* specials) {
    std::string out;
    auto escapeAscii = [&](unsigned char c) {
        // Control characters must be escaped for the file format to hold: a raw newline would end
        // the line, and a raw zero byte makes Refresh reject the file. Testing c < 0x20 first also
        // keeps zero away from strchr, which would find it as the terminator of specials.
        if (c < 0x20 || c == 0x7F || c == '%' || std::strchr(specials, c)) AppendHex(out, c);
        else out += static_cast<char>(c);
    };
    bool ok = false;
    std::string utf8 = GbkToUtf8(gbk, &ok);
    if (ok) {
        bool back = false;
        // Conversion must succeed both ways and give back the same bytes; otherwise a value would
        // change merely by being saved and loaded.
        ok = Utf8ToGbk(utf8, &back) == gbk && back;
    }
    if (ok) {
        for (unsigned char c : utf8) {
            if (c >= 0x80) out += static_cast<char>(c);
            else escapeAscii(c);
        }
        return out;
    }
    // Character by character, so that only the bad bytes are escaped.
    for (size_t i = 0; i < gbk.size();) {
        unsigned char c = static_cast<unsigned char>(gbk[i]);
        if (c < 0x80) {
            escapeAscii(c);
            ++i;
            continue;
        }
        // Only a pair that survives the round trip is written as text. When it does not, a single
        // byte is escaped and the next one is tried as the start of a new character.
        if (i + 1 < gbk.size()) {
            std::string pair = gbk.substr(i, 2);
            bool ok1 = false, ok2 = false;
            std::string u = GbkToUtf8(pair, &ok1);
            if (ok1 && Utf8ToGbk(u, &ok2) == pair && ok2) {
                out += u;
                i += 2;
                continue;
            }
        }
        AppendHex(out, c);
        ++i;
    }
    return out;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Reverses Escape. Plain bytes collect in run and are converted from UTF-8 together, because a
// character may span several bytes; an escaped byte is already GBK and is appended unconverted.
// For a%22b, run holds a, then 2 * 16 + 2 = 34 adds the quote, then b follows. A '%' without two
// hex digits after it stays as it is.
std::string Unescape(std::string_view text) {
    std::string out, run;
    auto flush = [&] {
        if (!run.empty()) out += Utf8ToGbk(run);
        run.clear();
    };
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            int h = HexValue(text[i + 1]), l = HexValue(text[i + 2]);
            if (h >= 0 && l >= 0) {
                flush();
                out += static_cast<char>(h * 16 + l);
                i += 2;
                continue;
            }
        }
        run += text[i];
    }
    flush();
    return out;
}

bool IsTextType(DWORD type) { return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ; }

// ---- The store ---------------------------------------------------------------------

struct Store {
    // Functions that take a Store& expect the caller to hold this mutex already.
    std::mutex mutex;
    Key root;
    bool loaded = false;
    // Set when part of the file could not be read; makes the next Save move that file aside before
    // writing.
    bool damaged = false;
    std::string loadedFile;
    // Identity of the file as last loaded or saved. All zero means that there was no file.
    struct stat loadedStat {};
    // Handles given out and not yet closed. Target looks a handle up here before it dereferences
    // it.
    std::set<HKEY> handles;
    std::string overrideFile;
};

Store& TheStore() {
    static Store store;
    return store;
}

std::string DefaultStoreFile() {
    std::string base;
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x == '/') {
        base = x;
    } else {
        base = vx::HomeFolder() + "/.config";
    }
    return base + "/vexlor/registry.txt";
}

Key* Child(Key& k, const std::string& name) {
    auto it = k.children.find(Fold(name));
    return it == k.children.end() ? nullptr : it->second.get();
}

// Returns the existing child when the folded name is taken, so the first spelling is kept. The
// created flag is set to true but not cleared, which lets CreateKey pass one flag along a whole
// path.
Key* AddChild(Key& k, const std::string& name, bool* created) {
    std::string f = Fold(name);
    auto it = k.children.find(f);
    if (it != k.children.end()) return it->second.get();
    auto key = std::make_unique<Key>();
    key->name = name;
    Key* raw = key.get();
    k.children.emplace(f, std::move(key));
    if (created) *created = true;
    return raw;
}

// A null name means the default value, stored under the empty name. The pointer leads into the
// vector and is good only until a value is added or removed.
Value* FindValue(Key& k, const char* name) {
    std::string f = Fold(name ? name : "");
    for (Value& v : k.values)
        if (Fold(v.name) == f) return &v;
    return nullptr;
}

// ---- Reading and writing the file ---------------------------------------------------

bool ParseValueLine(const std::string& line, Key& key) {
    // "name"=kind:payload
    size_t close = line.find('"', 1);
    // A quote inside a name is written as %22, so the first quote after the opening one ends the
    // name. Two quotes in a row give the empty name of the default value.
    if (close == std::string::npos || close + 1 >= line.size() || line[close + 1] != '=') return false;
    Value v;
    v.name = Unescape(std::string_view(line).substr(1, close - 1));
    std::string rest = line.substr(close + 2);
    if (rest.rfind("dword:", 0) == 0) {
        std::string hex = rest.substr(6);
        // Eight digits fill 32 bits, so d cannot overflow. For dword:00000065 the loop ends with 6
        // * 16 + 5 = 101.
        if (hex.empty() || hex.size() > 8) return false;
        DWORD d = 0;
        for (char c : hex) {
            int h = HexValue(c);
            if (h < 0) return false;
            d = d * 16 + static_cast<DWORD>(h);
        }
        v.type = REG_DWORD;
        v.data.assign(reinterpret_cast<const char*>(&d), 4);
    } else if (rest.rfind("str(", 0) == 0 || rest.rfind("hex(", 0) == 0) {
        bool text = rest[0] == 's';
        size_t paren = rest.find("):", 4);
        // The type starts at index 4, so paren == 4 means no digits, and 14 leaves room for ten,
        // enough for 4294967295.
        if (paren == std::string::npos || paren == 4 || paren > 14) return false;
        char* end = nullptr;
        unsigned long type = std::strtoul(rest.c_str() + 4, &end, 10);
        if (end != rest.c_str() + paren || type > 0xFFFFFFFFul) return false;
        v.type = static_cast<DWORD>(type);
        std::string payload = rest.substr(paren + 2);
        if (text) {
            if (payload.size() < 2 || payload.front() != '"' || payload.back() != '"') return false;
            v.data = Unescape(std::string_view(payload).substr(1, payload.size() - 2));
        } else {
            // Each byte takes three characters, two digits and a comma, with the last comma left
            // out: 0a,ff gives 10 at i = 0 and 255 at i = 3. An empty payload is a value without
            // bytes.
            for (size_t i = 0; i < payload.size(); i += 3) {
                if (i + 1 >= payload.size()) return false;
                int h = HexValue(payload[i]), l = HexValue(payload[i + 1]);
                if (h < 0 || l < 0 || (i + 2 < payload.size() && payload[i + 2] != ',')) return false;
                v.data += static_cast<char>(h * 16 + l);
            }
        }
    } else {
        return false;
    }
    // A repeated name replaces the earlier value but keeps its position in the order.
    if (Value* old = FindValue(key, v.name.c_str())) *old = std::move(v);
    else key.values.push_back(std::move(v));
    return true;
}

// Parses the text of a store file into root; answers false when a line could not be read.
bool Parse(const std::string& text, Key& root) {
    bool clean = true;
    Key* current = nullptr;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t nl = text.find('\n', pos);
        if (nl == std::string::npos) nl = text.size();
        std::string line = text.substr(pos, nl - pos);
        pos = nl + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[' && line.back() == ']') {
            // Cleared first so that, after a bad header, the values below it are refused instead
            // of joining the previous key.
            current = nullptr;
            std::string inner = line.substr(1, line.size() - 2);
            std::vector<std::string> parts;
            size_t start = 0;
            while (true) {
                // Splitting comes before unescaping: a backslash that belongs to a name is stored
                // as %5C and must not act as a separator. The text is UTF-8 here, where no
                // multi-byte character contains that byte.
                size_t bs = inner.find('\\', start);
                std::string part = inner.substr(start, bs == std::string::npos ? std::string::npos : bs - start);
                if (!part.empty()) parts.push_back(Unescape(part));
                if (bs == std::string::npos) break;
                start = bs + 1;
            }
            int r = -1;
            for (int i = 0; !parts.empty() && i < kRootCount; ++i)
                if (Fold(parts[0]) == Fold(kRootNames[i])) r = i;
            bool good = r >= 0;
            for (size_t i = 1; good && i < parts.size(); ++i) good = parts[i].size() <= kMaxNameLength;
            if (!good) {
                clean = false;
                continue;
            }
            current = AddChild(root, kRootNames[r], nullptr);
            for (size_t i = 1; i < parts.size(); ++i) current = AddChild(*current, parts[i], nullptr);
            continue;
        }
        if (line[0] == '"' && current && ParseValueLine(line, *current)) continue;
        clean = false;
    }
    return clean;
}

// Appends one section for k and then, recursively, one for each subkey. A subkey gets its header
// even without values, or an empty key would be lost on reload; a root without values needs none,
// because Find supplies it.
void Write(const Key& k, const std::string& header, bool isRoot, std::string& out) {
    if (!isRoot || !k.values.empty()) {
        out += '[';
        out += header;
        out += "]\n";
    }
    for (const Value& v : k.values) {
        out += '"';
        out += Escape(v.name, "\"");
        out += "\"=";
        if (v.type == REG_DWORD && v.data.size() == 4) {
            DWORD d = 0;
            std::memcpy(&d, v.data.data(), 4);
            char buf[16];
            std::snprintf(buf, sizeof buf, "dword:%08X", d);
            out += buf;
        } else if (IsTextType(v.type)) {
            out += "str(" + std::to_string(v.type) + "):\"" + Escape(v.data, "\"") + "\"";
        } else {
            out += "hex(" + std::to_string(v.type) + "):";
            for (size_t i = 0; i < v.data.size(); ++i) {
                static const char digits[] = "0123456789abcdef";
                if (i) out += ',';
                unsigned char c = static_cast<unsigned char>(v.data[i]);
                out += digits[c >> 4];
                out += digits[c & 15];
            }
        }
        out += '\n';
    }
    for (const auto& [folded, child] : k.children) Write(*child, header + "\\" + Escape(child->name, "]\\"), false, out);
}

// A save renames a new file into place, so another process's change normally shows as a new inode
// number; size and time also help to notice a file edited in place.
bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_ino == b.st_ino && a.st_dev == b.st_dev && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

std::string CurrentFile(Store& s) { return s.overrideFile.empty() ? DefaultStoreFile() : s.overrideFile; }

// Brings the in-memory tree up to date with the file (read again when it changed).
void Refresh(Store& s) {
    std::string file = CurrentFile(s);
    struct stat st {};
    bool exists = ::stat(file.c_str(), &st) == 0;
    if (s.loaded && s.loadedFile == file) {
        if (!exists && s.loadedStat.st_ino == 0) return;
        if (exists && SameFile(st, s.loadedStat)) return;
    }
    s.root = Key();
    s.damaged = false;
    s.loaded = true;
    s.loadedFile = file;
    s.loadedStat = {};
    if (!exists) return;
    s.loadedStat = st;
    if (!S_ISREG(st.st_mode) || st.st_size > kMaxStoreSize) {
        s.damaged = true;
        return;
    }
    std::string text;
    if (FILE* f = std::fopen(file.c_str(), "rb")) {
        text.resize(static_cast<size_t>(st.st_size));
        size_t n = std::fread(text.data(), 1, text.size(), f);
        text.resize(n);
        std::fclose(f);
    }
    Key root;
    if (text.find('\0') != std::string::npos) {
        s.damaged = true;  // not a text file
        return;
    }
    s.damaged = !Parse(text, root);
    s.root = std::move(root);
}

bool Save(Store& s) {
    std::string file = CurrentFile(s);
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
    if (s.damaged) {
        // Keep what could not be read, for whoever wants to look at it.
        std::rename(file.c_str(), (file + ".damaged").c_str());
        s.damaged = false;
    }
    std::string out = "; Vexlor registry store (UTF-8)\n";
    for (const auto& [folded, child] : s.root.children) Write(*child, Escape(child->name, "]\\"), true, out);

    // The temporary file sits beside the store because rename cannot cross file systems. mkstemp
    // replaces the X characters in tmpl with the name it chose, which the later calls use.
    std::string tmpl = file + ".XXXXXX";
    int fd = ::mkstemp(tmpl.data());
    if (fd < 0) return false;
    bool ok = true;
    for (size_t done = 0; ok && done < out.size();) {
        ssize_t n = ::write(fd, out.data() + done, out.size() - done);
        if (n <= 0) ok = false;
        else done += static_cast<size_t>(n);
    }
    // No fsync: the rename already keeps other readers from a half-written
    // store, and a sync per value made a burst of writes (a list's find
    // history of 50 values) take half a second.
    ok = (::close(fd) == 0) && ok;
    ::chmod(tmpl.c_str(), 0600);
    if (ok) ok = std::rename(tmpl.c_str(), file.c_str()) == 0;
    if (!ok) {
        ::unlink(tmpl.c_str());
        s.loaded = false;  // read the file again next time
        return false;
    }
    struct stat st {};
    // Remembering the new file's identity keeps the next Refresh from parsing what was just
    // written.
    if (::stat(file.c_str(), &st) == 0) s.loadedStat = st;
    else s.loaded = false;
    s.loadedFile = file;
    return true;
}

// Holds the lock file of the store for a change (all processes of the user).
class WriteLock {
public:
    explicit WriteLock(const std::string& file) {
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
        // A separate file is locked because Save replaces the store by rename: a lock on the store
        // itself would stay with the old inode, and a process opening the new file would not wait
        // for it. O_CLOEXEC keeps a started program from inheriting the descriptor and with it the
        // lock.
        m_fd = ::open((file + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (m_fd >= 0) ::flock(m_fd, LOCK_EX);
    }
    ~WriteLock() {
        if (m_fd >= 0) ::close(m_fd);
    }
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;

private:
    int m_fd = -1;
};

int RootIndex(HKEY h) {
    auto v = reinterpret_cast<std::uintptr_t>(h);
    if (v >= 0x80000000u && v < 0x80000000u + kRootCount) return static_cast<int>(v - 0x80000000u);
    return -1;
}

// The root and path of a key handle plus a subkey path; false for a bad handle.
LONG Target(Store& s, HKEY h, const char* sub, int& root, std::vector<std::string>& path) {
    root = RootIndex(h);
    path.clear();
    if (root < 0) {
        if (!h || !s.handles.count(h)) return ERROR_INVALID_HANDLE;
        root = h->root;
        path = h->path;
    }
    std::vector<std::string> parts;
    if (!SplitPath(sub, parts)) return ERROR_INVALID_PARAMETER;
    // A handle on Software with the sub path A\B gives Software, A, B.
    path.insert(path.end(), parts.begin(), parts.end());
    return ERROR_SUCCESS;
}

Key* Find(Store& s, int root, const std::vector<std::string>& path) {
    Key* k = Child(s.root, kRootNames[root]);
    if (!k && path.empty()) return AddChild(s.root, kRootNames[root], nullptr);  // roots always exist
    for (size_t i = 0; k && i < path.size(); ++i) k = Child(*k, path[i]);
    return k;
}

// The key an open handle stands for; null with the error code when it is gone.
Key* KeyOf(Store& s, HKEY h, LONG& err) {
    int root = 0;
    std::vector<std::string> path;
    err = Target(s, h, nullptr, root, path);
    if (err != ERROR_SUCCESS) return nullptr;
    // The path is walked anew on each call, so a handle whose key was deleted answers
    // ERROR_KEY_DELETED, and works again once a key is created at the same path.
    Key* k = Find(s, root, path);
    if (!k) err = ERROR_KEY_DELETED;
    return k;
}

HKEY NewHandle(Store& s, int root, std::vector<std::string> path) {
    HKEY h = new VxRegKeyTag{root, std::move(path)};
    s.handles.insert(h);
    return h;
}

// Runs a change under the store's locks and saves it when fn says it changed something.
template <class Fn>
LONG Change(Fn fn) {
    // The order matters: the mutex guards overrideFile, which CurrentFile reads, and Refresh runs
    // under the file lock so that the change is applied to the newest store. Refreshing before the
    // lock could overwrite what another process saved in between.
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    WriteLock fileLock(CurrentFile(s));
    Refresh(s);
    bool changed = false;
    LONG r = fn(s, changed);
    if (changed && !Save(s)) return ERROR_CANTWRITE;
    return r;
}

// Takes no file lock: a save swaps the whole file by rename, so a reader gets the old content or
// the new. fn still runs under the mutex and must not call another function that takes it, since
// std::mutex is not recursive.
template <class Fn>
LONG Read(Fn fn) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    Refresh(s);
    return fn(s);
}

}  // namespace

LONG OpenKey(HKEY parent, const char* subKey, HKEY* result) {
    if (!result) return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    return Read([&](Store& s) {
        int root = 0;
        std::vector<std::string> path;
        if (LONG e = Target(s, parent, subKey, root, path); e != ERROR_SUCCESS) return e;
        if (!Find(s, root, path)) return ERROR_FILE_NOT_FOUND;
        *result = NewHandle(s, root, std::move(path));
        return ERROR_SUCCESS;
    });
}

LONG CreateKey(HKEY parent, const char* subKey, HKEY* result, bool* created) {
    if (!result) return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    if (created) *created = false;
    return Change([&](Store& s, bool& changed) {
        int root = 0;
        std::vector<std::string> path;
        if (LONG e = Target(s, parent, subKey, root, path); e != ERROR_SUCCESS) return e;
        // With an empty path Find creates a missing root, so k is not null when the loop starts.
        Key* k = Find(s, root, {});
        for (const std::string& name : path) k = AddChild(*k, name, &changed);
        if (created) *created = changed;
        *result = NewHandle(s, root, std::move(path));
        return ERROR_SUCCESS;
    });
}

LONG CloseKey(HKEY key) {
    // Root handles are constants, not allocations, so they must leave before the delete below.
    if (RootIndex(key) >= 0) return ERROR_SUCCESS;
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    // erase reports 0 for a handle that is unknown or already closed, which stops a second delete.
    if (!key || !s.handles.erase(key)) return ERROR_INVALID_HANDLE;
    delete key;
    return ERROR_SUCCESS;
}

LONG QueryValue(HKEY key, const char* name, DWORD* type, std::string* data) {
    return Read([&](Store& s) {
        LONG err = ERROR_SUCCESS;
        Key* k = KeyOf(s, key, err);
        if (!k) return err;
        Value* v = FindValue(*k, name);
        if (!v) return ERROR_FILE_NOT_FOUND;
        if (type) *type = v->type;
        if (data) *data = v->data;
        return ERROR_SUCCESS;
    });
}

LONG QueryString(HKEY key, const char* name, CString& text) {
    text.Empty();
    DWORD type = 0;
    std::string data;
    LONG r = QueryValue(key, name, &type, &data);
    if (r != ERROR_SUCCESS) return r;
    if (type == REG_DWORD && data.size() == 4) {
        DWORD d = 0;
        std::memcpy(&d, data.data(), 4);
        text = CString(std::to_string(d));
        return ERROR_SUCCESS;
    }
    if (type != REG_SZ && type != REG_EXPAND_SZ) return ERROR_INVALID_PARAMETER;
    text = CString(std::move(data));
    return ERROR_SUCCESS;
}

// value is written only on success, so a default placed there beforehand survives a missing or
// mistyped entry.
LONG QueryDword(HKEY key, const char* name, DWORD& value) {
    DWORD type = 0;
    std::string data;
    LONG r = QueryValue(key, name, &type, &data);
    if (r != ERROR_SUCCESS) return r;
    if (type != REG_DWORD || data.size() != 4) return ERROR_INVALID_PARAMETER;
    std::memcpy(&value, data.data(), 4);
    return ERROR_SUCCESS;
}

LONG SetValue(HKEY key, const char* name, DWORD type, const void* data, std::size_t size) {
    if (!data && size) return ERROR_INVALID_PARAMETER;
    std::string bytes(static_cast<const char*>(data ? data : ""), size);
    // Three bytes, a, b and zero, are stored as ab. REG_MULTI_SZ is not covered, so its closing
    // zeros stay in the data.
    if ((type == REG_SZ || type == REG_EXPAND_SZ) && !bytes.empty() && bytes.back() == '\0') bytes.pop_back();
    if (type == REG_DWORD && bytes.size() != 4) return ERROR_INVALID_PARAMETER;
    std::string valueName = name ? name : "";
    if (valueName.size() > 16383) return ERROR_INVALID_PARAMETER;
    return Change([&](Store& s, bool& changed) {
        LONG err = ERROR_SUCCESS;
        Key* k = KeyOf(s, key, err);
        if (!k) return err;
        Value* v = FindValue(*k, valueName.c_str());
        // An identical value ends here with changed still false, which spares a rewrite of the
        // whole file.
        if (v && v->type == type && v->data == bytes) return ERROR_SUCCESS;
        if (!v) {
            k->values.push_back(Value{valueName, type, {}});
            v = &k->values.back();
        }
        v->type = type;
        v->data = std::move(bytes);
        changed = true;
        return ERROR_SUCCESS;
    });
}

LONG SetString(HKEY key, const char* name, const char* text) {
    return SetValue(key, name, REG_SZ, text ? text : "", text ? std::strlen(text) : 0);
}

LONG SetDword(HKEY key, const char* name, DWORD value) { return SetValue(key, name, REG_DWORD, &value, 4); }

LONG DeleteValue(HKEY key, const char* name) {
    return Change([&](Store& s, bool& changed) {
        LONG err = ERROR_SUCCESS;
        Key* k = KeyOf(s, key, err);
        if (!k) return err;
        std::string f = Fold(name ? name : "");
        for (auto it = k->values.begin(); it != k->values.end(); ++it) {
            if (Fold(it->name) == f) {
                k->values.erase(it);
                changed = true;
                return ERROR_SUCCESS;
            }
        }
        return ERROR_FILE_NOT_FOUND;
    });
}

namespace {
LONG DeleteKeyImpl(HKEY parent, const char* subKey, bool tree) {
    return Change([&](Store& s, bool& changed) {
        int root = 0;
        std::vector<std::string> path;
        if (LONG e = Target(s, parent, subKey, root, path); e != ERROR_SUCCESS) return e;
        Key* k = Find(s, root, path);
        if (!k) return ERROR_FILE_NOT_FOUND;
        std::vector<std::string> sub;
        // path already includes parent's own path, so subKey is split again to learn whether it
        // names anything below parent. Target has accepted it, so the result needs no check.
        SplitPath(subKey, sub);
        if (sub.empty()) {
            // The key itself stays (a root, or the key a handle holds): only a
            // tree deletion may empty it.
            if (!tree) return ERROR_ACCESS_DENIED;
            changed = !k->children.empty() || !k->values.empty();
            k->children.clear();
            k->values.clear();
            return ERROR_SUCCESS;
        }
        if (!tree && !k->children.empty()) return ERROR_KEY_HAS_CHILDREN;
        // sub is not empty, so path has a last element; and since k was found, its parent p exists
        // too.
        std::vector<std::string> parentPath(path.begin(), path.end() - 1);
        Key* p = Find(s, root, parentPath);
        // Dropping the unique_ptr frees the whole subtree. Handles into it stay listed until
        // closed and answer ERROR_KEY_DELETED while the key is missing.
        p->children.erase(Fold(path.back()));
        changed = true;
        return ERROR_SUCCESS;
    });
}
}  // namespace

LONG DeleteKey(HKEY parent, const char* subKey) { return DeleteKeyImpl(parent, subKey, false); }

LONG DeleteTree(HKEY parent, const char* subKey) { return DeleteKeyImpl(parent, subKey, true); }

LONG EnumKey(HKEY key, DWORD index, CString& name) {
    name.Empty();
    return Read([&](Store& s) {
        LONG err = ERROR_SUCCESS;
        Key* k = KeyOf(s, key, err);
        if (!k) return err;
        if (index >= k->children.size()) return ERROR_NO_MORE_ITEMS;
        // Subkeys are counted in folded name order, so adding or deleting one shifts the numbers
        // after it. A loop that deletes as it goes should ask for index 0 each time.
        auto it = k->children.begin();
        std::advance(it, index);
        name = CString(it->second->name);
        return ERROR_SUCCESS;
    });
}

LONG EnumValue(HKEY key, DWORD index, CString& name, DWORD* type, std::string* data) {
    name.Empty();
    return Read([&](Store& s) {
        LONG err = ERROR_SUCCESS;
        Key* k = KeyOf(s, key, err);
        if (!k) return err;
        if (index >= k->values.size()) return ERROR_NO_MORE_ITEMS;
        const Value& v = k->values[index];
        name = CString(v.name);
        if (type) *type = v.type;
        if (data) *data = v.data;
        return ERROR_SUCCESS;
    });
}

LONG QueryInfoKey(HKEY key, DWORD* subKeys, DWORD* values) {
    return Read([&](Store& s) {
        LONG err = ERROR_SUCCESS;
        Key* k = KeyOf(s, key, err);
        if (!k) return err;
        if (subKeys) *subKeys = static_cast<DWORD>(k->children.size());
        if (values) *values = static_cast<DWORD>(k->values.size());
        return ERROR_SUCCESS;
    });
}

bool ReadString(HKEY root, const char* subKey, const char* name, CString& text) {
    text.Empty();
    HKEY k = nullptr;
    if (OpenKey(root, subKey, &k) != ERROR_SUCCESS) return false;
    LONG r = QueryString(k, name, text);
    CloseKey(k);
    return r == ERROR_SUCCESS;
}

// On a new key this rewrites the file twice, once in CreateKey and once in SetString; on an
// existing key that already holds the same text, not at all.
bool WriteString(HKEY root, const char* subKey, const char* name, const char* text) {
    HKEY k = nullptr;
    if (CreateKey(root, subKey, &k) != ERROR_SUCCESS) return false;
    LONG r = SetString(k, name, text);
    CloseKey(k);
    return r == ERROR_SUCCESS;
}

bool ReadDword(HKEY root, const char* subKey, const char* name, DWORD& value) {
    HKEY k = nullptr;
    if (OpenKey(root, subKey, &k) != ERROR_SUCCESS) return false;
    LONG r = QueryDword(k, name, value);
    CloseKey(k);
    return r == ERROR_SUCCESS;
}

bool WriteDword(HKEY root, const char* subKey, const char* name, DWORD value) {
    HKEY k = nullptr;
    if (CreateKey(root, subKey, &k) != ERROR_SUCCESS) return false;
    LONG r = SetDword(k, name, value);
    CloseKey(k);
    return r == ERROR_SUCCESS;
}

std::string StoreFile() {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    return CurrentFile(s);
}

void SetStoreFile(const std::string& path) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    s.overrideFile = path;
    // Forces a reload at the next call. Open handles survive the switch and are looked up by path
    // in the new file.
    s.loaded = false;
}

}  // namespace vx::reg
