#include "inventory/catalogue/ChTables.h"

#include <memory>
#include <string>
#include <vector>

#include "core/db/DbFiles.h"
#include "core/db/DbQueries.h"
#include "core/db/QxDbset.h"
#include "core/db/SysCsTabRecord.h"
#include "inventory/catalogue/ChFormats.h"
#include "inventory/catalogue/ChParameters.h"
#include "inventory/catalogue/GdLibRecord.h"
#include "inventory/catalogue/InventorySessionPort.h"
#include "inventory/catalogue/ZwChRecord.h"
#include "ledger/accounts/ZwSubt.h"
#include "platform/base/FileSystem.h"
#include "platform/base/MessageBoxPort.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoException.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/dao/DbConnection.h"
#include "platform/dao/JetError.h"
#include "platform/dao/SqlText.h"

namespace {

const char kCreateGdLib[] =
    "CREATE TABLE GDLIB(KNO CHAR(2),NA CHAR(50),NT0 CHAR(50),NT1 CHAR(50),\t\tNT2 CHAR(50),NT3 CHAR(50),NT4 "
    "CHAR(50),NT5 CHAR(50),NT6 CHAR(50),NT7 CHAR(50),\t\tNT8 CHAR(50),NT9 CHAR(50))";
const char kCreateCh[] =
    "CREATE TABLE CH(KNO CHAR(14),NA CHAR(50),ISGOODS CHAR(1),\t\tCLAS LONG,NT0 CHAR(50),NT1 CHAR(50),NT2 "
    "CHAR(50),NT3 CHAR(50),\t\tNT4 CHAR(50),NT5 CHAR(50),NT6 CHAR(50),NT7 CHAR(50),NT8 CHAR(50),NT9 CHAR(50))";
const char kCreateZwCh[] =
    "CREATE TABLE ZWCH(CNO CHAR(2),KNO CHAR(14),ZNO0 CHAR(25),\t\tZNO1 CHAR(25),ZNO2 CHAR(25),ZNO3 CHAR(25),ZNO4 "
    "CHAR(25),TaxRate Double)";
const char kCreateOldZwCh[] =
    "CREATE TABLE ZWCH(CNO CHAR(2),KNO CHAR(14),ZNO0 CHAR(14),\t\t\tZNO1 CHAR(14),ZNO2 CHAR(14),ZNO3 CHAR(14),ZNO4 "
    "CHAR(14),TaxRate Double)";
const char kCreateGdDir[] =
    "CREATE TABLE GDDIR(YW CHAR(1),GNO CHAR(6),PTT CHAR(2),\t\tPT CHAR(8),TT CHAR(2),T CHAR(8),CER CHAR(4),STT "
    "CHAR(2),ST CHAR(8),SCER CHAR(4),\t\tFNO CHAR(14),OP0 CHAR(3),OP1 CHAR(3),OP2 CHAR(3),\t\tNT0 CHAR(50),NT1 "
    "CHAR(50),NT2 CHAR(50),NT3 CHAR(50),NT4 CHAR(50),\t\tNT5 CHAR(50),NT6 CHAR(50),NT7 CHAR(50),NT8 CHAR(50),NT9 "
    "CHAR(50))";
const char kCreateP3[] =
    "CREATE TABLE P3(YW CHAR(1),GNO CHAR(6),PTT CHAR(2),PT CHAR(8),"
    "TT CHAR(2),T CHAR(8),CER CHAR(4),FNO CHAR(14),OP0 CHAR(3),OP1 CHAR(3),OP2 CHAR(3),"
    "Rn Long,CNO CHAR(2),KNO CHAR(14),MRY CHAR(50),NU DOUBLE,F LONG,MY DOUBLE,"
    "MYM DOUBLE,MYPERCENT DOUBLE,MYS DOUBLE,TAX DOUBLE,DJM DOUBLE,DJS DOUBLE,DJ DOUBLE,"
    "mv0 DOUBLE,mv1 DOUBLE,mv2 DOUBLE,mv3 DOUBLE,mv4 DOUBLE,"
    "mc0 CHAR(50),mc1 CHAR(50),mc2 CHAR(50),mc3 CHAR(50),mc4 CHAR(50))";

// The goods' history of one warehouse in costing order with the columns the
// costing reads (StockHistory.h): the read never visits the table's rows.
// It replaces P32, the same order without those columns.
const char kCreateP33[] = "Create Index P33 On P3(KNo,CNo,PT,GNo,Rn,Yw,F,Nu,My)";

// Note 7: the document marks' triggers. A write of the document of row r (NEW or OLD) takes the
// file's next write number.
const char* const kDocumentMarkTriggers[] = {"GDDIR_MARK_INSERT", "GDDIR_MARK_DELETE", "GDDIR_MARK_UPDATE",
                                             "P3_MARK_UPDATE"};
// The lines' columns of what was entered on the page, but the amount and unit price the costing
// writes back: the codes, the counterparty and the voucher references are rewritten in place by
// renames and vouchers, the header carries what of them a list shows.
const char kEnteredLineColumns[] =
    "YW,GNO,PTT,PT,RN,NU,F,MRY,MYM,MYPERCENT,MYS,TAX,DJM,DJS,MV0,MV1,MV2,MV3,MV4,MC0,MC1,MC2,MC3,MC4";
const char kNextWrite[] = "UPDATE MSysVxGdClock SET N=N+1;";
std::string DrawDocumentMark(const std::string& r) {
    return std::string(kNextWrite) + "INSERT OR REPLACE INTO MSysVxGdMark(MGNO,MYW,MARK) SELECT " + r + ".GNO," + r +
           ".YW,N FROM MSysVxGdClock WHERE " + r + ".YW IS NOT NULL AND " + r + ".GNO IS NOT NULL;";
}
std::string DocumentKey(const std::string& r) { return "MGNO=" + r + ".GNO AND MYW=" + r + ".YW"; }
std::string RedrawDocumentMark(const std::string& where) {
    return "UPDATE MSysVxGdMark SET MARK=(SELECT N FROM MSysVxGdClock) WHERE " + where + ";";
}

// Whether the file holds every trigger named.
template <size_t n>
bool HasTriggers(CDaoDatabase* pDatabase, const char* const (&names)[n]) {
    vx::dao::DbConnection& connection = pDatabase->RequireConnection();
    for (const char* name : names)
        if (!connection.HasTrigger(name)) return false;
    return true;
}

// Note 6: the month marks' triggers and the key of a row r (NEW or OLD) among them.
const char* const kMonthTriggers[] = {"P3_MONTH_INSERT", "P3_MONTH_DELETE", "P3_MONTH_UPDATE"};
// `also`: a further condition.
std::string MarkMonth(const std::string& r, const std::string& also = std::string()) {
    const std::string month = "substr(" + r + ".PT,1,6)";
    return "INSERT OR REPLACE INTO MSysVxP3Month(KNO,CNO,PM,T) SELECT " + r + ".KNO," + r + ".CNO,CASE WHEN " + month +
           " GLOB '[0-9][0-9][0-9][0-9][0-9][0-9]' THEN " + month + " ELSE '' END,random() WHERE " + r +
           ".KNO IS NOT NULL AND " + r + ".CNO IS NOT NULL AND " + r + ".PT IS NOT NULL" + also + ";";
}

const char* const kDefaultNames[] = {
    "10,0,'存货仓库说明项','地址')", "10,1,'存货仓库说明项','电话')", "10,2,'存货仓库说明项','仓管员')",
    "11,0,'存货说明项','规格')",     "11,1,'存货说明项','产地')",     "11,2,'存货说明项','计量单位')",
    "12,0,'存货售价','调拨价')",     "12,1,'存货售价','批发价')",     "12,2,'存货售价','零售价')",
};

// The customers' accounts of the older release's document kinds 0..3.
const char* const kCustomerAccounts[] = {"购货客户", "销货客户", "零售单位", "领用单位"};

const char* const kOldLayoutStatements[] = {
    "Drop Table Frd",
    "Drop Table MONEYDIR",
    "Drop Table GDNUM",
    "Drop Table GDPRICE",
    "Drop Table MoneySheetDir",
    "Drop Table MoneySheet",
    "Alter Table CH Drop Column TaxRate",
    "Alter Table CH Drop Column BEN",
    kCreateOldZwCh,
    "Update GdDir Set OP1=OP2,OP2=OP3",
    "Alter Table GdDir Drop Column DPY",
    "Alter Table GdDir Drop Column DNO",
    "Alter Table GdDir Drop Column OP3",
    "Update P3 Set OP1=OP2,OP2=OP3",
    "Alter Table P3 Drop Column OP3",
    "Alter Table P3 Add DJM Double",
    "Alter Table P3 Add DJS Double",
    "Alter Table P3 Add DJ Double",
    "Update P3 Set DJ=0,DJM=0,DJS=0 Where NU=0",
    "Update P3 Set DJ=MY/NU,DJM=MYM/NU,DJS=MYS/NU Where NU<>0",
};

const char kSubtInsertHead[] = "Insert Into SUBT(KNO,NA,CLAS,OP,FZ,FZN,DL,DLF,DLW,K0,K1,K2,K3,K4) ";

void Exec(CDaoDatabase* pDatabase, const CString& sql) { pDatabase->Execute(sql, dbFailOnError); }

// Copies a table's rows for the merge (with a key column, rows whose key the
// target has are skipped); a copy that fails fails the merge, as a statement does.
void CopyRows(CDaoDatabase* pSource, CDaoDatabase* pTarget, const char* table, const char* key = nullptr) {
    const BOOL copied = key ? CopyTableRows(pSource, pTarget, table, nullptr, 1, key)
                            : CopyTableRows(pSource, pTarget, table, nullptr, 0);
    if (!copied) vx::dao::ThrowDaoError(kJetReservedError, table);
}

// A first-level catalogue record of the old file with its old tax rate.
struct OldClass {
    CString code;
    bool goods = false;
    double taxRate = 0.0;
};

std::vector<OldClass> ReadOldClasses(CDaoDatabase* pOld) {
    std::vector<OldClass> classes;
    QX_Dbset rs(0, 1, 2, pOld);
    rs.m_TextName[0] = "Expr1000";
    rs.m_TextName[1] = "Expr1001";
    rs.m_DoubleName[0] = "Expr1002";
    rs.Open(AFX_DAO_USE_DEFAULT_TYPE,
            "Select RTrim(KNO),RTrim(Max(ISGOODS)),iif(Count(*)>0,Max(TaxRate),0) From CH "
            "Where InStr(KNO,'-')=0 Group By KNO Order By KNO");
    for (; !rs.IsEOF(); rs.MoveNext()) classes.push_back({rs.m_Text[0], rs.m_Text[1] == "1", rs.m_Double[0]});
    rs.Close();
    return classes;
}

// The links of the old file's first-level class groups in every warehouse,
// filled from the old account map (later rows overwrite earlier ones).
void MakeLinks(const std::vector<OldClass>& classes, CDaoDatabase* pDatabase) {
    CGdLibArray warehouses;
    vx::inventory::ReadWarehouses(warehouses, pDatabase);
    CLongArray numbers;
    CStringArray accounts, codes1, codes2;
    const int rows = CChTables::ReadOldAccountMap(numbers, accounts, codes1, codes2, pDatabase);
    for (int w = 0; w < warehouses.GetSize(); ++w) {
        const CString& warehouse = warehouses[w].KNO;
        for (const OldClass& c : classes) {
            if (c.goods) continue;
            CZwChRecord link;
            link.CNO = warehouse;
            link.KNO = c.code;
            link.TaxRate = c.taxRate;
            for (int i = 0; i < rows; ++i) {
                const int rn = numbers[i];
                if (rn == 0) {
                    if ((codes1[i].IsEmpty() || codes1[i] == warehouse) && (codes2[i].IsEmpty() || codes2[i] == c.code))
                        link.ZNO[0] = accounts[i];
                } else if (codes1[i].IsEmpty() || codes1[i] == c.code) {
                    // 1 sales income, 2 and 3 cost of sales, 4 input tax, 5 output tax.
                    static const int kColumnOfRow[] = {0, 1, 2, 2, 3, 4};
                    if (rn >= 1 && rn <= 5) link.ZNO[kColumnOfRow[rn]] = accounts[i];
                }
            }
            link.Insert(pDatabase);
        }
    }
    // Rows from 6 on name the counterparty of the old document kind Rn - 6.
    for (int i = 0; i < rows; ++i) {
        if (numbers[i] < 6 || accounts[i].IsEmpty()) continue;
        CString tail;
        tail.Format(" Set FNO=%s Where YW='%d'", SqlQuote(accounts[i]).GetString(), static_cast<int>(numbers[i] - 6));
        if (!codes1[i].IsEmpty()) tail += " And FNO=" + SqlQuote(codes1[i]);
        Exec(pDatabase, "Update P3" + tail);
        Exec(pDatabase, "Update GdDir" + tail);
    }
}

// Documents without a counterparty take the single sub-account of the
// payables (purchases) or receivables (sales) root that their voucher posts to.
void FillCounterparties(CDaoDatabase* pDatabase) {
    for (int yw = 0; yw <= 1; ++yw) {
        const char* word = yw == 0 ? "付" : "收";
        CString sql;
        sql.Format("Select iif(Count(*)>0 And Max(KNO)=Min(KNO),Max(KNO),'') From Subt \t\t\tWhere NA='应%s账款' Or "
                   "NA='应%s帐款'",
                   word, word);
        const CString root = QueryText(pDatabase, sql);
        if (root.IsEmpty() || root.Find('-') >= 0) continue;
        QX_Dbset rs(0, 0, 3, pDatabase);
        for (int i = 0; i < 3; ++i) rs.m_TextName[i].Format("Expr%d", 1000 + i);
        sql.Format("Select RTrim(GNO),RTrim(%s),RTrim(%s) From GdDir Where YW='%d' And FNO=''",
                   yw == 0 ? "TT" : "STT", yw == 0 ? "CER" : "SCER", yw);
        rs.Open(AFX_DAO_USE_DEFAULT_TYPE, sql);
        for (; !rs.IsEOF(); rs.MoveNext()) {
            const CString number = rs.m_Text[0], month = rs.m_Text[1], voucher = rs.m_Text[2];
            if (voucher.IsEmpty()) continue;
            CString side;
            side.Format(" And f=%d", yw == 0 ? -1 : 1);
            const CString account = QueryText(
                pDatabase, "Select iif(Count(*)>0 And Max(KNO)=Min(KNO),Max(KNO),'') From P0 \t\t\t\tWhere TT=" +
                               SqlQuote(month) + " And CER=" + SqlQuote(voucher) + " And KNO Like " +
                               SqlQuote(SqlLikeLiteral(root) + "-*") + side);
            if (account.IsEmpty()) continue;
            CString tail;
            tail.Format(" Set FNO=%s Where Yw='%d' And GNO=%s", SqlQuote(account).GetString(), yw,
                        SqlQuote(number).GetString());
            Exec(pDatabase, "Update P3" + tail);
            Exec(pDatabase, "Update GdDir" + tail);
        }
        rs.Close();
    }
}

// Merges the opened old file into the year file; both inside the caller's transaction.
void MergeFrom(CDaoDatabase* pOld, CDaoDatabase* pDatabase) {
    vx::inventory::CWaitScope wait;
    const std::vector<OldClass> classes = ReadOldClasses(pOld);
    CZwSubt(1).CreateTable("SUBT", pOld);
    CChTables::ConvertOldLayout(pOld);
    CChTables::InitNewDatabase(pDatabase, vx::inventory::SessionYear());
    CopyRows(pOld, pDatabase, "GdLib", "KNO");
    CopyRows(pOld, pDatabase, "CH");
    CopyRows(pOld, pDatabase, "GdDir");
    CopyRows(pOld, pDatabase, "P3");
    MakeLinks(classes, pDatabase);
    CopyRows(pDatabase, pOld, "Subt", "KNO");
    FillCounterparties(pDatabase);
}

// Opens the old file for the merge and asks the user (invariants 3, 4);
// false, with the old file closed, when no merge is to be done.
bool OpenOldFile(CDaoDatabase* pDatabase, CDaoDatabase& old) {
    const CString name = CChTables::FindOldInventoryFile(pDatabase);
    if (name.IsEmpty()) return false;
    CString text;
    if (!OpenDatabase(&old, name)) {
        text.Format("打开老的存货数据文件%s失败！", name.GetString());
        vx::ShowMessageBox(text, vx::kMbOk | vx::kMbIconError);
        return false;
    }
    if (!TableExists(&old, "Frd")) {
        old.Close();
        return false;
    }
    text.Format("升级老的存货数据文件%s，并将它并入当前数据文件中，继续吗？", name.GetString());
    if (vx::ShowMessageBox(text, vx::kMbYesNoCancel | vx::kMbIconQuestion) != vx::kIdYes) {
        old.Close();
        return false;
    }
    return true;
}

// One step of bringing an older file up to date. Two workstations may open such a
// file at once and both find the step missing: the step is one transaction, and a
// step that failed because the other workstation made it meanwhile (an index
// already there, one already dropped) counts as made. Any other failure stands.
template <class Made, class Make>
void UpgradeOnce(CDaoDatabase* pDatabase, Made made, Make make) {
    if (made()) return;
    try {
        CDaoTransaction transaction(pDatabase);
        make();
        transaction.Commit();
    } catch (CDaoException&) {
        if (!made()) throw;
    }
}

}  // namespace

