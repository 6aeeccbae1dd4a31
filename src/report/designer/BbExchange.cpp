/*
 * Moves report tables between a year's database and an exchange database, in both directions.
 * Going out, chosen rows are written under their own source numbers with the upload number carried
 * as an attribute; coming in, those rows are listed and turned into a plan of source and target
 * pairs before the year's data is touched. The plan drives the preview, the list of
 * password-protected reports and finally the import, which checks passwords and mother tables
 * again because the plan may have aged. A row that cannot be carried is collected with its reason
 * and the remaining rows go on.
 */
#include "report/designer/BbExchange.h"

#include <algorithm>
#include <set>
#include <utility>

#include "core/db/SysCsTabRecord.h"
#include "core/util/TextHelpers.h"
#include "platform/dao/DaoTransaction.h"
#include "report/grid/QxbbData.h"

namespace {

// An empty childNo asks for the mother table itself, as its catalog entry has an empty sSubNo.
bool InCatalog(const CBbCatalogArray& c, int no, const CString& childNo) {
    for (INT_PTR i = 0; i < c.GetSize(); ++i)
        if (c[i].nNo == no && c[i].sSubNo == childNo) return true;
    return false;
}

// Gives the index of the first match, or -1. An index stays usable while BuildPlan appends to the
// vector; a pointer or reference into it might not.
int FindTarget(const std::vector<BbExchangePair>& plan, int no, const CString& childNo) {
    for (size_t i = 0; i < plan.size(); ++i)
        if (plan[i].target.nNo == no && plan[i].target.sSubNo == childNo) return static_cast<int>(i);
    return -1;
}

// Why a row was not carried (note 6).
const char kGone[] = "已不存在";
// Covers a malformed upload number as well as a mother table aimed at a child place, or the
// reverse.
const char kBadPlace[] = "上报表号无效";
const char kNotInFile[] = "报表数据文件中没有该表";

// A load problem, when there is one, replaces the plain "does not exist" wording.
CString MotherMissing(int no, const CString& problem) {
    return FormatString("母表(%d)", no) + (problem.IsEmpty() ? CString("不存在") : problem);
}

// How the messages name a row: its source key and name, as the list shows them.
CString RowTable(const BbExchangeRow& row) { return "(" + row.sourceKey + ")" + row.name; }

// "a\b\c" lies below "a" and "a\b"; a mother table lies above every child.
bool IsAbove(const CString& upper, const CString& lower) {
    if (upper.IsEmpty()) return !lower.IsEmpty();
    // The added separator keeps "a" from counting as above "ab\c". A table is never above itself,
    // since its key is shorter than the prefix.
    const CString prefix = upper + "\\";
    return lower.GetLength() > prefix.GetLength() && lower.Left(prefix.GetLength()) == prefix;
}

}  // namespace

// Builds the text that ParseKey takes apart elsewhere here: 12 with "a\b" gives "12\a\b", 12 alone
// gives "12".
CString CBbExchange::SourceKey(int no, const CString& childNo) {
    return childNo.IsEmpty() ? FormatString("%d", no) : FormatString("%d\\%s", no, childNo.GetString());
}

// The part before the first backslash is the report number, the rest the child number. For "12\a"
// the separator is at 2, so there are two digits and 4 - 2 - 1 = 1 child character.
BOOL CBbExchange::IsValidUploadNo(const CString& uploadNo) {
    if (uploadNo.IsEmpty() || !IsValidCodeText(uploadNo, -1, '\\')) return FALSE;
    if (uploadNo[0] == '0') return FALSE;  // report numbers start at 1
    const int separator = uploadNo.Find('\\');
    const int digits = separator < 0 ? uploadNo.GetLength() : separator;
    // Nine digits reach at most 999999999, which fits a 32-bit int; ten digits could overflow it.
    if (digits > 9) return FALSE;
    return separator < 0 || uploadNo.GetLength() - separator - 1 <= CBbCatalogEntry::kMaxChildNo;
}

// Only the ends are trimmed; blanks inside stay in the text for IsValidUploadNo to judge.
CString CBbExchange::TrimUploadNo(const CString& typed) {
    CString text = typed;
    text.Trim(" \n\t\r");
    return text;
}

