/*
 * Builds the benches' year file with a fixed random generator, so that a given layout holds the
 * same rows wherever it is made, and hands out the cached file's path or a fresh copy of it.
 * Generate makes the tables through the database layer, builds the chart in memory, then writes
 * chart, opening rows and twelve months of balanced vouchers through prepared statements on the
 * raw engine handle, all in one transaction. The cashier's book follows in a second transaction,
 * because it copies ledger lines already written. Accounts are passed around as indexes into the
 * chart, which must not grow once the voucher writer has been built.
 */
#include "LedgerBenchFile.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <stdexcept>
#include <vector>

#include "BenchFiles.h"
#include "admin/BusinessMonths.h"
#include "cashbook/CashbookModule.h"
#include "ledger/accounts/LedgerTables.h"
#include "platform/base/CodePage.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/dao/DaoWorkspace.h"
#include "platform/dao/DbConnection.h"

namespace {

// Texts reach the engine as UTF-8; the sources' narrow literals are GBK.
std::string U(const char* gbk) { return vx::GbkToUtf8(gbk); }

// A CHAR(width) value as the layer stores it: blank-padded to width GBK bytes.
std::string Fixed(std::string utf8, size_t width) {
    // The width is counted in GBK bytes, not in UTF-8 bytes or characters: four Chinese characters
    // take 8 of the width and 12 bytes in UTF-8, so a width of 30 adds 22 blanks. A value already
    // wider is returned whole, not cut.
    const size_t w = vx::GbkWidthOfUtf8(utf8);
    if (w < width) utf8.append(width - w, ' ');
    return utf8;
}

// An argument that the format does not use is ignored, which lets one helper serve formats with
// one number or two. The result is cut at 63 characters.
std::string Format(const char* format, int a, int b = 0) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, a, b);
    return buffer;
}

