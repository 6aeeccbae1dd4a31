/*
 * Stores pay items and keeps what hangs on an item's number, its values in GzVal and its column in
 * the payroll layouts, in step with it. Insert, Modify and Delete each pass their SQL, a deciding
 * query and a lambda of follow-up writes to the helpers of PayrollSql.h. A new column goes through
 * CFormTemplate, because header blocks must shift around it; renumbering and deletion are plain
 * SQL on the stored layout rows.
 */
#include "payroll/GzColRecord.h"

#include "payroll/RecordArchive.h"
#include <algorithm>
#include <vector>

#include "core/util/NumberFormat.h"
#include "docframe/template/FormTemplate.h"
#include "payroll/PayrollSql.h"
#include "platform/dao/DaoDatabase.h"

using namespace vx::payroll;

namespace {

// The outer brackets hold both ranges together when And conditions follow; And binds tighter than
// Or, so without them the form number would limit only the second range.
constexpr const char* kPayrollTypes = "((nFlag>=145 And nFlag<=147) Or (nFlag>=170 And nFlag<=179))";
constexpr int kLastItem = 96;

// Invariant 2 for one document type.
void InsertLayoutColumn(CDaoDatabase* pDatabase, int type, const CGzColRecord& item) {
    CFormTemplate layout;
    layout.SetKeys(pDatabase, type, TextToInt(item.FMT));
    const int count = layout.LoadFormulas();
    if (count < 1) return;
    const int number = TextToInt(item.KNO);
    int at = count;
    for (int i = 0; i < count; ++i) {
        // The remainder drops the 100 that marks a shown column, so 107 and 7 both compare as item
        // 7. Item 5 against 101, 103, 197, 107 goes in at index 3: 97 lies above kLastItem and is
        // passed over.
        const int code = layout.formulas[i].nType % 100;
        if (code >= number && code <= kLastItem) {
            at = i;
            break;
        }
    }
    CFormFormula column;
    column.Set(number + 100, 1010, 0, item.bStr ? 0 : 2,
               item.NA + "/" + CGzColRecord::KindAndAlignment(item.bStr) + "/0/0/");
    layout.formulas.InsertAt(at, column);
    layout.SaveFormulas();

    // The header blocks count shown columns from 1: the new column is shown
    // column `shown`; blocks from there on move right, a block spanning the
    // place widens over it, and the new column gets its own caption below
    // the blocks that span it.
    if (layout.LoadTopWords() < 1) return;
    layout.LoadListRow();
    // Hidden columns take no header place, so only codes from 100 up count: 101, 3 and 104 before
    // the insertion point give place 3.
    int shown = 1;
    for (int i = 0; i < at; ++i)
        if (layout.formulas[i].nType >= 100) ++shown;
    int firstRow = 1;
    for (INT_PTR i = 0; i < layout.topWords.GetSize(); ++i) {
        CFormTopWord& w = layout.topWords[i];
        // With place 3, a block over columns 3 to 4 moves to 4 to 5, one over 2 to 4 grows to 2 to
        // 5, and one over 1 to 2 stays.
        if (w.nCol1 >= shown) {
            ++w.nCol1;
            ++w.nCol2;
        } else if (w.nCol2 >= shown) {
            ++w.nCol2;
            firstRow = std::max(firstRow, w.nRow2 + 1);
        }
    }
    CFormTopWord caption;
    // The maximum keeps the caption's last row from lying above its first: with nTopNum 2 and a
    // spanning block down to row 2, firstRow is 3 and the caption takes row 3 alone.
    caption.Set(shown, firstRow, shown, std::max(layout.nTopNum, firstRow), item.NA);
    layout.topWords.Add(caption);
    layout.SaveTopWords();
}

// The indexes follow the select lists of Load and LoadForFormat, so a column moved there must move
// here too. The format is not selected and comes from the caller.
void Read(QX_Dbset& rs, CGzColRecord& r, const CString& format) {
    r.KNO = rs.m_Text[0];
    r.NA = rs.m_Text[1];
    r.COPY = rs.m_Text[2];
    r.FLA = rs.m_Text[3];
    r.bStr = TextToInt(rs.m_Text[4]);
    r.FMT = format;
}

}  // namespace

CString CGzColRecord::KindAndAlignment(int bStr) { return bStr ? "MDBSTRING/LEFT" : "NUMBER/RIGHT"; }

bool CGzColRecord::Insert(CDaoDatabase* pDatabase) const {
    CString sql = "Insert Into GzCol(KNO,NA,FLA,Fmt,COPY,bStr) Values(" + Q(KNO) + "," + Q(NA) + "," + Q(FLA) + "," +
                  Q(FMT) + "," + Q(COPY) + ",";
    sql.AppendFormat("'%d')", bStr);
    return GuardedKeyWrite(pDatabase, kFormatsRight, NothingShown, sql,
                           "Select Count(*) From GzCol Where FMT=" + Q(FMT) + " And KNO=" + Q(KNO), "工资项目号重复!",
                           [&] {
                               for (int type : kPayrollDocTypes) InsertLayoutColumn(pDatabase, type, *this);
                           });
}

