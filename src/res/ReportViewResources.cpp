// The report grid view's context menu and cursors.
#include "res/ReportViewResources.h"

#include <iterator>

#include "platform/win/Cursor.h"
#include "platform/win/Resources.h"
#include "res/ModuleResources.h"

namespace vxres {

namespace {

// The positions of the first items are fixed: the view greys them by position.
const vx::win::MenuItemTemplate kContextItems[] = {
    {0, MF_POPUP, 0, "报表编辑"},
    {1, 0, 57643, "撤消(&U)\tCtrl+Z"},
    {1, 0, 57644, "恢复撤消(&R)\tCtrl+Y"},
    {1, MF_SEPARATOR, 0, ""},
    {1, 0, 57635, "剪切(&T)\tCtrl+X"},
    {1, 0, 57634, "复制(&C)\tCtrl+C"},
    {1, 0, 57637, "粘贴(&P)\tCtrl+V"},
    {1, MF_SEPARATOR, 0, ""},
    {1, 0, 43319, "报表计算...\tF5"},
    {1, MF_SEPARATOR, 0, ""},
    {1, 0, 33359, "单元格文本编辑 ...\tCtrl+Enter"},
    {1, 0, 43301, "字体 ..."},
    {1, 0, 43303, "表线、背景色 ..."},
    {1, 0, 43304, "单元格版面 ..."},
    {1, 0, 43318, "单元格数值格式..."},
};
const vx::win::MenuTemplate kContext = {IDR_REPORT_VIEW_CONTEXT, kContextItems, std::size(kContextItems)};

}  // namespace

void InstallReportViewResources() {
    static bool done = false;
    if (done) return;
    done = true;
    ModuleResources r("report");
    r.Menu(&kContext);
    using vx::win::CursorShape;
    vx::win::RegisterCursor(IDC_REPORT_HIDDEN_ROW, CursorShape::SizeNS);
    vx::win::RegisterCursor(IDC_REPORT_HIDDEN_COLUMN, CursorShape::SizeWE);
    vx::win::RegisterCursor(IDC_REPORT_ROW_BORDER, CursorShape::SizeNS);
    vx::win::RegisterCursor(IDC_REPORT_COLUMN_BORDER, CursorShape::SizeWE);
    vx::win::RegisterCursor(IDC_REPORT_CELLS, CursorShape::Cross);
}

}  // namespace vxres