void CChTables::UpgradeDatabase(CDaoDatabase* pDatabase) {
    if (IInventorySession* session = vx::inventory::GetInventorySession())
        session->GetParameters().LoadParameters(pDatabase);
    CZwSubt(1).CreateTable("SUBT", pDatabase);
    ConvertOldLayout(pDatabase);
    if (TableExists(pDatabase, "Ch")) {
        if (TableExists(pDatabase, "P3"))
            UpgradeOnce(
                pDatabase, [&] { return IndexExists(pDatabase, "P3", "P33"); },
                [&] {
                    if (IndexExists(pDatabase, "P3", "P32")) Exec(pDatabase, "Drop Index P32 On P3");
                    Exec(pDatabase, kCreateP33);
                });
        // A file opened read-only is read as it is: its histories are read whole after any change.
        if (pDatabase->CanUpdate() && TableExists(pDatabase, "P3"))
            UpgradeOnce(
                pDatabase, [&] { return HasMonthMarks(pDatabase); }, [&] { InstallMonthMarks(pDatabase); });
        if (pDatabase->CanUpdate() && TableExists(pDatabase, "P3") && TableExists(pDatabase, "GdDir"))
            UpgradeOnce(
                pDatabase, [&] { return HasDocumentMarks(pDatabase); }, [&] { InstallDocumentMarks(pDatabase); });
        return;
    }
    CDaoDatabase old;
    const bool merge = OpenOldFile(pDatabase, old);
    {
        CDaoTransaction transaction(pDatabase);
        CreateTables(pDatabase);
        if (merge) MergeFrom(&old, pDatabase);
        transaction.Commit();
    }
    if (old.IsOpen()) old.Close();
}