// A mother table may go to a report number that does not exist yet, but a child needs its mother
// already in the year's database. Mother and child places never mix.
BOOL CBbExchange::CheckTarget(const CString& sourceKey, const CString& uploadNo, CDaoDatabase* pYear) {
    if (!IsValidUploadNo(uploadNo)) return FALSE;
    int sourceNo = 0, targetNo = 0;
    CString sourceChild, targetChild;
    CBbCatalogEntry::ParseKey(sourceKey, sourceNo, sourceChild);
    CBbCatalogEntry::ParseKey(uploadNo, targetNo, targetChild);
    if (sourceNo < 0 || targetNo < 0) return FALSE;
    if (sourceChild.IsEmpty() != targetChild.IsEmpty()) return FALSE;
    if (targetChild.IsEmpty()) return TRUE;
    CBbCatalogEntry mother;
    return mother.Load(targetNo, CString(), pYear);
}

// The row is filled only after every load has succeeded, so FALSE leaves it untouched. A child is
// listed under its mother's name.
BOOL CBbExchange::MakeExportRow(int no, const CString& childNo, CDaoDatabase* pYear, BbExchangeRow& row) {
    CBbCatalogEntry entry;
    if (!entry.Load(no, childNo, pYear)) return FALSE;
    CString name = entry.sNa;
    if (!childNo.IsEmpty()) {
        CBbCatalogEntry mother;
        if (!mother.Load(no, CString(), pYear)) return FALSE;
        name = mother.sNa;
    }
    row.uploadNo = entry.srptNo;
    row.sourceKey = SourceKey(no, childNo);
    row.name = name;
    row.valid = TRUE;
    return TRUE;
}

std::vector<BbExchangeMiss> CBbExchange::Export(const std::vector<BbExchangeRow>& rows, const CString& unitName,
                                                CDaoDatabase* pYear, CDaoDatabase* pExchange) {
    std::vector<BbExchangeMiss> missed;
    for (const BbExchangeRow& row : rows) {
        int no = 0;
        CString childNo;
        CBbCatalogEntry::ParseKey(row.sourceKey, no, childNo);
        // Listed earlier: another workstation may have removed it since.
        CBbCatalogEntry entry;
        if (!entry.Load(no, childNo, pYear)) {
            missed.push_back({RowTable(row), kGone});
            continue;
        }
        // A changed upload number is also kept in the year's own catalog. This happens before the
        // grid is loaded, so it stays even when the row is then missed.
        if (entry.srptNo != row.uploadNo) {
            CBbCatalogEntry renamed = entry;
            renamed.srptNo = row.uploadNo;
            renamed.Rename(entry, pYear);
        }
        CQxbbData grid;
        CString problem;
        // For a child only its values are written, for a mother the whole grid. Both keep their
        // source key in the exchange database, which is what lets Import find them again.
        if (!childNo.IsEmpty()) {
            CBbCatalogEntry mother;
            if (!mother.Load(no, CString(), pYear) ||
                !grid.LoadFromDatabase(no, childNo, TRUE, pYear, nullptr, &problem)) {
                missed.push_back({RowTable(row), problem.IsEmpty() ? CString(kGone) : problem});
                continue;
            }
            grid.sTitle = mother.sNa;
            grid.srptNo = row.uploadNo;
            grid.WriteChildValues(no, childNo, TRUE, pExchange);
        } else {
            if (!grid.LoadFromDatabase(no, CString(), FALSE, pYear, nullptr, &problem)) {
                missed.push_back({RowTable(row), problem.IsEmpty() ? CString(kGone) : problem});
                continue;
            }
            grid.srptNo = row.uploadNo;
            grid.SaveToDatabase(no, CString(), TRUE, pExchange);
        }
    }
    CSysCsTabRecord record(pExchange);
    CSysCsTabRecord unit;
    unit.Set(kParamGroup, kUnitNameRow, "上报表单位名称", unitName);
    // This transaction covers only the unit name; the tables above were written before it began.
    // Deleting first leaves a single row after repeated exports, and FileUnitName accepts nothing
    // else.
    CDaoTransaction transaction(pExchange);
    record.Delete(kParamGroup, kUnitNameRow);
    record.Insert(unit);
    transaction.Commit();
    return missed;
}

// Rows that fail the check are still returned, with valid FALSE, so a list can show them.
std::vector<BbExchangeRow> CBbExchange::FileRows(CDaoDatabase* pExchange, CDaoDatabase* pYear) {
    CBbCatalogArray entries;
    CBbCatalogEntry::LoadCatalog(CString(), entries, pExchange);
    std::vector<BbExchangeRow> rows;
    for (INT_PTR i = 0; i < entries.GetSize(); ++i) {
        BbExchangeRow row;
        row.uploadNo = entries[i].srptNo;
        row.sourceKey = SourceKey(entries[i].nNo, entries[i].sSubNo);
        row.name = entries[i].sNa;
        row.valid = CheckTarget(row.sourceKey, row.uploadNo, pYear);
        rows.push_back(row);
    }
    return rows;
}

