/*
 * Copies pay formats and their items between year files, or items between formats, one guarded
 * insert at a time. No transaction spans a paste, so inserts made before an engine error are not
 * undone here.
 */
#include "payroll/PayrollListPaste.h"

#include <algorithm>
#include <vector>

#include "payroll/GzColRecord.h"
#include "payroll/GzFmtRecord.h"

namespace vx::payroll {

CStringArray PasteFormats(const CStringArray& codes, CDaoDatabase* pSource, CDaoDatabase* pTarget) {
    CStringArray pasted;
    for (INT_PTR i = 0; i < codes.GetSize(); ++i) {
        CGzFmtRecord format;
        if (!format.Load(pSource, codes[i])) continue;
        // The format goes in before its items; if it is refused, no items are added to a format
        // the target already has.
        if (!format.Insert(pTarget)) continue;
        CGzColRecordArray items;
        CGzColRecord::LoadForFormat(pSource, format.KNO, items);
        for (INT_PTR j = 0; j < items.GetSize(); ++j) items[j].Insert(pTarget);
        pasted.Add(format.KNO);
    }
    return pasted;
}

bool PasteFormatItems(const CStringArray& texts, CDaoDatabase* pSource, const CString& format, CDaoDatabase* pTarget,
                      CStringArray& pasted) {
    pasted.RemoveAll();
    if (texts.GetSize() < 1) return false;
    CGzColRecordArray items;
    CGzColRecord::LoadForFormat(pSource, texts[0], items);
    if (items.GetSize() == 0) return false;
    // The first item of each number, found by binary search.
    std::vector<INT_PTR> order(static_cast<size_t>(items.GetSize()));
    for (INT_PTR j = 0; j < items.GetSize(); ++j) order[static_cast<size_t>(j)] = j;
    const auto less = [&items](INT_PTR a, INT_PTR b) {
        const int c = items[a].KNO.Compare(items[b].KNO);
        // Equal numbers are ordered by position, so the search lands on the earliest: of two items
        // "05" at 2 and 6, it finds 2.
        return c != 0 ? c < 0 : a < b;
    };
    std::sort(order.begin(), order.end(), less);
    // Starts at 1 because the first text is the source format.
    for (INT_PTR i = 1; i < texts.GetSize(); ++i) {
        const auto at = std::lower_bound(order.begin(), order.end(), texts[i], [&items](INT_PTR j, const CString& key) {
            return items[j].KNO.Compare(key) < 0;
        });
        if (at == order.end() || items[*at].KNO != texts[i]) continue;
        CGzColRecord item = items[*at];
        // Works on a copy, so the indexed source list stays unchanged while the item gets its new
        // format.
        item.FMT = format;
        if (item.Insert(pTarget)) pasted.Add(item.KNO);
    }
    return true;
}

}  // namespace vx::payroll
