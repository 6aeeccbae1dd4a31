/*
 * Moves a page set-up between memory and three database tables, and copies and compares it. The
 * page values and the font numbers travel as arrays of long, in which the index is the only link
 * between a member and its column. Load reads the page row, then the four fonts, then the widths;
 * Save writes from a copy of the values inside one transaction. Landscape paper is turned in both
 * directions, so Load and Save must test PageCopies the same way.
 */
#include "ui/QxPrintFormat.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "core/db/QxDbset.h"
#include "core/util/TextHelpers.h"
#include "platform/base/SysColor.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/dao/SqlText.h"
#include "ui/DefaultPrintFormatPort.h"

namespace {

// Leaves the last of the 32 bytes of lfFaceName for the closing zero.
constexpr int kFormatFaceBytes = 31;
constexpr int kValueCount = 19;
constexpr int kFontNumbers = 13;
constexpr int kColorWindowText = 8;

// The order must match GetValues and SetValues index by index, or values would be stored under the
// wrong column. The same list builds the SELECT, the INSERT and the CREATE TABLE.
const char* const kPageColumns[kValueCount] = {
    "AllPage",  "SelectPage", "MaxPage",  "FromPage",   "ToPage",     "PageRow",    "PageWidth",
    "PageLength", "PageLeft", "PageTop",  "PageRight",  "PageBottom", "PageCopies", "TopicColor",
    "HeadColor", "TextColor", "TailColor", "OutBox",    "FormLine"};
// Parallel to GetFontNumbers and SetFontNumbers: index 0 is the height, index 12 the pitch and
// family.
const char* const kFontColumns[kFontNumbers] = {
    "lfHeight",  "lfWidth",     "lfEscapement",   "lfOrientation",   "lfWeight", "lfItalic",        "lfUnderline",
    "lfStrikeOut", "lfCharSet", "lfOutPrecision", "lfClipPrecision", "lfQuality", "lfPitchAndFamily"};

CString JoinColumns(const char* const* names, int n) {
    CString out;
    for (int i = 0; i < n; ++i) {
        if (i) out += ",";
        out += names[i];
    }
    return out;
}

void GetFontNumbers(const LOGFONT& lf, long v[kFontNumbers]) {
    v[0] = lf.lfHeight;
    v[1] = lf.lfWidth;
    v[2] = lf.lfEscapement;
    v[3] = lf.lfOrientation;
    v[4] = lf.lfWeight;
    v[5] = lf.lfItalic;
    v[6] = lf.lfUnderline;
    v[7] = lf.lfStrikeOut;
    v[8] = lf.lfCharSet;
    v[9] = lf.lfOutPrecision;
    v[10] = lf.lfClipPrecision;
    v[11] = lf.lfQuality;
    v[12] = lf.lfPitchAndFamily;
}

// The inverse of GetFontNumbers. From index 5 on the members are single bytes, so a larger stored
// number keeps only its low byte.
void SetFontNumbers(LOGFONT& lf, const long v[kFontNumbers]) {
    lf.lfHeight = v[0];
    lf.lfWidth = v[1];
    lf.lfEscapement = v[2];
    lf.lfOrientation = v[3];
    lf.lfWeight = v[4];
    lf.lfItalic = static_cast<BYTE>(v[5]);
    lf.lfUnderline = static_cast<BYTE>(v[6]);
    lf.lfStrikeOut = static_cast<BYTE>(v[7]);
    lf.lfCharSet = static_cast<BYTE>(v[8]);
    lf.lfOutPrecision = static_cast<BYTE>(v[9]);
    lf.lfClipPrecision = static_cast<BYTE>(v[10]);
    lf.lfQuality = static_cast<BYTE>(v[11]);
    lf.lfPitchAndFamily = static_cast<BYTE>(v[12]);
}

// Clears the whole array before copying, so that no tail of a longer earlier name remains and a
// zero follows the copied bytes.
void SetFace(LOGFONT& lf, const CString& face) {
    const CString cut = DropBrokenTrailByte(face.Left(kFormatFaceBytes));
    std::memset(lf.lfFaceName, 0, sizeof lf.lfFaceName);
    std::memcpy(lf.lfFaceName, cut.GetString(), static_cast<std::size_t>(cut.GetLength()));
}

void SetFont(LOGFONT& lf, LONG height, const char* face) {
    lf = GetDefaultLogFont();
    lf.lfHeight = height;
    SetFace(lf, face);
}

}  // namespace

