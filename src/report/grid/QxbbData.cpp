#include "report/grid/QxbbData.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>
#include <utility>

#include "core/util/PathHelpers.h"
#include "platform/base/Archive.h"
#include "platform/base/File.h"
#include "platform/base/FileSystem.h"
#include "platform/base/MessageBoxPort.h"

namespace {

// The document framework's messages for a document that cannot be opened or
// read, a file that cannot be created and a document that cannot be written.
const char kFailedToOpen[] = "打开文档失败。";
const char kInvalidFileName[] = "无效的文件名。";
const char kFailedToSave[] = "保存文档失败。";
// A report file is saved into "<file>.~save" and renamed over the file once whole.
const char kSaveWorkSuffix[] = ".~save";

// A save, or a read, refused because another workstation is saving or reading the file.
CString BusyFileMessage(const CString& path, bool reading) {
    return "报表文件“" + path + "”正由另一台工作站保存或读取，" +
           (reading ? "本次没有读出。请稍后再打开。" : "本次没有存盘，文件保持原样。请稍后再存盘。");
}

// Why a file is refused: into the caller's text when it takes one, else shown.
void Refuse(CString* refusal, const CString& text, UINT type) {
    if (refusal) *refusal = text;
    else vx::ShowMessageBox(text, type);
}

// The byte that marks a block cell left as it is.
constexpr char kUnchangedCell = '\x03';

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

CArchive& operator<<(CArchive& ar, const CQxbbData::Pair& p) { return ar << p.first << p.second; }

CArchive& operator<<(CArchive& ar, const CQxbbData::Area& a) { return ar << a.left << a.top << a.right << a.bottom; }

// The item at the index, or the fallback where an array is shorter than the
// grid says: a file written is always whole, whatever the arrays hold.
template <typename T, typename A>
T ItemOr(const CArray<T, A>& items, long long index, const T& fallback) {
    return index < items.GetSize() ? items[static_cast<INT_PTR>(index)] : fallback;
}

// Writes `count` items of the array (count not above 0: none).
template <typename T, typename A>
void WriteItems(CArchive& ar, const CArray<T, A>& items, long long count, const T& fallback) {
    for (long long i = 0; i < count; ++i) ar << ItemOr(items, i, fallback);
}

template <typename T, typename A>
void WriteList(CArchive& ar, const CArray<T, A>& items) {
    ar << static_cast<int>(items.GetSize());
    for (INT_PTR i = 0; i < items.GetSize(); ++i) ar << items[i];
}

// A block text as lines of fields: line ends "\r\n", "\n\r" and "\r" count
// as "\n"; the height is the number of line ends (at least 1), the width the
// number of fields of the first line.
struct Block {
    std::vector<std::vector<CString>> lines;
    int width = 0;
};

Block SplitBlock(const CString& text) {
    std::string t;
    t.reserve(static_cast<size_t>(text.GetLength()));
    const char* p = text.GetString();
    const int n = text.GetLength();
    for (int i = 0; i < n; ++i) {
        if (p[i] == '\r') {
            t += '\n';
            if (i + 1 < n && p[i + 1] == '\n') ++i;
        } else if (p[i] == '\n') {
            t += '\n';
            if (i + 1 < n && p[i + 1] == '\r') ++i;
        } else {
            t += p[i];
        }
    }
    Block block;
    size_t height = 0;
    for (char c : t)
        if (c == '\n') ++height;
    if (height == 0) height = 1;
    size_t start = 0;
    for (size_t line = 0; line < height; ++line) {
        size_t end = t.find('\n', start);
        if (end == std::string::npos) end = t.size();
        std::vector<CString> fields;
        size_t f = start;
        while (true) {
            const size_t tab = t.find('\t', f);
            if (tab == std::string::npos || tab > end) {
                fields.emplace_back(t.substr(f, end - f).c_str());
                break;
            }
            fields.emplace_back(t.substr(f, tab - f).c_str());
            f = tab + 1;
        }
        block.lines.push_back(std::move(fields));
        start = end < t.size() ? end + 1 : t.size();
    }
    block.width = static_cast<int>(block.lines.front().size());
    return block;
}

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

CQxbbData::CQxbbData(const CQxbbData& other) : CObject() { CopyFields(other); }

CQxbbData& CQxbbData::operator=(const CQxbbData& other) {
    if (this != &other) CopyFields(other);
    return *this;
}

void CQxbbData::CopyFields(const CQxbbData& other) {
    sTitle = other.sTitle;
    srptNo = other.srptNo;
    sStyleText = other.sStyleText;
    sNa = other.sNa;
    sFormatMark = other.sFormatMark;
    sWritePsd = other.sWritePsd;
    sReadPsd = other.sReadPsd;
    nRowNum = other.nRowNum;
    nColNum = other.nColNum;
    arRowHeight = other.arRowHeight;
    arColWidth = other.arColWidth;
    arLineStyle = other.arLineStyle;
    arLineColor = other.arLineColor;
    arBackColor = other.arBackColor;
    arAlign = other.arAlign;
    arSpanStart = other.arSpanStart;
    arSpanEnd = other.arSpanEnd;
    arNumFormat = other.arNumFormat;
    arCellText = other.arCellText;
    rectBound = other.rectBound;
    rectStatic = other.rectStatic;
    sizePaper = other.sizePaper;
    arColBreak = other.arColBreak;
    arRowBreak = other.arRowBreak;
    bIsRowFirst = other.bIsRowFirst;
    nScrFact = other.nScrFact;
    nLpFact = other.nLpFact;
    nCurCol = other.nCurCol;
    nCurRow = other.nCurRow;
    nEditFirst = other.nEditFirst;
    nCaretPos = other.nCaretPos;
    nSelMode = other.nSelMode;
    arSelAreas = other.arSelAreas;
    rcSel = other.rcSel;
    nTextSelAnchor = other.nTextSelAnchor;
    nTextSelEnd = other.nTextSelEnd;
}

CString CQxbbData::DiffBlock(const CQxbbData& older, Area& rect) const {
    const int rows = std::min(nRowNum, older.nRowNum);
    const int columns = std::min(nColNum, older.nColNum);
    auto cell = [](const CQxbbData& g, int c, int r) {
        return ItemOr(g.arCellText, static_cast<long long>(r) * g.nColNum + c, CString());
    };
    int left = columns, top = rows, right = -1, bottom = -1;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            if (cell(*this, c, r) != cell(older, c, r)) {
                left = std::min(left, c);
                right = std::max(right, c);
                top = std::min(top, r);
                bottom = std::max(bottom, r);
            }
    if (right < 0) return CString();
    rect = Area{left, top, right, bottom};
    CString block;
    for (int r = top; r <= bottom; ++r)
        for (int c = left; c <= right; ++c) {
            const CString old = cell(older, c, r);
            if (old == cell(*this, c, r)) block += kUnchangedCell;
            else block += old;
            block += c == right ? '\n' : '\t';
        }
    return block;
}

CString CQxbbData::PasteBlock(const CString& text, int column, int row) {
    const Block block = SplitBlock(text);
    const long long cells = static_cast<long long>(nRowNum) * nColNum;
    CString replaced;
    for (size_t i = 0; i < block.lines.size(); ++i) {
        const long long r = static_cast<long long>(row) + static_cast<long long>(i);
        if (r >= nRowNum) break;
        // The last block column inside the grid ends the row of the result.
        const long long last = std::min<long long>(block.width, static_cast<long long>(nColNum) - column) - 1;
        for (long long j = 0; j <= last; ++j) {
            const long long c = column + j;
            const std::vector<CString>& fields = block.lines[i];
            const CString value = j < static_cast<long long>(fields.size()) ? fields[static_cast<size_t>(j)] : CString();
            const long long index = r * nColNum + c;
            // Cells left of or above the grid keep their place in the result.
            if (r < 0 || c < 0 || index >= cells || index >= arCellText.GetSize() ||
                (value.GetLength() == 1 && value[0] == kUnchangedCell) ||
                arCellText[static_cast<INT_PTR>(index)] == value) {
                replaced += kUnchangedCell;
            } else {
                replaced += arCellText[static_cast<INT_PTR>(index)];
                arCellText[static_cast<INT_PTR>(index)] = value;
            }
            replaced += j == last ? '\n' : '\t';
        }
    }
    return replaced;
}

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

CString CQxbbData::SizeProblem(long long rows, long long columns) {
    if (rows <= kMaxRows && columns <= kMaxColumns) return CString();
    CString text;
    text.Format("有%lld行、%lld栏，超出%d行、%d栏", rows, columns, kMaxRows, kMaxColumns);
    return text;
}

BOOL CQxbbData::LoadFile(const CString& path, BOOL headerOnly, CString* refusal) {
    if (refusal) refusal->Empty();
    // A save killed half-way left its work file; no save of it is running.
    vx::RemoveAbandonedWorkFile(path + kSaveWorkSuffix);
    CFile file;
    CFileException error;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite, &error)) {
        // Held by a save under way elsewhere (from its rename until it lets go): the file is
        // whole, only not yet to be read.
        Refuse(refusal,
               error.m_cause == CFileException::sharingViolation ? BusyFileMessage(path, true) : CString(kFailedToOpen),
               vx::kMbIconWarning);
        return FALSE;
    }
    BOOL ok = FALSE;
    try {
        const CString ext = GetFileExtension(path);
        // Another extension holds nothing this grid reads.
        if (!headerOnly && ext != "KVR" && ext != "BSJ") return FALSE;
        if (file.GetLength() == 0) {
            Refuse(refusal, "报表文件“" + path + "”是空文件，不能打开！", vx::kMbIconWarning);
            return FALSE;
        }
        CArchive ar(&file, CArchive::load | CArchive::bNoFlushOnDelete, 4096);
        if (headerOnly) ok = ReadFileHeader(ar, refusal);
        else if (ext == "KVR") ok = ReadReport(ar, refusal);
        else if (ext == "BSJ") ok = ReadCells(ar, refusal);
        ar.Close();
        file.Close();
    } catch (CException&) {
        file.Abort();
        Refuse(refusal, kFailedToOpen, vx::kMbIconWarning);
        return FALSE;
    }
    return ok;
}

