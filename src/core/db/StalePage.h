#pragma once
// A page saved after another workstation's save must not delete that save
// unseen. A store that replaces what a page loaded reads, inside the save's
// transaction, the same rows the page loaded, in the same order, and
// compares them with what the page holds: when they differ the save is
// refused and the user is told which rows changed. FirstChangedRow finds
// where two such lists part.

#include <cstddef>

// The place of the first row where the loaded list and the stored list
// differ (same(i) compares the rows at place i of both), the length of the
// shorter list when one ends first, or -1 when both hold the same rows.
template <class Same>
std::ptrdiff_t FirstChangedRow(std::ptrdiff_t loadedCount, std::ptrdiff_t storedCount, Same same) {
    const std::ptrdiff_t both = loadedCount < storedCount ? loadedCount : storedCount;
    for (std::ptrdiff_t i = 0; i < both; ++i)
        if (!same(i)) return i;
    return loadedCount == storedCount ? -1 : both;
}
