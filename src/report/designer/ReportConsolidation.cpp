/*
 * Finds source reports in other year files and adds their cells into a copy of a target report.
 * The summary program is scanned character by character; each closed block is executed at once,
 * its empty values filled from the target, and turned into references of the form
 * path/number/child. Open must come first, because it takes the opening texts and the number mask
 * that Run works on and the stored text that Store compares with. Run rebuilds its result from
 * those opening texts, and Store writes back only the program and settings, not the result.
 */
#include "report/designer/ReportConsolidation.h"

#include "platform/base/FileSystem.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/db/DbFiles.h"
#include "core/db/QxDbset.h"
#include "core/util/NumberFormat.h"
#include "core/util/PathHelpers.h"
#include "core/util/TextHelpers.h"
#include "formula/Caculate.h"
#include "platform/base/MessageBoxPort.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoException.h"
#include "platform/dao/SqlText.h"
#include "report/designer/QxbbDocCore.h"

namespace fs = std::filesystem;

// Indexed by the scale setting, so entry 3 reads one thousand times. The seven entries match the
// digits 0 to 6 that ReadStoredText accepts; a longer list needs a wider digit check there.
const char* const CReportConsolidation::kScaleTexts[7] = {"不缩小", "十  倍", "一百倍", "一千倍",
                                                          "一万倍", "十万倍", "百万倍"};

namespace {

const char kBlanks[] = " \t\r\n";
constexpr char kEsc = 27;

// The keywords of a block, in the order they are tried.
const char* const kKeywords[5] = {"文件", "账套位置", "年度", "母表号", "子表号"};
// Index kKeywords as well as the values and lines of a Block, so the order here and in kKeywords
// must stay the same.
enum { kFile, kFolders, kYears, kMothers, kChildren };

// Bytes taken by the character at i. A byte from 0x81 up leads a two-byte character of code page
// 936; stepping over both bytes keeps the second from being read as the start of a mark or
// keyword. A lead byte at the very end counts as one, so a caller never steps past the text.
int CharLength(const std::string& s, size_t i) {
    return (static_cast<unsigned char>(s[i]) >= 0x81 && i + 1 < s.size()) ? 2 : 1;
}

// Needs i <= s.size(), since compare throws beyond it. Near the end compare sees only the bytes
// left, so a word cut short there is simply unequal.
bool StartsAt(const std::string& s, size_t i, const char* word) {
    return s.compare(i, std::char_traits<char>::length(word), word) == 0;
}

bool AllDigits(const CString& text) {
    // Empty text is refused, which is how an open range such as "2020:" fails: SplitRange returns
    // an empty second half for it.
    if (text.IsEmpty()) return false;
    for (char c : text.str())
        if (c < '0' || c > '9') return false;
    return true;
}

CString LineError(int line, const char* what) {
    return FormatString("第%d行错误：\n\n%s", line, what);
}

// CR LF and lone CR as LF, tabs as blanks.
CString NormalizeLines(const CString& text) {
    CString t = text;
    // The pairs go first: replacing lone CRs before them would turn each CR LF into two line ends
    // and double the line numbers in error messages.
    t.Replace("\r\n", "\n");
    t.Replace('\r', '\n');
    t.Replace('\t', ' ');
    return t;
}

// Appends the references not yet listed in any letter case.
void AddUnique(std::vector<CString>& list, const CString& reference) {
    // The spelling listed first is kept. The search is linear, so building a list this way takes
    // time proportional to the square of its length.
    for (const CString& r : list)
        if (r.CompareNoCase(reference) == 0) return;
    list.push_back(reference);
}

// The folder and every folder below it, depth first; links are not followed.
// Folder and file names are code page 936 here and UTF-8 at the file system.
fs::path NativeOf(const CString& path) { return fs::path(vx::NativePath(path.GetString())); }

void CollectFolders(const CString& root, std::vector<CString>& folders) {
    std::error_code ec;
    // A root that is missing or is no folder adds nothing and raises no message, so a program may
    // name folders that exist on some machines only.
    if (!fs::is_directory(NativeOf(root), ec)) return;
    folders.push_back(root);
    fs::recursive_directory_iterator it(NativeOf(root), fs::directory_options::skip_permission_denied, ec);
    // An error while stepping ends the walk and keeps the folders already listed. A parent is
    // listed before its subfolders, and this order carries through to the references.
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        std::error_code kind;
        // The status of the entry itself, not of what it points to: a link to a folder is
        // therefore not listed, just as the iterator does not descend into it.
        const fs::file_status status = it->symlink_status(kind);
        if (!kind && fs::is_directory(status)) folders.push_back(vx::FromNativePath(it->path().string()));
    }
}

