/*
 * Creates the tree visible but with an empty rectangle, so it shows only once given a size.
 */
#include "report/module/ui/QxbbTree.h"

IMPLEMENT_DYNAMIC(CQxbbTree, CTreeCtrl)

BOOL CQxbbTree::Create(CWnd* pParent) {
    return CTreeCtrl::Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
                                 TVS_SHOWSELALWAYS,
                             CRect(), pParent, kId);
}
