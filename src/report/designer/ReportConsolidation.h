#pragma once
// The report consolidation without a window: the stored form of its settings
// and summary program, the summary program that lists source reports in
// other year files, and the run that adds the sources into a copy of the
// target's texts.
//
//  1. Stored text (the grid's sStyleText): the program alone while the
//     settings are the defaults (scale 0, decimals 2, clearing on), else the
//     three digits scale, decimals, clearing, the byte 27 and the program.
//     An empty stored text stands for the default program.
//  2. The summary program: blocks "开始" ... "结束" of the keywords 文件,
//     账套位置, 年度, 母表号, 子表号, each followed by its value (blanks and
//     line ends never reach a value); "//" and "/* */" comments anywhere.
//     Keywords and "#XH" are found in any letter case; values keep theirs,
//     because folder names on this system do, and year files are matched
//     without regard to the case of their names.
//  3. Folder walks list a folder and every folder below it, depth first, and
//     never follow a link, so a link back into a walked folder ends nowhere.
//  4. Mother numbers and child patterns reach SQL as a number range and one
//     SqlQuote'd Like pattern (its * and ? stay a pattern), so a program from
//     another firm can only ever select catalogue rows. A range of mother
//     numbers is one query.
//  5. A program error stops the scan with its message; the references found
//     before it stay. Scanning any text ends with references or a message.
//  6. Each run starts from the target's texts as the consolidation opened,
//     so a run that stopped part-way leaves nothing behind for the next.
//  7. Messages and questions go through the message-box port.

#include <vector>

#include "formula/ReportSnapshot.h"
#include "platform/base/Array.h"
#include "platform/base/String.h"

class CQxbbDocCore;

class CReportConsolidation {
public:
    static constexpr int kDefaultScale = 0;
    static constexpr int kDefaultDecimals = 2;
    static const char* const kScaleTexts[7];

    // What the program's defaults and the run need of the target and the
    // application.
    struct Target {
        CString name;          // the reference shown as 目标报表
        bool inDatabase = false;
        int reportNo = 0;
        CString childNo;       // "/" between levels
        CString yearFile;      // the open year file's path
        CString extension;     // the year files' extension
    };

    // The program generated when the stored one is blank.
    static CString DefaultProgram(const CString& extension);
    // Splits a stored text (design note 1).
    static void ReadStoredText(const CString& stored, int& scale, int& decimals, bool& clear, CString& program);
    // The stored form of the program and settings, before trimming.
    static CString BuildStoredText(const CString& program, int scale, int decimals, bool clear);

    // Runs the summary program: appends the references found; false with
    // the message (shown by the caller as an error) when it stopped.
    static bool RunProgram(const CString& program, const Target& target, std::vector<CString>& references,
                           CString& error);
    // The references of a source list: one a line, blank lines dropped,
    // duplicates (in any case) once.
    static std::vector<CString> SplitSourceList(const CString& text);

    // Takes the target's texts (child values of a child table, else the
    // mother texts) and number formats, and the stored settings and program.
    void Open(const CQxbbDocCore& doc, const Target& target);

    // The consolidation of the references into a copy of the opening texts
    // (design note 6): true when every reference was taken, the result in
    // GetResult(); false when the run ended with a message or a No.
    bool Run(const std::vector<CString>& references);
    const CReportSnapshot& GetResult() const { return m_result; }

    // Stores the program and settings into the document when they differ
    // from the stored text as opened; with ask, only after Yes to the
    // question. True when the document was changed (change counter 9).
    bool Store(CQxbbDocCore& doc, const CString& program, bool ask) const;

    int m_nScale = kDefaultScale;
    int m_nDecimals = kDefaultDecimals;
    bool m_bClear = true;
    CString m_strProgram;
    CString m_strStored;   // the stored text as opened
    CString m_strDefault;  // the default program (compared when storing)

private:
    Target m_target;
    CReportSnapshot m_opening;  // the target's texts as opened
    CReportSnapshot m_result;
    CArray<int, int> m_mask;    // minimum decimals per target cell
};