// The file of the folder whose name equals the name in any letter case; the
// exact name first. Empty when there is none or it is a folder.
CString FindFileNoCase(const CString& folder, const CString& name) {
    std::error_code ec;
    const fs::path exact = NativeOf(folder) / vx::NativePath(name.GetString());
    if (fs::is_regular_file(exact, ec)) return vx::FromNativePath(exact.string());
    for (fs::directory_iterator it(NativeOf(folder), ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        if (vx::FromNativePath(it->path().filename().string()).CompareNoCase(name) != 0) continue;
        std::error_code kind;
        if (it->is_regular_file(kind)) return vx::FromNativePath(it->path().string());
    }
    return CString();
}

// "a" or "a:b" split at the first ":".
void SplitRange(const CString& field, CString& first, CString& last) {
    // Without a colon both ends are the same, so "12" is handled as the range 12 to 12. In "1:2:3"
    // the second half is "2:3", which the digit checks of ExecuteBlock refuse.
    const int colon = field.Find(':');
    first = colon < 0 ? field : field.Left(colon);
    last = colon < 0 ? field : field.Mid(colon + 1);
}

// Replaces every "#XH" in any letter case.
CString ReplaceSerialMark(const CString& text, const CString& serial) {
    const std::string& s = text.str();
    std::string out;
    // Builds a new string instead of replacing in place, so a serial that itself holds the mark is
    // not expanded again.
    for (size_t i = 0; i < s.size();) {
        if (i + 3 <= s.size() && s[i] == '#' && (s[i + 1] == 'X' || s[i + 1] == 'x') &&
            (s[i + 2] == 'H' || s[i + 2] == 'h')) {
            out += serial.str();
            i += 3;
            continue;
        }
        const int n = CharLength(s, i);
        out.append(s, i, n);
        i += n;
    }
    return CString(out);
}

struct Block {
    CString values[5];
    int lines[5] = {-1, -1, -1, -1, -1};
};

struct CatalogRow {
    int number;
    CString reference;
};

// Runs one block; false with the message on a program error.
bool ExecuteBlock(const Block& block, const CReportConsolidation::Target& target,
                  std::vector<CString>& references, CString& error) {
    // An empty value means "as the target": its extension, the folder of its year file, its year,
    // its number and its child number. A block with no values at all thus looks for the target's
    // own number and child in its own folder tree.
    CString file = block.values[kFile].IsEmpty() ? target.extension : block.values[kFile];
    CString foldersText = block.values[kFolders];
    if (foldersText.IsEmpty()) foldersText = GetFolderPart(target.yearFile);
    CString years = block.values[kYears];
    // Counts on a file name of four digits, a dot and a three-character extension: for "2023.abc"
    // the last eight characters are the whole name and the first four of them are "2023".
    if (years.IsEmpty()) years = target.yearFile.Right(8).Left(4);
    CString mothers = block.values[kMothers];
    if (mothers.IsEmpty()) mothers.Format("%d", target.reportNo);
    CString storedChild = target.childNo;
    // The catalogue separates child levels with a backslash while references and the target use
    // "/". Patterns are built in the catalogue's form and the rows found are turned back below.
    storedChild.Replace('/', '\\');
    CString children = block.values[kChildren];
    if (children.IsEmpty()) children = storedChild;
    // The last level of the child number: for "01\003" it is "003". This is what "#XH" stands for
    // in a child pattern.
    const CString serial = GetField(storedChild, CountFields(storedChild, '\\') - 1, '\\');

    std::vector<CString> folders;
    for (int f = 0, n = CountFields(foldersText, ';'); f < n; ++f) {
        CString folder = NormalizeSeparators(TrimChars(GetField(foldersText, f, ';'), kBlanks));
        if (folder.GetLength() > 1 && folder[folder.GetLength() - 1] == '/') folder = folder.Left(folder.GetLength() - 1);
        if (!folder.IsEmpty()) CollectFolders(folder, folders);
    }

    // Folders outermost, then years, then mother numbers, which fixes the order of the references
    // and opens each year file once per year field that covers it. Values are checked as they are
    // reached: with no folder found, a faulty year goes unreported, and a faulty mother number
    // shows up only after a year file has been opened.
    for (const CString& folder : folders) {
        for (int y = 0, ny = CountFields(years, ';'); y < ny; ++y) {
            const CString field = GetField(years, y, ';');
            if (field.IsEmpty()) continue;
            CString first, last;
            SplitRange(field, first, last);
            // Exactly four digits at both ends keep the numbers within int and the loop below to
            // at most 10000 years. "2020:2023" passes and tries four files; "2023:2020" and
            // "20:23" stop the program.
            if (first.GetLength() != 4 || last.GetLength() != 4 || !AllDigits(first) || !AllDigits(last) ||
                TextToInt(first) > TextToInt(last)) {
                error = LineError(block.lines[kYears] + 1, "年度错误！");
                return false;
            }
            for (int year = TextToInt(first); year <= TextToInt(last); ++year) {
                const CString path = FindFileNoCase(folder, FormatString("%04d.%s", year, file.GetString()));
                // A folder without this year's file is normal, as every subfolder is tried for
                // every year. A file that exists but does not open gets a message, and the run
                // goes on with the next year.
                if (path.IsEmpty()) continue;
                CDaoDatabase db;
                if (!OpenDatabase(&db, path)) {
                    vx::ShowMessageBox(FormatString("打开数据库%s失败！", path.GetString()), vx::kMbIconInformation);
                    continue;
                }
                std::vector<CatalogRow> rows;
                for (int m = 0, nm = CountFields(mothers, ';'); m < nm; ++m) {
                    const CString mother = GetField(mothers, m, ';');
                    if (mother.IsEmpty()) continue;
                    CString low, high;
                    SplitRange(mother, low, high);
                    // Report numbers are ints: more than nine digits is no report number.
                    if (!AllDigits(low) || !AllDigits(high) || low.GetLength() > 9 || high.GetLength() > 9 ||
                        TextToInt(low) > TextToInt(high)) {
                        error = LineError(block.lines[kMothers] + 1, "母表号错误！");
                        return false;
                    }
                    // One query for the range; each number's rows then in the order of the child fields.
                    std::vector<CatalogRow> range;
                    for (int c = 0, nc = CountFields(children, ';'); c < nc; ++c) {
                        CString pattern = TrimChars(GetField(children, c, ';'), kBlanks);
                        pattern.Replace(".", storedChild);
                        if (!storedChild.IsEmpty()) pattern = ReplaceSerialMark(pattern, serial);
                        pattern.Replace('/', '\\');
                        if (pattern.IsEmpty()) continue;
                        try {
                            QX_Dbset rs(1, 0, 3, &db);
                            rs.m_LongName[0] = "nNo";
                            // The three rtrim columns have no alias, so they are read under the
                            // names the Jet engine gives unnamed expressions, numbered by their
                            // position in the Select. Moving a column in the query means changing
                            // these names too.
                            rs.m_TextName[0] = "Expr1001";
                            rs.m_TextName[1] = "Expr1002";
                            rs.m_TextName[2] = "Expr1003";
                            rs.Open(AFX_DAO_USE_DEFAULT_TYPE,
                                    FormatString("Select nNo,rtrim(sSubNo),rtrim(sNa),rtrim(srptNo) From bbInfo7 Where "
                                                 "nNo>=%d And nNo<=%d And Rtrim(sSubNo) Like %s Order By nNo,sSubNo",
                                                 TextToInt(low), TextToInt(high), SqlQuote(pattern).GetString()));
                            for (; !rs.IsEOF(); rs.MoveNext()) {
                                CString child = rs.m_Text[0];
                                child.Replace('\\', '/');
                                range.push_back({static_cast<int>(rs.m_Long[0]),
                                                 FormatString("%s/%d/%s", path.GetString(),
                                                              static_cast<int>(rs.m_Long[0]), child.GetString())});
                            }
                            rs.Close();
                        } catch (CDaoException&) {
                            // A year file without report tables has no source for the program.
                        }
                    }
                    // The stable sort groups by report number without disturbing the order of the
                    // child fields. With numbers 1:2 and children "B;A" the queries yield 1B, 2B,
                    // 1A, 2A, and the sort gives 1B, 1A, 2B, 2A.
                    std::stable_sort(range.begin(), range.end(),
                                     [](const CatalogRow& a, const CatalogRow& b) { return a.number < b.number; });
                    for (const CatalogRow& r : range) AddUnique(references, r.reference);
                }
            }
        }
    }
    return true;
}

}  // namespace