void CChTables::CreateTables(CDaoDatabase* pDatabase) {
    CDaoTransaction transaction(pDatabase);
    Exec(pDatabase, kCreateGdLib);
    Exec(pDatabase, kCreateCh);
    Exec(pDatabase, "Create Index Ch On Ch(Clas)");
    Exec(pDatabase, "Create Index Ch1 On Ch(KNo)");
    Exec(pDatabase, kCreateZwCh);
    Exec(pDatabase, kCreateGdDir);
    Exec(pDatabase, "Create Index GdDir On GdDir(Yw,GNo)");
    Exec(pDatabase, kCreateP3);
    Exec(pDatabase, "Create Index P3 On P3(Yw,GNo,Rn)");
    Exec(pDatabase, "Create Index P31 On P3(KNo,PT)");
    Exec(pDatabase, kCreateP33);
    InstallMonthMarks(pDatabase);
    InstallDocumentMarks(pDatabase);
    transaction.Commit();
}

bool CChTables::HasMonthMarks(CDaoDatabase* pDatabase) { return HasTriggers(pDatabase, kMonthTriggers); }

void CChTables::InstallMonthMarks(CDaoDatabase* pDatabase) {
    std::string sql;
    for (const char* name : kMonthTriggers) sql += std::string("DROP TRIGGER IF EXISTS ") + name + ";";
    // Codes compare as the file's texts do: one mark for the spellings the history's condition joins.
    // The triggers write no null: no constraint of the table can stop a write of P3 halfway.
    sql += "CREATE TABLE IF NOT EXISTS MSysVxP3Month(KNO TEXT COLLATE JET,CNO TEXT COLLATE JET,PM TEXT,T INTEGER,"
           "PRIMARY KEY(KNO,CNO,PM));";
    sql += "DELETE FROM MSysVxP3Month;";
    sql += std::string("CREATE TRIGGER ") + kMonthTriggers[0] + " AFTER INSERT ON P3 BEGIN " + MarkMonth("NEW") + " END;";
    sql += std::string("CREATE TRIGGER ") + kMonthTriggers[1] + " AFTER DELETE ON P3 BEGIN " + MarkMonth("OLD") + " END;";
    sql += std::string("CREATE TRIGGER ") + kMonthTriggers[2] + " AFTER UPDATE OF KNO,CNO,PT,GNO,RN,YW,F,NU,MY ON P3 BEGIN " +
           MarkMonth("OLD") +
           MarkMonth("NEW", " AND (NEW.KNO IS NOT OLD.KNO OR NEW.CNO IS NOT OLD.CNO OR NEW.PT IS NOT OLD.PT)") + " END;";
    pDatabase->RequireConnection().ExecuteNative(sql);
}

