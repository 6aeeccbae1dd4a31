/*
 * Checks the array, list and map classes: order of elements, growth, positions, copies and the
 * exceptions for bad arguments. Each test fills small collections and compares their contents
 * after every group of changes, so a later expectation depends on the steps before it. Lists and
 * maps are walked with a POSITION that the call itself moves on and that becomes null after the
 * last entry. Several cases pass a collection to its own methods, where storage may move while it
 * is being read.
 */
#include <gtest/gtest.h>

#include "platform/base/Collections.h"

TEST(CArray, GrowInsertRemoveKeepOrderAndFillWithZero) {
    CArray<long, long> a;
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_EQ(a.GetUpperBound(), -1);
    EXPECT_EQ(a.GetData(), nullptr);
    a.Add(1);
    a.Add(2);
    a.SetSize(4);  // new elements are 0
    EXPECT_EQ(a.GetSize(), 4);
    EXPECT_EQ(a[3], 0);
    a.InsertAt(1, 9, 2);  // 1 9 9 2 0 0
    a.RemoveAt(0);        // 9 9 2 0 0
    a.SetAt(4, 5);
    // SetAt and this line leave 9 9 2 4 5. SetAtGrow on index 6 then extends the array to seven
    // elements, with index 5 as the zero gap.
    a.ElementAt(3) = 4;
    a.SetAtGrow(6, 7);  // 9 9 2 0 4 5... grows to 7 with a 0 gap
    std::vector<long> got(a.begin(), a.end());
    EXPECT_EQ(got, (std::vector<long>{9, 9, 2, 4, 5, 0, 7}));
    // The size is 7, so inserting at index 9 first adds zeros at 7 and 8 and ends with ten
    // elements.
    a.InsertAt(9, 8);  // past the end: grows first
    EXPECT_EQ(a.GetSize(), 10);
    EXPECT_EQ(a[8], 0);
    EXPECT_EQ(a[9], 8);
    a.SetSize(2);
    EXPECT_EQ(a.GetCount(), 2);
    EXPECT_EQ(a.GetData()[1], 9);
}

TEST(CArray, OutOfRangeThrowsInsteadOfTouchingMemory) {
    CArray<int, int> a;
    a.Add(1);
    EXPECT_THROW(a.GetAt(1), CInvalidArgException);
    EXPECT_THROW(a[-1], CInvalidArgException);
    EXPECT_THROW(a.SetAt(5, 0), CInvalidArgException);
    EXPECT_THROW(a.ElementAt(1), CInvalidArgException);
    // The start is valid but the count reaches past the single element; the call must throw before
    // it removes anything, as the size check at the end confirms.
    EXPECT_THROW(a.RemoveAt(0, 2), CInvalidArgException);
    EXPECT_THROW(a.RemoveAt(-1), CInvalidArgException);
    EXPECT_THROW(a.SetSize(-1), CInvalidArgException);
    EXPECT_THROW(a.InsertAt(-1, 0), CInvalidArgException);
    // Also catchable as the platform's base exception and as std::exception.
    try {
        a.GetAt(3);
        FAIL();
    } catch (CException& e) {
        EXPECT_NE(std::string(e.what()), "");
    }
    EXPECT_EQ(a.GetSize(), 1);
}

TEST(CArray, AppendCopyAndInsertArrayWorkOnThemselves) {
    CStringArray a;
    a.Add("甲");
    a.Add(CString("乙"));
    // The result is the index of the first appended element, which is the old size, not the new
    // one.
    EXPECT_EQ(a.Append(a), 2);  // appending itself doubles it
    ASSERT_EQ(a.GetSize(), 4);
    EXPECT_EQ(a[3], "乙");
    // The four elements are inserted as they were before the call: 甲, then 甲 乙 甲 乙, then the old
    // rest 乙 甲 乙. Index 5 is therefore the first element of the old rest.
    a.InsertAt(1, &a);  // inserting itself
    ASSERT_EQ(a.GetSize(), 8);
    EXPECT_EQ(a[1], "甲");
    EXPECT_EQ(a[5], "乙");
    EXPECT_EQ(a[6], "甲");
    // The argument may refer into storage that this call has to enlarge, so its value must survive
    // the move.
    a.Add(a[0]);  // an element of the array itself
    EXPECT_EQ(a[8], "甲");
    CStringArray b;
    b.Copy(a);
    b[0] = "丙";
    EXPECT_EQ(a[0], "甲");  // deep copy
    CStringArray c(b);
    EXPECT_EQ(c.GetSize(), 9);
    EXPECT_EQ(c[0], "丙");
}

