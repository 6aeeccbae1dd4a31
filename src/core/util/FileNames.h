#pragma once
// File and folder names typed by a user or read from settings: their parts,
// whether they are usable (a status with a fixed message), folder creation,
// and the default place for data.
//
// Paths use "/" between folders; a "\" is read as "/". A path starts with "/"
// (from the root), ".", "./", "..", "../", a drive ("D:", which exists here
// only as a folder of that name), "//server/share", or a plain name (relative
// to the current folder). Below that start, every name must be a real name:
// not empty, not "." or "..", without control characters and without any of
// : ? * | < > and the double quote.

#include "platform/base/String.h"

class CFileNameCheck {
public:
    enum Status {
        kEmpty = 0,
        kValid = 1,
        kFileExists = 2,
        kBadDrive = 4,
        kNoShare = 5,
        kBadChars = -1,
        kCreateFailed = -21,
    };

    CFileNameCheck();
    explicit CFileNameCheck(const CString& path);
    virtual ~CFileNameCheck();

    // Sets the text of the status (empty for an unknown status) and returns it.
    int GetStatusText(CString& text) const;

    // When the status is 1 and a file (not a folder) exists at the path given
    // to the constructor, the status becomes 2.
    void CheckExists();

    // Creates the folder and every missing parent; the status tells the result
    // (1 done, -21 a level could not be created or a file stands in its place).
    // Levels already created stay when a later one fails.
    void MakeFolder(const CString& folderPath);

    // Splits a path into the start that must already exist (root, drive,
    // share or relative start, with its separator) and the rest. Sets the
    // status on failure (0 empty, -1 bad characters, 4 missing drive or share,
    // 5 server without share).
    void SplitPath(const CString& path, CString& folder, CString& rest);

    // True for a single file or folder name that can be used as it stands:
    // not empty, not "." or "..", no "/" or "\", no control characters and
    // none of : ? * | < > and the double quote.
    static bool IsValidName(const CString& name);

    const CString& GetPath() const { return m_path; }
    const CString& GetExtension() const { return m_extension; }
    const CString& GetTitle() const { return m_title; }
    const CString& GetDriveOrShare() const { return m_driveOrShare; }
    const CString& GetServer() const { return m_server; }
    int GetStatus() const { return m_status; }

private:
    // False when a name below the start of the path is not a real name.
    bool RestIsUsable(const CString& rest) const;

    CString m_path;
    CString m_extension;
    CString m_title;
    CString m_driveOrShare;
    CString m_server;
    int m_status = kEmpty;
};

// The folder that plays the data drive: the user's home folder (no trailing "/").
CString GetDataDrive();

// The default data folder, "Vexlor数据" in the data drive (no trailing "/").
CString GetDefaultDataFolder();
