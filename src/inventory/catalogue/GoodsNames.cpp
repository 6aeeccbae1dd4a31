/*
 * Composes a goods name in two passes: "#m" first becomes a marker, so a "#m1" inside an inserted
 * name or attribute is not expanded again.
 */
#include "inventory/catalogue/GoodsNames.h"

#include "inventory/catalogue/ChSubt.h"

namespace vx::inventory {

CString ExpandNamePattern(const CString& pattern, int attributeCount, CChSubt& goods) {
    CString text = pattern;
    text.Replace("#m", "\t\n");
    const int count = attributeCount < 0 ? 0 : (attributeCount > 10 ? 10 : attributeCount);
    for (int n = count; n >= 0; --n) {
        CString marker;
        marker.Format("\t\n%d", n);
        text.Replace(marker.GetString(), (n == 0 ? goods.NA() : goods.NT(n - 1)).GetString());
    }
    return text;
}

}  // namespace vx::inventory
