#include "ui/QxPrintFormat.h"

#include "platform/dao/DaoDatabase.h"

void CQxPrintFormat::CreatePageTables(CDaoDatabase* pDatabase) {
    pDatabase->Execute(
        "CREATE TABLE QXPAGESET(nFlag LONG,sFieldMode CHAR(20),AllPage LONG,SelectPage LONG,MaxPage LONG,"
        "FromPage LONG,ToPage LONG,PageRow LONG,PageWidth LONG,PageLength LONG,PageLeft LONG,PageTop LONG,"
        "PageRight LONG,PageBottom LONG,PageCopies LONG,TopicColor LONG,HeadColor LONG,TextColor LONG,"
        "TailColor LONG,OutBox LONG,FormLine LONG)",
        dbFailOnError);
    pDatabase->Execute("CREATE TABLE FIELDWIDTH(NFLAG LONG,SFIELDMODE CHAR(20),NFIELD LONG,NWIDTH LONG)",
                       dbFailOnError);
}

void CQxPrintFormat::CreateFontTable(CDaoDatabase* pDatabase) {
    pDatabase->Execute(
        "CREATE TABLE QXFONT(nFlag LONG,sFieldMode CHAR(20),nOrd LONG,lfHeight LONG,lfWidth LONG,"
        "lfEscapement LONG,lfOrientation LONG,lfWeight LONG,lfItalic LONG,lfUnderline LONG,lfStrikeOut LONG,"
        "lfCharSet LONG,lfOutPrecision LONG,lfClipPrecision LONG,lfQuality LONG,lfPitchAndFamily LONG,"
        "lfFaceName CHAR(60))",
        dbFailOnError);
}
