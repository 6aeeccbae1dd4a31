/*
 * Reads and writes the column descriptor, a text of six parts separated by "/": name, type,
 * alignment, total with kind, scale and formula. SetDescriptor builds it into sFormula and may
 * adjust nType, while ParseDescriptor works only on the text it is given and returns the parts
 * through its arguments.
 */
#include "docframe/template/FormFormula.h"

#include "core/util/NumberFormat.h"
#include "core/util/TextHelpers.h"

namespace {

// A digit part: blanks around it are ignored; anything but a plain integer is 0.
int ReadDigits(const CString& part) {
    CString t = part;
    t.Trim(" \t\r\n");
    return TextToInt(t);
}

}  // namespace

bool CFormFormula::operator==(const CFormFormula& other) const {
    return nType == other.nType && nFact == other.nFact && nLess == other.nLess && nMore == other.nMore &&
           sFormula == other.sFormula;
}

void CFormFormula::Set(int type, int fact, int less, int more, const CString& descriptor) {
    nType = type;
    nFact = fact;
    nLess = less;
    nMore = more;
    sFormula = descriptor;
}

void CFormFormula::ParseDescriptor(const CString& descriptor, CString& name, CString& type, CString& align,
                                   int& kind, CString& formula, int& scale, int& total) {
    // The defaults must be set first: an empty part is skipped and a short descriptor ends the
    // loop early, and both leave these values standing.
    name.Empty();
    type = "MDBSTRING";
    align = "LEFT";
    kind = kFixed;
    formula.Empty();
    scale = 0;
    total = kVerticalSum;
    CString rest = descriptor;
    for (int part = 1; part <= 6 && !rest.IsEmpty(); ++part) {
        CString text;
        // The formula takes all that remains, so a division such as "#c1/#c2" keeps its slash. The
        // parts before it cannot contain one.
        if (part == 6) {
            text = rest;
            rest.Empty();
        } else {
            const int slash = rest.Find('/');
            if (slash < 0) {
                text = rest;
                rest.Empty();
            } else {
                text = rest.Left(slash);
                rest = rest.Mid(slash + 1);
            }
        }
        if (text.IsEmpty()) continue;
        switch (part) {
        case 1: name = text; break;
        case 2: type = text; break;
        case 3: align = text; break;
        case 4:
            // "12" means total 1 and kind 2. With another length only the last character counts,
            // as the kind, and the total keeps its default.
            if (text.GetLength() == 2) {
                total = ReadDigits(text.Left(1));
                kind = ReadDigits(text.Mid(1));
            } else {
                kind = ReadDigits(text.Right(1));
            }
            break;
        case 5: scale = ReadDigits(text); break;
        default: formula = text; break;
        }
    }
    // This runs after the loop because the type decides whether a total read earlier may stand.
    if (type != "NUMBER") total = kNoTotal;
}

void CFormFormula::SetDescriptor(const CString& name, const CString& type, const CString& align, int kind,
                                 const CString& formula, int scale, int total) {
    const CString t = type.IsEmpty() ? CString("STRING") : type;
    const CString a = align.IsEmpty() ? CString("LEFT") : align;
    if (kind < kFixed || kind > kComputed) kind = kFixed;
    if (t != "NUMBER" || total < kNoTotal || total > kAcrossRow) total = kNoTotal;
    // Total 1, kind 2 and scale 0 for a NUMBER column Qty aligned RIGHT give
    // "Qty/NUMBER/RIGHT/12/0/" followed by the formula.
    sFormula.Format("%s/%s/%s/%d%d/%d/%s", name.GetString(), t.GetString(), a.GetString(), total, kind, scale,
                    formula.GetString());
    // Integer division drops the last two digits, so type 205 becomes 200: a column that is not
    // fixed keeps its hundreds but no field code.
    if (kind != kFixed) nType = nType / 100 * 100;
}

CString CFormFormula::DescriptorName(const CString& descriptor) {
    const int slash = descriptor.Find('/');
    return slash < 0 ? descriptor : descriptor.Left(slash);
}

// Only the first six characters are compared, so a longer type text that begins with NUMBER also
// counts as numeric.
bool CFormFormula::IsNumericType(const CString& type) { return type.Left(6) == "NUMBER"; }
