#include "ledger/accounts/ExportLine.h"

#include <cstdlib>

#include "core/util/TextFile.h"
#include "core/util/TextHelpers.h"
#include "platform/base/FileException.h"
#include "platform/base/MessageBoxPort.h"

void CExportLine::Separate() {
    if (!m_bEmpty) m_line += '\t';
    m_bEmpty = false;
}

void CExportLine::Text(const CString& text) {
    Separate();
    m_line += '"';
    m_line += text;
    m_line += '"';
}

void CExportLine::Number(const char* format, double value) {
    Separate();
    CString s;
    s.Format(format, value);
    m_line += s;
}

void CExportLine::Integer(int value) {
    Separate();
    CString s;
    s.Format("%d", value);
    m_line += s;
}

void CExportLine::WriteTo(CTextFile& file) {
    m_line += "\r\n";
    file.WriteText(m_line, FALSE);
    m_line.Empty();
    m_bEmpty = true;
}

bool CExportLine::Create(CTextFile& file, const CString& folder, const CString& name, const CString& failure) {
    CString path = folder;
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
        const int width = j < widths.GetSize() ? widths[j] : digits.GetLength();
        if (digits.GetLength() > width)
            digits = digits.Right(width);
        else
            while (digits.GetLength() < width) digits = "0" + digits;
        out += digits;
    }
    return out;
}
