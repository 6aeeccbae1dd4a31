#pragma once
// CList<TYPE, ARG_TYPE>: a doubly linked list walked with POSITION values, and
// the fixed-type lists CStringList, CPtrList and CObList.
//
//   POSITION pos = list.GetHeadPosition();
//   while (pos) { TYPE& x = list.GetNext(pos); ... }
//
// A POSITION is the address of an element's node: it stays valid until that
// element is removed. A null POSITION, or a head or tail of an empty list,
// throws CInvalidArgException where an element is needed. A POSITION of
// another list, or of a removed element, cannot be detected and must not be
// passed.

#include <utility>

#include "platform/base/Exception.h"
#include "platform/base/Object.h"
#include "platform/base/String.h"
#include "platform/base/Types.h"

template <class TYPE, class ARG_TYPE = const TYPE&>
class CList : public CObject {
    struct Node {
        Node* next = nullptr;
        Node* prev = nullptr;
        TYPE data;
        explicit Node(TYPE&& v) : data(std::move(v)) {}
    };

public:
    explicit CList(INT_PTR nBlockSize = 10) { (void)nBlockSize; }
    CList(const CList& other) : CObject() { AddTail(const_cast<CList*>(&other)); }
    CList& operator=(const CList& other) {
        if (&other != this) {
            CList copy(other);
            Swap(copy);
        }
        return *this;
    }
    CList(CList&& other) noexcept : CObject() { Swap(other); }
    CList& operator=(CList&& other) noexcept {
        if (&other != this) {
            RemoveAll();
            Swap(other);
        }
        return *this;
    }
    ~CList() override { RemoveAll(); }

    INT_PTR GetCount() const { return m_count; }
    INT_PTR GetSize() const { return m_count; }
    bool IsEmpty() const { return m_count == 0; }

    // Head and tail.
    TYPE& GetHead() { return NodeOf(ToPos(m_head))->data; }
    const TYPE& GetHead() const { return NodeOf(ToPos(m_head))->data; }
    TYPE& GetTail() { return NodeOf(ToPos(m_tail))->data; }
    const TYPE& GetTail() const { return NodeOf(ToPos(m_tail))->data; }
    TYPE RemoveHead() {
        Node* n = NodeOf(ToPos(m_head));
        TYPE v = std::move(n->data);
        Unlink(n);
        return v;
    }
    TYPE RemoveTail() {
        Node* n = NodeOf(ToPos(m_tail));
        TYPE v = std::move(n->data);
        Unlink(n);
        return v;
    }
    POSITION AddHead(ARG_TYPE newElement) { return LinkBefore(m_head, TYPE(newElement)); }
    POSITION AddTail(ARG_TYPE newElement) { return LinkAfter(m_tail, TYPE(newElement)); }
    // Adds copies of every element of the other list (which may be this one).
    void AddHead(CList* pNewList) {
        if (!pNewList) AfxThrowInvalidArgException("CList::AddHead: null list");
        CList copy;
        for (Node* n = pNewList->m_head; n; n = n->next) copy.AddTail(n->data);
        for (Node* n = copy.m_tail; n; n = n->prev) AddHead(n->data);
    }
    void AddTail(CList* pNewList) {
        if (!pNewList) AfxThrowInvalidArgException("CList::AddTail: null list");
        INT_PTR count = pNewList->m_count;
        Node* n = pNewList->m_head;
        for (INT_PTR i = 0; i < count; ++i, n = n->next) AddTail(n->data);
    }
    void RemoveAll() {
        Node* n = m_head;
        while (n) {
            Node* next = n->next;
            delete n;
            n = next;
        }
        m_head = m_tail = nullptr;
        m_count = 0;
    }