// One prepared insert on the raw engine handle, inside the layer's open transaction.
class Insert {
public:
    // The values of a row are bound by position: each Text, Long or Double call fills the next
    // parameter, so the calls must follow the column list of the statement exactly. Run writes the
    // row and starts again at the first parameter.
    Insert(sqlite3* db, const char* sql) : m_db(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &m_st, nullptr) != SQLITE_OK) Fail();
    }
    ~Insert() { sqlite3_finalize(m_st); }
    // A copy would finalize the same statement a second time.
    Insert(const Insert&) = delete;
    Insert& operator=(const Insert&) = delete;

    Insert& Text(const std::string& value) {
        // SQLITE_TRANSIENT makes the engine take its own copy. Many callers pass a temporary from
        // Fixed or Format and call Run in a later statement, when that temporary is gone.
        sqlite3_bind_text(m_st, ++m_column, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Insert& Long(long long value) {
        sqlite3_bind_int64(m_st, ++m_column, value);
        return *this;
    }
    Insert& Double(double value) {
        sqlite3_bind_double(m_st, ++m_column, value);
        return *this;
    }
    void Run() {
        if (sqlite3_step(m_st) != SQLITE_DONE) Fail();
        // The reset readies the statement for the next row but keeps the old bindings, so a column
        // that a caller skipped would silently repeat the value of the previous row. The callers
        // therefore bind every parameter for each row.
        sqlite3_reset(m_st);
        m_column = 0;
    }

private:
    [[noreturn]] void Fail() { throw std::runtime_error(std::string("bench file: ") + sqlite3_errmsg(m_db)); }
    sqlite3* m_db;
    sqlite3_stmt* m_st = nullptr;
    int m_column = 0;
};

// The flags steer the rows made later. With fz '1' a line gets a random nu and fzn holds the unit;
// with '2' nu is worked out from the amount and fzn holds the currency. With op 'a' a voucher line
// also gets item rows in PM. leaf starts true and is cleared when a child is added, and only
// leaves get opening rows.
struct Account {
    std::string code;  // plain
    std::string name;  // UTF-8
    int level = 1;
    char fz = '0';
    std::string fzn;   // UTF-8
    char op = '0';
    char k0 = ' ';
    bool leaf = true;
};

// The accounts in the order they were added; the index that Add returns stays valid for good. A
// reference from operator[] does not, since the next Add may move the vector's storage.
class Chart {
public:
    int Add(const std::string& code, const std::string& name, int level, int parent) {
        Account a;
        a.code = code;
        a.name = name;
        a.level = level;
        // A parent of -1 marks a top-level account. Otherwise the parent stops being a leaf here,
        // which takes it out of LeavesUnder and of the opening rows.
        if (parent >= 0) m_accounts[static_cast<size_t>(parent)].leaf = false;
        m_accounts.push_back(a);
        return static_cast<int>(m_accounts.size()) - 1;
    }
    Account& operator[](int i) { return m_accounts[static_cast<size_t>(i)]; }
    std::vector<Account>& All() { return m_accounts; }
    int Find(const std::string& code) const {
        for (size_t i = 0; i < m_accounts.size(); ++i)
            if (m_accounts[i].code == code) return static_cast<int>(i);
        throw std::logic_error("bench file: no account " + code);
    }
    // The leaves below the code, in code order.
    std::vector<int> LeavesUnder(const std::string& code) const {
        // The hyphen belongs to the compared prefix, so "1002" finds "1002-01" but would not find
        // "10021". An account without sub-accounts is returned as its own single leaf, so the
        // result is never empty; an unknown code ends in the exception from Find.
        std::vector<int> out;
        for (size_t i = 0; i < m_accounts.size(); ++i)
            if (m_accounts[i].leaf && m_accounts[i].code.compare(0, code.size() + 1, code + "-") == 0)
                out.push_back(static_cast<int>(i));
        if (out.empty()) out.push_back(Find(code));
        return out;
    }

private:
    std::vector<Account> m_accounts;
};

struct TopAccount {
    const char* code;
    const char* name;
};

// The first digit of a code matters later: WriteOpenings gives opening rows only to codes starting
// with 1 to 4, and takes those starting with 2 or 4 as credit balances.
const TopAccount kTops[] = {
    {"1001", "库存现金"},     {"1002", "银行存款"},       {"1012", "其他货币资金"},   {"1101", "交易性金融资产"},
    {"1121", "应收票据"},     {"1122", "应收账款"},       {"1123", "预付账款"},       {"1221", "其他应收款"},
    {"1231", "坏账准备"},     {"1401", "材料采购"},       {"1403", "原材料"},         {"1405", "库存商品"},
    {"1411", "周转材料"},     {"1511", "长期股权投资"},   {"1601", "固定资产"},       {"1602", "累计折旧"},
    {"1604", "在建工程"},     {"1701", "无形资产"},       {"1801", "长期待摊费用"},   {"1901", "待处理财产损溢"},
    {"2001", "短期借款"},     {"2201", "应付票据"},       {"2202", "应付账款"},       {"2203", "预收账款"},
    {"2211", "应付职工薪酬"}, {"2221", "应交税费"},       {"2241", "其他应付款"},     {"2501", "长期借款"},
    {"4001", "实收资本"},     {"4002", "资本公积"},       {"4101", "盈余公积"},       {"4103", "本年利润"},
    {"4104", "利润分配"},     {"5001", "生产成本"},       {"5101", "制造费用"},       {"6001", "主营业务收入"},
    {"6051", "其他业务收入"}, {"6401", "主营业务成本"},   {"6403", "营业税金及附加"}, {"6601", "销售费用"},
    {"6602", "管理费用"},     {"6603", "财务费用"},       {"6711", "营业外支出"},     {"6801", "所得税费用"},
};

// Adds count sub-accounts code-01.. (digits wide) named prefix + number; their indexes.
std::vector<int> AddChildren(Chart& chart, int parent, int count, int digits, const char* prefix) {
    std::vector<int> out;
    // A copy, not a reference, because the Add calls in the loop can move the accounts while the
    // parent's code and level are still needed.
    const Account p = chart[parent];
    for (int i = 1; i <= count; ++i) {
        const std::string suffix = Format(digits == 2 ? "%02d" : digits == 3 ? "%03d" : "%04d", i);
        out.push_back(chart.Add(p.code + "-" + suffix, U(prefix) + suffix, p.level + 1, parent));
    }
    return out;
}

void BuildChart(Chart& chart) {
    for (const TopAccount& t : kTops) chart.Add(t.code, U(t.name), 1, -1);
    auto top = [&](const char* code) { return chart.Find(code); };
    std::vector<int> bank = AddChildren(chart, top("1002"), 12, 2, "开户银行");
    const char* currencies[] = {"USD", "HKD", "EUR"};
    for (int i = 0; i < 3; ++i) {
        // Positions 9 to 11 are the sub-accounts 1002-10 to 1002-12. WriteChart looks up these
        // same three codes for the currency tables, and the expense vouchers draw only on the nine
        // before them, so the three places must change together.
        Account& a = chart[bank[static_cast<size_t>(9 + i)]];
        a.fz = '2';
        a.fzn = currencies[i];
    }
    AddChildren(chart, top("1122"), 700, 4, "客户");
    AddChildren(chart, top("2202"), 400, 4, "供应商");
    // The loops run over the returned lists of indexes, not over the chart, so the chart can grow
    // inside them. Each of the 10 groups gets 20 leaves, and the groups themselves stop being
    // leaves.
    for (int group : AddChildren(chart, top("1403"), 10, 2, "材料类"))
        for (int leaf : AddChildren(chart, group, 20, 2, "材料")) {
            chart[leaf].fz = '1';
            chart[leaf].fzn = U("千克");
        }
    for (int leaf : AddChildren(chart, top("1405"), 100, 3, "商品")) {
        chart[leaf].fz = '1';
        chart[leaf].fzn = U("件");
    }
    AddChildren(chart, top("6602"), 50, 2, "管理费用");
    for (int leaf : AddChildren(chart, top("6601"), 20, 2, "销售费用")) {
        chart[leaf].op = 'a';
        chart[leaf].k0 = '0';
    }
    AddChildren(chart, top("1221"), 30, 2, "备用金");
    AddChildren(chart, top("2211"), 8, 2, "职工薪酬");
    const int vat = chart.Add("2221-01", U("应交增值税"), 2, top("2221"));
    chart.Add("2221-01-01", U("进项税额"), 3, vat);
    chart.Add("2221-01-02", U("销项税额"), 3, vat);
    chart.Add("2221-01-03", U("已交税金"), 3, vat);
    for (int i = 2; i <= 6; ++i) chart.Add(Format("2221-%02d", i), U("其他税费") + Format("%02d", i), 2, top("2221"));
    for (int line : AddChildren(chart, top("5001"), 5, 2, "车间")) AddChildren(chart, line, 20, 2, "产品");
    AddChildren(chart, top("5101"), 30, 2, "制造费用");
    for (int leaf : AddChildren(chart, top("6001"), 100, 3, "产品收入")) {
        chart[leaf].fz = '1';
        chart[leaf].fzn = U("件");
    }
    AddChildren(chart, top("6401"), 100, 3, "产品成本");
    // This must stay the last addition: it tops the chart up to exactly kAccounts. The accounts
    // above come to 1,918, so a chart of 2,000 takes 82 fillers here. An account added above
    // shrinks the filler instead of changing the total.
    const int filler = CLedgerBenchFile::kAccounts - static_cast<int>(chart.All().size());
    AddChildren(chart, top("2241"), filler, 3, "其他单位");
}

void WriteChart(sqlite3* h, Chart& chart) {
    Insert subt(h,
                "INSERT INTO SUBT(KNO,NA,CLAS,OP,FZ,FZN,DL,DLF,DLW,K0,K1,K2,K3,K4) "
                "VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    const std::string blank = " ";
    for (const Account& a : chart.All()) {
        subt.Text(Fixed(a.code, 25))
            .Text(Fixed(a.name, 30))
            .Long(a.level)
            .Text(std::string(1, a.op))
            .Text(std::string(1, a.fz))
            .Text(Fixed(a.fzn, 10))
            .Text("0")
            .Long(0)
            .Long(0)
            .Text(std::string(1, a.k0))
            .Text(blank)
            .Text(blank)
            .Text(blank)
            .Text(blank)
            .Run();
    }
    Insert wbt(h, "INSERT INTO WBT(WNO,NA,HO) VALUES(?,?,?)");
    Insert wbr(h, "INSERT INTO WBR(WNO,T,MY1,MY2) VALUES(?,?,?,?)");
    const char* names[] = {"美元", "港币", "欧元"};
    const double rates[] = {7.1, 0.91, 7.8};
    for (int i = 0; i < 3; ++i) {
        const std::string code = Format("1002-%02d", 10 + i);
        const Account& a = chart[chart.Find(code)];
        wbt.Text(Fixed(a.fzn, 4)).Text(Fixed(U(names[i]), 10)).Text(Fixed(code, 25)).Run();
        // The rate row sets 100 units of the currency against 100 times the rate, for example 100
        // against 710 at 7.1.
        wbr.Text(Fixed(a.fzn, 4)).Text("20240101").Double(100).Double(100 * rates[i]).Run();
    }
    // The twelve keys run from 001 to 012, padded to 16. VoucherWriter builds the same keys for
    // its item rows, so each of those rows names an entry of this table.
    Insert prg(h, "INSERT INTO PRG(KNO,Na,UN,Path) VALUES(?,?,?,?)");
    for (int i = 1; i <= 12; ++i)
        prg.Text(Fixed(Format("0%02d", i), 16))
            .Text(Fixed(U("部门") + Format("%02d", i), 60))
            .Text(Fixed("", 10))
            .Text(Fixed("", 255))
            .Run();
}

// The generator's random numbers: mt19937 is the same everywhere; the reductions are ours.
class Random {
public:
    Random() = default;
    explicit Random(unsigned seed) : m_engine(seed) {}
    // A plain remainder is used because the standard fixes the output of mt19937 but leaves the
    // distributions to each library. n must be above zero. The sequence is part of the file's
    // content: a draw added, dropped or moved changes what is generated after it from the same
    // generator.
    int Below(int n) { return static_cast<int>(m_engine() % static_cast<unsigned>(n)); }
    int Between(int low, int high) { return low + Below(high - low + 1); }

private:
    std::mt19937 m_engine{20240101u};
};

// Amounts stay whole cents until they are bound, so that splitting and balancing are exact. The
// direction is 1 for a debit and -1 for a credit.
struct Line {
    int account;
    int direction;
    long long cents;
    double nu = 0;
};

// Splits total cents into count parts of at least one cent each.
std::vector<long long> Split(long long total, int count, Random& random) {
    // Every part starts with its one cent and the rest is shared by random weights, the last part
    // taking what the divisions drop. For 100 cents in 3 parts with weights 10, 20 and 30, the
    // rest is 97: the parts become 1+16, 1+32 and 1+49, which is 17, 33 and 50. It needs a count
    // of at least 1 and a total not below the count. A single part is the whole total.
    std::vector<long long> parts(static_cast<size_t>(count), 1);
    long long rest = total - count;
    std::vector<int> weights(static_cast<size_t>(count));
    long long sum = 0;
    for (int& w : weights) sum += (w = random.Between(1, 100));
    long long given = 0;
    for (int i = 0; i + 1 < count; ++i) {
        const long long part = rest * weights[static_cast<size_t>(i)] / sum;
        parts[static_cast<size_t>(i)] += part;
        given += part;
    }
    parts.back() += rest - given;
    return parts;
}

// Writes the ledger's vouchers: a header in CERDIR, its lines in P0 and, for accounts with op 'a',
// item rows in PM. MakeLines chooses the accounts and amounts of one voucher, and WriteMonth
// numbers, dates and stores it. It keeps a reference to the chart, which must outlive it.
class VoucherWriter {
public:
    VoucherWriter(sqlite3* h, Chart& chart)
        : m_chart(chart),
          m_dir(h, "INSERT INTO CERDIR(T,CER,OPP,OPN,PN,LY,MK,TT,bz) VALUES(?,?,?,?,?,?,?,?,?)"),
          m_line(h, "INSERT INTO P0(T,CER,RN,DZ,MRY,KNO,F,MY,NU,MK,TT,OPNO,LY,bz) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
          m_item(h,
                 "INSERT INTO PM(T,CER,RN,MRY,KNO,KNO0,KNO1,KNO2,KNO3,KNO4,F,MY,NU,MK,TT,OPNO,LY,bz,JC) "
                 "VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)") {
        // The padded codes are kept under the same indexes as the chart, so that a million lines
        // need no padding of their own.
        for (Account& a : chart.All()) m_codes.push_back(Fixed(a.code, 25));
        m_bank = chart.LeavesUnder("1002");
        m_customers = chart.LeavesUnder("1122");
        m_suppliers = chart.LeavesUnder("2202");
        m_materials = chart.LeavesUnder("1403");
        m_goods = chart.LeavesUnder("1405");
        m_admin = chart.LeavesUnder("6602");
        m_selling = chart.LeavesUnder("6601");
        m_revenue = chart.LeavesUnder("6001");
        m_cost = chart.LeavesUnder("6401");
        m_cash = chart.Find("1001");
        m_inputVat = chart.Find("2221-01-01");
        m_outputVat = chart.Find("2221-01-02");
        for (int i = 1; i <= 12; ++i) m_items.push_back(Fixed(Format("0%02d", i), 16));
        m_blank16 = Fixed("", 16);
        m_blank4 = Fixed("", 4);
    }

    // The opening rows of the balance-sheet leaves, balanced on the paid-in capital.
    void WriteOpenings(const std::string& date, Random& random) {
        long long balance = 0;
        const int capital = m_chart.Find("4001");
        const std::string summary = Fixed(U("期 初 余 额"), 40);
        // An opening row has a blank number, row number 0 and no header in CERDIR. CashierWriter
        // tells opening rows from voucher lines by that blank number. They come on top of the
        // kLines lines of the months.
        auto write = [&](int account, int direction, long long cents, double nu) {
            m_line.Text(date).Text(m_blank4).Long(0).Text(m_blank4).Text(summary).Text(m_codes[static_cast<size_t>(account)]);
            m_line.Long(direction).Double(static_cast<double>(cents) / 100).Double(nu).Text("4").Text("01");
            m_line.Text(CLedgerBenchFile::kMaker).Text("0").Text("0").Run();
        };
        for (size_t i = 0; i < m_chart.All().size(); ++i) {
            const Account& a = m_chart.All()[i];
            const char kind = a.code[0];
            // The paid-in capital is left out here because it takes the difference at the end.
            // Accounts of classes 5 and 6 open without a balance.
            if (!a.leaf || kind > '4' || static_cast<int>(i) == capital) continue;
            const bool credit = kind == '2' || kind == '4' || a.code == "1231" || a.code == "1602";
            const long long cents = random.Between(1000, 50000000);
            double nu = 0;
            if (a.fz == '1') nu = random.Between(1, 100000) / 10.0;
            if (a.fz == '2') nu = static_cast<double>(cents) / 710;
            const int direction = credit ? -1 : 1;
            balance += direction * cents;
            write(static_cast<int>(i), direction, cents, nu);
        }
        // Capital goes on the side opposite to the surplus. If debits exceed credits by 5,000
        // cents, the balance is 5,000 and capital gets a credit of 50.00; a surplus of credits
        // gives it a debit.
        write(capital, balance > 0 ? -1 : 1, balance > 0 ? balance : -balance, 0);
    }

    // One month of exactly lineCount voucher lines.
    void WriteMonth(int month, int lineCount, const std::string& firstDate, int days, Random& random) {
        const std::string tt = Format("%02d", month);
        // A voucher has 2 to 22 lines, 12 on average, so this is roughly the number of vouchers to
        // come. It only spreads the dates; the line count is governed by remaining.
        const int estimate = std::max(1, lineCount / 12);
        int remaining = lineCount;
        for (int index = 0; remaining > 0; ++index) {
            int n = random.Between(2, 22);
            // This also prevents a single line from being left over, which could not balance. With
            // 10 lines remaining, a draw of 8 leaves 2, while 9 or more becomes 10. The last
            // voucher can therefore reach 23 lines.
            if (n >= remaining - 1) n = remaining;  // the last voucher takes the rest
            std::vector<Line> lines = MakeLines(n, random);
            // Dates never go back as the numbers rise. With 6,944 estimated vouchers and 31 days,
            // index 224 is the first on the second day. The cap holds vouchers beyond the estimate
            // on the last day.
            const int day = std::min(days - 1, index * days / estimate);
            std::string date = firstDate;
            const int first = std::atoi(firstDate.substr(6).c_str());
            date.replace(6, 2, Format("%02d", first + day));
            const std::string number = Format("%04d", index + 1);
            // Months 1 to 10 are fully reviewed. In month 11 every tenth voucher is left open
            // (numbers 10, 20 and so on), and in month 12 every second one (the even numbers). The
            // list benches' filter for unreviewed vouchers depends on this mix.
            const bool reviewed = month <= 10 || (month == 11 ? index % 10 != 9 : index % 2 == 0);
            const std::string maker = index % 3 == 0 ? CLedgerBenchFile::kOtherMaker : CLedgerBenchFile::kMaker;
            const std::string mk = reviewed ? "4" : "0";
            m_dir.Text(date).Text(number).Text(maker).Text(reviewed ? CLedgerBenchFile::kReviewer : "   ");
            m_dir.Long(random.Below(4)).Text("0").Text(mk).Text(tt).Text("0").Run();
            // MakeLines has just left the kind of this voucher in m_pattern as 0 to 5, so this
            // must be read after that call and before the next one.
            const std::string& summary = m_summaries[static_cast<size_t>(m_pattern)];
            for (size_t i = 0; i < lines.size(); ++i) {
                const Line& l = lines[i];
                const double amount = static_cast<double>(l.cents) / 100;
                m_line.Text(date).Text(number).Long(static_cast<long long>(i) + 1).Text(m_blank4).Text(summary);
                m_line.Text(m_codes[static_cast<size_t>(l.account)]).Long(l.direction).Double(amount).Double(l.nu);
                m_line.Text(mk).Text(tt).Text(maker).Text("0").Text("0").Run();
                if (m_chart[l.account].op != 'a') continue;
                // One or two item rows that sum to the line.
                const int rows = l.cents > 1 && random.Below(2) ? 2 : 1;
                const std::vector<long long> parts = Split(l.cents, rows, random);
                // The draw stops one short of the last item, 0 to 10 of the twelve, so that item +
                // 1 exists for a second row and the two rows name different items.
                const int item = random.Below(static_cast<int>(m_items.size()) - 1);
                for (int r = 0; r < rows; ++r) {
                    m_item.Text(date).Text(number).Long(static_cast<long long>(i) + 1).Text(summary);
                    m_item.Text(m_codes[static_cast<size_t>(l.account)]).Text(m_items[static_cast<size_t>(item + r)]);
                    m_item.Text(m_blank16).Text(m_blank16).Text(m_blank16).Text(m_blank16).Long(l.direction);
                    m_item.Double(static_cast<double>(parts[static_cast<size_t>(r)]) / 100).Double(0).Text(mk);
                    m_item.Text(tt).Text(maker).Text("0").Text("0").Text(" ").Run();
                }
            }
            remaining -= n;
        }
    }

private:
    int Pick(const std::vector<int>& accounts, Random& random) {
        return accounts[static_cast<size_t>(random.Below(static_cast<int>(accounts.size())))];
    }

    // Debit accounts, credit accounts; the debits get random amounts and the credits share their total.
    std::vector<Line> MakeLines(int n, Random& random) {
        // Each kind below yields exactly n accounts, given n of at least 2. With n = 2, sales and
        // purchases leave out the tax line: one debit and one credit.
        std::vector<int> debit, credit;
        m_pattern = random.Below(100);
        // The selling accounts are taken in a ring, each at most once, so a voucher of 22 or 23
        // lines would need more than the 20 there are. It is turned into the expense kind, which
        // may repeat accounts.
        if (m_pattern >= 75 && m_pattern < 85 && n - 1 > static_cast<int>(m_selling.size())) m_pattern = 50;
        if (m_pattern < 30) {  // sales
            m_pattern = 0;
            debit.push_back(Pick(m_customers, random));
            for (int i = 0; i < n - 2; ++i) credit.push_back(Pick(m_revenue, random));
            credit.push_back(n > 2 ? m_outputVat : Pick(m_revenue, random));
        } else if (m_pattern < 50) {  // purchase
            m_pattern = 1;
            for (int i = 0; i < n - 2; ++i) debit.push_back(Pick(m_materials, random));
            debit.push_back(n > 2 ? m_inputVat : Pick(m_materials, random));
            credit.push_back(Pick(m_suppliers, random));
        } else if (m_pattern < 65) {  // expenses paid from the bank
            m_pattern = 2;
            for (int i = 0; i < n - 1; ++i) debit.push_back(Pick(m_admin, random));
            // Only the first nine bank sub-accounts are drawn, because the last three carry a
            // foreign currency.
            credit.push_back(m_bank[static_cast<size_t>(random.Below(9))]);
        } else if (m_pattern < 75) {  // receipts
            m_pattern = 3;
            debit.push_back(Pick(m_bank, random));
            for (int i = 0; i < n - 1; ++i) credit.push_back(Pick(m_customers, random));
        } else if (m_pattern < 85) {  // selling expenses by department, each account once
            m_pattern = 4;
            const int start = random.Below(static_cast<int>(m_selling.size()));
            for (int i = 0; i < n - 1; ++i)
                debit.push_back(m_selling[static_cast<size_t>((start + i) % static_cast<int>(m_selling.size()))]);
            credit.push_back(m_cash);
        } else {  // cost of goods sold
            m_pattern = 5;
            for (int i = 0; i < n / 2; ++i) debit.push_back(Pick(m_cost, random));
            for (int i = n / 2; i < n; ++i) credit.push_back(Pick(m_goods, random));
        }
        std::vector<Line> lines;
        long long total = 0;
        for (int account : debit) {
            const long long cents = random.Between(100, 5000000);
            total += cents;
            lines.push_back({account, 1, cents});
        }
        // Splitting the exact debit total makes the voucher balance to the cent. A debit is at
        // least 100 cents and there are at most 22 credits, so every credit gets its minimum of
        // one cent.
        const std::vector<long long> parts = Split(total, static_cast<int>(credit.size()), random);
        for (size_t i = 0; i < credit.size(); ++i) lines.push_back({credit[i], -1, parts[i]});
        for (Line& l : lines) {
            const Account& a = m_chart[l.account];
            if (a.fz == '1') l.nu = random.Between(1, 100000) / 100.0;
            // This is the amount divided by 7.1: 71,000 cents are 710.00 and give 100.
            if (a.fz == '2') l.nu = static_cast<double>(l.cents) / 710;
        }
        return lines;
    }

    Chart& m_chart;
    Insert m_dir, m_line, m_item;
    std::vector<std::string> m_codes, m_items;
    std::vector<int> m_bank, m_customers, m_suppliers, m_materials, m_goods, m_admin, m_selling, m_revenue, m_cost;
    int m_cash = 0, m_inputVat = 0, m_outputVat = 0;
    int m_pattern = 0;
    std::string m_blank16, m_blank4;
    // The order must match the numbers that MakeLines assigns to m_pattern: sales, purchase,
    // expenses, receipts, selling expenses, cost of sales.
    const std::vector<std::string> m_summaries = {
        Fixed(U("销售商品"), 40),     Fixed(U("采购材料"), 40),         Fixed(U("支付管理费用"), 40),
        Fixed(U("收到货款"), 40),     Fixed(U("报销销售费用"), 40),     Fixed(U("结转销售成本"), 40)};
};

// The cashier's book of the same year, written after the ledger and from a
// generator of its own, so the ledger's lines are the same with or without
// it. Its accounts (XM) are the cash and bank accounts of the chart and
// kCashFundParent's sub-accounts, kCashAccounts in all; its rows (PX) are
// first the ledger's lines of those accounts under their voucher numbers
// (every 25th marked "1", not yet reached, and every 40th with another
// amount), then rows without a ledger line up to kLines: a tenth on the bank
// accounts under numbers of the month, the rest on the fund accounts.
class CashierWriter {
public:
    CashierWriter(sqlite3* h, Chart& chart) : m_h(h), m_chart(chart) {}

    void Write(CDaoDatabase& db) {
        std::vector<Account> accounts;
        for (const char* code : {"1001", "1002"}) accounts.push_back(m_chart[m_chart.Find(code)]);
        for (int i : m_chart.LeavesUnder(CLedgerBenchFile::kBankParent)) accounts.push_back(m_chart[i]);
        Account fund = m_chart[m_chart.Find(CLedgerBenchFile::kCashFundParent)];
        accounts.push_back(fund);
        // Counted after the cash, bank and fund parent accounts are in, so that the list comes to
        // exactly kCashAccounts. The fund's sub-accounts exist only in XM; the ledger's chart does
        // not get them.
        const int funds = CLedgerBenchFile::kCashAccounts - static_cast<int>(accounts.size());
        std::vector<std::string> fundCodes, bankCodes;
        for (int i = 1; i <= funds; ++i) {
            Account a;
            a.code = fund.code + Format("-%03d", i);
            a.name = U("资金户") + Format("%03d", i);
            a.level = 2;
            accounts.push_back(a);
            fundCodes.push_back(Fixed(a.code, 25));
        }
        for (int i : m_chart.LeavesUnder(CLedgerBenchFile::kBankParent))
            bankCodes.push_back(Fixed(m_chart[i].code, 25));
        Insert xm(m_h,
                  "INSERT INTO XM(KNO,NA,CLAS,OP,FZ,FZN,DL,DLF,DLW,K0,K1,K2,K3,K4) "
                  "VALUES(?,?,?,'0',?,?,'0',0,0,' ',' ',' ',' ',' ')");
        for (const Account& a : accounts) {
            xm.Text(Fixed(a.code, 25)).Text(Fixed(a.name, 30)).Long(a.level).Text(std::string(1, a.fz));
            xm.Text(Fixed(a.fzn, 10)).Run();
        }

        // The ledger's lines of the cashier's accounts, opening rows included, in the ledger's order.
        Exec("INSERT INTO PX(T,CER,RN,DZ,MRY,KNO,F,MY,NU,MK,TT,OPNO,LY,bz) "
             "SELECT T,CASE WHEN Trim(CER)='' THEN CER ELSE '0   ' END,RN,CER,MRY,KNO,F,MY,NU,'4',TT,'103','0','0' "
             "FROM P0 WHERE KNO>='1001' AND KNO<'1003' ORDER BY rowid");
        // Opening rows keep their blank CER and are passed over by both updates. A voucher row
        // whose rowid divides by both 25 and 40, such as 200, gets both changes.
        Exec("UPDATE PX SET CER='1   ',MK='0' WHERE rowid % 25 = 0 AND Trim(CER)<>''");
        Exec("UPDATE PX SET MY=MY+1 WHERE rowid % 40 = 0 AND Trim(CER)<>''");
        // Taken before any row of the cashier's own is added, so that the loop below brings PX to
        // kLines rows in all. It relies on the caller having emptied PX first.
        const long long mirrored = Count("SELECT Count(*) FROM PX");

        Random random(20241231u);
        Insert px(m_h,
                  "INSERT INTO PX(T,CER,RN,DZ,MRY,KNO,F,MY,NU,MK,TT,OPNO,LY,bz) "
                  "VALUES(?,?,?,?,?,?,?,?,0,?,?,'103','0','0')");
        const std::string summaries[] = {Fixed(U("存入"), 40), Fixed(U("支取"), 40), Fixed(U("利息"), 40)};
        std::vector<std::string> firstDays, lastDays;
        for (int month = 1; month <= 12; ++month) {
            firstDays.push_back(CBusinessMonths::GetMonthDateText(&db, month, 0).GetString());
            lastDays.push_back(CBusinessMonths::GetMonthDateText(&db, month, 1).GetString());
        }
        const long long rest = CLedgerBenchFile::kLines - mirrored;
        for (long long i = 0; i < rest; ++i) {
            // Spreads the rows evenly over the year in month order. With 900,000 rows, index
            // 75,000 is the first of the second month. The month counts from 0 here, as the date
            // lists do, and is written as month + 1.
            const int month = static_cast<int>(i * 12 / rest);
            const std::string& first = firstDays[static_cast<size_t>(month)];
            const int days = std::atoi(lastDays[static_cast<size_t>(month)].substr(6).c_str()) -
                             std::atoi(first.substr(6).c_str()) + 1;
            std::string date = first;
            // The day is random within the month, so unlike the ledger's vouchers these rows are
            // not in date order. The lower bound of 1 keeps Below from dividing by zero when a
            // month's last day number is smaller than its first.
            date.replace(6, 2, Format("%02d", std::atoi(first.substr(6).c_str()) + random.Below(std::max(1, days))));
            const bool bank = random.Below(10) == 0;
            const std::vector<std::string>& codes = bank ? bankCodes : fundCodes;
            const std::string& code = codes[static_cast<size_t>(random.Below(static_cast<int>(codes.size())))];
            const std::string voucher = bank ? Format("%04d", random.Between(1, 7000)) : Fixed("", 4);
            const bool unreached = random.Below(25) == 0;
            const int direction = random.Below(2) ? 1 : -1;
            px.Text(date).Text(unreached ? "1   " : "0   ").Long(i % 50 + 1).Text(voucher);
            px.Text(summaries[static_cast<size_t>(random.Below(3))]).Text(code).Long(direction);
            px.Double(static_cast<double>(random.Between(100, 2000000)) / 100).Text(unreached ? "0" : "4");
            px.Text(Format("%02d", month + 1)).Run();
        }
    }

private:
    void Exec(const char* sql) {
        if (sqlite3_exec(m_h, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("bench file: ") + sqlite3_errmsg(m_h));
    }
    long long Count(const char* sql) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(m_h, sql, -1, &st, nullptr) != SQLITE_OK || sqlite3_step(st) != SQLITE_ROW)
            throw std::runtime_error(std::string("bench file: ") + sqlite3_errmsg(m_h));
        const long long n = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
        return n;
    }

    sqlite3* m_h;
    Chart& m_chart;
};

// The system tables of a year file, as the application makes them, with one year's rows.
void WriteSystemTables(CDaoDatabase& db) {
    db.Execute("CREATE TABLE SYSTAB(NA CHAR(40),KJ CHAR(8),AN CHAR(10),PY LONG,MM LONG,JT CHAR(3),T1 CHAR(8),"
               "T13 CHAR(8))");
    db.Execute("CREATE TABLE SYSCSTAB(CS LONG,CSN LONG,CSNA CHAR(200),CSVAL CHAR(200))");
    db.Execute("CREATE Index SYSCSTAB On SysCsTab(CS)");
    db.Execute("CREATE TABLE OPR(OPNO CHAR(3),NA CHAR(8),PSD CHAR(128))");
    // No rights are entered here; the voucher store's bench adds them for its operators in its own
    // working copy.
    db.Execute("CREATE TABLE PWR(OPNO CHAR(3),PWR CHAR(4))");
    db.Execute("CREATE INDEX PWR ON PWR(OPNO)");
    db.Execute("CREATE TABLE QxFormList(nFlag Long,nForm Long,sFna Char(200),nOpen Long,nTopNum Long)");
    db.Execute("CREATE TABLE QXVAR(nSoft Long,nNo Long,SVAR CHAR(10),SEXP CHAR(200),SNOTE CHAR(60),NTYPE LONG)");
    db.Execute("INSERT INTO OPR(OPNO,NA,PSD) VALUES('101','制单员','')");
    db.Execute("INSERT INTO OPR(OPNO,NA,PSD) VALUES('102','复核员','')");
    db.Execute("INSERT INTO OPR(OPNO,NA,PSD) VALUES('103','出纳','')");
    CString systab;
    // MM starts at 0, the value to which the month-closing bench returns it between iterations.
    systab.Format("INSERT INTO SYSTAB(NA,KJ,PY,MM,JT,T1,T13) VALUES('测试单位','张会计',%d,0,'031','','')",
                  CLedgerBenchFile::kYear);
    db.Execute(systab);
    CBusinessMonths::Reset(&db, CLedgerBenchFile::kYear);
}

}  // namespace

void CLedgerBenchFile::Generate(const std::string& path) {
    CDaoWorkspace workspace;
    CDaoDatabase db(&workspace);
    db.Create(path.c_str());
    WriteSystemTables(db);
    CLedgerTables::UpgradeDatabase(&db);
    // Openings and months share this one generator, so the openings must be written first to keep
    // the months' rows the same.
    Random random;
    Chart chart;
    BuildChart(chart);
    {
        CDaoTransaction transaction(&db);
        // The first statement opens the transaction; the inserts below run inside it.
        db.Execute("Delete From CerDir");
        sqlite3* h = db.RequireConnection().Handle();
        WriteChart(h, chart);
        VoucherWriter writer(h, chart);
        writer.WriteOpenings(CBusinessMonths::GetMonthDateText(&db, 1, 0).GetString(), random);
        for (int month = 1; month <= 12; ++month) {
            const std::string first = CBusinessMonths::GetMonthDateText(&db, month, 0).GetString();
            const std::string last = CBusinessMonths::GetMonthDateText(&db, month, 1).GetString();
            // The days are counted only when both dates share year and month: 20240101 to 20240131
            // gives 31. Otherwise the count is 1 and all vouchers of the month fall on its first
            // date.
            const int days = first.compare(0, 6, last, 0, 6) == 0
                                 ? std::atoi(last.substr(6).c_str()) - std::atoi(first.substr(6).c_str()) + 1
                                 : 1;
            // The first kLines % 12 months take one line more, so that the months add up to
            // kLines: for 1,000,000 lines, four months of 83,334 and eight of 83,333.
            writer.WriteMonth(month, kLines / 12 + (month <= kLines % 12 ? 1 : 0), first, days, random);
        }
        transaction.Commit();
    }
    CCashbookModule::UpgradeDatabase(&db);
    {
        CDaoTransaction transaction(&db);
        // As with CerDir above, this statement opens the transaction before the writer goes to the
        // raw handle. It also leaves PX empty, on which the writer's row count depends.
        db.Execute("Delete From PX");
        CashierWriter(db.RequireConnection().Handle(), chart).Write(db);
        transaction.Commit();
    }
    db.RequireConnection().Checkpoint();
    db.Close();
}

const std::string& CLedgerBenchFile::CachedPath() {
    // Worked out on the first call and kept for the rest of the process. The name carries the year
    // and kLayout, so a change to the generated rows needs a new kLayout to be told apart from a
    // file cached earlier.
    static const std::string path = vx::bench::CachedFile(
        "ledger-" + std::to_string(kYear) + "-v" + std::to_string(kLayout) + ".zpf", &CLedgerBenchFile::Generate);
    return path;
}

std::string CLedgerBenchFile::WorkingCopy(const std::string& name) {
    const std::string target = vx::bench::RunFolder() + "/" + name;
    // A copy left under the same name is removed first, so every call starts from the cached rows.
    // Two copies in use at the same time need different names.
    DaoDeleteDatabaseFile(target.c_str());
    if (!DaoCopyDatabaseFile(CachedPath().c_str(), target.c_str()))
        throw std::runtime_error("bench file: cannot copy to " + target);
    return target;
}

void CLedgerBenchFile::DeclareUse(CDaoDatabase& db) {
    // Called before the database is opened, as the voucher store's bench does. Only the exact
    // value "wal" passes true; any other value, or none, passes false.
    const char* journal = std::getenv("VEXLOR_BENCH_JOURNAL");
    db.SetOwnUserFile(journal && std::string(journal) == "wal");
}