CString CBbExchange::FileUnitName(CDaoDatabase* pExchange) {
    CSysCsTabRecord record(pExchange), row;
    // No row, or more than one, gives an empty name.
    return record.Select(kParamGroup, kUnitNameRow, row) == 1 ? row.CsVal : CString();
}

// Writes nothing to either database. Accepted rows become pairs first, then missing levels above
// child targets are added, and last the preview is built from the result.
std::vector<BbExchangePair> CBbExchange::BuildPlan(const std::vector<BbExchangeRow>& rows, const CString& unitName,
                                                  CDaoDatabase* pYear, CBbCatalogArray* preview,
                                                  std::vector<BbExchangeMiss>* passed) {
    CBbCatalogArray c;
    CBbCatalogEntry::LoadCatalog(CString(), c, pYear);
    std::vector<BbExchangePair> plan;
    if (passed) passed->clear();
    const auto passOver = [&](const BbExchangeRow& row, const CString& reason) {
        if (passed) passed->push_back({RowTable(row), reason});
    };
    for (const BbExchangeRow& row : rows) {
        if (!IsValidUploadNo(row.uploadNo)) {
            passOver(row, kBadPlace);
            continue;
        }
        BbExchangePair pair;
        CBbCatalogEntry::ParseKey(row.uploadNo, pair.target.nNo, pair.target.sSubNo);
        CBbCatalogEntry::ParseKey(row.sourceKey, pair.source.nNo, pair.source.sSubNo);
        const bool childTarget = !pair.target.sSubNo.IsEmpty();
        if (pair.target.nNo < 0 || pair.source.nNo < 0 || childTarget != !pair.source.sSubNo.IsEmpty()) {
            passOver(row, kBadPlace);
            continue;
        }
        // Only the catalog counts, not the plan: with report 5 absent, a row for "5\a" is passed
        // over even when a row for "5" is in the same list.
        if (childTarget && !InCatalog(c, pair.target.nNo, CString())) {
            passOver(row, MotherMissing(pair.target.nNo, CString()));
            continue;
        }
        // Pairs added below for missing levels leave this empty, and Import reports no miss for a
        // pair without it.
        pair.table = RowTable(row);
        CBbCatalogEntry existing;
        // An existing child keeps its name and a new one takes the sending unit's name. A mother
        // table takes the row's name in both cases.
        if (existing.FindInArray(pair.target.nNo, pair.target.sSubNo, c) >= 0)
            pair.target.sNa = childTarget ? existing.sNa : row.name;
        else
            pair.target.sNa = childTarget ? unitName : row.name;
        pair.target.srptNo.Empty();
        plan.push_back(pair);
    }
    // The count is fixed before gaps are appended. They need no walk of their own, because the row
    // that caused them visits every level above it: "a\b\c" checks "a\b", then "a".
    const size_t planned = plan.size();
    for (size_t i = 0; i < planned; ++i) {
        const int no = plan[i].target.nNo;
        for (CString level = LeftOfLastChar(plan[i].target.sSubNo, '\\'); !level.IsEmpty();
             level = LeftOfLastChar(level, '\\')) {
            // Gaps added earlier are found too, so "a\b" and "a\c" together create the missing "a"
            // once.
            const int at = FindTarget(plan, no, level);
            CBbCatalogEntry existing;
            const bool inC = existing.FindInArray(no, level, c) >= 0;
            if (!inC && at < 0) {
                BbExchangePair gap;
                // The empty source child number under a child target is the mark by which Import
                // writes a blank table.
                gap.source = CBbCatalogEntry(0, CString());
                gap.target = CBbCatalogEntry(no, level, "?");
                plan.push_back(gap);
            } else if (inC && at >= 0) {
                plan[at].target = existing;
            }
        }
    }
    if (preview) {
        preview->RemoveAll();
        for (INT_PTR i = 0; i < c.GetSize(); ++i) {
            const CBbCatalogEntry& e = c[i];
            // A catalog entry that is also a target is added once, by the loop over the plan
            // below.
            if (FindTarget(plan, e.nNo, e.sSubNo) >= 0) continue;
            const bool above = std::any_of(plan.begin(), plan.end(), [&](const BbExchangePair& p) {
                return p.target.nNo == e.nNo && IsAbove(e.sSubNo, p.target.sSubNo);
            });
            if (above) preview->Add(e);
        }
        for (const BbExchangePair& p : plan) preview->Add(p.target);
    }
    return plan;
}

