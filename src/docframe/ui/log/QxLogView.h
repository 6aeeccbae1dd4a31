#pragma once
// CQxLogView: the operation log's grid view, a plain fourth-layer view
// (CForthView) that fills the head fields with the facts of the task its
// CQxLogDoc shows: "任务号", "线程号" (the stored thread id negated),
// "机器名", "用户名" and "操作时间" (the task's start and, once it has ended,
// its end time; " ?" while it runs). Other prompts are the lower layers'.

#include "docframe/ui/grid/ForthView.h"

class CQxLogView : public CForthView {
    DECLARE_DYNCREATE(CQxLogView)
public:
    CQxLogView();
    ~CQxLogView() override;

    void GetFieldValue(CFormHeadNote& field) override;
};