bool CChTables::HasDocumentMarks(CDaoDatabase* pDatabase) { return HasTriggers(pDatabase, kDocumentMarkTriggers); }

void CChTables::InstallDocumentMarks(CDaoDatabase* pDatabase) {
    std::string sql;
    for (const char* name : kDocumentMarkTriggers) sql += std::string("DROP TRIGGER IF EXISTS ") + name + ";";
    // The write number only grows: a renewal marks every document as written now.
    sql += "CREATE TABLE IF NOT EXISTS MSysVxGdClock(N INTEGER NOT NULL);";
    sql += "INSERT INTO MSysVxGdClock(N) SELECT 0 WHERE NOT EXISTS(SELECT 1 FROM MSysVxGdClock);";
    sql += kNextWrite;
    // Keys compare as the file's texts do (a statement's comparisons are the file's); the number
    // first, which tells most keys apart by itself. The triggers write no null.
    sql += "CREATE TABLE IF NOT EXISTS MSysVxGdMark(MGNO TEXT COLLATE JET NOT NULL,MYW TEXT COLLATE JET NOT NULL,"
           "MARK INTEGER NOT NULL,PRIMARY KEY(MGNO,MYW)) WITHOUT ROWID;";
    sql += "DELETE FROM MSysVxGdMark;";
    sql += "INSERT OR REPLACE INTO MSysVxGdMark(MGNO,MYW,MARK) SELECT GNO,YW,(SELECT N FROM MSysVxGdClock) FROM GDDIR "
           "WHERE YW IS NOT NULL AND GNO IS NOT NULL;";
    const std::string drop = "DELETE FROM MSysVxGdMark WHERE " + DocumentKey("OLD") + ";";
    sql += std::string("CREATE TRIGGER ") + kDocumentMarkTriggers[0] + " AFTER INSERT ON GDDIR BEGIN " +
           DrawDocumentMark("NEW") + " END;";
    sql += std::string("CREATE TRIGGER ") + kDocumentMarkTriggers[1] + " AFTER DELETE ON GDDIR BEGIN " + drop + " END;";
    sql += std::string("CREATE TRIGGER ") + kDocumentMarkTriggers[2] + " AFTER UPDATE OF YW,GNO ON GDDIR BEGIN " + drop +
           DrawDocumentMark("NEW") + " END;";
    // A line's entry changed in place marks its document (and the one it moved to). Lines come and
    // go only with their header, whose insertion marks the document stored.
    sql += std::string("CREATE TRIGGER ") + kDocumentMarkTriggers[3] + " AFTER UPDATE OF " + kEnteredLineColumns +
           " ON P3 WHEN OLD.GNO<>'' OR NEW.GNO<>'' BEGIN " + kNextWrite + RedrawDocumentMark(DocumentKey("OLD")) +
           RedrawDocumentMark(DocumentKey("NEW") + " AND (NEW.GNO IS NOT OLD.GNO OR NEW.YW IS NOT OLD.YW)") + " END;";
    pDatabase->RequireConnection().ExecuteNative(sql);
}

