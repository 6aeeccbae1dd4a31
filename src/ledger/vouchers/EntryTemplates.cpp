/*
 * Turns template and line records into Jet SQL on AutDir and AutCer and reads them back, with the
 * number texts parsed before they reach a statement. Inserts and updates pass through one guarded
 * helper that writes first and then counts the key, so a clash is found by its result and undone.
 * Updates and the deletes of shown rows open a transaction, compare the stored row with the one
 * shown, and only then call the write. The transactions nest, so an inner commit becomes lasting
 * only when the outermost one commits.
 */
#include "ledger/vouchers/EntryTemplates.h"

#include <cmath>

#include "core/db/DbQueries.h"
#include "core/db/QxDbset.h"
#include "ledger/accounts/LedgerStatements.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/dao/SqlText.h"

namespace {

using vx::ledger::ForEachRow;

CString Number(int value) {
    CString text;
    text.Format("%d", value);
    return text;
}

// Runs a guarded write (invariant 2): kept when it changed a row and count gives exactly one.
bool Guarded(CDaoDatabase* pDatabase, const CString& write, const CString& count) {
    // Leaving without Commit rolls the write back, which is how the refusal below undoes it.
    CDaoTransaction transaction(pDatabase);
    // Option 0 instead of dbFailOnError lets Jet skip a row it cannot write without raising an
    // error; the affected count then shows that nothing changed.
    pDatabase->Execute(write, 0);
    // Counting after the write catches a number already in use: renumbering 5 to 7 while 7 exists
    // leaves two rows under 7, so the count is 2 and the write is undone.
    if (pDatabase->GetRecordsAffected() < 1 || QueryLong(pDatabase, count) != 1) return false;
    transaction.Commit();
    return true;
}

// The leading blank lets the condition be appended straight to a table name or a Set list.
CString LineKey(int number, int line) {
    CString key;
    key.Format(" Where N=%d And RN=%d", number, line);
    return key;
}

// The order must match the column list in InsertTemplateLine after N and RN: MRY, KNO, F, FML,
// FMLNU, usingsub. The direction brings its own commas on both sides.
CString LineValues(const CEntryTemplateLine& line) {
    CString direction;
    direction.Format(",%d,", line.F);
    return SqlQuote(line.MRY) + "," + SqlQuote(line.KNO) + direction + SqlQuote(line.FML) + "," +
           SqlQuote(line.FMLNU) + "," + SqlQuote(line.GetSwitches());
}

}  // namespace

int ParseTemplateNumber(const CString& number) {
    const int length = number.GetLength();
    // The cap of three digits keeps the result at 999 or less, so the sum below cannot overflow.
    if (length < 1 || length > 3) return 0;
    int value = 0;
    for (int i = 0; i < length; ++i) {
        const char c = number[i];
        if (c < '0' || c > '9') return 0;
        // Leading zeros are accepted: "012" goes 0, 1, 12. "000" ends as 0, which callers treat as
        // no number.
        value = value * 10 + (c - '0');
    }
    return value;
}

// Zero rows leave both the record and the returned name empty. A row with a blank name also
// returns an empty text but does set out.N, so out.N is the sign that the row exists.
CString LoadTemplateHeader(CEntryTemplate& out, const CString& number, CDaoDatabase* pDatabase) {
    const int n = ParseTemplateNumber(number);
    if (n < 1) return CString();
    CString name;
    bool found = false;
    ForEachRow(pDatabase, "Select RTrim(NA),RTrim(bz) From AutDir Where N=" + Number(n), 2, {},
               [&](const QX_Dbset& rs) {
                   if (found) return;
                   found = true;
                   name = rs.m_Text[0];
                   // The number is written back from the parsed value, so "007" comes out as "7",
                   // the form LoadTemplates also gives.
                   out.N = Number(n);
                   out.NA = name;
                   const CString flag = rs.m_Text[1];
                   // Only a single digit counts as a flag; an empty or longer text gives 0.
                   out.bz = flag.GetLength() == 1 && flag[0] >= '0' && flag[0] <= '9' ? flag[0] - '0' : 0;
               });
    return name;
}

