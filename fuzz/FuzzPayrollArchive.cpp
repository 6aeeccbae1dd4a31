// Reads arbitrary bytes as the archive of a payroll record array (the first
// byte chooses formats, items, departments, employees or values). A load
// either throws a CException, leaving the array empty, or gives records
// whose archive reads back as the same records: storing what was read and
// reading it again gives the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "payroll/GzColRecord.h"
#include "payroll/GzDwRecord.h"
#include "payroll/GzFmtRecord.h"
#include "payroll/GzMenRecord.h"
#include "payroll/GzValRecord.h"
#include "platform/base/Archive.h"
#include "platform/base/MemFile.h"

namespace {

template <class A>
std::string Store(A& records) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        records.Serialize(ar);
    }
    return file.Data();
}

template <class A>
bool Load(const uint8_t* data, size_t size, A& records) {
    CMemFile file(data, static_cast<UINT>(size));
    CArchive ar(&file, CArchive::load);
    try {
        records.Serialize(ar);
    } catch (CException&) {
        ar.Abort();
        if (records.GetSize() != 0) std::abort();  // a failed load leaves the array empty
        return false;
    }
    return true;
}

template <class A>
void RoundTrip(const uint8_t* data, size_t size) {
    A first;
    if (!Load(data, size, first)) return;
    const std::string once = Store(first);
    A second;
    if (!Load(reinterpret_cast<const uint8_t*>(once.data()), once.size(), second)) std::abort();
    if (second.GetSize() != first.GetSize() || Store(second) != once) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    switch (data[0] % 5) {
    case 0: RoundTrip<CGzFmtRecordArray>(data + 1, size - 1); break;
    case 1: RoundTrip<CGzColRecordArray>(data + 1, size - 1); break;
    case 2: RoundTrip<CGzDwRecordArray>(data + 1, size - 1); break;
    case 3: RoundTrip<CGzMenRecordArray>(data + 1, size - 1); break;
    default: RoundTrip<CGzValRecordArray>(data + 1, size - 1); break;
    }
    return 0;
}