void CChTables::ConvertOldLayout(CDaoDatabase* pDatabase) {
    if (!TableExists(pDatabase, "Frd")) return;
    CDaoTransaction transaction(pDatabase);
    for (int yw = 0; yw < 4; ++yw) {
        const int account = 900 + yw;
        CString sql;
        sql.Format("Values('%d',%s,1,'0','0','','0',1,8,'','','','','')", account,
                   SqlQuote(kCustomerAccounts[yw]).GetString());
        Exec(pDatabase, kSubtInsertHead + sql);
        sql.Format("Select '%d-'+KNO,NA,CLAS+1,'0','0','','0',1,8,'','','','','' From Frd Where YW='%d'", account, yw);
        Exec(pDatabase, kSubtInsertHead + sql);
        sql.Format("Update GDDIR Set FNO='%d-'+FNO Where YW='%d'", account, yw);
        Exec(pDatabase, sql);
        sql.Format("Update P3 Set FNO='%d-'+FNO Where YW='%d'", account, yw);
        Exec(pDatabase, sql);
    }
    for (const char* statement : kOldLayoutStatements) Exec(pDatabase, statement);
    CString sql;
    for (int i = 0; i < 5; ++i) {
        sql.Format("Alter Table P3 Add mv%d Double", i);
        Exec(pDatabase, sql);
        sql.Format("Update P3 Set mv%d=0", i);
        Exec(pDatabase, sql);
    }
    for (int i = 0; i < 5; ++i) {
        sql.Format("Alter Table P3 Add mc%d Char(50)", i);
        Exec(pDatabase, sql);
        sql.Format("Update P3 Set mc%d=''", i);
        Exec(pDatabase, sql);
    }
    transaction.Commit();
}