CString CReportConsolidation::DefaultProgram(const CString& extension) {
    return "开始\r\n  文件 " + extension + " //在此输入要汇总的文件类型标识\r\n"
           "  账套位置  //请在此处输入要汇总的账套位置\r\n"
           "  年度    //请在此处输入要汇总的年份\r\n"
           "  母表号  //请在此处输入要汇总的母表号\r\n"
           "  子表号  //请在此处输入要汇总的子表号\r\n"
           "结束\r\n";
}

void CReportConsolidation::ReadStoredText(const CString& stored, int& scale, int& decimals, bool& clear,
                                          CString& program) {
    scale = kDefaultScale;
    decimals = kDefaultDecimals;
    clear = true;
    const int esc = stored.Find(kEsc);
    program = esc < 0 ? stored : stored.Mid(esc + 1);
    // Settings count only when exactly three characters precede the byte 27; otherwise the
    // defaults stay, though the program is still taken from behind that byte. "340" before it
    // gives scale 3, decimals 4 and no clearing.
    if (esc != 3) return;
    auto digit = [&](int i, int fallback) {
        const char c = stored[i];
        // A character outside 0 to 6 falls back to its own default without affecting the other
        // settings.
        return (c >= '0' && c <= '6') ? c - '0' : fallback;
    };
    scale = digit(0, kDefaultScale);
    decimals = digit(1, kDefaultDecimals);
    clear = stored[2] != '0';
}

