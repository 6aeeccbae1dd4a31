/*
 * Writes two text files of the ledger, one with a record per voucher line and one with a record
 * per balance key and month. Both exports create their file first, then read the tables P0 and PM
 * into memory, look accounts up in a CAccountExport and build each record in a CExportLine. The
 * voucher export walks the headers in month and number order and joins their lines to them by a
 * text key. The balance export collects its keys, joins grouped sums to them in the same way, and
 * then rolls the twelve months of each key forward in ascending order.
 */
#include "ledger/vouchers/VoucherExport.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/util/NumberFormat.h"
#include "core/util/TextFile.h"
#include "core/util/TextHelpers.h"
#include "ledger/accounts/AccountExport.h"
#include "ledger/accounts/ExportLine.h"
#include "ledger/accounts/LedgerStatements.h"
#include "ledger/vouchers/VoucherHeader.h"

using vx::ledger::ForEachRow;

namespace {

// The line break keeps the two parts apart: without it, month 1 with number 11 and month 11 with
// number 1 would share a key. Headers and lines both build their keys here, and they match on the
// exact text.
std::string VoucherKey(const CString& month, const CString& number) { return month.str() + '\n' + number.str(); }

// Every line of P0 or PM in the statement's order, and where each voucher's lines stand among them.
struct LinesByVoucher {
    std::deque<CVoucherLine> lines;  // grows without moving the lines read before
    std::unordered_map<std::string, std::vector<std::uint32_t>> byVoucher;
};

// Every line of P0 (itemCodes 0) or PM, grouped by voucher, in line order.
LinesByVoucher ReadLines(int itemCodes, CDaoDatabase* pDatabase) {
    CString sql = "Select rtrim(TT),rtrim(CER),rtrim(MRY),rtrim(KNO)";
    // An account from PM carries its item codes behind it, with five backslashes even where codes
    // are blank, so the position of a field tells which item it is.
    if (itemCodes)
        sql += "+'\\'+rtrim(KNO0)+'\\'+rtrim(KNO1)+'\\'+rtrim(KNO2)+'\\'+rtrim(KNO3)+'\\'+rtrim(KNO4)";
    sql += CString(",F,MY,NU From P") + (itemCodes ? "M" : "0") + " Order By TT,CER,RN";
    LinesByVoucher read;
    std::string key;
    // Points into byVoucher and stays valid while more vouchers are added, since an unordered_map
    // does not move its elements when it rehashes.
    std::vector<std::uint32_t>* current = nullptr;
    ForEachRow(pDatabase, sql, 4, {"F", "MY", "NU"}, [&](const QX_Dbset& rs) {
        // The rows of a voucher follow one another: its entry is looked up once per voucher.
        const std::string rowKey = VoucherKey(rs.m_Text[0], rs.m_Text[1]);
        if (!current || rowKey != key) {
            key = rowKey;
            current = &read.byVoucher[key];
        }
        // Taken before the line is added, so it is the index the new line will get.
        current->push_back(static_cast<std::uint32_t>(read.lines.size()));
        CVoucherLine& line = read.lines.emplace_back();
        line.summary = rs.m_Text[2];
        line.account = rs.m_Text[3];
        line.direction = static_cast<int>(std::lround(rs.m_Double[0]));
        line.amount = rs.m_Double[1];
        line.quantity = rs.m_Double[2];
    });
    return read;
}

// The twelve values of a month, in the file's order.
enum { kOpen = 0, kDebit = 3, kCredit = 6, kClose = 9, kValues = 12 };
using MonthTable = std::array<std::array<double, kValues>, 12>;

struct BalanceKey {
    CString code;
    CString items[5];
    bool item = false;
    // The leading M or 0 keeps the PM key of an account apart from its P0 key. Blank item codes
    // get their backslash too: account 1122 with only a second item X gives M1122\\X\\\, which
    // differs from X as the first item.
    std::string Id() const {
        std::string id = item ? "M" : "0";
        id += code.str();
        if (item)
            for (const CString& s : items) id += '\\' + s.str();
        return id;
    }
};

}  // namespace