int LoadTemplates(CEntryTemplateArray& out, CDaoDatabase* pDatabase) {
    ForEachRow(pDatabase, "Select RTrim(NA),RTrim(bz),N From AutDir Order By N", 2, {"N"}, [&](const QX_Dbset& rs) {
        CEntryTemplate t;
        // N arrives as a double and is rounded, not cut, so a value a hair below a whole number
        // still gives that number.
        t.N = Number(static_cast<int>(std::lround(rs.m_Double[0])));
        t.NA = rs.m_Text[0];
        const CString flag = rs.m_Text[1];
        t.bz = flag.GetLength() == 1 && flag[0] >= '0' && flag[0] <= '9' ? flag[0] - '0' : 0;
        out.Add(t);
    });
    // Rows already in the array are included, as nothing is cleared first.
    return static_cast<int>(out.GetSize());
}

int GetNextTemplateNumber(CDaoDatabase* pDatabase) {
    // Gaps are not filled: templates 1, 2 and 9 give 10. With 999 in use the result is 1000, which
    // InsertTemplate refuses.
    return QueryLong(pDatabase, "Select iif(Count(*)>0,Max(N),0) From AutDir") + 1;
}

bool InsertTemplate(const CEntryTemplate& record, CDaoDatabase* pDatabase) {
    const int n = ParseTemplateNumber(record.N);
    if (n < 1) return false;
    CString values;
    values.Format("%d,", n);
    return Guarded(pDatabase,
                   "Insert Into AutDir(N,NA,bz) Values(" + values + SqlQuote(record.NA) + "," +
                       SqlQuote(Number(record.bz)) + ")",
                   "Select Count(*) From AutDir Where N=" + Number(n));
}

// Two refusals look alike in the result but not in *pRefusal: it is filled only when the stored
// template differs from the shown one, and stays empty for a bad or taken number.
bool UpdateTemplate(const CEntryTemplate& shown, const CEntryTemplate& record, CDaoDatabase* pDatabase,
                    CString* pRefusal) {
    if (pRefusal) pRefusal->Empty();
    const int from = ParseTemplateNumber(shown.N);
    const int to = ParseTemplateNumber(record.N);
    if (from < 1 || to < 1) return false;
    // This outer transaction spans the comparison, the header and the lines; the one inside
    // Guarded nests in it, so any exit before the last Commit undoes all of them.
    CDaoTransaction transaction(pDatabase);
    // Under the write lock: the template as the editor read it, or nothing is written (invariant 7).
    EListRowChange change;
    if (TemplateChanged(shown, pDatabase, change)) {
        if (pRefusal) *pRefusal = ListRowRefusal(TemplateRowLabel(shown), change, "保存");
        return false;
    }
    if (!Guarded(pDatabase,
                 "Update AutDir Set N=" + Number(to) + ",NA=" + SqlQuote(record.NA) + ",bz=" +
                     SqlQuote(Number(record.bz)) + " Where N=" + Number(from),
                 "Select Count(*) From AutDir Where N=" + Number(to)))
        return false;
    // The lines move only after the header has proved to be the sole holder of the new number, so
    // they cannot join another template's header. An engine error here also takes the header
    // change back.
    if (to != from)
        pDatabase->Execute("Update AutCer Set N=" + Number(to) + " Where N=" + Number(from), dbFailOnError);
    transaction.Commit();
    return true;
}

void DeleteTemplate(const CString& number, CDaoDatabase* pDatabase) {
    const int n = ParseTemplateNumber(number);
    if (n < 1) return;
    // Both deletes share this transaction, so a failure in the second brings the header back.
    CDaoTransaction transaction(pDatabase);
    pDatabase->Execute("Delete From AutDir Where N=" + Number(n), dbFailOnError);
    pDatabase->Execute("Delete From AutCer Where N=" + Number(n), dbFailOnError);
    transaction.Commit();
}

bool TemplateChanged(const CEntryTemplate& shown, CDaoDatabase* pDatabase, EListRowChange& change) {
    CEntryTemplate stored;
    LoadTemplateHeader(stored, shown.N, pDatabase);
    // The change is set even when the rows are equal, so it has a meaning only when the function
    // returns true.
    change = stored.N.IsEmpty() ? EListRowChange::kDeleted : EListRowChange::kChanged;
    return stored.N.IsEmpty() || stored != shown;
}

bool DeleteShownTemplate(const CEntryTemplate& shown, CDaoDatabase* pDatabase, EListRowChange* pWhy) {
    EListRowChange why = EListRowChange::kDeleted;
    // TemplateChanged needs somewhere to write the change, so a caller that passes no pointer gets
    // the local one. After a successful delete the value says nothing.
    if (!pWhy) pWhy = &why;
    CDaoTransaction transaction(pDatabase);
    if (TemplateChanged(shown, pDatabase, *pWhy)) return false;
    DeleteTemplate(shown.N, pDatabase);
    transaction.Commit();
    return true;
}