CString CReportConsolidation::BuildStoredText(const CString& program, int scale, int decimals, bool clear) {
    // Scale and decimals must each be one digit from 0 to 6. A second digit would move the byte 27
    // from position 3, and ReadStoredText would then return the defaults.
    if (scale == kDefaultScale && decimals == kDefaultDecimals && clear) return program;
    return FormatString("%d%d%d%c", scale, decimals, clear ? 1 : 0, kEsc) + program;
}

bool CReportConsolidation::RunProgram(const CString& program, const Target& target, std::vector<CString>& references,
                                      CString& error) {
    const std::string s = NormalizeLines(program).str();
    int line = 0;
    bool inBlock = false, lineComment = false, blockComment = false;
    int current = -1;
    Block block;
    bool ok = true;
    // Each turn either consumes a mark or keyword and continues, or falls through to the bottom,
    // which counts a line end and steps over one character. Comments are tested before keywords,
    // so a keyword inside a comment has no effect. A block still open at the end of the text is
    // never executed and gives no error.
    for (size_t i = 0; i < s.size() && ok;) {
        if (blockComment) {
            if (StartsAt(s, i, "*/")) {
                blockComment = false;
                i += 2;
                continue;
            }
        } else if (lineComment) {
            if (s[i] == '\n') lineComment = false;
        } else if (StartsAt(s, i, "/*")) {
            blockComment = true;
            i += 2;
            continue;
        } else if (StartsAt(s, i, "//")) {
            lineComment = true;
            i += 2;
            continue;
        } else if (StartsAt(s, i, "开始")) {
            if (inBlock) {
                error = LineError(line + 1, "“开始”无“”配对！");
                ok = false;
                break;
            }
            inBlock = true;
            // Drops whatever was gathered outside a block, so a value never carries over from an
            // earlier block.
            block = Block();
            current = -1;
            i += 4;
            continue;
        } else if (StartsAt(s, i, "结束")) {
            if (!inBlock) {
                error = LineError(line + 1, "“结束”无“开始”配对！");
                ok = false;
                break;
            }
            // A failing block clears ok, which ends the loop; references added by it or by earlier
            // blocks are still made unique below and handed back.
            ok = ExecuteBlock(block, target, references, error);
            inBlock = false;
            current = -1;
            i += 4;
            continue;
        } else {
            int matched = -1;
            // Keywords are recognised anywhere, even in the middle of a value, so a folder name
            // containing one of them would be split there.
            for (int k = 0; k < 5 && matched < 0; ++k)
                if (StartsAt(s, i, kKeywords[k])) matched = k;
            if (matched >= 0) {
                current = matched;
                block.lines[matched] = line;
                i += std::char_traits<char>::length(kKeywords[matched]);
                continue;
            }
            if (s[i] != ' ' && s[i] != '\n') {
                if (current < 0) {
                    error = LineError(line + 1, "无先导词！");
                    ok = false;
                    break;
                }
                // Appended one character at a time, so blanks and line ends inside a value
                // disappear, and a keyword repeated in a block adds to its earlier value.
                block.values[current] += CString(s.substr(i, CharLength(s, i)));
            }
        }
        if (s[i] == '\n') ++line;
        i += CharLength(s, i);
    }
    // Covers the whole list, including entries the caller passed in and references found by
    // several blocks.
    std::vector<CString> unique;
    for (const CString& r : references) AddUnique(unique, r);
    references.swap(unique);
    return ok;
}

std::vector<CString> CReportConsolidation::SplitSourceList(const CString& text) {
    std::vector<CString> references;
    const CString t = NormalizeLines(text);
    for (int i = 0, n = CountFields(t, '\n'); i < n; ++i) {
        const CString line = TrimChars(GetField(t, i, '\n'), kBlanks);
        if (!line.IsEmpty()) AddUnique(references, line);
    }
    return references;
}