void CVoucherExport::ExportVoucherFile(const CString& folder) const {
    const CString failure = "创建记账凭证文件失败！";
    CTextFile file;
    if (!CExportLine::Create(file, folder, "JZPZ.txt", failure)) return;
    const CAccountExport accounts(m_pDatabase);
    CVoucherHeaderArray headers;
    CVoucherHeader().LoadList(CString(), headers, m_pDatabase);
    const LinesByVoucher itemLines = ReadLines(1, m_pDatabase);
    const LinesByVoucher plainLines = ReadLines(0, m_pDatabase);
    // Stands in for a voucher without lines in one of the tables. As a named vector it lets the
    // loop below bind to either choice without copying.
    const std::vector<std::uint32_t> none;
    CExportLine out;
    for (INT_PTR h = 0; h < headers.GetSize(); ++h) {
        const CVoucherHeader& header = headers[h];
        const int month = TextToInt(header.TT);
        CString canonical;
        canonical.Format("%02d", month);
        // The month must be written exactly as two digits: "1" reads as 1 but formats back to
        // "01", so that header is skipped with its lines.
        if (month < 1 || month > 12 || canonical != header.TT) continue;
        const std::string key = VoucherKey(header.TT, header.CER);
        // Declared outside the table loop, so the count runs on: after three item lines the first
        // plain line gets 4.
        int number = 0;
        for (const LinesByVoucher* read : {&itemLines, &plainLines}) {
            const auto found = read->byVoucher.find(key);
            for (const std::uint32_t index : found == read->byVoucher.end() ? none : found->second) {
                const CVoucherLine& line = read->lines[index];
                const bool hasItems = line.account.Find('\\') >= 0;
                const CString code = hasItems ? line.account.Left(line.account.Find('\\')) : line.account;
                const CAccountExport::Account* account = accounts.Find(code);
                const bool itemAccount = account && account->IsItemAccount();
                // P0 holds the account's total of the same posting that PM splits by item, as the
                // review's comparison of the two shows. Writing both would count the amount twice.
                if (itemAccount && !hasItems) continue;
                const bool debit = line.direction > 0;
                double quantity = 0, price = 0, foreignDebit = 0, foreignCredit = 0, rate = 0;
                CString currency, itemText;
                // The threshold also guards the divisions below against a zero quantity.
                if (account && std::fabs(line.quantity) > 1e-7) {
                    // The account's fz decides what the quantity means. With "1", an amount of 500
                    // and a quantity of 20 give a price of 25; with "2", an amount of 720 and a
                    // quantity of 100 give a rate of 7.2, and the 100 goes to the foreign column
                    // of the line's own side.
                    if (account->fz == "1") {
                        quantity = line.quantity;
                        price = line.amount / line.quantity;
                    } else if (account->fz == "2") {
                        currency = account->fzn;
                        (debit ? foreignDebit : foreignCredit) = line.quantity;
                        rate = line.amount / line.quantity;
                    }
                }
                if (itemAccount) {
                    CString codes[5];
                    // Field 0 is the account code itself, so the items start at field 1. The skip
                    // above ensures that an item account reaching this point has them.
                    for (int g = 0; g < 5; ++g) codes[g] = GetField(line.account, g + 1, '\\');
                    itemText = CAccountExport::ItemGroupText(*account, codes);
                }
                // From here to WriteTo the order of the calls is the order of the columns, and the
                // empty texts hold places that have no value.
                out.Text(header.T);
                out.Text(CString());
                out.Text(header.CER);
                out.Integer(++number);
                out.Text(line.summary);
                out.Text(account ? account->exportCode : accounts.ExportCode(code));
                out.Number("%.2lf", debit ? line.amount : 0);
                out.Number("%.2lf", debit ? 0 : line.amount);
                out.Text(currency);
                out.Number("%.2lf", foreignDebit);
                out.Number("%.2lf", foreignCredit);
                out.Number("%.6lf", rate);
                out.Number("%.4lf", quantity);
                out.Number("%.4lf", price);
                out.Text(itemText);
                for (int i = 0; i < 4; ++i) out.Text(CString());
                out.Integer(header.PN);
                out.Text(header.OPP);
                out.Text(header.OPN);
                out.Text(header.OPN);
                out.Text(CString());
                // A review sets MK to '4' and cancelling it sets '0', so this column tells whether
                // the voucher is reviewed.
                out.Text(header.MK == "4" ? "1" : "0");
                out.Text("0");
                out.WriteTo(file);
            }
        }
    }
    CExportLine::Finish(file, failure);
}