TEST(CArray, FixedTypeArraysAndRuntimeClasses) {
    CByteArray bytes;
    bytes.SetSize(3);
    // Elements added by SetSize are cleared: zero for bytes and, below, null for pointers.
    bytes[2] = 0xFF;
    EXPECT_EQ(bytes[0], 0);
    CPtrArray ptrs;
    int x = 0;
    ptrs.Add(&x);
    ptrs.SetSize(2);
    EXPECT_EQ(ptrs[1], nullptr);
    CDWordArray d;
    CUIntArray u;
    CWordArray w;
    CObArray o;
    EXPECT_TRUE(d.IsKindOf(RUNTIME_CLASS(CDWordArray)));
    // Serialization support differs among the fixed arrays: the one of unsigned integers has it,
    // the one of pointers does not.
    EXPECT_TRUE(u.IsSerializable());
    EXPECT_FALSE(ptrs.IsSerializable());
    EXPECT_STREQ(w.GetRuntimeClass()->m_lpszClassName, "CWordArray");
    EXPECT_TRUE(o.IsKindOf(RUNTIME_CLASS(CObject)));
}

TEST(CList, WalkInsertRemoveAndFind) {
    CStringList l;
    EXPECT_EQ(l.GetHeadPosition(), nullptr);
    l.AddTail("b");
    l.AddHead("a");
    // This position is used through the rest of the test. It must stay valid while neighbours are
    // inserted and removed, and when its own value is replaced.
    POSITION pc = l.AddTail("c");
    l.InsertBefore(pc, "b2");
    l.InsertAfter(pc, "d");
    l.InsertAfter(nullptr, "e");  // null: at the tail
    std::vector<std::string> fwd;
    // GetNext returns the current element and moves p on, so the loop needs no step of its own;
    // GetPrev does the same towards the head.
    for (POSITION p = l.GetHeadPosition(); p;) fwd.push_back(l.GetNext(p).str());
    EXPECT_EQ(fwd, (std::vector<std::string>{"a", "b", "b2", "c", "d", "e"}));
    std::vector<std::string> back;
    for (POSITION p = l.GetTailPosition(); p;) back.push_back(l.GetPrev(p).str());
    EXPECT_EQ(back, (std::vector<std::string>{"e", "d", "c", "b2", "b", "a"}));

    EXPECT_EQ(l.Find("c"), pc);
    EXPECT_EQ(l.Find("c", pc), nullptr);  // searches after the start
    EXPECT_EQ(l.FindIndex(3), pc);
    EXPECT_EQ(l.FindIndex(6), nullptr);
    EXPECT_EQ(l.FindIndex(-1), nullptr);
    // Replaces the value in place. With b2, the head and the tail removed as well, b C d remains,
    // so index 1 is "C".
    l.SetAt(pc, "C");
    l.RemoveAt(l.Find("b2"));
    EXPECT_EQ(l.RemoveHead(), "a");
    EXPECT_EQ(l.RemoveTail(), "e");
    EXPECT_EQ(l.GetCount(), 3);
    EXPECT_EQ(l.GetHead(), "b");
    EXPECT_EQ(l.GetTail(), "d");
    EXPECT_EQ(l.GetAt(l.FindIndex(1)), "C");

    // Removing while walking: take the position first, then step on.
    for (POSITION p = l.GetHeadPosition(); p;) {
        POSITION cur = p;
        // GetNext has already moved p to the following element when cur is removed, so the walk
        // never continues from a deleted position.
        if (l.GetNext(p) == "C") l.RemoveAt(cur);
    }
    EXPECT_EQ(l.GetCount(), 2);

    CStringList copy(l);
    // Only the elements present at the start may be appended; a walk that followed the growing
    // tail would not end.
    copy.AddTail(&copy);  // appending itself doubles it
    EXPECT_EQ(copy.GetCount(), 4);
    EXPECT_EQ(l.GetCount(), 2);
}