CQxPrintFormat::CQxPrintFormat() { ResetValues(); }

// m_Font has no initializer, so the assignment has to fill all four fonts.
CQxPrintFormat::CQxPrintFormat(const CQxPrintFormat& other) { *this = other; }

CQxPrintFormat& CQxPrintFormat::operator=(const CQxPrintFormat& other) {
    if (this == &other) return *this;
    // The page values pass through the same array as in Load and Save; a new value is copied and
    // compared only once GetValues and SetValues know it.
    long values[kValueCount];
    other.GetValues(values);
    SetValues(values);
    m_strFieldMode = other.m_strFieldMode;
    m_Widths.Copy(other.m_Widths);
    for (int k = 0; k < 4; ++k) m_Font[k] = other.m_Font[k];
    return *this;
}

CQxPrintFormat::~CQxPrintFormat() = default;

bool CQxPrintFormat::operator!=(const CQxPrintFormat& other) const {
    long a[kValueCount], b[kValueCount];
    GetValues(a);
    other.GetValues(b);
    for (int i = 0; i < kValueCount; ++i)
        if (a[i] != b[i]) return true;
    // The sizes are compared first because the loop below indexes both arrays up to the size of
    // this one.
    if (m_Widths.GetSize() != other.m_Widths.GetSize()) return true;
    for (INT_PTR i = 0; i < m_Widths.GetSize(); ++i)
        if (m_Widths[i] != other.m_Widths[i]) return true;
    for (int k = 0; k < 4; ++k) {
        long fa[kFontNumbers], fb[kFontNumbers];
        GetFontNumbers(m_Font[k], fa);
        GetFontNumbers(other.m_Font[k], fb);
        for (int i = 0; i < kFontNumbers; ++i)
            if (fa[i] != fb[i]) return true;
        // The comparison ends at the closing zero, so bytes behind it do not make equal names
        // differ.
        if (std::strncmp(m_Font[k].lfFaceName, other.m_Font[k].lfFaceName, LF_FACESIZE) != 0) return true;
    }
    return false;
}

void CQxPrintFormat::GetValues(long v[kValueCount]) const {
    const long values[kValueCount] = {AllPage,    SelectPage, MaxPage,   FromPage,  ToPage,     PageRow,   PageWidth,
                                      PageLength, PageLeft,   PageTop,   PageRight, PageBottom, PageCopies,
                                      static_cast<long>(TopicColor), static_cast<long>(HeadColor),
                                      static_cast<long>(TextColor),  static_cast<long>(TailColor),
                                      static_cast<long>(OutBox),     static_cast<long>(FormLine)};
    for (int i = 0; i < kValueCount; ++i) v[i] = values[i];
}

// The array splits at index 13: 0 to 12 are the int members, 13 to 18 the colours, so v[13] is
// TopicColor and v[18] is FormLine.
void CQxPrintFormat::SetValues(const long v[kValueCount]) {
    int* ints[13] = {&AllPage,    &SelectPage, &MaxPage,   &FromPage,  &ToPage,     &PageRow,   &PageWidth,
                     &PageLength, &PageLeft,   &PageTop,   &PageRight, &PageBottom, &PageCopies};
    for (int i = 0; i < 13; ++i) *ints[i] = static_cast<int>(v[i]);
    COLORREF* colors[6] = {&TopicColor, &HeadColor, &TextColor, &TailColor, &OutBox, &FormLine};
    for (int i = 0; i < 6; ++i) *colors[i] = static_cast<COLORREF>(v[13 + i]);
}

