/*
 * Serialises report content into a memory file through an archive, then copies the bytes out for
 * the caller or saves them to disk. The format has no field names, so order, item count and
 * integer width carry the meaning: one item added, dropped or moved shifts all that follows.
 * Report and child files share the same opening grid of counts and strings.
 */
#include "support/ReportFiles.h"

#include <fstream>

#include "platform/base/Archive.h"
#include "platform/base/MemFile.h"

namespace vxtest {

namespace {

// Writes exactly rows * columns strings whatever the vector holds: missing ones are empty, surplus
// ones are left out. The product is taken in 64 bits so that it cannot overflow int.
void WriteCells(CArchive& ar, int columns, int rows, const std::vector<CString>& cells) {
    ar << columns << rows;
    for (long long i = 0; i < static_cast<long long>(rows) * columns; ++i)
        ar << (i < static_cast<long long>(cells.size()) ? cells[static_cast<size_t>(i)] : CString());
}

std::string Bytes(CMemFile& file) {
    const ULONGLONG n = file.GetLength();
    std::string bytes(static_cast<size_t>(n), '\0');
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(n));
    return bytes;
}

void Save(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

std::string ReportFileBytes(const ReportFileContent& s) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar << s.mark << s.writePsd << s.readPsd;
        WriteCells(ar, s.columns, s.rows, s.cells);
        const int cells = s.rows * s.columns;
        // Points are grid corners, one more each way than the cells: 2 rows by 3 columns give 6
        // cells and 12 points.
        const int points = (s.rows + 1) * (s.columns + 1);
        for (int i = 0; i < cells; ++i) ar << 0 << 0 << 0 << 0 << 0 << 0;  // alignment, span start, span end
        for (int i = 0; i < cells; ++i) ar << 0xFFFFFF;
        for (int i = 0; i < cells; ++i) ar << s.numFormatFirst << 2;
        for (int i = 0; i < points; ++i) ar << 1 << 1;
        for (int i = 0; i < points; ++i) ar << 0 << 0;
        for (int i = 0; i < s.columns; ++i) ar << 300;
        for (int i = 0; i < s.rows; ++i) ar << 70;
        ar << s.lpFact << s.scrFact << s.curCol << s.curRow;
        ar << 0 << 0 << 0 << 0 << 0;  // editor state
        ar << 0 << 0 << 0 << 0;       // selection corners
        // The area count, 0 or 1; the values follow without a length, so selArea must hold exactly
        // four when given.
        ar << static_cast<int>(s.selArea.empty() ? 0 : 1);
        for (int v : s.selArea) ar << v;
        ar << 200 << 250 << 200 << 200 << 1 << 2 << 1 << 1;
        // Integer division: 0 and 1 write width first, 2 and 3 write length first.
        if (s.isRowFirst / 2 != 0) ar << s.paperLength << s.paperWidth;
        else ar << s.paperWidth << s.paperLength;
        ar << static_cast<int>(s.columnBreaks.size());
        for (int v : s.columnBreaks) ar << v;
        ar << static_cast<int>(s.rowBreaks.size());
        for (int v : s.rowBreaks) ar << v;
        ar << s.isRowFirst;
        ar << static_cast<int>(s.variables.size());
        for (const ReportVariable& v : s.variables) ar << v.name << v.expression << v.type << v.note;
        // Closing flushes the archive's buffer into the memory file, which must happen before
        // Bytes reads it.
        ar.Close();
    }
    return Bytes(file);
}

void WriteReportFile(const std::string& path, const ReportFileContent& content) { Save(path, ReportFileBytes(content)); }

void WriteChildFile(const std::string& path, int columns, int rows, const std::vector<CString>& cells) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        WriteCells(ar, columns, rows, cells);
        ar.Close();
    }
    Save(path, Bytes(file));
}

}  // namespace vxtest
