#include "app/QxMainFrm.h"

IMPLEMENT_DYNCREATE(CQxMainFrm, CMDIFrameWnd)

CQxMainFrm::CQxMainFrm() = default;
CQxMainFrm::~CQxMainFrm() = default;