void CChTables::InitNewDatabase(CDaoDatabase* pDatabase, int) {
    CDaoTransaction transaction(pDatabase);
    CLongArray maxima;
    CSysCsTabRecordArray groups;
    vx::inventory::GetFormatGroups(maxima, groups, nullptr);
    for (int i = 0; i < groups.GetSize(); ++i) {
        CString values;
        values.Format("Values(%d,%d,%s,%s)", static_cast<int>(groups[i].Cs), static_cast<int>(groups[i].CsN),
                      SqlQuote(groups[i].CsNa).GetString(), SqlQuote(groups[i].CsVal).GetString());
        Exec(pDatabase, "Insert Into SysCsTab(Cs,CsN,CsNa,CsVal) " + values);
    }
    for (const char* row : kDefaultNames) Exec(pDatabase, CString("Insert Into SysCsTab(Cs,CsN,CsNa,CsVal) Values(") + row);
    vx::inventory::GetDefaultWarehouse(pDatabase);
    transaction.Commit();
}

CString CChTables::FindOldInventoryFile(CDaoDatabase* pDatabase) {
    const CString current = pDatabase->GetName();
    if (current.GetLength() >= 3 && current.Right(3).CompareNoCase("chd") == 0) return CString();
    if (!TableExists(pDatabase, "PzMakerKno")) return CString();
    const int slash = current.ReverseFind('/');
    CString name;
    name.Format("%s%d.chd", slash >= 0 ? current.Left(slash + 1).GetString() : "", vx::inventory::SessionYear());
    const DWORD attributes = GetFileAttributes(name);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)))
        return CString();
    return name;
}

