#pragma once
// A file or folder that refuses every write for as long as the object lives,
// as one on a read-only disk or share does. As an ordinary user the write
// permissions are taken away (and given back at the end). Root passes
// permissions by, so there a read-only bind mount is laid over the path, in a
// mount namespace of the test's own thread: nothing outside the test sees it,
// and it goes with the object or with the process. Either way the object
// checks that a write really fails; where it cannot make that so (no right to
// mount), Usable() is false and Why() says why, for the test to skip.

#include <sys/types.h>

#include <string>

namespace vxtest {

class ReadOnlyPath {
public:
    explicit ReadOnlyPath(const std::string& path);
    ~ReadOnlyPath();
    ReadOnlyPath(const ReadOnlyPath&) = delete;
    ReadOnlyPath& operator=(const ReadOnlyPath&) = delete;

    bool Usable() const { return m_why.empty(); }
    const std::string& Why() const { return m_why; }

private:
    bool WritesFail() const;
    void Undo();

    std::string m_path;
    std::string m_why;
    bool m_mounted = false;
    bool m_modeChanged = false;
    mode_t m_mode = 0;
};

}  // namespace vxtest
