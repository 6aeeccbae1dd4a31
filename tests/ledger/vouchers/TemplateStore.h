#pragma once
// For the tests of vouchers made from templates: an entry template stored with
// its lines (numbered 1, 2, ... in the order given), and posted March lines.

#include <gtest/gtest.h>

#include <initializer_list>

#include "ledger/vouchers/EntryTemplates.h"
#include "platform/dao/DaoDatabase.h"

namespace templatetest {

struct TemplateLine {
    const char* account;
    int direction;
    const char* amount;
    const char* quantity = "";
    const char* summary = "结转费用";
};

inline void StoreTemplate(CDaoDatabase* pDatabase, const char* number, const char* name, int flag,
                          std::initializer_list<TemplateLine> lines) {
    CEntryTemplate header;
    header.N = number;
    header.NA = name;
    header.bz = flag;
    ASSERT_TRUE(InsertTemplate(header, pDatabase));
    int line = 0;
    for (const TemplateLine& l : lines) {
        CEntryTemplateLine stored;
        stored.RN.Format("%d", ++line);
        stored.MRY = l.summary;
        stored.KNO = l.account;
        stored.F = l.direction;
        stored.FML = l.amount;
        stored.FMLNU = l.quantity;
        ASSERT_TRUE(InsertTemplateLine(number, stored, pDatabase));
    }
}

// A posted debit line of voucher 03/0001 dated 5 March 2024.
inline void PostDebit(CDaoDatabase* pDatabase, const char* account, double amount) {
    CString sql;
    sql.Format("Insert Into P0(T,CER,RN,KNO,F,MY,NU,MK,TT,bz) "
               "Values('20240305','0001',1,'%s',1,%.2f,0,'4','03','0')",
               account, amount);
    pDatabase->Execute(sql);
}

}  // namespace templatetest