BOOL CQxbbData::ReadFileHeader(CArchive& ar, CString* refusal) {
    ar >> sFormatMark;
    if (sFormatMark != kFormatMark) {
        Refuse(refusal, "非Vexlor报表软件！", vx::kMbOk);
        return FALSE;
    }
    ar >> sWritePsd >> sReadPsd;
    return TRUE;
}

BOOL CQxbbData::ReadCells(CArchive& ar, CString* refusal) { return ReadCellsBefore(ar, 0, 0, refusal); }

BOOL CQxbbData::ReadCellsBefore(CArchive& ar, int bytesPerCell, int bytesPerPoint, CString* refusal) {
    ar >> nColNum;
    if (nColNum > 0) ar >> nRowNum;
    if (nColNum <= 0 || nRowNum <= 0) {
        Refuse(refusal, "空文件！", vx::kMbOk);
        return FALSE;
    }
    // No grid holds more: the report tables refuse such a report the same way.
    const CString problem = SizeProblem(nRowNum, nColNum);
    if (!problem.IsEmpty()) {
        Refuse(refusal, "报表“" + ar.GetFileName() + "”" + problem + "，不能打开！", vx::kMbIconError);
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

BOOL CQxbbData::ReadReport(CArchive& ar, CString* refusal) {
    if (!ar.IsLoading()) return FALSE;
    // Per cell: three pairs, a colour and a number format; per grid point: two pairs.
    if (!ReadFileHeader(ar, refusal) || !ReadCellsBefore(ar, 24 + 4 + 8, 16, refusal)) return FALSE;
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
    ClampSpans();
    return TRUE;
}

void CQxbbData::ClampSpans() {
    const INT_PTR n = std::min({arAlign.GetSize(), arSpanStart.GetSize(), arSpanEnd.GetSize()});
    if (nColNum <= 0 || nRowNum <= 0) return;
    for (INT_PTR i = 0; i < n; ++i) {
        const int column = static_cast<int>(i % nColNum), row = static_cast<int>(i / nColNum);
        if (row >= nRowNum) break;
        const Pair& align = arAlign[i];
        if (align.first > 3) {
            arSpanStart[i].first = std::clamp(arSpanStart[i].first, 0, column);
            arSpanEnd[i].first = std::clamp(arSpanEnd[i].first, column, nColNum - 1);
        }
        if (align.second > 3) {
            arSpanStart[i].second = std::clamp(arSpanStart[i].second, 0, row);
            arSpanEnd[i].second = std::clamp(arSpanEnd[i].second, row, nRowNum - 1);
        }
    }
}

void CQxbbData::WriteFileHeader(CArchive& ar) const { ar << sFormatMark << sWritePsd << sReadPsd; }

void CQxbbData::WriteCells(CArchive& ar) const {
    ar << nColNum << nRowNum;
    if (nColNum < 0 || nRowNum < 0) {
        vx::ShowMessageBox("空文件，不予存盘");
        return;
    }
    WriteItems(ar, arCellText, static_cast<long long>(nRowNum) * nColNum, CString());
}

void CQxbbData::WriteReport(CArchive& ar) const {
    if (ar.IsLoading()) return;
    WriteFileHeader(ar);
    WriteCells(ar);
    const long long cells = nRowNum < 0 || nColNum < 0 ? 0 : static_cast<long long>(nRowNum) * nColNum;
    const long long points = nRowNum < 0 || nColNum < 0 ? 0 : (nRowNum + 1LL) * (nColNum + 1LL);
    for (long long i = 0; i < cells; ++i)
        ar << ItemOr(arAlign, i, Pair{}) << ItemOr(arSpanStart, i, Pair{}) << ItemOr(arSpanEnd, i, Pair{});
    WriteItems(ar, arBackColor, cells, 0xFFFFFF);
    WriteItems(ar, arNumFormat, cells, Pair{2, 2});
    WriteItems(ar, arLineStyle, points, Pair{1, 1});
    WriteItems(ar, arLineColor, points, Pair{0xC0C0C0, 0xC0C0C0});
    WriteItems(ar, arColWidth, nColNum, 300);
    WriteItems(ar, arRowHeight, nRowNum, 70);

    ar << nLpFact << nScrFact;
    ar << nCurCol << nCurRow;
    ar << nEditFirst << nCaretPos << nSelMode;
    ar << nTextSelAnchor << nTextSelEnd;
    ar << rcSel;
    WriteList(ar, arSelAreas);

    Pair paper = sizePaper;
    if (bIsRowFirst / 2 != 0) std::swap(paper.first, paper.second);
    ar << rectBound << rectStatic << paper;
    WriteList(ar, arColBreak);
    WriteList(ar, arRowBreak);
    ar << bIsRowFirst;

    ar << varTable.GetSize();
    for (int i = 0; i < varTable.GetSize(); ++i) {
        const CFormulaVar var = varTable.GetAt(i);
        ar << var.m_strName << var.m_strExpression << var.m_nType << var.m_strNote;
    }
}

BOOL CQxbbData::SaveFile(const CString& path, CString* refusal) {
    if (refusal) refusal->Empty();
    // The new file is written beside the old one and renamed over it once
    // whole. A file someone holds open is not replaced under them.
    const CString work = path + kSaveWorkSuffix;
    CFile file;
    CFileException error;
    // One left by a killed save goes even when this save is refused.
    vx::RemoveAbandonedWorkFile(work);
    // What the reader would refuse is not written over the report it has.
    const CString ext = GetFileExtension(path);
    if (ext == "KVR" || ext == "BSJ") {
        if (nRowNum <= 0 || nColNum <= 0) {
            Refuse(refusal, "空文件，不予存盘", vx::kMbIconWarning);
            return FALSE;
        }
        const CString problem = SizeProblem(nRowNum, nColNum);
        if (!problem.IsEmpty()) {
            Refuse(refusal, "报表“" + path + "”" + problem + "，不能存盘！", vx::kMbIconError);
            return FALSE;
        }
    }
    // Another workstation writing the work file holds its lock, and holds the
    // file's own lock from its rename until it closes it: either is a save
    // under way there, not a bad file name.
    const bool inUse = vx::IsFileInUse(path);
    if (inUse || !file.Open(work, CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive, &error)) {
        Refuse(refusal,
               inUse || error.m_cause == CFileException::sharingViolation ? BusyFileMessage(path, false)
                                                                          : CString(kInvalidFileName),
               vx::kMbIconWarning);
        return FALSE;
    }
    try {
        CArchive ar(&file, CArchive::store | CArchive::bNoFlushOnDelete, 4096);
        if (ext == "KVR") WriteReport(ar);
        else if (ext == "BSJ") WriteCells(ar);
        ar.Close();
        file.Flush();
        // Renamed while its lock is held: a save starting elsewhere meanwhile finds
        // the work file or the file itself held, and never takes the work file
        // this save is about to rename.
        if (std::rename(vx::NativePath(work).c_str(), vx::NativePath(path).c_str()) != 0)
            CFileException::Throw(CFileException::accessDenied, path);
        file.Close();
    } catch (CException&) {
        if (file.IsOpen()) file.Abort();
        ::DeleteFile(work);
        Refuse(refusal, kFailedToSave, vx::kMbIconWarning);
        return FALSE;
    }
    return TRUE;
}
