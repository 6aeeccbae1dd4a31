/*
 * Fills a formula variable table with the default variables, each a name, an expression, a value
 * type and a note. The expressions are only stored here, not evaluated, and several use other
 * variables, such as #t, which reads the cell named by #u. A second set is added when the year
 * file has the table BmYs.
 */
#include "report/designer/ReportVariables.h"

#include "core/db/DbFiles.h"
#include "formula/Caculate.h"
#include "formula/FormulaVarTable.h"
#include "platform/dao/DaoDatabase.h"

namespace vx::report {

namespace {

// A variable whose value may be a number or a text.
constexpr int kValueAny = 100;

struct DefaultVariable {
    const char* name;
    const char* expression;
    int type;
    const char* note;
};

// #u and #t follow the cell being calculated (col, row), while #v and #k follow the cell a sum or
// count visits (horz, vert), so only the latter suit a condition. As an example, #y2 in table 2
// gives 3 * (2 - 1) + 1 = 4 and 3 * 2 = 6, that is "4:6".
const DefaultVariable kDefaults[] = {
    {"#z", "zw()", kValueText, "当前年度文件名"},
    {"#z1", R"(zw()+"\..\"+str(#n-1)+right(zw(),4))", kValueText, "上年年度文件名"},
    {"#z2", R"("账套路径"+right(zw(),9))", kValueText, "某一账套的当前年度文件名"},
    {"#d", "dir()", kValueText, "当前报表名"},
    {"#d1", "#z1+str(dir(),len(zw()))", kValueText, "上年此表名(数据库格式的报表用)"},
    {"#c", "col()", kValueNumber, "当前表栏"},
    {"#r", "row()", kValueNumber, "当前表行"},
    {"#n", "val(left(right(zw(),8),4))", kValueNumber, "当前年"},
    {"#y", "dirn()", kValueNumber, "当前月(此级表序号为月份数)"},
    {"#h", "dirn(1)", kValueNumber, "当前表号(一级子表用)"},
    {"#m", "day(#n,#y)", kValueNumber, "当前月的月末日"},
    {"#ymd", R"(str(#n)+"年 "+#y+"月 "+#m+日)", kValueText, "年、月、月末日，常用于负债表"},
    {"#ym", R"(str(#n)+"年 "+#y+月)", kValueText, "年、月，常用于月报表的报告期"},
    {"#u", "char(col())+row()", kValueText, "当前单元格坐标"},
    {"#t", "get(#u)", kValueAny, "当前单元格内容"},
    {"#tc", "get(参照栏号+row())", kValueAny, "取参照栏中对应单元格的内容"},
    {"#tr", "get(char(col())+参照行号)", kValueAny, "取参照行中对应单元格的内容"},
    {"#sr", "sum(char(col())+起始行号+:+char(col())+终止行号)", kValueNumber, "起止行固定纵向求和"},
    {"#sc", "sum(起始栏号+row()+:+终止栏号+row())", kValueNumber, "起止栏固定横向求和"},
    {"#v", "char(horz())+vert()", kValueText, "组函数当前单元格坐标"},
    {"#k", "len(trim(get(#v)))=0", kValueNumber, "组函数当前单元格内容为空"},
    {"#y1", R"("1:"+dirt())", kValueText, "第一期至当期(取累计数时常用于作报告期)"},
    {"#y2", R"(str(3*(dirn()-1)+1)+":"+str(3*dirn()))", kValueText, "季报报告期变量(当前表号为季数)"},
    {"#ty", R"(iif(#y<10,num(#y),iif(#y=10,"十","十"+right(num(#y),2))))", kValueText, "月份转换变量"},
    {"#jc", "iif(dir(2)=zw(),1,iif(dir(3)=zw(),2,iif(dir(4)=zw(),3,4)))", kValueNumber, "子表级次(1、2、3、4)"},
};

// Both turn on bbxh(1): up to 2, #dw is looked up from places 1 to 6 and #dwa from #dw; above 2,
// #dw is a single space and #dwa is co().
const DefaultVariable kUnitDefaults[] = {
    {"#dw", R"(iif(bbxh(1)<=2,dwzm(9,bbxh(1),bbxh(2),bbxh(3),bbxh(4),bbxh(5),bbxh(6))," "))", kValueText,
     "由子表序号产生的单位代码"},
    {"#dwa", "iif(bbxh(1)>2,co(),dwzma(#dw))", kValueText, "编表单位名称"},
};

}  // namespace

void AppendDefaultVariables(CFormulaVarTable& table, CDaoDatabase* pYearDatabase) {
    for (const DefaultVariable& v : kDefaults) table.Add(v.name, v.expression, v.type, v.note);
    // A null or closed database is no error; the table then gets the general defaults alone. The
    // pointer and the open state are tested before the database is asked for the table.
    if (pYearDatabase && pYearDatabase->IsOpen() && TableExists(pYearDatabase, "BmYs")) {
        for (const DefaultVariable& v : kUnitDefaults) table.Add(v.name, v.expression, v.type, v.note);
    }
}

}  // namespace vx::report
