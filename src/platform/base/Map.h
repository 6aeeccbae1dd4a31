#pragma once
// CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>: a hash map walked with POSITION values,
// and the fixed-type maps CMapStringToString, CMapStringToPtr, CMapStringToOb,
// CMapPtrToPtr and CMapWordToPtr.
//
//   POSITION pos = map.GetStartPosition();
//   while (pos) { map.GetNextAssoc(pos, key, value); ... }
//
// Keys are compared exactly (texts with case). The walk gives the entries in
// the order they were first added, which makes results reproducible. Removing
// the entry a POSITION points at makes that POSITION invalid; removing other
// entries during a walk is allowed. A null POSITION passed to GetNextAssoc
// throws CInvalidArgException.

#include <list>
#include <unordered_map>
#include <utility>

#include "platform/base/Exception.h"
#include "platform/base/Object.h"
#include "platform/base/String.h"
#include "platform/base/Types.h"

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap : public CObject {
    struct Assoc {
        KEY key;
        VALUE value;
    };
    using Order = std::list<Assoc>;

public:
    explicit CMap(INT_PTR nBlockSize = 10) { (void)nBlockSize; }
    CMap(const CMap& other) : CObject() { CopyFrom(other); }
    CMap& operator=(const CMap& other) {
        if (&other != this) {
            RemoveAll();
            CopyFrom(other);
        }
        return *this;
    }
    ~CMap() override = default;

    INT_PTR GetCount() const { return static_cast<INT_PTR>(m_order.size()); }
    INT_PTR GetSize() const { return GetCount(); }
    bool IsEmpty() const { return m_order.empty(); }
    // Accepted for compatibility; the table sizes itself.
    void InitHashTable(UINT hashSize, bool bAllocNow = true) {
        (void)bAllocNow;
        m_index.reserve(hashSize);
    }
    UINT GetHashTableSize() const { return static_cast<UINT>(m_index.bucket_count()); }

    // True and the value when the key is present.
    bool Lookup(ARG_KEY key, VALUE& rValue) const {
        auto it = m_index.find(KEY(key));
        if (it == m_index.end()) return false;
        rValue = it->second->value;
        return true;
    }
    // The value of the key, added as VALUE() when missing.
    VALUE& operator[](ARG_KEY key) {
        KEY k(key);
        auto it = m_index.find(k);
        if (it != m_index.end()) return it->second->value;
        m_order.push_back(Assoc{k, VALUE()});
        auto last = std::prev(m_order.end());
        m_index.emplace(std::move(k), last);
        return last->value;
    }
    void SetAt(ARG_KEY key, ARG_VALUE newValue) { (*this)[key] = VALUE(newValue); }
    // True when the key was there.
    bool RemoveKey(ARG_KEY key) {
        auto it = m_index.find(KEY(key));
        if (it == m_index.end()) return false;
        m_order.erase(it->second);
        m_index.erase(it);
        return true;
    }
    void RemoveAll() {
        m_index.clear();
        m_order.clear();
    }
    // The stored entry of the key, or null.
    const VALUE* PLookup(ARG_KEY key) const {
        auto it = m_index.find(KEY(key));
        return it == m_index.end() ? nullptr : &it->second->value;
    }

    POSITION GetStartPosition() const { return m_order.empty() ? nullptr : ToPos(m_order.begin()); }
    void GetNextAssoc(POSITION& rNextPosition, KEY& rKey, VALUE& rValue) const {
        if (!rNextPosition) AfxThrowInvalidArgException("CMap::GetNextAssoc: null position");
        auto* a = reinterpret_cast<const Assoc*>(rNextPosition);
        rKey = a->key;
        rValue = a->value;
        // Find the entry's place in the order through the index.
        auto it = m_index.find(a->key);
        if (it == m_index.end()) AfxThrowInvalidArgException("CMap::GetNextAssoc: stale position");
        auto next = std::next(it->second);
        rNextPosition = next == m_order.end() ? nullptr : ToPos(next);
    }

private:
    static POSITION ToPos(typename Order::const_iterator it) {
        return reinterpret_cast<POSITION>(const_cast<Assoc*>(&*it));
    }
    void CopyFrom(const CMap& other) {
        for (const Assoc& a : other.m_order) SetAtKey(a.key, a.value);
    }
    void SetAtKey(const KEY& k, const VALUE& v) {
        auto it = m_index.find(k);
        if (it != m_index.end()) {
            it->second->value = v;
            return;
        }
        m_order.push_back(Assoc{k, v});
        m_index.emplace(k, std::prev(m_order.end()));
    }

    Order m_order;
    std::unordered_map<KEY, typename Order::iterator> m_index;
};

class CMapStringToString : public CMap<CString, const char*, CString, const char*> {
public:
    using CMap::CMap;
    DECLARE_SERIAL(CMapStringToString)
    void Serialize(CArchive& ar) override;
};

class CMapStringToPtr : public CMap<CString, const char*, void*, void*> {
public:
    using CMap::CMap;
    DECLARE_DYNAMIC(CMapStringToPtr)
};

class CMapStringToOb : public CMap<CString, const char*, CObject*, CObject*> {
public:
    using CMap::CMap;
    DECLARE_SERIAL(CMapStringToOb)
    void Serialize(CArchive& ar) override;
};

class CMapPtrToPtr : public CMap<void*, void*, void*, void*> {
public:
    using CMap::CMap;
    DECLARE_DYNAMIC(CMapPtrToPtr)
};

class CMapWordToPtr : public CMap<WORD, WORD, void*, void*> {
public:
    using CMap::CMap;
    DECLARE_DYNAMIC(CMapWordToPtr)
};
