#pragma once
// CRegistryKey: the one way the program reads and writes its registry keys.
// Every operation opens the key it needs, does one thing and closes it again,
// so no key is held between operations. Values are read and written as text.
//
// Beside it: the special folders, loading a control file to call its
// registration entry, and the registration of the data file type with the
// shell (the registry store and, for the desktop, a desktop entry and a MIME
// type in the user's own data folder).

#include "platform/base/RegistryStore.h"
#include "platform/base/String.h"
#include "platform/base/StringArray.h"
#include "platform/base/Types.h"

class CRegistryKey {
public:
    // Sort modes of EnumValues.
    enum { kNoSort = 0, kSortByName = 1, kSortByNumber = 2 };

    CRegistryKey() = default;
    virtual ~CRegistryKey();
    CRegistryKey(const CRegistryKey&) = delete;
    CRegistryKey& operator=(const CRegistryKey&) = delete;

    // Closes the held key; the close result, 0 when none was open.
    LONG Close();

    // Reads a value of the held key as text (up to its first zero byte; a
    // number value as its decimal text). 0 on success, else the registry's
    // error code (ERROR_INVALID_HANDLE when no key is held).
    LONG QueryValue(LPCTSTR name, CString& text);

    // Reads root\subKey's value; on failure FALSE and an empty text.
    BOOL ReadValue(HKEY root, LPCTSTR subKey, LPCTSTR name, CString& text);
    // Writes a text value, creating the key and its missing parents.
    BOOL WriteValue(HKEY root, LPCTSTR subKey, LPCTSTR name, LPCTSTR text);
    BOOL DeleteValue(HKEY root, LPCTSTR subKey, LPCTSTR name);
    // Deletes a key that has no subkeys.
    BOOL DeleteKey(HKEY root, LPCTSTR subKey);
    // The names of the subkeys; TRUE when the key opened.
    BOOL EnumSubKeys(HKEY root, LPCTSTR subKey, CStringArray& names);
    // Every value's name and text, sorted by name (kSortByName, byte order)
    // or by name read as a number (kSortByNumber) when asked. FALSE when the
    // key does not open or a value cannot be read as text.
    BOOL EnumValues(HKEY root, LPCTSTR subKey, CStringArray& names, CStringArray& texts, int sortMode);
    // Deletes every value of the key; TRUE when every deletion succeeded.
    BOOL DeleteAllValues(HKEY root, LPCTSTR subKey);
    // Deletes the values, every subkey (depth first) and the key itself.
    BOOL DeleteTree(HKEY root, LPCTSTR subKey);

private:
    LONG Open(HKEY root, LPCTSTR subKey);

    HKEY m_hKey = nullptr;
};

// Special folder kinds of GetSpecialFolder.
enum {
    kFolderWindows = 0,
    kFolderSystem = 1,
    kFolderProgramFiles = 2,
    kFolderDesktop = 3,
    kFolderStartMenu = 4,
    kFolderPrograms = 5,
    kFolderTemp = 6,
    kFolderCurrent = 7,
    kFolderCommonFiles = 8,
};

// The folder of the kind, without a trailing "/"; empty for an unknown kind
// or an unset folder value.
CString GetSpecialFolder(int kind);

// Loads the shared library and calls its DllRegisterServer (or
// DllUnregisterServer) entry. TRUE when the entry ran and answered success;
// the library then stays loaded.
BOOL RegisterServerFile(LPCTSTR path);
BOOL UnregisterServerFile(LPCTSTR path);

// Registers the extension (without its dot) as a file type opened by the
// program. Nothing is written when the version text is "3.5" or begins with S
// or s.
void RegisterFileType(LPCTSTR extension, LPCTSTR description, LPCTSTR programPath, LPCTSTR version);
