/*
 * Saves an in-memory workbook through libxlsxwriter, whose functions are reached by pointers
 * looked up at run time. Save gets those pointers from LoadWriter, then writes the sheets one
 * after another, taking a shared format for each cell's style, and finally renames the finished
 * temporary file over the target. Formula results are computed here too: ValueOf, Evaluate and
 * FormulaReader call one another, passing a depth that stops circular references. The library name
 * and the load results are shared by the process under one mutex.
 */
#include "platform/base/Workbook.h"

#include <dlfcn.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <strings.h>
#include <unistd.h>

#include "platform/base/CodePage.h"

namespace vx {

namespace {

// Read by IsWorkbookWriterAvailable alone; Save goes by whether the library loads.
bool g_writerAvailable = true;

// The writer library is opened at the first save (or availability check), not
// at start: it brings the crypto library with it, whose loading and relocation
// the start of the program would otherwise pay for every time.
#define VX_WRITER_CALLS(X)                                                                              \
    X(workbook_new_opt) X(workbook_add_format) X(workbook_add_worksheet) X(workbook_close)              \
    X(format_set_font_name) X(format_set_font_size) X(format_set_bold) X(format_set_italic)             \
    X(format_set_underline) X(format_set_align) X(format_set_text_wrap) X(format_set_num_format)        \
    X(format_set_left) X(format_set_top) X(format_set_right) X(format_set_bottom)                       \
    X(worksheet_set_column) X(worksheet_set_row) X(worksheet_merge_range) X(worksheet_write_number)     \
    X(worksheet_write_boolean) X(worksheet_write_string) X(worksheet_write_formula_num)                 \
    X(worksheet_write_blank) X(lxw_strerror)

// The call list expands twice, here into typed pointers and in LoadWriter into lookups, so a new
// library call needs just one more entry in the list. decltype takes the signature from the
// library's header without linking to the function.
struct WriterCalls {
#define VX_WRITER_POINTER(name) decltype(&::name) name = nullptr;
    VX_WRITER_CALLS(VX_WRITER_POINTER)
#undef VX_WRITER_POINTER
};

// Guards g_writerLibrary and g_writerLoads, which both loading and renaming touch.
std::mutex g_writerMutex;
const char kWriterSoname[] = "libxlsxwriter.so.4";
std::string g_writerLibrary = kWriterSoname;
// Per library name tried: the calls, or null when it could not be opened or lacks one.
std::map<std::string, std::unique_ptr<WriterCalls>> g_writerLoads;

// Tries a given library name once per process and remembers failure as a null entry, so a library
// installed later under the same name is not noticed until restart. The returned pointer stays
// valid after the lock is released, because entries are not erased and the map holds the calls by
// unique_ptr.
const WriterCalls* LoadWriter() {
    std::lock_guard<std::mutex> lock(g_writerMutex);
    auto found = g_writerLoads.find(g_writerLibrary);
    if (found != g_writerLoads.end()) return found->second.get();
    std::unique_ptr<WriterCalls> calls;
    // Kept open for the life of the program: formats and sheets point into it.
    if (void* lib = dlopen(g_writerLibrary.c_str(), RTLD_NOW | RTLD_LOCAL)) {
        calls = std::make_unique<WriterCalls>();
        bool complete = true;
// One missing symbol rejects the library as a whole, so callers may use any pointer in the table
// without testing it.
#define VX_WRITER_LOOKUP(name)                                                         \
    calls->name = reinterpret_cast<decltype(&::name)>(dlsym(lib, #name));             \
    complete = complete && calls->name != nullptr;
        VX_WRITER_CALLS(VX_WRITER_LOOKUP)
#undef VX_WRITER_LOOKUP
        if (!complete) calls.reset();
    }
    return g_writerLoads.emplace(g_writerLibrary, std::move(calls)).first->second.get();
}

// A small reader of the formula forms that the exports write.
class FormulaReader {
public:
    FormulaReader(const Worksheet& sheet, const char* text, int depth) : m_sheet(sheet), m_p(text), m_depth(depth) {}

    // Succeeds only if the text is used up: in "A1+2x" the sum ends before the x, and the formula
    // is refused.
    bool Read(double& value) {
        if (!Sum(value)) return false;
        Skip();
        return *m_p == 0;
    }

private:
    void Skip() {
        while (*m_p == ' ') ++m_p;
    }
    // Precedence comes from the nesting Sum, Product, Unary, Primary. The loop folds from the
    // left, so 10-4-3 is (10-4)-3 = 3.
    bool Sum(double& v) {
        if (!Product(v)) return false;
        for (;;) {
            Skip();
            char op = *m_p;
            if (op != '+' && op != '-') return true;
            ++m_p;
            double r;
            if (!Product(r)) return false;
            v = op == '+' ? v + r : v - r;
        }
    }
    bool Product(double& v) {
        if (!Unary(v)) return false;
        for (;;) {
            Skip();
            char op = *m_p;
            if (op != '*' && op != '/') return true;
            ++m_p;
            double r;
            if (!Unary(r)) return false;
            // A division by zero makes the formula fail rather than yield infinity; ValueOf then
            // falls back to the number stored in the cell.
            if (op == '/' && r == 0) return false;
            v = op == '*' ? v * r : v / r;
        }
    }
    // Signs may repeat, as in --5, and bind tighter than * and /.
    bool Unary(double& v) {
        Skip();
        if (*m_p == '-' || *m_p == '+') {
            bool neg = *m_p++ == '-';
            if (!Unary(v)) return false;
            if (neg) v = -v;
            return true;
        }
        return Primary(v);
    }
    // A cell reference at the reading point; the point moves past it.
    bool Ref(int& row, int& col) {
        const char* start = m_p;
        while (*m_p == '$' || isalnum(static_cast<unsigned char>(*m_p))) ++m_p;
        if (ParseCellRef(CString(std::string(start, m_p - start).c_str()), row, col)) return true;
        // Puts the reading point back, so that a caller can try another form from the same place.
        m_p = start;
        return false;
    }
    // SUM is tested before references, since Ref would otherwise take its letters as the start of
    // a cell name.
    bool Primary(double& v) {
        Skip();
        if (*m_p == '(') {
            ++m_p;
            if (!Sum(v)) return false;
            Skip();
            return *m_p++ == ')';
        }
        if (isdigit(static_cast<unsigned char>(*m_p)) || *m_p == '.') {
            char* end;
            v = strtod(m_p, &end);
            m_p = end;
            return true;
        }
        if (strncasecmp(m_p, "SUM(", 4) == 0) {
            m_p += 4;
            v = 0;
            for (;;) {
                Skip();
                // An argument is first tried as a range, which needs a colon directly after the
                // first reference. Anything else is read again from here as an expression: in
                // SUM(A1:A3,B1*2) the second argument starts with a reference too, but rewinds and
                // goes through Sum.
                const char* save = m_p;
                int r1, c1, r2, c2;
                if (Ref(r1, c1) && *m_p == ':') {
                    ++m_p;
                    if (!Ref(r2, c2)) return false;
                    // The corners may come in any order: B3:A1 covers the same six cells as A1:B3.
                    for (int r = std::min(r1, r2); r <= std::max(r1, r2); ++r)
                        for (int c = std::min(c1, c2); c <= std::max(c1, c2); ++c) v += m_sheet.ValueOf(r, c, m_depth + 1);
                } else {
                    m_p = save;
                    double one;
                    if (!Sum(one)) return false;
                    v += one;
                }
                Skip();
                if (*m_p == ',') {
                    ++m_p;
                    continue;
                }
                return *m_p++ == ')';
            }
        }
        int row, col;
        if (Ref(row, col)) {
            // The extra level travels through ValueOf and Evaluate into the reader of the
            // referenced cell's formula.
            v = m_sheet.ValueOf(row, col, m_depth + 1);
            return true;
        }
        return false;
    }

    const Worksheet& m_sheet;
    const char* m_p;
    // How many references were followed to reach this formula.
    int m_depth;
};

// Merges line style and weight into the library's single border code. Continuous lines have four
// thicknesses, and an unset weight gives the thin one. Dashed kinds have just a normal and a
// medium form, so thick falls back to medium; dotted, double and slanted lines ignore the weight.
uint8_t BorderOf(const CellBorder& b) {
    bool medium = b.weight == kXlMedium, thick = b.weight == kXlThick;
    switch (b.lineStyle) {
        case kXlContinuous:
            return b.weight == kXlHairline ? LXW_BORDER_HAIR : thick ? LXW_BORDER_THICK : medium ? LXW_BORDER_MEDIUM
                                                                                             : LXW_BORDER_THIN;
        case kXlDash: return medium || thick ? LXW_BORDER_MEDIUM_DASHED : LXW_BORDER_DASHED;
        case kXlDot: return LXW_BORDER_DOTTED;
        case kXlDouble: return LXW_BORDER_DOUBLE;
        case kXlDashDot: return medium || thick ? LXW_BORDER_MEDIUM_DASH_DOT : LXW_BORDER_DASH_DOT;
        case kXlDashDotDot: return medium || thick ? LXW_BORDER_MEDIUM_DASH_DOT_DOT : LXW_BORDER_DASH_DOT_DOT;
        case kXlSlantDashDot: return LXW_BORDER_SLANT_DASH_DOT;
        default: return LXW_BORDER_NONE;
    }
}

// Unset and general alignment both end in LXW_ALIGN_NONE, which FormatCache takes as leaving the
// library's default.
uint8_t HAlignOf(int a) {
    switch (a) {
        case kXlLeft: return LXW_ALIGN_LEFT;
        case kXlCenter: return LXW_ALIGN_CENTER;
        case kXlRight: return LXW_ALIGN_RIGHT;
        case kXlFill: return LXW_ALIGN_FILL;
        case kXlJustify: return LXW_ALIGN_JUSTIFY;
        case kXlCenterAcrossSelection: return LXW_ALIGN_CENTER_ACROSS;
        case kXlDistributed: return LXW_ALIGN_DISTRIBUTED;
        default: return LXW_ALIGN_NONE;
    }
}

// Separate from HAlignOf because the constants for center, justify and distributed serve both
// directions, while the library has different codes for each.
uint8_t VAlignOf(int a) {
    switch (a) {
        case kXlTop: return LXW_ALIGN_VERTICAL_TOP;
        case kXlCenter: return LXW_ALIGN_VERTICAL_CENTER;
        case kXlBottom: return LXW_ALIGN_VERTICAL_BOTTOM;
        case kXlJustify: return LXW_ALIGN_VERTICAL_JUSTIFY;
        case kXlDistributed: return LXW_ALIGN_VERTICAL_DISTRIBUTED;
        default: return LXW_ALIGN_NONE;
    }
}

uint8_t UnderlineOf(int u) {
    switch (u) {
        case kXlUnderlineStyleSingle: return LXW_UNDERLINE_SINGLE;
        case kXlUnderlineStyleDouble: return LXW_UNDERLINE_DOUBLE;
        case kXlUnderlineStyleSingleAccounting: return LXW_UNDERLINE_SINGLE_ACCOUNTING;
        case kXlUnderlineStyleDoubleAccounting: return LXW_UNDERLINE_DOUBLE_ACCOUNTING;
        default: return LXW_UNDERLINE_NONE;
    }
}

// One format per distinct style.
class FormatCache {
public:
    // The workbook owns the formats and frees them on closing, so a cache serves one save and its
    // pointers must not be used after workbook_close.
    FormatCache(const WriterCalls& x, lxw_workbook* wb) : m_x(x), m_wb(wb) {}
    lxw_format* Get(const CellStyle& s) {
        // The \x01 keeps the two texts apart, so that a font "AB" without a number format differs
        // from a font "A" with format "B". Any style field applied below must also be part of the
        // key, or cells differing in that field would share the first one's format.
        std::string key = GbkToUtf8(s.fontName.str()) + '\x01' + GbkToUtf8(s.numberFormat.str());
        char tail[160];
        snprintf(tail, sizeof tail, "|%g|%d%d|%d|%d|%d|%d|%d%d|%d%d|%d%d|%d%d", s.fontSize, s.bold, s.italic,
                 s.underline, s.hAlign, s.vAlign, s.wrap, s.left.lineStyle, s.left.weight, s.top.lineStyle,
                 s.top.weight, s.right.lineStyle, s.right.weight, s.bottom.lineStyle, s.bottom.weight);
        key += tail;
        auto it = m_formats.find(key);
        if (it != m_formats.end()) return it->second;
        lxw_format* f = m_x.workbook_add_format(m_wb);
        if (!s.fontName.IsEmpty()) m_x.format_set_font_name(f, GbkToUtf8(s.fontName.str()).c_str());
        if (s.fontSize > 0) m_x.format_set_font_size(f, s.fontSize);
        if (s.bold) m_x.format_set_bold(f);
        if (s.italic) m_x.format_set_italic(f);
        if (UnderlineOf(s.underline) != LXW_UNDERLINE_NONE) m_x.format_set_underline(f, UnderlineOf(s.underline));
        if (HAlignOf(s.hAlign) != LXW_ALIGN_NONE) m_x.format_set_align(f, HAlignOf(s.hAlign));
        // Goes through the same setter as the horizontal alignment; the library tells the two
        // apart by the code's value, so neither call undoes the other.
        if (VAlignOf(s.vAlign) != LXW_ALIGN_NONE) m_x.format_set_align(f, VAlignOf(s.vAlign));
        if (s.wrap) m_x.format_set_text_wrap(f);
        if (!s.numberFormat.IsEmpty()) m_x.format_set_num_format(f, GbkToUtf8(s.numberFormat.str()).c_str());
        m_x.format_set_left(f, BorderOf(s.left));
        m_x.format_set_top(f, BorderOf(s.top));
        m_x.format_set_right(f, BorderOf(s.right));
        m_x.format_set_bottom(f, BorderOf(s.bottom));
        m_formats.emplace(key, f);
        return f;
    }

private:
    const WriterCalls& m_x;
    lxw_workbook* m_wb;
    std::map<std::string, lxw_format*> m_formats;
};

}  // namespace

// Looks up without inserting, unlike Cell, which creates a blank cell when there is none.
const WorkbookCell* Worksheet::FindCell(int row, int col) const {
    auto it = m_cells.find({row, col});
    return it == m_cells.end() ? nullptr : &it->second;
}

double Worksheet::ValueOf(int row, int col, int depth) const {
    const WorkbookCell* c = FindCell(row, col);
    if (!c) return 0;
    switch (c->kind) {
        case WorkbookCell::kNumber:
        case WorkbookCell::kBool: return c->number;
        // atof reads a leading number, so "12kg" counts as 12 and "abc" as 0.
        case WorkbookCell::kText: return atof(c->text);
        case WorkbookCell::kFormula: {
            double v;
            // A formula the reader cannot handle yields the number last stored in its cell.
            return Evaluate(c->text, v, depth) ? v : c->number;
        }
        default: return 0;
    }
}

// Levels 0 to 64 are evaluated. With A1 "=B1" and B1 "=A1", level 65 is refused, and ValueOf ends
// the recursion with that cell's stored number. A straight chain of references longer than this is
// cut in the same way.
BOOL Worksheet::Evaluate(const CString& formula, double& value, int depth) const {
    if (depth > 64 || formula.IsEmpty() || formula[0] != '=') return FALSE;  // 64: a reference cycle
    // The + 1 steps over the "=" checked above.
    FormulaReader reader(*this, formula.GetString() + 1, depth);
    return reader.Read(value) ? TRUE : FALSE;
}

Workbook::Workbook() {
    for (int i = 1; i <= 3; ++i) {
        CString name;
        name.Format("Sheet%d", i);
        m_sheets.push_back(std::make_unique<Worksheet>(name));
    }
}

Worksheet* Workbook::GetSheet(int index) {
    return index >= 1 && index <= GetSheetCount() ? m_sheets[index - 1].get() : nullptr;
}

BOOL Workbook::Save(const CString& path, CString& error) const {
    std::string target = GbkToUtf8(path.str());
    // In the target's own directory, so the final rename stays within one file system and can
    // replace the old file in a single step.
    std::string temp = target + ".~vxsave";
    const WriterCalls* x = LoadWriter();
    // Tested before any file is created, so there is nothing to clean up on this path.
    if (!x) {
        error = "找不到工作簿写出库 libxlsxwriter";
        return FALSE;
    }
    // Zeroed options leave constant_memory off. That mode needs rows in ascending order, whereas
    // here the row heights are set first and the cells then go back to the earlier rows.
    lxw_workbook_options options = {};
    options.tmpdir = nullptr;
    lxw_workbook* wb = x->workbook_new_opt(temp.c_str(), &options);
    if (!wb) {
        error = "无法建立工作簿";
        return FALSE;
    }
    FormatCache formats(*x, wb);
    for (const auto& sheet : m_sheets) {
        lxw_worksheet* ws = x->workbook_add_worksheet(wb, GbkToUtf8(sheet->GetName().str()).c_str());
        for (const auto& [col, width] : sheet->ColumnWidths()) x->worksheet_set_column(ws, col, col, width, nullptr);
        for (const auto& [row, height] : sheet->RowHeights()) x->worksheet_set_row(ws, row, height, nullptr);
        for (const CellArea& m : sheet->Merges()) {
            // The library rejects a merge of a single cell.
            if (m.firstRow == m.lastRow && m.firstCol == m.lastCol) continue;
            // Merges with empty text and no format; the cell loop below supplies the contents and
            // borders of the cells stored inside the area.
            x->worksheet_merge_range(ws, m.firstRow, m.firstCol, m.lastRow, m.lastCol, "", nullptr);
        }
        for (const auto& [at, cell] : sheet->Cells()) {
            lxw_format* f = formats.Get(cell.style);
            lxw_row_t r = at.first;
            lxw_col_t c = at.second;
            switch (cell.kind) {
                case WorkbookCell::kNumber: x->worksheet_write_number(ws, r, c, cell.number, f); break;
                case WorkbookCell::kBool: x->worksheet_write_boolean(ws, r, c, cell.number != 0, f); break;
                case WorkbookCell::kText: x->worksheet_write_string(ws, r, c, GbkToUtf8(cell.text.str()).c_str(), f); break;
                case WorkbookCell::kFormula: {
                    // The computed value is stored with the formula: programs that do not
                    // recalculate on opening show it.
                    double v = sheet->ValueOf(r, c);
                    // Cell text includes the "=", which + 1 skips.
                    x->worksheet_write_formula_num(ws, r, c, GbkToUtf8(cell.text.str()).c_str() + 1, f, v);
                    break;
                }
                // An empty cell is still written, so that its borders and other styling appear.
                default: x->worksheet_write_blank(ws, r, c, f); break;
            }
        }
    }
    // The library assembles the file here, so errors such as a full disk show up at this point.
    // The call also frees the workbook: wb, its sheets and the cached formats are invalid
    // afterwards.
    lxw_error rc = x->workbook_close(wb);
    if (rc != LXW_NO_ERROR) {
        unlink(temp.c_str());
        error = Utf8ToGbk(x->lxw_strerror(rc)).c_str();
        return FALSE;
    }
    // Replaces an existing target. On failure the temporary file is removed and the old target
    // stays as it was.
    if (rename(temp.c_str(), target.c_str()) != 0) {
        unlink(temp.c_str());
        error = "无法写入文件";
        return FALSE;
    }
    return TRUE;
}

// Reads the letters as a base-26 number without a zero digit: "AB12" gives 1*26+2 = 28, so column
// 27 and row 11 counted from 0. On failure row is untouched but col may already have been changed,
// so callers should use neither.
BOOL ParseCellRef(const CString& refText, int& row, int& col) {
    const char* p = refText.GetString();
    if (*p == '$') ++p;
    col = 0;
    int letters = 0;
    while (isalpha(static_cast<unsigned char>(*p))) {
        col = col * 26 + (toupper(static_cast<unsigned char>(*p)) - 'A' + 1);
        ++p;
        // Stopping after three letters keeps col small; the exact limit is checked at the end.
        if (++letters > 3) return FALSE;
    }
    if (letters == 0) return FALSE;
    if (*p == '$') ++p;
    if (!isdigit(static_cast<unsigned char>(*p))) return FALSE;
    long r = 0;
    while (isdigit(static_cast<unsigned char>(*p))) {
        r = r * 10 + (*p++ - '0');
        // Checked at each digit, so a long run of digits cannot overflow r.
        if (r > 1048576) return FALSE;
    }
    // Refuses trailing characters, row 0 and columns past XFD, which is 24*676 + 6*26 + 4 = 16384.
    if (*p || r < 1 || col > 16384) return FALSE;
    row = static_cast<int>(r - 1);
    col -= 1;
    return TRUE;
}

// Accepts a range either in the first text or split over both, but not a colon in the first
// together with a second text. The area is written only on success.
BOOL ParseCellArea(const CString& first, const CString& second, CellArea& area) {
    CString a = first, b = second;
    int colon = a.Find(':');
    if (colon >= 0) {
        if (!b.IsEmpty()) return FALSE;
        b = a.Mid(colon + 1);
        a = a.Left(colon);
        // Without this test "A1:" would pass below as the single cell A1.
        if (b.IsEmpty()) return FALSE;
    }
    int r1, c1, r2, c2;
    if (!ParseCellRef(a, r1, c1)) return FALSE;
    if (b.IsEmpty()) {
        r2 = r1;
        c2 = c1;
    } else if (!ParseCellRef(b, r2, c2)) {
        return FALSE;
    }
    // Sorts the corners, so "C3:A1" gives rows 0 to 2 and columns 0 to 2.
    area = {std::min(r1, r2), std::min(c1, c2), std::max(r1, r2), std::max(c1, c2)};
    return TRUE;
}

// The switch is tested first, so the library is not opened while it is off.
BOOL IsWorkbookWriterAvailable() { return g_writerAvailable && LoadWriter() != nullptr; }
void SetWorkbookWriterAvailable(BOOL available) { g_writerAvailable = available != FALSE; }

// Takes effect at the next LoadWriter call. Libraries already opened stay open, and going back to
// an earlier name reuses its remembered result.
void SetWorkbookWriterLibrary(const char* fileName) {
    std::lock_guard<std::mutex> lock(g_writerMutex);
    g_writerLibrary = fileName ? fileName : kWriterSoname;
}

}  // namespace vx