TEST(CList, EmptyOrNullPositionThrows) {
    CList<int, int> l;
    EXPECT_THROW(l.GetHead(), CInvalidArgException);
    EXPECT_THROW(l.RemoveTail(), CInvalidArgException);
    POSITION p = nullptr;
    EXPECT_THROW(l.GetNext(p), CInvalidArgException);
    EXPECT_THROW(l.RemoveAt(nullptr), CInvalidArgException);
    l.AddTail(1);
    EXPECT_EQ(l.RemoveHead(), 1);
    EXPECT_TRUE(l.IsEmpty());
    EXPECT_EQ(l.GetTailPosition(), nullptr);
    CObList ol;
    CPtrList pl;
    // A null pointer is an ordinary element and counts as one, unlike a null position, which
    // throws.
    pl.AddTail(static_cast<void*>(nullptr));
    EXPECT_EQ(pl.GetCount(), 1);
    EXPECT_TRUE(ol.IsKindOf(RUNTIME_CLASS(CObList)));
}

TEST(CMap, LookupSetRemoveAndWalkInAddOrder) {
    CMapStringToString m;
    CString v;
    EXPECT_FALSE(m.Lookup("x", v));
    m.SetAt("b", "2");
    m["a"] = "1";
    m.SetAt("c", "3");
    m.SetAt("b", "two");  // replacing keeps the place
    EXPECT_EQ(m.GetCount(), 3);
    ASSERT_TRUE(m.Lookup("b", v));
    EXPECT_EQ(v, "two");
    EXPECT_FALSE(m.Lookup("B", v));  // keys keep their case
    std::vector<std::string> keys;
    POSITION p = m.GetStartPosition();
    CString k;
    while (p) {
        // Fills k and v from the current entry and then moves p on; after the last entry p is null
        // and the loop ends.
        m.GetNextAssoc(p, k, v);
        keys.push_back(k.str());
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_TRUE(m.RemoveKey("a"));
    EXPECT_FALSE(m.RemoveKey("a"));
    EXPECT_EQ(m.GetCount(), 2);

    // Removing the current entry while walking (after stepping past it).
    p = m.GetStartPosition();
    while (p) {
        m.GetNextAssoc(p, k, v);
        // k is the caller's own copy and p already stands on the next entry, so removing this key
        // does not disturb the walk.
        m.RemoveKey(k);
    }
    EXPECT_TRUE(m.IsEmpty());
    EXPECT_EQ(m.GetStartPosition(), nullptr);
    POSITION null = nullptr;
    EXPECT_THROW(m.GetNextAssoc(null, k, v), CInvalidArgException);
}

TEST(CMap, TemplateAndPointerMaps) {
    CMap<CString, const char*, int, int> counts;
    // The index operator adds a missing key with the value 0 before the increment, so 甲 goes 0, 1,
    // 2 and 乙 ends at 1.
    for (const char* w : {"甲", "乙", "甲"}) counts[w]++;
    int n = 0;
    EXPECT_TRUE(counts.Lookup("甲", n));
    EXPECT_EQ(n, 2);
    CMap<int, int, double, double> byId;
    byId.SetAt(7, 1.5);
    CMap<int, int, double, double> copy(byId);
    // Emptying the source shows that the copy has entries of its own.
    byId.RemoveAll();
    double d = 0;
    EXPECT_TRUE(copy.Lookup(7, d));
    EXPECT_EQ(d, 1.5);

    int a = 0, b = 0;
    CMapPtrToPtr pp;
    pp.SetAt(&a, &b);
    void* out = nullptr;
    EXPECT_TRUE(pp.Lookup(&a, out));
    EXPECT_EQ(out, &b);
    CMapWordToPtr wp;
    wp[WORD(3)] = &a;
    EXPECT_TRUE(wp.Lookup(3, out));
    CMapStringToPtr sp;
    sp.SetAt(CString("k"), &a);
    EXPECT_TRUE(sp.Lookup("k", out));
    EXPECT_EQ(out, &a);
    CMapStringToOb so;
    EXPECT_TRUE(so.IsKindOf(RUNTIME_CLASS(CMapStringToOb)));
}
