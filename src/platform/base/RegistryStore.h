#pragma once
// The registry store: keys and named values kept in a text file in place of
// the system registry.
//
// Keys are paths of names separated by '\\' below a root key
// ("Software\\DaVediv\\Prod\\Sect" under HKEY_CURRENT_USER). Key and value
// names ignore the case of ASCII letters, as the registry does, and keep the
// case they were created with. Subkeys enumerate in name order (case
// ignored), values in the order they were created. Text values are stored
// without a terminating zero and returned as they were written.
//
// The file is $XDG_CONFIG_HOME/vexlor/registry.txt (default
// ~/.config/vexlor/registry.txt), UTF-8 text in the form
//     [HKEY_CURRENT_USER\Software\DaVediv]
//     "DataDir"=str(1):"/home/a/数据"
//     "Opno"=dword:00000065
// Characters that are not printable, and bytes that are not GBK, are written
// as %HH. Every change rewrites the file through a temporary file and a
// rename, under a lock shared by all processes of the user, so the file is
// never seen half written. Lines that cannot be read are skipped (a damaged
// file reads as empty); such a file is kept as registry.txt.damaged when it is
// next rewritten.
//
// Every call answers an error code (ERROR_SUCCESS on success) and never throws.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/base/String.h"
#include "platform/base/Types.h"

struct VxRegKeyTag;
using HKEY = VxRegKeyTag*;
using PHKEY = HKEY*;

#define HKEY_CLASSES_ROOT (reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000000u)))
#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000001u)))
#define HKEY_LOCAL_MACHINE (reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000002u)))
#define HKEY_USERS (reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000003u)))

constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_EXPAND_SZ = 2;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;
constexpr DWORD REG_MULTI_SZ = 7;

namespace vx::reg {

// Opens an existing key below parent (a root key or an open key); an empty or
// null subKey opens parent itself again. ERROR_FILE_NOT_FOUND when missing.
LONG OpenKey(HKEY parent, const char* subKey, HKEY* result);
// Opens the key, creating it and its missing ancestors; *created tells whether it was new.
LONG CreateKey(HKEY parent, const char* subKey, HKEY* result, bool* created = nullptr);
// Releases an open key (root keys need no closing).
LONG CloseKey(HKEY key);

// Reads a value: its type and its bytes (either may be null).
LONG QueryValue(HKEY key, const char* name, DWORD* type, std::string* data);
// Reads a text value (REG_SZ, REG_EXPAND_SZ; REG_DWORD is given as its decimal
// text); ERROR_INVALID_PARAMETER for other types. On failure text is emptied.
LONG QueryString(HKEY key, const char* name, CString& text);
// Reads a REG_DWORD value; ERROR_INVALID_PARAMETER for other types.
LONG QueryDword(HKEY key, const char* name, DWORD& value);

// Writes a value of any type; for text types one terminating zero at the end
// of data is dropped. The empty or null name is the key's default value.
LONG SetValue(HKEY key, const char* name, DWORD type, const void* data, std::size_t size);
LONG SetString(HKEY key, const char* name, const char* text);
LONG SetDword(HKEY key, const char* name, DWORD value);
LONG DeleteValue(HKEY key, const char* name);

// Deletes a subkey that has no subkeys of its own (ERROR_KEY_HAS_CHILDREN
// otherwise); its values go with it. A root key cannot be deleted.
LONG DeleteKey(HKEY parent, const char* subKey);
// Deletes a subkey with everything below it; with an empty subKey, deletes
// the values and subkeys of parent but keeps parent.
LONG DeleteTree(HKEY parent, const char* subKey);

// The name of subkey number index; ERROR_NO_MORE_ITEMS past the last.
LONG EnumKey(HKEY key, DWORD index, CString& name);
// Name, type and bytes of value number index; ERROR_NO_MORE_ITEMS past the last.
LONG EnumValue(HKEY key, DWORD index, CString& name, DWORD* type = nullptr, std::string* data = nullptr);
// Counts of subkeys and values (either may be null).
LONG QueryInfoKey(HKEY key, DWORD* subKeys, DWORD* values);

// Convenience: one call that opens, reads or writes, and closes.
bool ReadString(HKEY root, const char* subKey, const char* name, CString& text);
bool WriteString(HKEY root, const char* subKey, const char* name, const char* text);
bool ReadDword(HKEY root, const char* subKey, const char* name, DWORD& value);
bool WriteDword(HKEY root, const char* subKey, const char* name, DWORD value);

// The store file (UTF-8 path). SetStoreFile points the store at another file
// (tests); an empty path returns to the default place.
std::string StoreFile();
void SetStoreFile(const std::string& path);

}  // namespace vx::reg
