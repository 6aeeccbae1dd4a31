#pragma once
// CExportLine: one line of the electronic-ledger text files, and the rules the
// ledger's exports share.
//
//  1. A file is UTF-16 little-endian text starting with the byte order mark;
//     fields are separated by one TAB, texts are enclosed in double quotes,
//     numbers are bare; a line ends with CR LF after its last field.
//  2. An exported account code drops the '-' separators: each segment, read
//     as an integer, is written with leading zeros to its level's width (a
//     longer number keeps its last digits); a segment of value 0 is empty.
//  3. An exported item code is the item code without its group digit.
//  4. A file that cannot be created, or not be put in place once written,
//     shows its message and is skipped; the export goes on.

#include "platform/base/Array.h"
#include "platform/base/String.h"

class CTextFile;

class CExportLine {
public:
    void Text(const CString& text);
    // A number written with the printf format; a fixed one ("%.2lf", "%lf") rounds
    // as a page shows the figure (RoundDouble, halves away from zero).
    void Number(const char* format, double value);
    void Integer(int value);
    // Writes the line with its CR LF and starts an empty one.
    void WriteTo(CTextFile& file);
    const CString& GetLine() const { return m_line; }

    // Creates folder/name for writing in UTF-16; FALSE after showing failure.
    static bool Create(CTextFile& file, const CString& folder, const CString& name, const CString& failure);
    // Puts the written file in place; when that fails, shows failure and
    // leaves no partial file (invariant 4).
    static void Finish(CTextFile& file, const CString& failure);
    // Invariant 2.
    static CString AccountCode(const CString& code, const CArray<int, int>& widths);
    // Invariant 3.
    static CString ItemCode(const CString& code) { return code.Mid(1); }

private:
    void Separate();
    CString m_line;
    bool m_bEmpty = true;
};
