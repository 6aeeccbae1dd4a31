#include "payroll/EmployeeClipboard.h"

#include "platform/base/StringArray.h"

namespace vx::payroll {

namespace {

// The pieces of a text: each text up to a line feed, found character by
// character (a lead byte takes the byte after it) in one pass; the length
// consumed.
int SplitLines(const CString& text, CStringArray& pieces) {
    const char* bytes = text.GetString();
    int start = 0;
    for (int at = 0; at < text.GetLength(); at += text.CharLengthAt(at)) {
        if (bytes[at] != '\n') continue;
        pieces.Add(CString(bytes + start, at - start));
        start = at + 1;
    }
    return start;
}

}  // namespace

CString EmployeeClipboardText(const CString& path, const CString& month, const CGzMenRecordArray& employees) {
    CString text = path + "\n" + month + "\n";
    for (INT_PTR i = 0; i < employees.GetSize(); ++i) {
        const CGzMenRecord& r = employees[i];
        text += r.KNO + "\n" + r.NA + "\n" + r.BANK + "\n";
    }
    return text;
}

bool ParseEmployeeClipboard(const CString& text, CString& path, CString& month, CGzMenRecordArray& employees) {
    path.Empty();
    month.Empty();
    employees.RemoveAll();
    // The writer ends every text with a line feed: bytes after the last one
    // (or a line feed taken as the second byte of a character) are no whole text.
    CStringArray pieces;
    if (SplitLines(text, pieces) != text.GetLength()) return false;
    if (pieces.GetSize() < 2 || (pieces.GetSize() - 2) % 3 != 0) return false;
    path = pieces[0];
    month = pieces[1];
    for (INT_PTR i = 2; i + 2 < pieces.GetSize(); i += 3) {
        CGzMenRecord r;
        r.KNO = pieces[i];
        r.NA = pieces[i + 1];
        r.BANK = pieces[i + 2];
        employees.Add(r);
    }
    return true;
}

CString FitEmployeeCode(CString code, int length) {
    if (length < 1) return code;
    if (code.GetLength() > length) return code.Right(length);
    while (code.GetLength() < length) code = "0" + code;
    return code;
}

}  // namespace vx::payroll