    // Walking.
    POSITION GetHeadPosition() const { return ToPos(m_head); }
    POSITION GetTailPosition() const { return ToPos(m_tail); }
    TYPE& GetNext(POSITION& rPosition) {
        Node* n = NodeOf(rPosition);
        rPosition = ToPos(n->next);
        return n->data;
    }
    const TYPE& GetNext(POSITION& rPosition) const {
        Node* n = NodeOf(rPosition);
        rPosition = ToPos(n->next);
        return n->data;
    }
    TYPE& GetPrev(POSITION& rPosition) {
        Node* n = NodeOf(rPosition);
        rPosition = ToPos(n->prev);
        return n->data;
    }
    const TYPE& GetPrev(POSITION& rPosition) const {
        Node* n = NodeOf(rPosition);
        rPosition = ToPos(n->prev);
        return n->data;
    }

    // Access and change at a position.
    TYPE& GetAt(POSITION position) { return NodeOf(position)->data; }
    const TYPE& GetAt(POSITION position) const { return NodeOf(position)->data; }
    void SetAt(POSITION pos, ARG_TYPE newElement) { NodeOf(pos)->data = TYPE(newElement); }
    void RemoveAt(POSITION position) { Unlink(NodeOf(position)); }
    POSITION InsertBefore(POSITION position, ARG_TYPE newElement) {
        if (!position) return AddHead(newElement);
        return LinkBefore(NodeOf(position), TYPE(newElement));
    }
    POSITION InsertAfter(POSITION position, ARG_TYPE newElement) {
        if (!position) return AddTail(newElement);
        return LinkAfter(NodeOf(position), TYPE(newElement));
    }

    // Searching: the first element equal to searchValue after startAfter (from
    // the head when null); null when none.
    POSITION Find(ARG_TYPE searchValue, POSITION startAfter = nullptr) const {
        Node* n = startAfter ? NodeOf(startAfter)->next : m_head;
        for (; n; n = n->next)
            if (n->data == searchValue) return ToPos(n);
        return nullptr;
    }
    // The position of the element at a 0-based index; null when out of range.
    POSITION FindIndex(INT_PTR nIndex) const {
        if (nIndex < 0 || nIndex >= m_count) return nullptr;
        Node* n = m_head;
        while (nIndex-- > 0) n = n->next;
        return ToPos(n);
    }

private:
    static POSITION ToPos(Node* n) { return reinterpret_cast<POSITION>(n); }
    static Node* NodeOf(POSITION p) {
        if (!p) AfxThrowInvalidArgException("CList: null position");
        return reinterpret_cast<Node*>(p);
    }
    POSITION LinkBefore(Node* at, TYPE&& v) {
        Node* n = new Node(std::move(v));
        n->next = at;
        n->prev = at ? at->prev : m_tail;
        if (n->prev) n->prev->next = n; else m_head = n;
        if (at) at->prev = n; else m_tail = n;
        ++m_count;
        return ToPos(n);
    }
    POSITION LinkAfter(Node* at, TYPE&& v) {
        Node* n = new Node(std::move(v));
        n->prev = at;
        n->next = at ? at->next : m_head;
        if (n->next) n->next->prev = n; else m_tail = n;
        if (at) at->next = n; else m_head = n;
        ++m_count;
        return ToPos(n);
    }
    void Unlink(Node* n) {
        if (n->prev) n->prev->next = n->next; else m_head = n->next;
        if (n->next) n->next->prev = n->prev; else m_tail = n->prev;
        delete n;
        --m_count;
    }
    void Swap(CList& o) noexcept {
        std::swap(m_head, o.m_head);
        std::swap(m_tail, o.m_tail);
        std::swap(m_count, o.m_count);
    }

    Node* m_head = nullptr;
    Node* m_tail = nullptr;
    INT_PTR m_count = 0;
};

class CStringList : public CList<CString, const CString&> {
public:
    using CList<CString, const CString&>::CList;
    DECLARE_SERIAL(CStringList)
    void Serialize(CArchive& ar) override;
};

class CPtrList : public CList<void*, void*> {
public:
    using CList<void*, void*>::CList;
    DECLARE_DYNAMIC(CPtrList)
};

class CObList : public CList<CObject*, CObject*> {
public:
    using CList<CObject*, CObject*>::CList;
    DECLARE_SERIAL(CObList)
    void Serialize(CArchive& ar) override;
};
