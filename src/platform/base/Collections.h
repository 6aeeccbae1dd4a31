#pragma once
// All collection classes in one include: CArray and the fixed-type arrays
// (Array.h, StringArray.h), CList with CStringList, CPtrList and CObList
// (List.h), CMap with the CMapXToY classes (Map.h).
//
// Design notes:
//  1. An index out of range, or a null or foreign POSITION, throws
//     CInvalidArgException: nothing is read or written outside the storage.
//  2. Every collection is copyable; a copy copies the elements.
//  3. A map walks its entries in the order they were first added.
#include "platform/base/Array.h"
#include "platform/base/List.h"
#include "platform/base/Map.h"
#include "platform/base/StringArray.h"