void CVoucherExport::ExportBalanceFile(const CString& folder) const {
    const CString failure = "创建科目余额表文件失败！";
    CTextFile file;
    if (!CExportLine::Create(file, folder, "KMYE.txt", failure)) return;
    const CAccountExport accounts(m_pDatabase);
    std::vector<BalanceKey> keys;
    // Keys come from all rows, reviewed or not, while the sums further down take only MK '4'. An
    // account with nothing but unreviewed lines therefore still gets its twelve records, filled
    // with zeros.
    ForEachRow(m_pDatabase, "Select Distinct rtrim(KNO) From P0", 1, {}, [&](const QX_Dbset& rs) {
        BalanceKey key;
        key.code = rs.m_Text[0];
        keys.push_back(key);
    });
    ForEachRow(m_pDatabase,
               "Select Distinct rtrim(KNO),rtrim(KNO0),rtrim(KNO1),rtrim(KNO2),rtrim(KNO3),rtrim(KNO4) From PM", 6, {},
               [&](const QX_Dbset& rs) {
                   BalanceKey key;
                   key.item = true;
                   key.code = rs.m_Text[0];
                   for (int g = 0; g < 5; ++g) key.items[g] = rs.m_Text[1 + g];
                   keys.push_back(key);
               });

    // The reviewed sums of every key, month and direction: opening rows (no
    // number) apart from the postings.
    struct Sum {
        int month, direction;
        double openAmount, openQuantity, amount, quantity;
    };
    std::unordered_map<std::string, std::vector<Sum>> sums;
    // A row with an empty Cer counts as opening and any other as posting; each iif gives 0 for the
    // other kind, so one grouped row delivers both.
    const CString sumColumns = "F,sum(iif(Cer='',MY,0)),sum(iif(Cer='',NU,0)),sum(iif(Cer='',0,MY)),sum(iif(Cer='',0,NU))";
    for (const bool item : {false, true}) {
        const int nText = item ? 7 : 2;
        const CString keyColumns = item ? "KNO,KNO0,KNO1,KNO2,KNO3,KNO4" : "KNO";
        CString sql = "Select rtrim(KNO),";
        if (item) sql += "rtrim(KNO0),rtrim(KNO1),rtrim(KNO2),rtrim(KNO3),rtrim(KNO4),";
        sql += "rtrim(TT)," + sumColumns + " From P" + (item ? "M" : "0") + " Where MK='4' Group By " + keyColumns +
               ",TT,F";
        std::vector<CString> names(4);
        // The engine names an unnamed column Expr1000 plus its position in the select list. P0 has
        // two texts and F before the sums, giving Expr1003 to Expr1006; PM has seven texts and F,
        // giving Expr1008 to Expr1011. Adding a column to the statement shifts these names.
        for (int i = 0; i < 4; ++i) names[i].Format("Expr%d", 1001 + nText + i);  // after the texts and F
        ForEachRow(m_pDatabase, sql, nText,
                   {"F", names[0].GetString(), names[1].GetString(), names[2].GetString(), names[3].GetString()},
                   [&](const QX_Dbset& rs) {
                       BalanceKey key;
                       key.item = item;
                       key.code = rs.m_Text[0];
                       if (item)
                           for (int g = 0; g < 5; ++g) key.items[g] = rs.m_Text[1 + g];
                       // The month is the last text column, at index 1 for P0 and 6 for PM.
                       sums[key.Id()].push_back({TextToInt(rs.m_Text[nText - 1]),
                                                 static_cast<int>(std::lround(rs.m_Double[0])), rs.m_Double[1],
                                                 rs.m_Double[2], rs.m_Double[3], rs.m_Double[4]});
                   });
    }

    CExportLine out;
    for (const BalanceKey& key : keys) {
        const CAccountExport::Account* account = accounts.Find(key.code);
        const CString code = account ? account->exportCode : accounts.ExportCode(key.code);
        const CString fz = account ? account->fz : CString();
        // fz can equal "2" only when the account was found, so the pointer is not null on that
        // branch.
        const CString currency = fz == "2" ? account->fzn : CString();
        CString itemText;
        for (int g = 0; key.item && g < 5; ++g) {
            // A blank item leaves no gap in the text: codes in the first and third place are
            // joined by a single slash.
            if (key.items[g].IsEmpty()) continue;
            if (!itemText.IsEmpty()) itemText += '/';
            itemText += CExportLine::ItemCode(key.items[g]);
        }
        // Offset inside each group of three values: 0 is the amount, 1 the quantity, 2 the foreign
        // amount. Other accounts keep zeros at offsets 1 and 2.
        const int kind = fz == "1" ? 1 : fz == "2" ? 2 : 0;
        MonthTable table{};
        const auto found = sums.find(key.Id());
        if (found != sums.end()) {
            for (const Sum& s : found->second) {
                if (s.month < 1 || s.month > 12) continue;
                auto& v = table[s.month - 1];
                const int side = s.direction == 1 ? kDebit : kCredit;
                // The opening is one signed value, debit positive: 100 with direction 1 and 30
                // with direction -1 give 70. Postings stay unsigned in the column of their side.
                v[kOpen] += s.direction * s.openAmount;
                v[side] += s.amount;
                if (kind) {
                    v[kOpen + kind] += s.direction * s.openQuantity;
                    v[side + kind] += s.quantity;
                }
            }
        }
        for (int m = 0; m < 12; ++m) {
            auto& v = table[m];
            for (int i = 0; i < 3; ++i) {
                // Needs the previous month's closing to be finished, and replaces any opening
                // summed for a month after the first. Opening 100, debit 50 and credit 30 close at
                // 120, which the next month opens with.
                if (m > 0) v[kOpen + i] = table[m - 1][kClose + i];
                v[kClose + i] = v[kOpen + i] + v[kDebit + i] - v[kCredit + i];
            }
            CString month;
            month.Format("%02d", m + 1);
            out.Text(code);
            out.Text(currency);
            out.Text(itemText);
            for (double value : v) out.Number("%lf", value);
            out.Text(month);
            out.WriteTo(file);
        }
    }
    CExportLine::Finish(file, failure);
}
