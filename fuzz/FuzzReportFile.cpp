// Reads arbitrary bytes as a report file (".KVR"), a child data file (".BSJ")
// or a report header, as the report grid does. Every failure must be a
// CException; nothing may crash, hang or allocate beyond what the input can
// hold. The first byte chooses the reader.
#include <cstddef>
#include <cstdint>

#include "platform/base/Archive.h"
#include "platform/base/MemFile.h"
#include "report/grid/QxbbData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const int mode = data[0] % 3;
    CMemFile file;
    file.Write(data + 1, static_cast<UINT>(size - 1));
    file.SeekToBegin();
    CQxbbData grid;
    try {
        CArchive ar(&file, CArchive::load | CArchive::bNoFlushOnDelete);
        BOOL ok = FALSE;
        if (mode == 0) ok = grid.ReadReport(ar);
        else if (mode == 1) ok = grid.ReadCells(ar);
        else ok = grid.ReadFileHeader(ar);
        // What a successful read promises: the per-cell arrays fit the grid.
        if (ok && mode != 2 && grid.arCellText.GetSize() != static_cast<INT_PTR>(grid.nRowNum) * grid.nColNum)
            __builtin_trap();
        if (ok && mode == 0 && grid.arLineStyle.GetSize() != (grid.nRowNum + 1LL) * (grid.nColNum + 1LL))
            __builtin_trap();
    } catch (CException&) {
    }
    return 0;
}
