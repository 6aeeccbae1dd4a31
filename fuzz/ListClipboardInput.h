#pragma once
// The input of the fuzz targets that paste the lists' common clipboard text
// (core/util/ListClipboardText.h): read, with the reader's promises checked
// (the count is the number of entries; no path, no entries; a text written
// from what was read reads back the same). A broken promise ends the run.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/util/ListClipboardText.h"

namespace fuzzscratch {

// False when the text is no list text (nothing to paste).
inline bool ReadListClipboard(const uint8_t* data, size_t size, CStringArray& entries, bool& cut, CString& path) {
    const CString text(reinterpret_cast<const char*>(data), static_cast<int>(size));
    const int count = ParseListClipboardText(text, entries, cut, path);
    if (count != entries.GetSize()) std::abort();
    if (path.IsEmpty()) {
        if (count != 0) std::abort();
        return false;
    }
    CStringArray again;
    bool cutAgain = !cut;
    CString pathAgain;
    ParseListClipboardText(ListClipboardText(path, entries, cut), again, cutAgain, pathAgain);
    if (pathAgain != path || cutAgain != cut || again.GetSize() != entries.GetSize()) std::abort();
    for (INT_PTR i = 0; i < entries.GetSize(); ++i)
        if (again[i] != entries[i]) std::abort();
    return true;
}

// The entries, the cut flag and the source file of an input that is a list text.
struct ListInput {
    CStringArray entries;
    bool cut = false;
    CString path;
    bool Read(const uint8_t* data, size_t size) { return ReadListClipboard(data, size, entries, cut, path); }
};

}  // namespace fuzzscratch
