#pragma once
// QX_Dbset: the one recordset through which the program reads. A caller says
// how many long, double and text columns its statement returns, names them
// (result-column names: plain columns by name, expressions as "Expr1000" +
// their position), opens the statement and reads the three value arrays row by
// row. Every text value is right-trimmed of white space as it is exchanged.
// Members: m_nLong, m_nDouble, m_nText, the value arrays m_Long, m_Double,
// m_Text and the name arrays m_LongName, m_DoubleName, m_TextName. Like every
// recordset it is a dynaset (DaoRecordset.h): its rows are fixed at the open,
// so a loop may change the table it reads. The single-value queries are in
// DbQueries.h, the file routines in DbFiles.h.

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
