/*
 * Moves one document template between memory and the database and keeps its number, open flag and
 * header blocks consistent. SetKeys supplies the database and the two keys that the SQL of loads
 * and stores is built from. The list row and the three element arrays have separate loads, while
 * Store writes all four parts together. ClaimKey may change nForm, so it has to run before Store.
 * DeleteListed checks the stored title and then calls DeleteEverywhere; DeleteTemplate calls it
 * and then closes the gap in the numbers.
 */
#include "docframe/template/FormTemplate.h"

#include <algorithm>
#include <utility>

#include "core/db/DbQueries.h"
#include "core/db/ListRowRefusal.h"
#include "core/db/QxDbset.h"
#include "core/util/TextHelpers.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/dao/SqlText.h"

namespace {

template <class Array>
bool SameElements(const Array& a, const Array& b) {
    if (a.GetSize() != b.GetSize()) return false;
    for (INT_PTR i = 0; i < a.GetSize(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}

}  // namespace

BOOL CFormTemplate::IsSameAs(const CFormTemplate& other) const {
    return nFlag == other.nFlag && nForm == other.nForm && sFna == other.sFna && nOpen == other.nOpen &&
           nTopNum == other.nTopNum && bPageTotal == other.bPageTotal && SameElements(formulas, other.formulas) &&
           SameElements(topWords, other.topWords) && SameElements(headNotes, other.headNotes);
}

// Changes only the keys and the pointer, so content already in memory can be stored under another
// number. The database is borrowed and is not closed here.
void CFormTemplate::SetKeys(CDaoDatabase* pDb, int flag, int form) {
    pDatabase = pDb;
    nFlag = flag;
    nForm = form;
}

CString CFormTemplate::GetStoredTitle() const { return bPageTotal ? "\t" + sFna : sFna; }

// Emptiness is tested first because an empty text has no character 0. One tab is dropped at most:
// "\tA" gives bPageTotal 1 and title "A".
void CFormTemplate::SetStoredTitle(const CString& stored) {
    bPageTotal = !stored.IsEmpty() && stored[0] == '\t';
    sFna = bPageTotal ? stored.Mid(1) : stored;
}

// A shown formula column has field code 0 and so holds exactly 100, which is why the test is >=
// and not >.
std::vector<bool> CFormTemplate::ShownColumns() const {
    std::vector<bool> shown;
    shown.reserve(static_cast<std::size_t>(formulas.GetSize()));
    for (INT_PTR i = 0; i < formulas.GetSize(); ++i) shown.push_back(formulas[i].nType >= 100);
    return shown;
}

// Header blocks count shown columns only, so hiding one shifts the places to its right. `before`
// has to be taken before nType changes. With the second of three columns hidden, moved is
// {0,1,0,2} and a block over 2..3 becomes 2..2.
void CFormTemplate::FitTopWordsToShownColumns(const std::vector<bool>& before) {
    const std::vector<bool> now = ShownColumns();
    if (now == before || topWords.IsEmpty()) return;
    // moved[p]: the place now (from 1) of the column shown at place p before, 0 when hidden now.
    std::vector<int> moved(1, 0);
    std::vector<std::pair<int, INT_PTR>> fresh;  // place now, template column
    int places = 0;
    for (std::size_t i = 0; i < now.size(); ++i) {
        const bool was = i < before.size() && before[i];
        if (now[i]) ++places;
        // moved grows by one for each column shown before, so its index is the former place;
        // element 0 is a filler that lets places start at 1.
        if (was) moved.push_back(now[i] ? places : 0);
        else if (now[i]) fresh.emplace_back(places, static_cast<INT_PTR>(i));
    }
    const int formerPlaces = static_cast<int>(moved.size()) - 1;
    // Runs backwards because RemoveAt shifts only the blocks after b, which are already done.
    for (INT_PTR b = topWords.GetSize() - 1; b >= 0; --b) {
        CFormTopWord& block = topWords[b];
        int first = 0, last = 0;
        // The range is cut to the former places so that it cannot index outside moved. New places
        // rise with old ones, so the first and last nonzero values are the block's edges. A column
        // newly shown between places 1 and 2 gives moved {0,1,3}, and a block over 1..2 widens to
        // 1..3.
        for (int p = std::max(1, block.nCol1); p <= std::min(formerPlaces, block.nCol2); ++p) {
            if (moved[static_cast<std::size_t>(p)] == 0) continue;
            if (first == 0) first = moved[static_cast<std::size_t>(p)];
            last = moved[static_cast<std::size_t>(p)];
        }
        if (first == 0) {
            topWords.RemoveAt(b);
            continue;
        }
        block.nCol1 = first;
        block.nCol2 = last;
    }
    // Runs after the blocks are renumbered, since place counts the columns shown now. With two
    // header rows and a widened block on row 1, the new column gets a block on row 2 only.
    for (const auto& [place, column] : fresh) {
        // The first header row no block covers in this column, and the free rows under it.
        std::vector<bool> taken(static_cast<std::size_t>(std::max(nTopNum, 0)) + 1, false);
        for (INT_PTR b = 0; b < topWords.GetSize(); ++b) {
            const CFormTopWord& block = topWords[b];
            if (place < block.nCol1 || place > block.nCol2) continue;
            for (int r = std::max(1, block.nRow1); r <= std::min(nTopNum, block.nRow2); ++r)
                taken[static_cast<std::size_t>(r)] = true;
        }
        int top = 1;
        while (top <= nTopNum && taken[static_cast<std::size_t>(top)]) ++top;
        if (top > nTopNum) continue;
        // Stops above the next covered row so that the new block overlaps nothing: with rows 1 and
        // 4 of 4 taken it covers 2..3.
        int bottom = top;
        while (bottom < nTopNum && !taken[static_cast<std::size_t>(bottom + 1)]) ++bottom;
        CFormTopWord block;
        block.Set(place, top, place, bottom, CFormFormula::DescriptorName(formulas[column].sFormula));
        topWords.Add(block);
    }
}

// Trim removes blanks but not a tab, so the page-total mark survives the query for SetStoredTitle
// to split off.
int CFormTemplate::LoadListRow() {
    sFna.Empty();
    nOpen = 0;
    nTopNum = 0;
    bPageTotal = 0;
    QX_Dbset rs(2, 0, 1, pDatabase);
    rs.m_LongName[0] = "nOpen";
    rs.m_LongName[1] = "nTopNum";
    // The engine names an unnamed expression Expr1000 plus its position in the select list,
    // counted from 0, so a fifth column is Expr1004. Moving a column means changing the name bound
    // to it.
    rs.m_TextName[0] = "Expr1000";
    rs.Open(AFX_DAO_USE_DEFAULT_TYPE,
            FormatString("SELECT Trim(sFna),nOpen,nTopNum FROM QxFormList \t\tWHERE nFlag=%d AND nForm=%d", nFlag,
                         nForm));
    if (rs.IsEOF()) return 0;
    nOpen = rs.m_Long[0];
    nTopNum = rs.m_Long[1];
    SetStoredTitle(rs.m_Text[0]);
    return 1;
}

// SaveFormulas writes the array index as nCol, so this order restores the array. The places in the
// header blocks depend on it.
int CFormTemplate::LoadFormulas() {
    formulas.RemoveAll();
    QX_Dbset rs(4, 0, 1, pDatabase);
    rs.m_LongName[0] = "nType";
    rs.m_LongName[1] = "nFact";
    rs.m_LongName[2] = "nLess";
    rs.m_LongName[3] = "nMore";
    rs.m_TextName[0] = "Expr1004";
    rs.Open(AFX_DAO_USE_DEFAULT_TYPE,
            FormatString("Select nType,nFact,nLess,nMore,Trim(sFormula) From QxFormFormula \t\tWhere nFlag=%d And "
                         "nForm=%d Order By nCol",
                         nFlag, nForm));
    for (; !rs.IsEOF(); rs.MoveNext()) {
        CFormFormula f;
        f.Set(rs.m_Long[0], rs.m_Long[1], rs.m_Long[2], rs.m_Long[3], rs.m_Text[0]);
        formulas.Add(f);
    }
    return static_cast<int>(formulas.GetSize());
}

// Blocks come back by left column and then top row, whatever their order was when saved.
int CFormTemplate::LoadTopWords() {
    topWords.RemoveAll();
    QX_Dbset rs(4, 0, 1, pDatabase);
    rs.m_LongName[0] = "nCol1";
    rs.m_LongName[1] = "nRow1";
    rs.m_LongName[2] = "nCol2";
    rs.m_LongName[3] = "nRow2";
    rs.m_TextName[0] = "Expr1004";
    rs.Open(AFX_DAO_USE_DEFAULT_TYPE,
            FormatString("Select nCol1,nRow1,nCol2,nRow2,Trim(sWords) From QxFormTopWord \t\tWhere nFlag=%d And "
                         "nForm=%d Order By nCol1,nRow1",
                         nFlag, nForm));
    for (; !rs.IsEOF(); rs.MoveNext()) {
        CFormTopWord w;
        w.Set(rs.m_Long[0], rs.m_Long[1], rs.m_Long[2], rs.m_Long[3], rs.m_Text[0]);
        topWords.Add(w);
    }
    return static_cast<int>(topWords.GetSize());
}

// Head fields come first, then by line and position. The position is the last two digits of
// nColPecent; adding 100 keeps both digits for small values, so 5 gives "05" and 2540 gives "40".
int CFormTemplate::LoadHeadNotes() {
    headNotes.RemoveAll();
    QX_Dbset rs(5, 0, 2, pDatabase);
    rs.m_LongName[0] = "bIsTail";
    rs.m_LongName[1] = "nRow";
    rs.m_LongName[2] = "nColPecent";
    rs.m_LongName[3] = "bIsUse";
    rs.m_LongName[4] = "bIsSystem";
    rs.m_TextName[0] = "Expr1005";
    rs.m_TextName[1] = "Expr1006";
    rs.Open(AFX_DAO_USE_DEFAULT_TYPE,
            FormatString("Select bIsTail,nRow,nColPecent,bIsUse,bIsSystem,Trim(sNote),\t\tTrim(sWords) From "
                         "QxFormHeadNote Where nFlag=%d And nForm=%d Order By \t\tbIsTail,nRow,Right(100+nColPecent,2)",
                         nFlag, nForm));
    for (; !rs.IsEOF(); rs.MoveNext()) {
        CFormHeadNote n;
        n.Set(rs.m_Long[0], rs.m_Long[1], rs.m_Long[2], rs.m_Long[3], rs.m_Long[4], rs.m_Text[0], rs.m_Text[1]);
        headNotes.Add(n);
    }
    return static_cast<int>(headNotes.GetSize());
}

// The quoted title is joined on after formatting, so a % in it is not read as a format mark. A row
// already stored under the key is not removed here.
void CFormTemplate::InsertListRow() {
    pDatabase->Execute(FormatString("Insert into QxFormList(nFlag,nForm,sFna,nOpen,nTopNum) \t\tValues(%d,%d,",
                                    nFlag, nForm) +
                           SqlQuote(GetStoredTitle()) + FormatString(",%d,%d)", nOpen, nTopNum),
                       dbFailOnError);
}

// Replaces all columns of the key. Delete and inserts share one transaction, so a failing insert
// also takes back the delete; an empty array leaves no rows.
void CFormTemplate::SaveFormulas() {
    CDaoTransaction transaction(pDatabase);
    pDatabase->Execute(FormatString("Delete From QxFormFormula WHERE nFlag=%d AND nForm=%d", nFlag, nForm),
                       dbFailOnError);
    for (INT_PTR i = 0; i < formulas.GetSize(); ++i) {
        const CFormFormula& f = formulas[i];
        pDatabase->Execute(FormatString("Insert into QxFormFormula(\t\t\tnFlag,nForm,nCol,nType,nFact,nLess,nMore,"
                                        "sFormula) \t\t\tValues(%d,%d,%d,%d,%d,%d,%d,",
                                        nFlag, nForm, static_cast<int>(i), f.nType, f.nFact, f.nLess, f.nMore) +
                               SqlQuote(f.sFormula) + ")",
                           dbFailOnError);
    }
    transaction.Commit();
}

// Blocks are written as they stand, so FitTopWordsToShownColumns has to run first when the shown
// columns have changed.
void CFormTemplate::SaveTopWords() {
    CDaoTransaction transaction(pDatabase);
    pDatabase->Execute(FormatString("Delete From QxFormTopWord WHERE nFlag=%d AND nForm=%d", nFlag, nForm),
                       dbFailOnError);
    for (INT_PTR i = 0; i < topWords.GetSize(); ++i) {
        const CFormTopWord& w = topWords[i];
        pDatabase->Execute(FormatString("Insert into QxFormTopWord(\t\t\tnFlag,nForm,nCol1,nRow1,nCol2,nRow2,"
                                        "sWords) \t\t\tValues(%d,%d,%d,%d,%d,%d,",
                                        nFlag, nForm, w.nCol1, w.nRow1, w.nCol2, w.nRow2) +
                               SqlQuote(w.sWords) + ")",
                           dbFailOnError);
    }
    transaction.Commit();
}

// The delete covers head and foot fields alike, so headNotes must hold both sides when it is
// saved.
void CFormTemplate::SaveHeadNotes() {
    CDaoTransaction transaction(pDatabase);
    pDatabase->Execute(FormatString("Delete From QxFormHeadNote WHERE nFlag=%d AND nForm=%d", nFlag, nForm),
                       dbFailOnError);
    for (INT_PTR i = 0; i < headNotes.GetSize(); ++i) {
        const CFormHeadNote& n = headNotes[i];
        pDatabase->Execute(FormatString("Insert into QxFormHeadNote(\t\t\tnFlag,nForm,bIsTail,nRow,nColPecent,"
                                        "bIsUse,bIsSystem,sNote,sWords) \t\t\tValues(%d,%d,%d,%d,%d,%d,%d,",
                                        nFlag, nForm, n.bIsTail, n.nRow, n.nColPecent, n.bIsUse, n.bIsSystem) +
                               SqlQuote(n.sNote) + "," + SqlQuote(n.sWords) + ")",
                           dbFailOnError);
    }
    transaction.Commit();
}

// The Save methods nest their transactions in this one, so a failing field insert takes back the
// list row too. They replace their rows, but InsertListRow only adds one, so a list row being
// replaced has to be removed beforehand.
void CFormTemplate::Store() {
    CDaoTransaction transaction(pDatabase);
    InsertListRow();
    SaveFormulas();
    SaveTopWords();
    SaveHeadNotes();
    transaction.Commit();
}

// A type without any list row gets the content held in memory as template 0. When several are open
// the lowest number wins and the others are closed: with 2 and 5 open, 2 stays.
void CFormTemplate::PickOpenTemplate() {
    if (QueryLong(pDatabase, FormatString("SELECT Count(*) FROM QxFormList\tWHERE nFlag=%d", nFlag)) == 0) {
        nOpen = 1;
        nForm = 0;
        bPageTotal = 0;
        Store();
        return;
    }
    CLongArray open;
    {
        // The recordset lives only in this block, so it is gone before the updates below write to
        // the same table.
        QX_Dbset rs(1, 0, 0, pDatabase);
        rs.m_LongName[0] = "nForm";
        rs.Open(AFX_DAO_USE_DEFAULT_TYPE,
                FormatString("SELECT nForm FROM QxFormList WHERE nFlag=%d AND nOpen = 1 Order By nForm", nFlag));
        for (; !rs.IsEOF(); rs.MoveNext()) open.Add(rs.m_Long[0]);
    }
    if (open.GetSize() == 0) {
        nForm = 0;
        pDatabase->Execute(FormatString("Update QxFormList Set nOpen = 1 WHERE nFlag=%d AND nForm=0", nFlag),
                           dbFailOnError);
    } else {
        nForm = open[0];
        if (open.GetSize() > 1)
            pDatabase->Execute(
                FormatString("Update QxFormList Set nOpen = 0 WHERE nFlag=%d AND nForm<>%d", nFlag, nForm),
                dbFailOnError);
    }
}

// The choice comes first because it sets nForm, which the query of LoadListRow uses. Columns,
// blocks and fields need their own loads.
int CFormTemplate::LoadList() {
    PickOpenTemplate();
    return LoadListRow();
}

// Empty lines between fields count as well: fields on rows 0 and 3 give 4. The order of the fields
// does not matter, since the loop keeps the maximum.
int CFormTemplate::GetLineCount(int foot, int all) const {
    int count = 0;
    for (INT_PTR i = 0; i < headNotes.GetSize(); ++i) {
        const CFormHeadNote& n = headNotes[i];
        if (n.bIsTail != foot || (!all && !n.bIsUse)) continue;
        if (n.nRow + 1 > count) count = n.nRow + 1;
    }
    return count;
}

// Each statement takes flag and then form, so one Format call fits them all. The last three tables
// hold the number as text, hence the quotes. Matching no row is not an error, so a template
// without print settings can be deleted too.
void CFormTemplate::DeleteEverywhere(int flag, int form, CDaoDatabase* pDb) {
    static const char* const kStatements[] = {
        "Delete From QxFormList WHERE nFlag=%d And nForm=%d",
        "Delete From QxFormFormula WHERE nFlag=%d And nForm=%d",
        "Delete From QxFormTopWord WHERE nFlag=%d And nForm=%d",
        "Delete From QxFormHeadNote WHERE nFlag=%d And nForm=%d",
        "DELETE FROM FIELDWIDTH WHERE nFlag=%d AND RTrim(SFIELDMODE) = '%d'",
        "DELETE FROM QXPAGESET WHERE nFlag=%d AND SFIELDMODE='%d'",
        "DELETE FROM QXFONT WHERE nFlag=%d AND SFIELDMODE='%d'",
    };
    CDaoTransaction transaction(pDb);
    for (const char* statement : kStatements) {
        CString sql;
        sql.Format(statement, flag, form);
        pDb->Execute(sql, dbFailOnError);
    }
    transaction.Commit();
}

// A closed template (nOpen 0) counts as absent. The title keeps its page-total tab, so it has to
// be compared with a stored title and not with sFna.
BOOL CFormTemplate::ReadListedTitle(int flag, int form, CString& storedTitle, CDaoDatabase* pDb) {
    storedTitle.Empty();
    QX_Dbset rs(0, 0, 1, pDb);
    rs.m_TextName[0] = "Expr1000";
    rs.Open(AFX_DAO_USE_DEFAULT_TYPE,
            FormatString("SELECT Trim(sFna) FROM QxFormList WHERE nFlag=%d AND nForm=%d AND nOpen<>0", flag, form));
    if (rs.IsEOF()) return FALSE;
    storedTitle = rs.m_Text[0];
    return TRUE;
}

BOOL CFormTemplate::DeleteListed(int flag, int form, const CString& shownStoredTitle, CDaoDatabase* pDb,
                                 CString* pRefusal) {
    if (pRefusal) pRefusal->Empty();
    CFormTemplate shown;
    shown.SetStoredTitle(shownStoredTitle);
    CDaoTransaction transaction(pDb);
    // Read under the write lock: the list row as stored now.
    CString stored;
    const BOOL found = ReadListedTitle(flag, form, stored, pDb);
    // The tab is part of the comparison, so a page total switched on or off since then counts as a
    // change.
    if (!found || stored != shownStoredTitle) {
        if (pRefusal)
            *pRefusal = ListRowRefusal("文档模板〔" + shown.sFna + "〕",
                                       found ? EListRowChange::kChanged : EListRowChange::kDeleted);
        return FALSE;
    }
    DeleteEverywhere(flag, form, pDb);
    transaction.Commit();
    return TRUE;
}

// Writes nothing to the database itself; the claim holds only if the store follows in the same
// transaction.
BOOL CFormTemplate::ClaimKey(EKey expected, const CString& shownStoredTitle, CString* pRefusal) {
    if (pRefusal) pRefusal->Empty();
    auto refuse = [&](const CString& storedTitle, EListRowChange change) {
        CFormTemplate named;
        named.SetStoredTitle(storedTitle);
        if (pRefusal) *pRefusal = ListRowRefusal("文档模板〔" + named.sFna + "〕", change, "覆盖");
        return FALSE;
    };
    CString stored;
    switch (expected) {
    case EKey::kAny: return TRUE;
    case EKey::kNewNumber:
        // Counts closed templates too, unlike ReadListedTitle, so a new copy cannot land on one:
        // with 3 and 4 stored, nForm 3 becomes 5.
        while (QueryLong(pDatabase, FormatString("SELECT COUNT(*) FROM QxFormList WHERE nFlag=%d AND nForm=%d", nFlag,
                                                 nForm)) > 0)
            ++nForm;
        return TRUE;
    case EKey::kFree:
        return ReadListedTitle(nFlag, nForm, stored, pDatabase) ? refuse(stored, EListRowChange::kChanged) : TRUE;
    case EKey::kShown:
        if (!ReadListedTitle(nFlag, nForm, stored, pDatabase)) return refuse(shownStoredTitle, EListRowChange::kDeleted);
        return stored == shownStoredTitle ? TRUE : refuse(shownStoredTitle, EListRowChange::kChanged);
    }
    return TRUE;
}

// The deletion has to come first; renumbering before it would move the next template to `form` and
// delete that one as well. Deleting 2 of 0..4 turns 3 into 2 and 4 into 3. This object's own nForm
// is not adjusted.
void CFormTemplate::DeleteTemplate(int form) {
    // SFIELDMODE is text, so Val makes the comparison numeric; as text "10" sorts before "9". Str
    // puts a blank in front of a number that is not negative, and without Trim the key would no
    // longer equal the '%d' text that DeleteEverywhere looks for.
    static const char* const kRenumber[] = {
        "Update QxFormList Set nForm=nForm-1 Where nFlag=%d And nForm>%d",
        "Update QxFormFormula Set nForm=nForm-1 Where nFlag=%d And nForm>%d",
        "Update QxFormTopWord Set nForm=nForm-1 Where nFlag=%d And nForm>%d",
        "Update QxFormHeadNote Set nForm=nForm-1 Where nFlag=%d And nForm>%d",
        // The print settings' keys are written exactly as "%d" (no blank in front).
        "Update FIELDWIDTH Set SFIELDMODE=Trim(Str(Val(SFIELDMODE)-1)) \t\tWhere nFlag=%d And Val(SFIELDMODE)>%d",
        "Update QXPAGESET Set SFIELDMODE=Trim(Str(Val(SFIELDMODE)-1)) \t\tWhere nFlag=%d And Val(SFIELDMODE)>%d",
        "Update QXFONT Set SFIELDMODE=Trim(Str(Val(SFIELDMODE)-1)) \t\tWhere nFlag=%d And Val(SFIELDMODE)>%d",
    };
    CDaoTransaction transaction(pDatabase);
    DeleteEverywhere(nFlag, form, pDatabase);
    for (const char* statement : kRenumber) {
        CString sql;
        sql.Format(statement, nFlag, form);
        pDatabase->Execute(sql, dbFailOnError);
    }
    transaction.Commit();
}
