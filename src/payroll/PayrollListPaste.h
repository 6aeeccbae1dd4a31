#pragma once
// The pastes of the payroll's set-up lists from another year file (or, for
// items, another format of the same file), as the formats and items lists run
// them on the codes their clipboard text carried (core/util/ListClipboardText.h).
//
//  1. A format is pasted with all its items; a format the source lacks or the
//     target refuses (a code it has, no right) is skipped with its items.
//  2. The item paste's texts are the source format, then item numbers; each
//     number that the source format has is inserted into the target format
//     once, in the order of the texts; a number it lacks is skipped. Matching
//     is by a sorted index of the source items: the paste is n log n.
//  3. Every insert is the record's own guarded insert (its right, its code
//     checks); engine errors reach the caller.

#include "platform/base/String.h"
#include "platform/base/StringArray.h"

class CDaoDatabase;

namespace vx::payroll {

// Invariant 1: the codes of the formats pasted.
CStringArray PasteFormats(const CStringArray& codes, CDaoDatabase* pSource, CDaoDatabase* pTarget);
// Invariant 2: the numbers of the items pasted into the target format; false
// when the source format has no items ("源对象已不存在!").
bool PasteFormatItems(const CStringArray& texts, CDaoDatabase* pSource, const CString& format, CDaoDatabase* pTarget,
                      CStringArray& pasted);

}  // namespace vx::payroll