void CReportConsolidation::Open(const CQxbbDocCore& doc, const Target& target) {
    m_target = target;
    m_strStored = doc.m_grid.sStyleText;
    ReadStoredText(m_strStored, m_nScale, m_nDecimals, m_bClear, m_strProgram);
    m_strDefault = DefaultProgram(target.extension);
    // The stored text is set to the default as well, so that Store sees no change when an
    // untouched default program comes back.
    if (CCaculate::IsBlankText(m_strProgram.str())) {
        m_strProgram = m_strDefault;
        m_strStored = m_strDefault;
    }
    CStringArray texts;
    doc.GetLayerTexts(texts, doc.m_bChildTable ? CQxbbDocCore::kChildText : CQxbbDocCore::kMotherText);
    m_opening.SetCells(target.name, doc.m_grid.nRowNum, doc.m_grid.nColNum, texts);
    m_mask.SetSize(doc.m_grid.arNumFormat.GetSize());
    // Only the first number of each format is kept. A negative one marks a cell that Run leaves
    // out of the clearing.
    for (INT_PTR i = 0; i < m_mask.GetSize(); ++i) m_mask[i] = doc.m_grid.arNumFormat[i].first;
    m_result = m_opening;
}

bool CReportConsolidation::Run(const std::vector<CString>& references) {
    if (references.empty()) {
        vx::ShowMessageBox("无可汇总的报表！", vx::kMbIconError);
        return false;
    }
    m_result = m_opening;
    // Empties cells that hold a number, so the sums do not start from the target's old figures;
    // headings and other texts stay. Without clearing, the sources are added on top of what the
    // target shows. Cells beyond the end of the mask are treated as clearable.
    if (m_bClear) {
        for (int i = 0; i < m_result.GetCellCount(); ++i) {
            if (i < m_mask.GetSize() && m_mask[i] < 0) continue;
            const CString text = m_result.GetCell(i);
            if (text.IsEmpty() || IsNumberText(text)) m_result.SetCell(i, CString());
        }
    }
    if (!m_target.inDatabase || m_target.reportNo < 0 || m_target.childNo.IsEmpty()) {
        vx::ShowMessageBox("目标表号有误！", vx::kMbIconError);
        return false;
    }
    // The two questions differ in what a Yes does: for a report that cannot be opened it skips
    // that report, for one of another size it adds the report anyway. A No to either ends the run
    // with the sums so far in m_result, so GetResult is to be used only after true.
    for (const CString& reference : references) {
        CReportSnapshot source;
        if (!source.Load(reference)) {
            if (vx::ShowMessageBox(reference + "\n无法打开此报表！继续吗？", vx::kMbYesNo | vx::kMbIconQuestion) ==
                vx::kIdYes)
                continue;
            return false;
        }
        if (source.m_nRowNum != m_result.m_nRowNum || source.m_nColNum != m_result.m_nColNum) {
            const CString question = "源 报 表：" + reference +
                                     FormatString("\n\t%d行\t%d栏\n", source.m_nRowNum, source.m_nColNum) +
                                     "目标报表：" + m_target.name +
                                     FormatString("\n\t%d行\t%d栏\n", m_result.m_nRowNum, m_result.m_nColNum) +
                                     "本报表和目标报表的行、栏不相等，\n" + "\t本报表参与汇总吗？";
            if (vx::ShowMessageBox(question, vx::kMbYesNo | vx::kMbIconQuestion) != vx::kIdYes) return false;
        }
        m_result.AddCells(source, m_mask, m_nScale, m_nDecimals);
    }
    return true;
}

bool CReportConsolidation::Store(CQxbbDocCore& doc, const CString& program, bool ask) const {
    const CString result = BuildStoredText(program, m_nScale, m_nDecimals, m_bClear);
    // The comparison is with the text as opened, which this const method does not update: a second
    // call with the same program stores it again.
    if (result == m_strStored) return false;
    if (ask && vx::ShowMessageBox("汇总程序被改变，认可吗？", vx::kMbYesNo | vx::kMbIconQuestion) != vx::kIdYes)
        return false;
    doc.m_nChanges[9] = 1;
    const CString trimmed = TrimChars(result, kBlanks);
    // The plain default program is stored as empty text, so it is generated afresh from the
    // extension at the next opening. With changed settings the digits in front make the texts
    // differ, and the program is stored in full.
    doc.m_grid.sStyleText = trimmed.CompareNoCase(TrimChars(m_strDefault, kBlanks)) == 0 ? CString() : trimmed;
    return true;
}
