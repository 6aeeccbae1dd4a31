#pragma once
// QX_Dbset: the one recordset through which the program reads. A caller says
// how many long, double and text columns its statement returns, names them
// (result-column names: plain columns by name, expressions as "Expr1000" +
// their position), opens the statement and reads the three value arrays row by
// row. Every text value is right-trimmed of white space after each exchange.

#include "core/util/LongArray.h"
#include "platform/base/Array.h"
#include "platform/base/StringArray.h"
#include "platform/dao/DaoRecordset.h"

class CDaoDatabase;

class QX_Dbset : public CDaoRecordset {
public:
    QX_Dbset(int nLong, int nDouble, int nText, CDaoDatabase* pDatabase);

    // Sets the counts, sizes the arrays (values reset, names kept where they survive),
    // the field count, the dynaset default type and the database.
    void SetColumnCounts(int nLong, int nDouble, int nText, CDaoDatabase* pDatabase);

    void DoFieldExchange(CDaoFieldExchange* pFX) override;

    int m_nLong = 0;
    int m_nDouble = 0;
    int m_nText = 0;
    int m_nTextPreAlloc = 255;
    CLongArray m_Long;
    CArray<double, double> m_Double;
    CStringArray m_Text;
    CStringArray m_LongName;
    CStringArray m_DoubleName;
    CStringArray m_TextName;
};
