/*
 * Reads the ledger accounts into memory once and writes the chart of accounts and the item files
 * as text. The constructor fills the list, its index by code and the exported codes, and the later
 * methods do not change them. ExportAccounts works from that list, while the item files query the
 * database again, so it must outlive the object. CExportLine creates, fills and finishes the
 * output files.
 */
#include "ledger/accounts/AccountExport.h"

#include <cmath>

#include "core/util/NumberFormat.h"
#include "core/util/TextFile.h"
#include "ledger/accounts/ExportLine.h"
#include "ledger/accounts/LedgerStatements.h"
#include "ledger/accounts/ZwSubt.h"

using vx::ledger::ForEachRow;

CAccountExport::CAccountExport(CDaoDatabase* pDatabase) : m_pDatabase(pDatabase) {
    // Must precede the reading of the rows, because AccountCode needs the widths for each account.
    CZwSubt(1).GetCodeStructure(m_widths, pDatabase);
    // The column order is tied to the indexes below: texts 0 to 4 are the code to FZN, 5 to 9 are
    // K0 to K4, and CLAS arrives as the one double.
    ForEachRow(pDatabase,
               "Select rtrim(KNO),rtrim(NA),rtrim(OP),rtrim(FZ),rtrim(FZN),rtrim(K0),rtrim(K1),rtrim(K2),rtrim(K3),"
               "rtrim(K4),CLAS From Subt Order By KNO",
               10, {"CLAS"}, [&](const QX_Dbset& rs) {
                   Account a;
                   a.code = rs.m_Text[0];
                   a.name = rs.m_Text[1];
                   a.op = rs.m_Text[2];
                   a.fz = rs.m_Text[3];
                   a.fzn = rs.m_Text[4];
                   for (int g = 0; g < 5; ++g) a.groups[g] = rs.m_Text[5 + g];
                   // Rounded rather than cut off, so that a double slightly below a whole level
                   // does not drop to the level beneath.
                   a.level = static_cast<int>(std::lround(rs.m_Double[0]));
                   a.exportCode = CExportLine::AccountCode(a.code, m_widths);
                   // Stores a position, not a pointer, since the growing vector may move its
                   // elements. The size before push_back is the index the account is about to get.
                   m_byCode.emplace(a.code.str(), m_accounts.size());
                   m_accounts.push_back(a);
               });
}

const CAccountExport::Account* CAccountExport::Find(const CString& code) const {
    const auto it = m_byCode.find(code.str());
    return it == m_byCode.end() ? nullptr : &m_accounts[it->second];
}

CString CAccountExport::ExportCode(const CString& code) const {
    const Account* account = Find(code);
    // A code that is not among the accounts read is still converted, by the same widths.
    return account ? account->exportCode : CExportLine::AccountCode(code, m_widths);
}

CString CAccountExport::ItemGroupText(const Account& account, const CString items[5]) {
    CString text;
    bool first = true;
    for (int g = 0; g < 5; ++g) {
        // The account's groups decide, not the items: text in items[g] is ignored when Kg is
        // empty.
        if (account.groups[g].IsEmpty()) continue;
        // A flag, not a test for empty text, places the '/', so an empty first item code still
        // keeps its position before the separator.
        if (!first) text += '/';
        first = false;
        text += CExportLine::ItemCode(items[g]);
    }
    return text;
}

void CAccountExport::ExportAccounts(const CString& folder) const {
    const CString failure = "创建会计科目文件失败！";
    CTextFile file;
    if (!CExportLine::Create(file, folder, "KJKM.txt", failure)) return;
    CExportLine line;
    for (const Account& a : m_accounts) {
        CString groups;
        if (a.IsItemAccount()) {
            for (int g = 0; g < 5; ++g) {
                if (a.groups[g].IsEmpty()) continue;
                CString one;
                // Groups "3" and "5" give "项目3/项目5". An account that is not an item account leaves
                // this column empty.
                one.Format("项目%d", TextToInt(a.groups[g]));
                if (!groups.IsEmpty()) groups += '/';
                groups += one;
            }
        }
        // The order of these calls is the column order of the file. Columns without a value are
        // written as empty texts so that the later ones do not shift.
        line.Text(a.exportCode);
        line.Text(a.name);
        line.Integer(a.level);
        line.Text(a.IsItemAccount() ? "1" : "0");
        line.Text(groups);
        line.Text("资产");
        line.Text(a.fz == "1" ? a.fzn : CString());
        line.Text("借");
        line.WriteTo(file);
    }
    CExportLine::Finish(file, failure);
}

void CAccountExport::ExportItemFiles(const CString& folder) const {
    int groups[10];
    CZwSubt(1).GetUsedItemGroups(m_pDatabase, groups);
    // The index into the flags is itself the group digit, which names the file and selects the
    // items.
    for (int d = 0; d < 10; ++d)
        if (groups[d]) ExportItemFile(d, folder);
}

void CAccountExport::ExportItemFile(int digit, const CString& folder) const {
    CString name, failure, sql;
    name.Format("XM%d.txt", digit);
    failure.Format("创建XM%d.txt文件失败！", digit);
    CTextFile file;
    if (!CExportLine::Create(file, folder, name, failure)) return;
    // An item belongs to the group that its code's first character names. The file is created
    // before this query, so a group without items still leaves a file.
    sql.Format("Select rtrim(KNO),rtrim(NA) From PRG Where Left(KNO,1)='%d' Order By KNO", digit);
    CExportLine line;
    ForEachRow(m_pDatabase, sql, 2, {}, [&](const QX_Dbset& rs) {
        line.Text(CExportLine::ItemCode(rs.m_Text[0]));
        line.Text(rs.m_Text[1]);
        line.WriteTo(file);
    });
    CExportLine::Finish(file, failure);
}