CString TemplateRowLabel(const CEntryTemplate& shown) { return "分录模板" + shown.N; }

// The source is read completely before the target's transaction starts. InsertTemplate comes first
// because its refusal of a taken number must stop the copy before lines are added to the existing
// template.
void CopyTemplate(const CString& number, CDaoDatabase* pTarget, CDaoDatabase* pSource) {
    CEntryTemplate header;
    if (LoadTemplateHeader(header, number, pSource).IsEmpty()) return;
    CEntryTemplateLineArray lines;
    LoadTemplateLines(header.N, lines, pSource);
    CDaoTransaction transaction(pTarget);
    if (!InsertTemplate(header, pTarget)) return;
    for (INT_PTR i = 0; i < lines.GetSize(); ++i) InsertTemplateLine(header.N, lines[i], pTarget);
    transaction.Commit();
}

int FindTemplateIndex(const CString& number, const CEntryTemplateArray& list) {
    // The comparison is by text, so the number must have the form the loaders write: "7" is found,
    // "007" is not. As 0 is also the first index, the result alone does not tell a first match
    // from none.
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        if (list[i].N == number) return static_cast<int>(i);
    return 0;
}

// A bad number returns 0 whatever the array already holds; otherwise the count covers earlier
// entries too.
int LoadTemplateLines(const CString& number, CEntryTemplateLineArray& out, CDaoDatabase* pDatabase) {
    const int n = ParseTemplateNumber(number);
    if (n < 1) return 0;
    ForEachRow(pDatabase,
               "Select rtrim(MRY),rtrim(KNO),rtrim(FML),rtrim(FMLNU),rtrim(usingsub),RN,F From AutCer Where N=" +
                   Number(n) + " Order By RN",
               5, {"RN", "F"}, [&](const QX_Dbset& rs) {
                   CEntryTemplateLine line;
                   line.RN = Number(static_cast<int>(std::lround(rs.m_Double[0])));
                   const double direction = rs.m_Double[1];
                   // Only the sign of F is kept, so a stored 2 is read as 1 and a stored 0 stays
                   // 0.
                   line.F = direction > 0 ? 1 : direction < 0 ? -1 : 0;
                   line.MRY = rs.m_Text[0];
                   line.KNO = rs.m_Text[1];
                   line.FML = rs.m_Text[2];
                   line.FMLNU = rs.m_Text[3];
                   line.SetSwitches(rs.m_Text[4]);
                   out.Add(line);
               });
    return static_cast<int>(out.GetSize());
}

int GetNextTemplateLineNumber(const CString& number, CDaoDatabase* pDatabase) {
    const int n = ParseTemplateNumber(number);
    if (n < 1) return 0;
    // The result is 1 for a template without lines; 0 is kept for a bad template number, so the
    // two cases can be told apart.
    return QueryLong(pDatabase, "Select iif(Count(*)>0,Max(RN),0) From AutCer Where N=" + Number(n)) + 1;
}

bool InsertTemplateLine(const CString& number, const CEntryTemplateLine& line, CDaoDatabase* pDatabase) {
    const int n = ParseTemplateNumber(number);
    const int rn = ParseTemplateNumber(line.RN);
    if (n < 1 || rn < 1) return false;
    CString key;
    key.Format("%d,%d,", n, rn);
    // N and RN together are the key, so the same line number may exist in other templates without
    // a refusal.
    return Guarded(pDatabase, "Insert Into AutCer(N,RN,MRY,KNO,F,FML,FMLNU,usingsub) Values(" + key + LineValues(line) + ")",
                   "Select Count(*) From AutCer" + LineKey(n, rn));
}