// Sets the page values and the fonts but leaves the widths and the key alone; Load replaces those
// through LoadFieldWidths.
void CQxPrintFormat::ResetValues() {
    AllPage = 1;
    SelectPage = 0;
    MaxPage = 5;
    FromPage = 1;
    ToPage = 1;
    PageRow = 25;
    PageWidth = 2100;
    PageLength = 2970;
    PageLeft = PageTop = PageRight = PageBottom = 200;
    PageCopies = 1;
    const COLORREF text = vx::SysColor(kColorWindowText);
    TopicColor = HeadColor = TextColor = TailColor = OutBox = FormLine = text;
    // A negative lfHeight asks for a character height instead of a cell height, so the title is
    // about twice as high as the other regions.
    SetFont(m_Font[0], -29, "黑体");
    SetFont(m_Font[1], -14, "楷体_GB2312");
    SetFont(m_Font[2], -14, "宋体");
    SetFont(m_Font[3], -14, "楷体_GB2312");
}

// Copies the smaller of nCount and nGiven, so that a count above the number of widths passed does
// not read past them.
int CQxPrintFormat::SetFieldWidthArray(int nCount, const int* widths, int nGiven) {
    if (nCount < 1) return 0;
    const int n = nCount < nGiven ? nCount : nGiven;
    m_Widths.RemoveAll();
    for (int i = 0; i < n; ++i) m_Widths.Add(widths[i]);
    return nCount;
}

// The source receives a format that is already reset, so it need only set what differs; without a
// source the built-in values stand.
void CQxPrintFormat::LoadDefaults(int nFlag, const CString& key) {
    ResetValues();
    if (IDefaultPrintFormatSource* source = vx::ui::GetDefaultPrintFormatSource())
        source->GetDefaultPrintFormat(nFlag, key, *this);
}

void CQxPrintFormat::Load(CDaoDatabase* pDatabase, int nFlag, const CString& key) {
    // Trim lets the key match a value padded to the CHAR(20) column. The quoted key is appended
    // and does not pass through FormatString, so a percent sign in it is not taken as a format.
    const CString where = FormatString("nFlag=%d And Trim(sFieldMode)=", nFlag) + SqlQuote(key);
    {
        QX_Dbset rs(kValueCount, 0, 0, pDatabase);
        for (int i = 0; i < kValueCount; ++i) rs.m_LongName[i] = kPageColumns[i];
        rs.Open(AFX_DAO_USE_DEFAULT_TYPE,
                "SELECT " + JoinColumns(kPageColumns, kValueCount) + " FROM QXPAGESET WHERE " + where);
        if (!rs.IsEOF()) {
            long values[kValueCount];
            for (int i = 0; i < kValueCount; ++i) values[i] = rs.m_Long[i];
            // Has to come before the exchange below, which tests the PageCopies just read.
            SetValues(values);
            // The row holds the paper in portrait form; defaults come in printing orientation.
            if (PageCopies == 0) std::swap(PageWidth, PageLength);
        } else {
            LoadDefaults(nFlag, key);
        }
        rs.Close();
    }
    for (int k = 0; k < 4; ++k) {
        QX_Dbset rs(kFontNumbers, 0, 1, pDatabase);
        for (int i = 0; i < kFontNumbers; ++i) rs.m_LongName[i] = kFontColumns[i];
        // The rtrim expression has no alias, so its column is bound by a generated name. It
        // follows thirteen number columns; check this name when the column list changes.
        rs.m_TextName[0] = "Expr1013";
        rs.Open(AFX_DAO_USE_DEFAULT_TYPE, "SELECT " + JoinColumns(kFontColumns, kFontNumbers) +
                                              ",rtrim(lfFaceName) FROM QXFONT WHERE " + where +
                                              FormatString(" AND nOrd=%d", k));
        // A missing row leaves this font as it is: the default when the page row was missing too,
        // otherwise whatever the object already held.
        if (!rs.IsEOF()) {
            long values[kFontNumbers];
            for (int i = 0; i < kFontNumbers; ++i) values[i] = rs.m_Long[i];
            SetFontNumbers(m_Font[k], values);
            SetFace(m_Font[k], rs.m_Text[0]);
        }
        rs.Close();
    }
    LoadFieldWidths(pDatabase, nFlag, key);
}

