// Reads arbitrary bytes as an archive: texts, counts, collections and objects.
// Every failure must be a CException; nothing may crash, hang or allocate
// more than the input can hold.
#include <cstddef>
#include <cstdint>
#include <set>

#include "platform/base/Archive.h"
#include "platform/base/Collections.h"
#include "platform/base/MemFile.h"

namespace {

// Every node alive, so that the harness frees them whatever the references
// between them (an archive may refer back to any object read before).
std::set<CObject*> g_live;

class CFuzzNode : public CObject {
    DECLARE_SERIAL(CFuzzNode)
public:
    CFuzzNode() { g_live.insert(this); }
    ~CFuzzNode() override { g_live.erase(this); }
    int value = 0;
    CString text;
    CObject* child = nullptr;
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) {
            ar << value << text;
            ar.WriteObject(child);
        } else {
            ar >> value >> text;
            child = ar.ReadObject(RUNTIME_CLASS(CFuzzNode));
        }
    }
};

}  // namespace

IMPLEMENT_SERIAL(CFuzzNode, CObject, 1)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    CMemFile file(data + 1, static_cast<UINT>(size - 1));
    CArchive ar(&file, CArchive::load);
    try {
        switch (data[0] % 5) {
        case 0: {
            CString s;
            while (true) ar >> s;
        }
        case 1: {
            CStringArray a;
            a.Serialize(ar);
            CMapStringToString m;
            m.Serialize(ar);
            break;
        }
        case 2: {
            CDWordArray d;
            d.Serialize(ar);
            CStringList l;
            l.Serialize(ar);
            break;
        }
        case 3: {
            ar.ReadObject(RUNTIME_CLASS(CFuzzNode));
            break;
        }
        default: {
            CString line;
            while (ar.ReadString(line)) {
            }
            break;
        }
        }
    } catch (CException&) {
    }
    ar.Abort();
    while (!g_live.empty()) delete *g_live.begin();
    return 0;
}