bool CGzColRecord::Modify(CDaoDatabase* pDatabase, const CGzColRecord& shown) const {
    const CString& oldNumber = shown.KNO;
    CString sql = "Update GzCol Set KNO=" + Q(KNO) + ",NA=" + Q(NA) + ",COPY=" + Q(COPY) + ",";
    sql.AppendFormat("bStr='%d',", bStr);
    sql += "FLA=" + Q(FLA) + " \t\tWhere FMT=" + Q(FMT) + " And KNO=" + Q(oldNumber);
    return GuardedKeyWrite(
        pDatabase, kFormatsRight, [&] { return shown.ShownRowRefusal(pDatabase, "保存"); }, sql,
        "Select Count(*) From GzCol Where FMT=" + Q(FMT) + " And KNO=" + Q(KNO),
        "工资项目号重复,修改失败!", [&] {
            // Values move to the new number first, because the clearing below finds them by it; in
            // the other order it would miss them.
            Run(pDatabase, "Update GzVal Set COL=" + Q(KNO) + " Where FMT=" + Q(FMT) + " And COL=" + Q(oldNumber));
            Run(pDatabase, CString(bStr ? "Update GzVal Set My=0" : "Update GzVal Set Sy=''") +
                               " Where FMT=" + Q(FMT) + " And COL=" + Q(KNO));
            const CString descriptor = Q(NA + "/" + KindAndAlignment(bStr) + "/0/0/");
            const int n = TextToInt(KNO), o = TextToInt(oldNumber), form = TextToInt(FMT);
            // Hidden and shown columns are renumbered apart so that each keeps its state: item 05
            // made 07 turns 5 into 7 and 105 into 107.
            for (int visible : {0, 100}) {
                CString update;
                update.Format(
                    "Update QxFormFormula Set nType=%d,\t\tsFormula=%s \t\tWhere %s \t\tAnd nForm=%d And nType=%d",
                    n + visible, descriptor.GetString(), kPayrollTypes, form, o + visible);
                Run(pDatabase, update);
            }
        });
}

bool CGzColRecord::Delete(CDaoDatabase* pDatabase, const CGzColRecord& shown) {
    const CString& format = shown.FMT;
    const CString& number = shown.KNO;
    return GuardedDelete(
        pDatabase, kFormatsRight, [&] { return shown.ShownRowRefusal(pDatabase); },
        "Delete From GzCol Where FMT=" + Q(format) + " And KNO=" + Q(number),
        [&]() -> CString {
            if (Count(pDatabase, "Select Count(*) From GzVal Where FMT=" + Q(format) + " And COL=" + Q(number)) > 0)
                return "此工资项目已有工资数据!";
            return CString();
        },
        [&] {
            const int n = TextToInt(number);
            CString sql;
            sql.Format("Delete From QxFormFormula Where %s \t\tAnd nForm=%d And (nType=%d Or nType=%d)",
                       kPayrollTypes, TextToInt(format), n, n + 100);
            Run(pDatabase, sql);
        });
}

CString CGzColRecord::ShownRowRefusal(CDaoDatabase* pDatabase, const char* action) const {
    // The qualified name is needed: the plain one would find this method instead of the shared
    // function.
    return vx::payroll::ShownRowRefusal(
        *this, "工资项目" + KNO, [&](CGzColRecord& stored) { return stored.Load(pDatabase, FMT, KNO); }, action);
}

bool CGzColRecord::Load(CDaoDatabase* pDatabase, const CString& format, const CString& number) {
    bool found = false;
    ForEachRow(pDatabase,
               "Select Trim(KNO),Trim(NA),Trim(COPY),Trim(FLA),Trim(bStr) From GzCol \t\tWhere FMT=" + Q(format) +
                   " And KNO=" + Q(number),
               5, [&](QX_Dbset& rs) {
                   // Only the first row is taken; without one the record stays as it was and the
                   // result is false.
                   if (found) return;
                   Read(rs, *this, format);
                   found = true;
               });
    return found;
}

int CGzColRecord::LoadForFormat(CDaoDatabase* pDatabase, const CString& format, CGzColRecordArray& records) {
    return ForEachRow(pDatabase,
                      "Select Trim(KNO),Trim(NA),Trim(COPY),Trim(FLA),Trim(bStr) From GzCol \t\tWhere FMT=" +
                          Q(format) + " Order By KNO",
                      5, [&](QX_Dbset& rs) {
                          CGzColRecord r;
                          Read(rs, r, format);
                          records.Add(r);
                      });
}

int CGzColRecord::LoadAllItems(CDaoDatabase* pDatabase, CGzColRecordArray& records) {
    struct Key {
        CString number, format;
    };
    std::vector<Key> keys;
    // Grouping yields only each number and its lowest format, so the full records are loaded
    // afterwards by these keys. Item 05 in formats 02 and 03 is read from 02.
    ForEachRow(pDatabase, "Select RTrim(KNO),Min(Fmt) From GzCol Group By KNO Order By KNO", 2,
               [&](QX_Dbset& rs) { keys.push_back({rs.m_Text[0], rs.m_Text[1]}); });
    int n = 0;
    for (const Key& k : keys) {
        CGzColRecord r;
        if (!r.Load(pDatabase, k.format, k.number)) continue;
        records.Add(r);
        ++n;
    }
    return n;
}

void CGzColRecord::DeleteValues(CDaoDatabase* pDatabase, const CString& number) const {
    Run(pDatabase, "Delete From GzVal Where FMT=" + Q(FMT) + " And Col=" + Q(number));
}

IMPLEMENT_SERIAL(CGzColRecordArray, CObject, 1)

void CGzColRecordArray::Serialize(CArchive& ar) {
    vx::payroll::SerializeRecords(*this, ar, 9, [](CArchive& ar, CGzColRecord& r) {
        using namespace vx::payroll;
        // The order of these calls is the field order in the archive; changing it would misread
        // data stored before.
        TextField(ar, r.KNO);
        TextField(ar, r.NA);
        TextField(ar, r.FMT);
        TextField(ar, r.FLA);
        TextField(ar, r.COPY);
        NumberField(ar, r.bStr);
    });
}