int CChTables::MergeOldInventoryFile(CDaoDatabase* pDatabase) {
    CDaoDatabase old;
    if (!OpenOldFile(pDatabase, old)) return 0;
    {
        CDaoTransaction transaction(pDatabase);
        MergeFrom(&old, pDatabase);
        transaction.Commit();
    }
    old.Close();
    return 1;
}

int CChTables::ReadOldAccountMap(CLongArray& numbers, CStringArray& accounts, CStringArray& codes1,
                                 CStringArray& codes2, CDaoDatabase* pDatabase) {
    QX_Dbset rs(1, 0, 3, pDatabase);
    rs.m_LongName[0] = "Rn";
    for (int i = 0; i < 3; ++i) rs.m_TextName[i].Format("Expr%d", 1001 + i);
    rs.Open(AFX_DAO_USE_DEFAULT_TYPE, "Select Rn,Rtrim(ZWNO),Rtrim(FNO1),Rtrim(FNO2) From PzMakerKno");
    int count = 0;
    for (; !rs.IsEOF(); rs.MoveNext()) {
        numbers.Add(rs.m_Long[0]);
        accounts.Add(rs.m_Text[0]);
        codes1.Add(rs.m_Text[1]);
        codes2.Add(rs.m_Text[2]);
        ++count;
    }
    rs.Close();
    return count;
}
