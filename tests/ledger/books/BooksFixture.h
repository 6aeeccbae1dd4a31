#pragma once
// A year file for the ledger query tests: the ledger's tables with the
// cashier book's PX and XM beside them (same layouts), business months equal
// to the calendar months of 2024, and helpers that write accounts and lines.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ledger/accounts/LedgerFixture.h"
#include "ledger/accounts/ZwSubt.h"
#include "ledger/books/LedgerRow.h"
#include "platform/dao/SqlText.h"

namespace bookstest {

struct Line {
    std::string kno;
    std::string tt;        // month
    std::string day = "15";
    std::string cer = "0001";  // empty: an opening-balance row
    int f = 1;
    double my = 0;
    double nu = 0;
    std::string mk = "4";
    std::string mry = "摘要";
    std::string opno = "001";
    int rn = 1;
    std::string dz = "";
};

class BooksFixture : public ledgertest::LedgerFixture {
protected:
    void SetUp() override {
        LedgerFixture::SetUp();
        MakeLedger();
        Exec("CREATE TABLE PX(T CHAR(8),CER CHAR(4),RN LONG,DZ CHAR(4),MRY CHAR(40),KNO CHAR(25),F LONG,MY DOUBLE,"
             "NU DOUBLE,MK CHAR(1),TT CHAR(2),OPNO CHAR(3),LY CHAR(1),bz CHAR(1))");
        CZwSubt::CreateOrUpgradeTable("XM", &db);
    }

    // An account of Subt (or XM); level from its code.
    void Account(const std::string& kno, const std::string& fz = "0", int dlf = 0, int dlw = 0,
                 const std::string& table = "Subt") {
        const int level = 1 + static_cast<int>(std::count(kno.begin(), kno.end(), '-'));
        CString sql;
        sql.Format("Insert Into %s(KNO,NA,CLAS,OP,FZ,DLF,DLW) Values(%s,%s,%d,'0',%s,%d,%d)", table.c_str(),
                   SqlQuote(kno.c_str()).GetString(), SqlQuote(("名" + kno).c_str()).GetString(), level,
                   SqlQuote(fz.c_str()).GetString(), dlf, dlw);
        db.Execute(sql);
    }

    // A line of P0 (or PX); an empty cer (or "NULL") writes an opening-balance row.
    void Add(const Line& l, const std::string& table = "P0") {
        const std::string cer = l.cer == "NULL" ? "NULL" : SqlQuote(l.cer.c_str()).str();
        CString sql;
        sql.Format("Insert Into %s(T,CER,RN,DZ,MRY,KNO,F,MY,NU,MK,TT,OPNO) Values(%s,%s,%d,%s,%s,%s,%d,%s,%s,%s,%s,%s)",
                   table.c_str(), SqlQuote(("2024" + l.tt + l.day).c_str()).GetString(), cer.c_str(), l.rn,
                   SqlQuote(l.dz.c_str()).GetString(), SqlQuote(l.mry.c_str()).GetString(),
                   SqlQuote(l.kno.c_str()).GetString(), l.f, SqlDouble(l.my).GetString(), SqlDouble(l.nu).GetString(),
                   SqlQuote(l.mk.c_str()).GetString(), SqlQuote(l.tt.c_str()).GetString(),
                   SqlQuote(l.opno.c_str()).GetString());
        db.Execute(sql);
    }
    // An opening-balance row dated on the first day of the year.
    void Opening(const std::string& kno, double my, const std::string& mry = "期 初 余 额",
                 const std::string& opno = "001", double nu = 0) {
        Line l;
        l.kno = kno;
        l.tt = "01";
        l.day = "01";
        l.cer = "";
        l.f = my < 0 ? -1 : 1;
        l.my = my < 0 ? -my : my;
        l.nu = nu < 0 ? -nu : nu;
        l.mry = mry;
        l.opno = opno;
        Add(l);
    }
    // A reviewed line: a debit for a positive amount, a credit for a negative one.
    void Post(const std::string& kno, const std::string& tt, const std::string& day, double amount,
              const std::string& cer = "0001", int rn = 1, double quantity = 0) {
        Line l;
        l.kno = kno;
        l.tt = tt;
        l.day = day;
        l.cer = cer;
        l.rn = rn;
        l.f = amount < 0 ? -1 : 1;
        l.my = amount < 0 ? -amount : amount;
        l.nu = quantity < 0 ? -quantity : quantity;
        Add(l);
    }

    CLedgerRow ledger{"P0"};
};

}  // namespace bookstest