// Gives one entry per report number, however many of its tables are planned. A report with no
// header in the year's database is new and needs no password.
std::vector<BbProtectedReport> CBbExchange::ProtectedReports(const std::vector<BbExchangePair>& plan,
                                                             CDaoDatabase* pYear) {
    std::vector<BbProtectedReport> reports;
    std::set<int> seen;
    for (const BbExchangePair& p : plan) {
        if (!seen.insert(p.target.nNo).second) continue;
        CQxbbData header;
        if (!header.ReadHeader(p.target.nNo, pYear) || header.sWritePsd.IsEmpty()) continue;
        reports.push_back({p.target.nNo, header.sNa, header.sWritePsd});
    }
    return reports;
}

// Every write goes through one transaction, committed even when some pairs were passed over. The
// result counts pairs written, including blank tables made for missing levels.
int CBbExchange::Import(const std::vector<BbExchangePair>& plan, const std::map<int, CString>& granted,
                        CDaoDatabase* pExchange, CDaoDatabase* pYear, std::vector<BbExchangeMiss>* missed) {
    int written = 0;
    std::vector<BbExchangeMiss> misses;
    CDaoTransaction transaction(pYear);
    for (const BbExchangePair& p : plan) {
        const CBbCatalogEntry& s = p.source;
        const CBbCatalogEntry& t = p.target;
        const auto passOver = [&](const CString& reason) {
            if (!p.table.IsEmpty()) misses.push_back({p.table, reason});
        };
        // Read inside the transaction: a password set meanwhile on another
        // workstation is seen.
        CQxbbData current;
        // The granted password text itself is compared, so a password changed after it was
        // confirmed counts as unconfirmed.
        if (current.ReadHeader(t.nNo, pYear) && !current.sWritePsd.IsEmpty()) {
            const auto it = granted.find(t.nNo);
            if (it == granted.end() || it->second != current.sWritePsd) {
                passOver(FormatString("报表(%d)有密码保护，密码未确认", t.nNo));
                continue;
            }
        }
        CQxbbData grid;
        CString problem;
        // A mother table brings its whole grid from the exchange database. A child takes its grid
        // from the mother in the year's database and only its values from the exchange database.
        if (t.sSubNo.IsEmpty()) {
            if (!grid.LoadFromDatabase(s.nNo, CString(), FALSE, pExchange, nullptr, &problem)) {
                passOver(problem.IsEmpty() ? CString(kNotInFile) : problem);
                continue;
            }
            grid.sNa = t.sNa;
            grid.sTitle = t.sNa;
            grid.srptNo.Empty();
            grid.SaveToDatabase(t.nNo, CString(), TRUE, pYear);
        } else {
            // Its mother may have gone on another workstation since the plan.
            if (!grid.LoadFromDatabase(t.nNo, CString(), TRUE, pYear, nullptr, &problem)) {
                passOver(MotherMissing(t.nNo, problem));
                continue;
            }
            if (s.sSubNo.IsEmpty()) {
                // A missing level: an empty child table.
                grid.arCellText.SetSize(static_cast<INT_PTR>(grid.nRowNum) * grid.nColNum);
                // The grid was loaded from the mother, so every cell is emptied to keep her texts
                // out of the blank child: 3 rows by 4 columns clears 12 cells.
                for (INT_PTR i = 0; i < grid.arCellText.GetSize(); ++i) grid.arCellText[i].Empty();
            } else {
                grid.ReadChildValues(s.nNo, s.sSubNo, TRUE, pExchange);
            }
            grid.sTitle = t.sNa;
            grid.srptNo.Empty();
            grid.WriteChildValues(t.nNo, t.sSubNo, TRUE, pYear);
        }
        ++written;
    }
    transaction.Commit();
    // Replaces whatever the caller's list held, and only after the commit.
    if (missed) *missed = std::move(misses);
    return written;
}

// Each entry begins with its own line break, so the result can follow a heading directly; no
// misses give an empty text.
CString CBbExchange::ListMisses(const std::vector<BbExchangeMiss>& misses) {
    CString lines;
    for (const BbExchangeMiss& m : misses) lines += "\n    " + m.table + "：" + m.reason;
    return lines;
}
