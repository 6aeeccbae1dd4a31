#include "report/grid/QxbbData.h"

#include <utility>

#include "core/util/PathHelpers.h"
#include "platform/base/Archive.h"
#include "platform/base/File.h"
#include "platform/base/MessageBoxPort.h"

namespace {

// The document framework's message for a document that cannot be opened or read.
const char kFailedToOpen[] = "打开文档失败。";

// The count of items of at least `bytes` bytes each that follow in the file;
// a negative count, or more than the rest of the file can hold, is a damaged
// file (invariant 3).
INT_PTR CheckedCount(CArchive& ar, long long count, long long bytes) {
    if (count < 0 || count > static_cast<long long>(ar.GetRemaining() / static_cast<ULONGLONG>(bytes)))
        throw CArchiveException(CArchiveException::endOfFile, ar.GetFileName());
    return static_cast<INT_PTR>(count);
}

CArchive& operator>>(CArchive& ar, CQxbbData::Pair& p) { return ar >> p.first >> p.second; }

CArchive& operator>>(CArchive& ar, CQxbbData::Area& a) { return ar >> a.left >> a.top >> a.right >> a.bottom; }

// Sizes the array to `count` items of `bytes` bytes each in the file and reads them.
template <typename T, typename A>
void ReadItems(CArchive& ar, CArray<T, A>& items, long long count, long long bytes) {
    items.SetSize(CheckedCount(ar, count, bytes));
    for (INT_PTR i = 0; i < items.GetSize(); ++i) ar >> items[i];
}

// A list stored as its count and its items: resized and read only when the count is above 0.
template <typename T, typename A>
void ReadList(CArchive& ar, CArray<T, A>& items, long long bytes) {
    int count = 0;
    ar >> count;
    if (count > 0) ReadItems(ar, items, count, bytes);
}

}  // namespace

IMPLEMENT_DYNCREATE(CQxbbData, CObject)

CQxbbData::CQxbbData() { SetDefaults(); }

CQxbbData::~CQxbbData() = default;

void CQxbbData::SetDefaults() {
    sTitle.Empty();
    srptNo.Empty();
    sStyleText.Empty();
    sNa.Empty();
    sFormatMark = kFormatMark;
    sWritePsd.Empty();
    sReadPsd.Empty();
    nRowNum = nColNum = 0;
    arRowHeight.RemoveAll();
    arColWidth.RemoveAll();
    arLineStyle.RemoveAll();
    arLineStyle.Add(Pair{1, 1});
    arLineColor.RemoveAll();
    arLineColor.Add(Pair{0xC0C0C0, 0xC0C0C0});
    arBackColor.RemoveAll();
    arAlign.RemoveAll();
    arSpanStart.RemoveAll();
    arSpanEnd.RemoveAll();
    arNumFormat.RemoveAll();
    arCellText.RemoveAll();
    rectBound = Area{200, 250, 200, 200};
    rectStatic = Area{1, 2, 1, 1};
    sizePaper = Pair{2100, 2970};
    arColBreak.RemoveAll();
    arRowBreak.RemoveAll();
    bIsRowFirst = 0;
    nScrFact = nLpFact = 100;
    nCurCol = nCurRow = 0;
    nEditFirst = nCaretPos = nSelMode = 0;
    arSelAreas.RemoveAll();
    rcSel = Area{};
    nTextSelAnchor = nTextSelEnd = 0;
    varTable.RemoveAll();
}

BOOL CQxbbData::LoadFile(const CString& path, BOOL headerOnly) {
    CFile file;
    CFileException error;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite, &error)) {
        vx::ShowMessageBox(kFailedToOpen, vx::kMbIconWarning);
        return FALSE;
    }
    BOOL ok = FALSE;
    try {
        if (file.GetLength() == 0) return FALSE;
        CArchive ar(&file, CArchive::load | CArchive::bNoFlushOnDelete, 4096);
        const CString ext = GetFileExtension(path);
        if (headerOnly) ok = ReadFileHeader(ar);
        else if (ext == "KVR") ok = ReadReport(ar);
        else if (ext == "BSJ") ok = ReadCells(ar);
        ar.Close();
        file.Close();
    } catch (CException&) {
        file.Abort();
        vx::ShowMessageBox(kFailedToOpen, vx::kMbIconWarning);
        return FALSE;
    }
    return ok;
}

