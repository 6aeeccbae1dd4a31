/*
 * Finds the places a drive-wide search should start from. ListDriveRoots reads the mount table
 * through ReadMountTable, which splits a line into fields, decodes them, and has KindOfMount sort
 * the entry by type and source. Only disk and network entries go on to the result, behind the home
 * folder. Nothing is kept between calls, so each call sees the mounts of that moment.
 */
#include "platform/base/Drives.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/base/FileSystem.h"
#include "platform/base/ProgramFolders.h"

namespace vx {

namespace {

// Decodes the octal escapes of a mount table field ("\040" is a blank).
std::string Unescape(const std::string& field) {
    std::string out;
    for (size_t i = 0; i < field.size(); ++i) {
        // The first digit stops at 3 so the value fits a byte: "\040" gives 0*64 + 4*8 + 0 = 32.
        // An incomplete escape is copied as it stands.
        if (field[i] == '\\' && i + 3 < field.size() && field[i + 1] >= '0' && field[i + 1] <= '3' &&
            field[i + 2] >= '0' && field[i + 2] <= '7' && field[i + 3] >= '0' && field[i + 3] <= '7') {
            out += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0'));
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
}

bool OneOf(const CString& text, std::initializer_list<const char*> names) {
    return std::any_of(names.begin(), names.end(), [&](const char* n) { return text == n; });
}

}  // namespace

MountKind KindOfMount(const CString& type, const CString& source) {
    if (OneOf(type, {"iso9660", "udf"})) return MountKind::Optical;
    if (OneOf(type, {"nfs", "nfs4", "cifs", "smb3", "smbfs", "ncpfs", "afs", "ceph", "glusterfs", "fuse.sshfs",
                     "davfs", "9p"}))
        return MountKind::Network;
    // Images of packages are read-only media of their own, not drives.
    if (OneOf(type, {"squashfs", "overlay", "tmpfs", "ramfs", "devtmpfs"})) return MountKind::Pseudo;
    // The types above must be tested first: a squashfs image on a /dev/ loop device would
    // otherwise count as a disk.
    if (source.Left(5) == "/dev/" || OneOf(type, {"zfs", "btrfs"})) return MountKind::Disk;
    return MountKind::Pseudo;
}

std::vector<MountEntry> ReadMountTable(const char* tablePath) {
    std::vector<MountEntry> entries;
    std::ifstream in(tablePath);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string source, path, type;
        if (!(fields >> source >> path >> type)) continue;
        MountEntry e;
        // Decoding comes after the split, so a blank inside a path cannot break the fields apart.
        e.source = FromNativePath(Unescape(source));
        e.path = FromNativePath(Unescape(path));
        e.type = CString(Unescape(type));
        e.kind = KindOfMount(e.type, e.source);
        entries.push_back(std::move(e));
    }
    return entries;
}

std::vector<CString> ListDriveRoots(const char* tablePath) {
    std::vector<CString> roots;
    auto add = [&](const CString& path) {
        if (path.IsEmpty() || !FolderExists(path)) return;
        if (std::find(roots.begin(), roots.end(), path) == roots.end()) roots.push_back(path);
    };
    // Trailing slashes are cut so that the home folder compares equal to a mount point of the same
    // path; a lone "/" stays.
    CString home = FromNativePath(HomeFolder());
    while (home.GetLength() > 1 && home.Right(1) == "/") home = home.Left(home.GetLength() - 1);
    add(home);
    for (const MountEntry& e : ReadMountTable(tablePath))
        if (e.kind == MountKind::Disk || e.kind == MountKind::Network) add(e.path);
    return roots;
}

}  // namespace vx
