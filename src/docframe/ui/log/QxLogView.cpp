/*
 * Fills the head fields of the log's grid with facts of the document's task, choosing the fact by
 * the field's prompt text and replacing its words.
 */
#include "docframe/ui/log/QxLogView.h"

#include "core/util/TextHelpers.h"
#include "docframe/log/LogTexts.h"
#include "docframe/ui/log/QxLogDoc.h"

IMPLEMENT_DYNCREATE(CQxLogView, CForthView)

CQxLogView::CQxLogView() = default;
CQxLogView::~CQxLogView() = default;

void CQxLogView::GetFieldValue(CFormHeadNote& field) {
    // With no document, or one of another type, the field keeps its words.
    const auto* doc = dynamic_cast<const CQxLogDoc*>(GetQxDoc());
    if (!doc) return;
    const COperationLog& task = doc->m_task;
    // The prompts are compared whole and must equal the sNote texts in CQxLogDoc's default fields.
    const CString& prompt = field.sNote;
    if (prompt == "操作时间") {
        field.sWords = LogTaskPeriodText(task.sT1, task.sT2);
    } else if (prompt == "任务号") {
        field.sWords = FormatString("%d", static_cast<int>(task.nTask));
    } else if (prompt == "线程号") {
        // Negated as a wider number: the lowest thread id has no negative twin.
        field.sWords = FormatString("%lld", -static_cast<long long>(task.nThreadID));
    } else if (prompt == "机器名") {
        field.sWords = task.sComputer;
    } else if (prompt == "用户名") {
        field.sWords = task.sUser;
    }
}