bool UpdateTemplateLine(const CString& number, const CEntryTemplateLine& shown, const CEntryTemplateLine& line,
                        CDaoDatabase* pDatabase, CString* pRefusal) {
    if (pRefusal) pRefusal->Empty();
    const int n = ParseTemplateNumber(number);
    const int from = ParseTemplateNumber(shown.RN);
    const int to = ParseTemplateNumber(line.RN);
    if (n < 1 || from < 1 || to < 1) return false;
    CDaoTransaction transaction(pDatabase);
    // Under the write lock: the line as the editor read it, or nothing is written (invariant 7).
    EListRowChange change;
    if (TemplateLineChanged(number, shown, pDatabase, change)) {
        if (pRefusal) *pRefusal = ListRowRefusal(TemplateLineRowLabel(number, shown), change, "保存");
        return false;
    }
    CString set;
    set.Format("Update AutCer Set N=%d,RN=%d,MRY=", n, to);
    CString direction;
    direction.Format(",F=%d,FML=", line.F);
    if (!Guarded(pDatabase,
                 set + SqlQuote(line.MRY) + ",KNO=" + SqlQuote(line.KNO) + direction + SqlQuote(line.FML) +
                     ",FMLNU=" + SqlQuote(line.FMLNU) + ",usingsub=" + SqlQuote(line.GetSwitches()) +
                     LineKey(n, from),
                 "Select Count(*) From AutCer" + LineKey(n, to)))
        return false;
    transaction.Commit();
    return true;
}

void DeleteTemplateLine(const CString& number, const CString& line, CDaoDatabase* pDatabase) {
    const int n = ParseTemplateNumber(number);
    const int rn = ParseTemplateNumber(line);
    if (n < 1 || rn < 1) return;
    // A line that does not exist deletes nothing and raises no error.
    pDatabase->Execute("Delete From AutCer" + LineKey(n, rn), dbFailOnError);
}

bool TemplateLineChanged(const CString& number, const CEntryTemplateLine& shown, CDaoDatabase* pDatabase,
                         EListRowChange& change) {
    CEntryTemplateLineArray lines;
    LoadTemplateLines(number, lines, pDatabase);
    const CEntryTemplateLine* stored = nullptr;
    // The whole template is loaded and searched by the text of RN, so the shown line must carry
    // its number as LoadTemplateLines wrote it; "03" would be reported as deleted. The pointer
    // stays valid because the array is not changed afterwards.
    for (INT_PTR i = 0; i < lines.GetSize() && !stored; ++i)
        if (lines[i].RN == shown.RN) stored = &lines[i];
    change = stored ? EListRowChange::kChanged : EListRowChange::kDeleted;
    return !stored || *stored != shown;
}

bool DeleteShownTemplateLine(const CString& number, const CEntryTemplateLine& shown, CDaoDatabase* pDatabase,
                             EListRowChange* pWhy) {
    EListRowChange why = EListRowChange::kDeleted;
    if (!pWhy) pWhy = &why;
    CDaoTransaction transaction(pDatabase);
    // Check and delete share one transaction, so the row compared is the row removed.
    if (TemplateLineChanged(number, shown, pDatabase, *pWhy)) return false;
    DeleteTemplateLine(number, shown.RN, pDatabase);
    transaction.Commit();
    return true;
}

CString TemplateLineRowLabel(const CString& number, const CEntryTemplateLine& shown) {
    return "分录模板" + number + "的第" + shown.RN + "行分录";
}

void CopyTemplateLine(const CString& targetNumber, CDaoDatabase* pTarget, const CString& sourceNumber,
                      const CString& line, CDaoDatabase* pSource) {
    const int n = ParseTemplateNumber(sourceNumber);
    const int rn = ParseTemplateNumber(line);
    if (n < 1 || rn < 1) return;
    CEntryTemplateLine copy;
    bool found = false;
    ForEachRow(pSource,
               "Select rtrim(MRY),rtrim(KNO),rtrim(FML),rtrim(FMLNU),rtrim(usingsub),F From AutCer" + LineKey(n, rn), 5,
               {"F"}, [&](const QX_Dbset& rs) {
                   if (found) return;
                   found = true;
                   copy.RN = Number(rn);
                   // Here F is rounded and copied as it is, without the reduction to its sign that
                   // LoadTemplateLines makes.
                   copy.F = static_cast<int>(std::lround(rs.m_Double[0]));
                   copy.MRY = rs.m_Text[0];
                   copy.KNO = rs.m_Text[1];
                   copy.FML = rs.m_Text[2];
                   copy.FMLNU = rs.m_Text[3];
                   copy.SetSwitches(rs.m_Text[4]);
               });
    // The insert waits until the source rows have been read. A line number already used in the
    // target makes it refuse, and the existing line stays.
    if (found) InsertTemplateLine(targetNumber, copy, pTarget);
}

int FindTemplateLineIndex(const CString& line, const CEntryTemplateLineArray& list) {
    // Compares texts, as FindTemplateIndex does.
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        if (list[i].RN == line) return static_cast<int>(i);
    return 0;
}
