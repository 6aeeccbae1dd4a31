#include "inventory/documents/P3Record.h"

#include <cmath>

#include "core/db/QxDbset.h"
#include "platform/dao/DaoBoundWrite.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/SqlText.h"

namespace vx::inventory {

const char kP3Columns[] =
    "RN,F,Nu,My,Mym,MyPercent,Mys,Tax,Dj,Djm,Djs,mv0,mv1,mv2,mv3,mv4,"
    "CNo,KNo,MRY,FNO,YW,GNO,PTT,PT,TT,T,CER,OP0,OP1,OP2,mc0,mc1,mc2,mc3,mc4";

}  // namespace vx::inventory

namespace {

const char* const kLongNames[] = {"RN", "F"};
const char* const kDoubleNames[] = {"Nu", "My", "Mym", "MyPercent", "Mys", "Tax", "Dj",
                                    "Djm", "Djs", "mv0", "mv1", "mv2", "mv3", "mv4"};
const char* const kTextNames[] = {"CNo", "KNo", "MRY", "FNO", "YW",  "GNO", "PTT", "PT",  "TT", "T",
                                  "CER", "OP0", "OP1", "OP2", "mc0", "mc1", "mc2", "mc3", "mc4"};

bool Near(double a, double b) { return std::fabs(a - b) < 1e-6; }

CString KindText(int kind) {
    CString text;
    text.Format("%d", kind);
    return text;
}

}  // namespace

bool CP3Record::operator==(const CP3Record& other) const {
    for (int i = 0; i < 5; ++i)
        if (mc[i] != other.mc[i] || std::fabs(mv[i] - other.mv[i]) > 1e-6) return false;
    return CNO == other.CNO && KNO == other.KNO && MRY == other.MRY && FNO == other.FNO && F == other.F &&
           Near(NU, other.NU) && Near(MY, other.MY) && Near(MYM, other.MYM) && Near(MYPERCENT, other.MYPERCENT) &&
           Near(MYS, other.MYS) && Near(TAX, other.TAX) && Near(DJ, other.DJ) && Near(DJM, other.DJM) &&
           Near(DJS, other.DJS);
}

int CP3Record::ReadDocumentLines(int kind, const CString& number, CP3Array& lines, CDaoDatabase* pDatabase) {
    return vx::inventory::ReadP3RowsOf("Where Yw=" + SqlQuote(KindText(kind)) + " And GNo=" + SqlQuote(number),
                                       "Order By RN", lines, pDatabase);
}

namespace vx::inventory {

int ReadP3Rows(const CString& condition, const CString& order, CGdDirArray* headers, CP3Array& lines,
               CDaoDatabase* pDatabase) {
    QX_Dbset rs(2, 14, 19, pDatabase);
    for (int i = 0; i < 2; ++i) rs.m_LongName[i] = kLongNames[i];
    for (int i = 0; i < 14; ++i) rs.m_DoubleName[i] = kDoubleNames[i];
    for (int i = 0; i < 19; ++i) rs.m_TextName[i] = kTextNames[i];
    rs.Open(AFX_DAO_USE_DEFAULT_TYPE, CString("Select ") + kP3Columns + " From P3 " + condition + " " + order);
    for (; !rs.IsEOF(); rs.MoveNext()) {
        CP3Record line;
        line.F = rs.m_Long[1];
        double* numbers[] = {&line.NU, &line.MY, &line.MYM, &line.MYPERCENT, &line.MYS, &line.TAX, &line.DJ,
                             &line.DJM, &line.DJS, &line.mv[0], &line.mv[1], &line.mv[2], &line.mv[3], &line.mv[4]};
        for (int i = 0; i < 14; ++i) *numbers[i] = rs.m_Double[i];
        line.CNO = rs.m_Text[0];
        line.KNO = rs.m_Text[1];
        line.MRY = rs.m_Text[2];
        line.FNO = rs.m_Text[3];
        for (int i = 0; i < 5; ++i) line.mc[i] = rs.m_Text[14 + i];
        lines.Add(line);
        if (headers) {
            CGdDirRecord header;
            CString* fields[] = {&header.YW, &header.GNO, &header.PTT, &header.PT,  &header.TT,
                                 &header.T,  &header.CER, &header.OP0, &header.OP1, &header.OP2};
            for (int i = 0; i < 10; ++i) *fields[i] = rs.m_Text[4 + i];
            headers->Add(header);
        }
    }
    rs.Close();
    return static_cast<int>(lines.GetSize());
}

int ReadP3RowsOf(const CString& condition, const CString& order, CP3Array& lines, CDaoDatabase* pDatabase) {
    return ReadP3Rows(condition, order, nullptr, lines, pDatabase);
}

int ReadLinesInRange(int kind, const CString& firstMonth, const CString& lastMonth, const CString& warehouse,
                     const CString& goods, const CString& counterparty, CGdDirArray& headers, CP3Array& lines,
                     CDaoDatabase* pDatabase) {
    CString condition = "Where Yw=" + SqlQuote(KindText(kind)) + " And GNO<>'' And PTT>=" + SqlQuote(firstMonth) +
                        " And PTT<=" + SqlQuote(lastMonth);
    if (!warehouse.IsEmpty()) condition += " And CNO=" + SqlQuote(warehouse);
    if (!goods.IsEmpty())
        condition += " And (KNO=" + SqlQuote(goods) + " Or KNO Like " + SqlQuote(SqlLikeLiteral(goods) + "-*") + ")";
    if (!counterparty.IsEmpty())
        condition += " And (FNO=" + SqlQuote(counterparty) + " Or FNO Like " +
                     SqlQuote(SqlLikeLiteral(counterparty) + "-*") + ")";
    return ReadP3Rows(condition, "Order By PT,GNO,RN", &headers, lines, pDatabase);
}

bool IsStorableNumber(double value) { return std::isfinite(value) && std::fabs(value) < 1e13; }

void InsertP3Rows(const CGdDirRecord& header, const CP3Array& lines, CDaoDatabase* pDatabase) {
    // One bound insert for the document's lines: 16 numbers, then 19 texts. Numbers are
    // stored as the literals %d writes and Figure() rounds to 6 and 2 decimals.
    CDaoBoundWrite insert(pDatabase, CString("Insert Into P3(") + kP3Columns +
                                         ") Values(0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,"
                                         "'','','','','','','','','','','','','','','','','','','')");
    for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
        const CP3Record& line = lines[i];
        insert.Long(static_cast<int>(i + 1)).Long(line.F).Figure(line.NU, 6);
        for (double v : {line.MY, line.MYM, line.MYPERCENT, line.MYS, line.TAX}) insert.Figure(v, 2);
        for (double v : {line.DJ, line.DJM, line.DJS}) insert.Figure(v, 6);
        for (double v : line.mv) insert.Figure(v, 6);
        insert.Text(line.CNO).Text(line.KNO).Text(line.MRY).Text(header.FNO);
        for (const CString* field : {&header.YW, &header.GNO, &header.PTT, &header.PT, &header.TT, &header.T,
                                     &header.CER, &header.OP0, &header.OP1, &header.OP2})
            insert.Text(*field);
        for (const CString& text : line.mc) insert.Text(text);
        insert.Run();
    }
}

void DeleteDocumentLines(int kind, const CString& number, CDaoDatabase* pDatabase) {
    pDatabase->Execute("Delete From P3 Where Yw=" + SqlQuote(KindText(kind)) + " And GNo=" + SqlQuote(number),
                       dbFailOnError);
}

}  // namespace vx::inventory
