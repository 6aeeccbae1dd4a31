#pragma once
// The private clipboard text through which the lists, views and trees carry
// codes and keys from one place or year file to another: the tag "复制" (copy)
// or "剪切" (cut), the writer's database path, "\n", then each text followed
// by "\n". The window layer puts it on and takes it off the clipboard
// (ui/ListOperations.h); reading and writing the text is here, free of
// windows, so that it is the same for every list and can be tested and
// fuzzed alone.
//
//  1. A text is recognised by its tag and a path of at least two bytes ended
//     by a line feed; otherwise nothing is read. Text after the last line feed
//     is ignored. The tags are compared as their code page 936 bytes.
//  2. Lines are found character by character (a lead byte takes the byte after
//     it), in one pass: the reading is linear in the text's length.

#include "platform/base/String.h"
#include "platform/base/StringArray.h"

// The text of the texts under the path (invariant 1).
CString ListClipboardText(const CString& databasePath, const CStringArray& texts, bool cut);
// Reads a text (invariants 1 and 2): the texts (emptied first), whether it was
// cut and the source path; the number of texts, 0 (path and texts empty) when
// the text is not recognised.
int ParseListClipboardText(const CString& text, CStringArray& texts, bool& cut, CString& sourcePath);
