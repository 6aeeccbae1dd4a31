#pragma once
// Goods names composed by a pattern: "#m0" stands for the goods name and "#m"
// followed by N for the goods attribute N (catalogue text NT0 for 1 up to NT9
// for 10).
//
//  1. References are replaced from the highest attribute down to the name,
//     so "#m10" becomes attribute 10 before "#m1" could take its first digit.
//  2. A reference above the attribute count stays in the text as the marker
//     TAB LF and its digits; patterns are not expected to hold that marker.

#include "platform/base/String.h"

class CChSubt;

namespace vx::inventory {

// The pattern with its references replaced from the goods (invariants 1, 2).
CString ExpandNamePattern(const CString& pattern, int attributeCount, CChSubt& goods);

}  // namespace vx::inventory
