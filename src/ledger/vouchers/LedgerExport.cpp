/*
 * Builds the text that describes the export's files and fields, and writes the files by calling
 * the account and voucher classes. Only the header file DZZB.txt is composed here, field by field.
 * Its values must keep the order of the field list in GetExportFormat, since they are written
 * without names. The description and the writing are separate calls that share no state.
 */
#include "ledger/vouchers/LedgerExport.h"

#include <initializer_list>

#include "core/util/TextFile.h"
#include "ledger/accounts/ExportLine.h"
#include "ledger/accounts/ZwSubt.h"
#include "ledger/vouchers/VoucherHeader.h"

namespace {

// Goes into the seventh field of DZZB.txt, 开发单位.
const char kDeveloper[] = "Vexlor开发组";

// A section: its title, its file and its field lines, then an empty line.
void AddSection(CString& text, const CString& title, const CString& file, std::initializer_list<const char*> fields) {
    // The title comes with its brackets, and each field is one "name,type and length" text written
    // as it stands. The closing empty line separates the section from the next.
    text += title + "\r\n";
    text += file + "\r\n";
    for (const char* field : fields) {
        text += field;
        text += "\r\n";
    }
    text += "\r\n";
}

}  // namespace

CString CLedgerExport::GetExportFormat(CDaoDatabase* pDatabase) {
    CString text;
    AddSection(text, "[电子账簿]", "DZZB.txt",
               {"电子账簿编号,C..5", "电子账簿名称,C..30", "会计核算单位,C..60", "组织机构代码,C..20", "单位性质,C8",
                "行业,C..20", "开发单位,C..60", "版本号,C..20", "年度,C4", "本位币,C..14", "科目结构,C..30"});
    AddSection(text, "[会计科目]", "KJKM.txt",
               {"科目编号,C..30", "科目名称,C..60", "科目级次,I..2", "辅助核算标志,C1", "辅助核算项,C..60",
                "科目类型,C..20", "计量单位,C..10", "余额方向,C..4"});
    int groups[10];
    // Entry d stands for item group d, and the loops below read all ten.
    CZwSubt(1).GetUsedItemGroups(pDatabase, groups);
    CString list;
    for (int d = 0; d < 10; ++d) {
        if (!groups[d]) continue;
        CString line;
        line.Format("项目%d\r\n", d);
        list += line;
    }
    // The list section comes first, then one section per group. With groups 1 and 3 in use it
    // names 项目1 and 项目3, followed by [项目1] with XM1.txt and [项目3] with XM3.txt. With none in use
    // even the heading is left out.
    if (!list.IsEmpty()) {
        text += "[辅助核算项档案]\r\n" + list + "\r\n";
        for (int d = 0; d < 10; ++d) {
            if (!groups[d]) continue;
            CString title, file, code, name;
            title.Format("[项目%d]", d);
            file.Format("XM%d.txt", d);
            code.Format("项目%d编号,C..30", d);
            name.Format("项目%d名称,C..60", d);
            // The pointers refer to the buffers of code and name, which live until the call has
            // returned.
            AddSection(text, title, file, {code.GetString(), name.GetString()});
        }
    }
    AddSection(text, "[科目余额及发生额]", "KMYE.txt",
               {"科目编号,C..30", "币种,C..14", "辅助核算组,C..255", "期初余额,D20.2", "期初数量,D20.2",
                "期初外币余额,D20.2", "借方发生额,D18.2", "借方发生数量,D18.2", "借方外币发生额,D18.2",
                "贷方发生额,D18.2", "贷方发生数量,D18.2", "贷方外币发生额,D18.2", "期末余额,D20.2",
                "期末数量,D20.2", "期末外币余额,D20.2", "会计月度,C2"});
    AddSection(text, "[记账凭证]", "JZPZ.txt",
               {"凭证日期,C8",       "凭证种类,C..12",     "凭证编号,C..20",     "行号,I..5",
                "摘要,C..100",       "科目编号,C..30",     "借方金额,D18.2",     "贷方金额,D18.2",
                "币种,C..14",        "借方外币金额,D18.2", "贷方外币金额,D18.2", "汇率,D13.6",
                "数量,D15.4",        "单价,D18.4",         "辅助核算组,C..255",  "结算方式,C..20",
                "票据类型,C..20",    "票据号,C..30",       "票据日期,C8",        "附件数,I..4",
                "制单人员,C..20",    "审核人员,C..20",     "记账人员,C..20",     "出纳人员,C..20",
                "记账标志,C1",       "作废标志,C1"});
    return text;
}

void CLedgerExport::ExportHeaderFile(const CString& folder, const Owner& owner, CDaoDatabase* pDatabase) {
    const CString failure = "创建电子账簿文件失败！";
    CTextFile file;
    // Without the file there is nothing to write, and the return lets ExportData go on with the
    // accounts.
    if (!CExportLine::Create(file, folder, "DZZB.txt", failure)) return;
    CArray<int, int> widths;
    CZwSubt(1).GetCodeStructure(widths, pDatabase);
    CString structure, year;
    for (INT_PTR j = 0; j < widths.GetSize(); ++j) {
        CString width;
        // The comma precedes each width but the first: widths 4, 2 and 2 give "4,2,2", and no
        // widths give an empty text.
        width.Format(j ? ",%d" : "%d", widths[j]);
        structure += width;
    }
    year.Format("%d", owner.year);
    CExportLine line;
    // Eleven values follow, one per field of the DZZB.txt section; adding, dropping or moving one
    // means changing that list too.
    line.Text("001");
    line.Text(owner.entityName + "会计账簿");
    line.Text(owner.entityName);
    line.Text("002");
    line.Text("未定义");
    line.Text("未定义");
    line.Text(kDeveloper);
    line.Text(owner.versionText + "版");
    line.Text(year);
    line.Text("人民币");
    line.Text(structure);
    line.WriteTo(file);
    // Takes the same message as Create, so a failure at the end is reported in the same words as
    // one at the start.
    CExportLine::Finish(file, failure);
}

// No step returns a result that is checked here, so each one runs whatever happened to the file
// before it, unless an exception ends the export.
void CLedgerExport::ExportData(const CString& folder, const Owner& owner, CDaoDatabase* pDatabase) {
    ExportHeaderFile(folder, owner, pDatabase);
    CZwSubt accounts(1);
    accounts.ExportAccounts(folder, pDatabase);
    accounts.ExportItemFiles(folder, pDatabase);
    const CVoucherHeader store;
    store.ExportVoucherFile(folder, pDatabase);
    store.ExportBalanceFile(folder, pDatabase);
}