BOOL CQxbbData::ReadFileHeader(CArchive& ar) {
    ar >> sFormatMark;
    if (sFormatMark != kFormatMark) {
        vx::ShowMessageBox("非Vexlor报表软件！");
        return FALSE;
    }
    ar >> sWritePsd >> sReadPsd;
    return TRUE;
}

BOOL CQxbbData::ReadCells(CArchive& ar) { return ReadCellsBefore(ar, 0, 0); }

BOOL CQxbbData::ReadCellsBefore(CArchive& ar, int bytesPerCell, int bytesPerPoint) {
    ar >> nColNum;
    if (nColNum > 0) ar >> nRowNum;
    if (nColNum <= 0 || nRowNum <= 0) {
        vx::ShowMessageBox("空文件！");
        return FALSE;
    }
    const long long cells = static_cast<long long>(nRowNum) * nColNum;
    const long long points = (nRowNum + 1LL) * (nColNum + 1LL);
    // Every cell string takes at least its length byte, and what follows the
    // cells must fit too, before the cell array is sized.
    if (cells > static_cast<long long>(ar.GetRemaining() / (1ULL + static_cast<ULONGLONG>(bytesPerCell))) ||
        points * bytesPerPoint > static_cast<long long>(ar.GetRemaining()) - cells * (1 + bytesPerCell))
        throw CArchiveException(CArchiveException::endOfFile, ar.GetFileName());
    ReadItems(ar, arCellText, cells, 1);
    return TRUE;
}

BOOL CQxbbData::ReadReport(CArchive& ar) {
    if (!ar.IsLoading()) return FALSE;
    // Per cell: three pairs, a colour and a number format; per grid point: two pairs.
    if (!ReadFileHeader(ar) || !ReadCellsBefore(ar, 24 + 4 + 8, 16)) return FALSE;
    const long long cells = static_cast<long long>(nRowNum) * nColNum;
    const long long points = static_cast<long long>(nRowNum + 1LL) * (nColNum + 1LL);

    // Alignment, span start and span end interleaved: three pairs per cell.
    const INT_PTR n = CheckedCount(ar, cells, 24);
    arAlign.SetSize(n);
    arSpanStart.SetSize(n);
    arSpanEnd.SetSize(n);
    for (INT_PTR i = 0; i < n; ++i) ar >> arAlign[i] >> arSpanStart[i] >> arSpanEnd[i];
    ReadItems(ar, arBackColor, cells, 4);
    ReadItems(ar, arNumFormat, cells, 8);
    ReadItems(ar, arLineStyle, points, 8);
    ReadItems(ar, arLineColor, points, 8);
    ReadItems(ar, arColWidth, nColNum, 4);
    ReadItems(ar, arRowHeight, nRowNum, 4);

    ar >> nLpFact >> nScrFact;
    ar >> nCurCol >> nCurRow;
    ar >> nEditFirst >> nCaretPos >> nSelMode;
    ar >> nTextSelAnchor >> nTextSelEnd;
    ar >> rcSel;
    ReadList(ar, arSelAreas, 16);

    ar >> rectBound >> rectStatic >> sizePaper;
    ReadList(ar, arColBreak, 4);
    ReadList(ar, arRowBreak, 4);
    ar >> bIsRowFirst;

    int variables = 0;
    ar >> variables;
    if (variables > 0) {
        // A variable is at least three length bytes and its type.
        const INT_PTR count = CheckedCount(ar, variables, 7);
        for (INT_PTR i = 0; i < count; ++i) {
            CFormulaVar var;
            ar >> var.m_strName >> var.m_strExpression >> var.m_nType >> var.m_strNote;
            varTable.Add(var);
        }
    }
    if (varTable.GetSize() == 0) varTable.LoadDefaults();

    if (bIsRowFirst / 2 != 0) std::swap(sizePaper.first, sizePaper.second);
    return TRUE;
}
