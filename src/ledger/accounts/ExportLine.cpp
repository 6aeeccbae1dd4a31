/*
 * Builds one line of an export file field by field in m_line, writes it out, and reuses the same
 * object for the next line. Text, Number and Integer each call Separate first, so a TAB stands
 * before every field but the first, and WriteTo ends the line and resets that state. Create has to
 * open the file before WriteTo is used, and Finish closes it after the last line.
 */
#include "ledger/accounts/ExportLine.h"

#include <cctype>
#include <cmath>
#include <charconv>
#include <cstdlib>
#include <cstring>

#include "core/util/TextFile.h"
#include "core/util/TextHelpers.h"
#include "platform/base/DecimalRounding.h"
#include "platform/base/FileException.h"
#include "platform/base/MessageBoxPort.h"

void CExportLine::Separate() {
    // The flag, not the length of m_line, records that a field was written, so a first field that
    // formats to nothing is still followed by a TAB.
    if (!m_bEmpty) m_line += '\t';
    m_bEmpty = false;
}

void CExportLine::Text(const CString& text) {
    Separate();
    m_line += '"';
    m_line += text;
    m_line += '"';
}

namespace {

// The decimals of a fixed format "%.<n>lf" or "%lf" (six); -1 for any other format.
int FixedDecimals(const char* format) {
    if (std::strcmp(format, "%lf") == 0) return 6;
    if (format[0] != '%' || format[1] != '.' || !std::isdigit(static_cast<unsigned char>(format[2]))) return -1;
    int decimals = 0, i = 2;
    // Stopping once decimals reaches 100 keeps the int from overflowing: "%.1000lf" stops after
    // "100" with "0lf" left over, so the answer is -1 and Number falls back to Format.
    for (; std::isdigit(static_cast<unsigned char>(format[i])) && decimals < 100; ++i)
        decimals = decimals * 10 + (format[i] - '0');
    return std::strcmp(format + i, "lf") == 0 ? decimals : -1;
}

}  // namespace

void CExportLine::Number(const char* format, double value) {
    Separate();
    // A fixed format's figure is rounded as a page shows it and a save stores it.
    const int decimals = FixedDecimals(format);
    if (decimals >= 0 && std::isfinite(value)) {
        m_line.str().append(vx::RoundedFixed(value, decimals));
        return;
    }
    CString s;
    s.Format(format, value);
    m_line += s;
}

void CExportLine::Integer(int value) {
    Separate();
    char digits[16];
    // Sixteen bytes hold any 32-bit int ("-2147483648" takes 11), so the conversion cannot run out
    // of room and r.ec needs no test.
    const std::to_chars_result r = std::to_chars(digits, digits + sizeof digits, value);
    m_line.str().append(digits, r.ptr);
}

void CExportLine::WriteTo(CTextFile& file) {
    m_line += "\r\n";
    file.WriteText(m_line, FALSE);
    m_line.Empty();
    m_bEmpty = true;
}

bool CExportLine::Create(CTextFile& file, const CString& folder, const CString& name, const CString& failure) {
    CString path = folder;
    // Folders given as "out" and "out/" both lead to "out/name".
    path.TrimRight("/\\");
    path += "/" + name;
    CFileException error;
    if (file.Open(path, CFile::modeCreate | CFile::modeWrite, TRUE, &error)) return true;
    vx::ShowMessageBox(failure, vx::kMbOk | vx::kMbIconError);
    return false;
}

void CExportLine::Finish(CTextFile& file, const CString& failure) {
    try {
        file.Close();
    } catch (const CFileException&) {
        vx::ShowMessageBox(failure, vx::kMbOk | vx::kMbIconError);
    }
}

CString CExportLine::AccountCode(const CString& code, const CArray<int, int>& widths) {
    CString out;
    const int levels = CountFields(code, '-');
    for (int j = 0; j < levels; ++j) {
        const long value = std::atol(GetField(code, j, '-').GetString());
        if (value == 0) continue;
        CString digits;
        digits.Format("%ld", value);
        // With widths 4, 2, 2 the code "1002-5-0" gives "1002" + "05" + nothing, that is "100205";
        // 12345 at width 4 gives "2345". A level beyond the widths keeps its own length.
        const int width = j < widths.GetSize() ? widths[j] : digits.GetLength();
        if (digits.GetLength() > width)
            digits = digits.Right(width);
        else
            while (digits.GetLength() < width) digits = "0" + digits;
        out += digits;
    }
    return out;
}
