#pragma once
// The drives of this platform: what a search over "every drive" walks. They
// are the user's home folder and the mount points of the mounted disk and
// network file systems; pseudo file systems (proc, sysfs, tmpfs, cgroups,
// overlays, images of packages ...) and optical media (iso9660, udf) are no
// drives. The mount table is read in the form of /proc/self/mounts, whose
// octal escapes (\040 for a blank) are decoded.

#include <vector>

#include "platform/base/String.h"

namespace vx {

enum class MountKind { Disk, Network, Optical, Pseudo };

struct MountEntry {
    CString source;  // device or share (GBK)
    CString path;    // mount point (GBK)
    CString type;    // file system type
    MountKind kind = MountKind::Pseudo;
};

// The kind of a mounted file system by its type and source.
MountKind KindOfMount(const CString& type, const CString& source);
// The entries of the mount table, in its order; empty when it cannot be read.
std::vector<MountEntry> ReadMountTable(const char* tablePath = "/proc/self/mounts");
// The drives: the home folder first, then every disk or network mount point
// that exists, each once.
std::vector<CString> ListDriveRoots(const char* tablePath = "/proc/self/mounts");

}  // namespace vx