// Replaces both the key and the widths. NFIELD only gives the order, so array positions run from 0
// even when the stored numbers have gaps.
void CQxPrintFormat::LoadFieldWidths(CDaoDatabase* pDatabase, int nFlag, const CString& key) {
    m_strFieldMode = key;
    m_Widths.RemoveAll();
    QX_Dbset rs(1, 0, 0, pDatabase);
    rs.m_LongName[0] = "NWIDTH";
    rs.Open(AFX_DAO_USE_DEFAULT_TYPE, FormatString("SELECT NWIDTH FROM FIELDWIDTH WHERE NFLAG=%d AND Trim(SFIELDMODE)=", nFlag) +
                                          SqlQuote(key) + " ORDER BY NFIELD");
    for (; !rs.IsEOF(); rs.MoveNext()) m_Widths.Add(static_cast<int>(rs.m_Long[0]));
    rs.Close();
}

void CQxPrintFormat::Save(CDaoDatabase* pDatabase, int nFlag, const CString& key) const {
    const CString quoted = SqlQuote(key);
    const CString match = FormatString("nFlag=%d AND SFIELDMODE = ", nFlag) + quoted;
    long values[kValueCount];
    GetValues(values);
    // Indexes 6 and 7 are PageWidth and PageLength. A landscape format held as 2970 by 2100 is
    // stored as 2100 by 2970; only the copy is exchanged, so the object stays as it was.
    if (PageCopies == 0) std::swap(values[6], values[7]);
    CDaoTransaction guard(pDatabase);
    pDatabase->Execute("DELETE FROM QXPAGESET WHERE " + match);
    pDatabase->Execute("DELETE FROM QXFONT WHERE " + match);
    CString sql = "INSERT INTO QXPAGESET(nFlag,sFieldMode," + JoinColumns(kPageColumns, kValueCount) + ") VALUES(" +
                  FormatString("%d,", nFlag) + quoted;
    for (long v : values) sql += FormatString(",%ld", v);
    pDatabase->Execute(sql + ")");
    for (int k = 0; k < 4; ++k) {
        long numbers[kFontNumbers];
        GetFontNumbers(m_Font[k], numbers);
        CString font = "INSERT INTO QXFONT(nFlag,sFieldMode,nOrd," + JoinColumns(kFontColumns, kFontNumbers) +
                       ",lfFaceName) VALUES(" + FormatString("%d,", nFlag) + quoted + FormatString(",%d", k);
        for (long v : numbers) font += FormatString(",%ld", v);
        pDatabase->Execute(font + "," + SqlQuote(CString(m_Font[k].lfFaceName)) + ")");
    }
    // Runs even when there are no widths to write, since old rows would otherwise come back on the
    // next Load.
    pDatabase->Execute("DELETE FROM FIELDWIDTH WHERE " + match);
    for (INT_PTR i = 0; i < m_Widths.GetSize(); ++i)
        pDatabase->Execute(FormatString("INSERT INTO FIELDWIDTH(NFLAG,SFIELDMODE,NFIELD,NWIDTH) VALUES(%d,", nFlag) +
                           quoted + FormatString(",%d,%d)", static_cast<int>(i), m_Widths[i]));
    guard.Commit();
}

// Takes the column names from the list that Load and Save use, so a number added there also
// reaches newly created tables.
void CQxPrintFormat::CreateFontTable(CDaoDatabase* pDatabase) {
    CString sql = "CREATE TABLE QXFONT(nFlag LONG,sFieldMode CHAR(20),nOrd LONG";
    for (const char* c : kFontColumns) sql += FormatString(",%s LONG", c);
    pDatabase->Execute(sql + ",lfFaceName CHAR(60))");
}

void CQxPrintFormat::CreatePageTables(CDaoDatabase* pDatabase) {
    CString sql = "CREATE TABLE QXPAGESET(nFlag LONG,sFieldMode CHAR(20)";
    for (const char* c : kPageColumns) sql += FormatString(",%s LONG", c);
    pDatabase->Execute(sql + ")");
    pDatabase->Execute("CREATE TABLE FIELDWIDTH(NFLAG LONG,SFIELDMODE CHAR(20),NFIELD LONG,NWIDTH LONG)");
}
