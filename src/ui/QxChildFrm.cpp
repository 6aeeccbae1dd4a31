/*
 * Maximizes each document window when it is activated and hands context help to the application's
 * main window.
 */
#include "ui/QxChildFrm.h"

#include "platform/win/MDIClientWnd.h"
#include "platform/win/WinApp.h"

IMPLEMENT_DYNCREATE(CQxChildFrm, CMDIChildWnd)

BEGIN_MESSAGE_MAP(CQxChildFrm, CMDIChildWnd)
    ON_COMMAND(ID_CONTEXT_HELP, OnContextHelp)
    ON_COMMAND(ID_HELP_INDEX, OnHelpFinder)
    ON_COMMAND(ID_HELP_FINDER, OnHelpFinder)
    ON_COMMAND(ID_HELP, OnHelp)
END_MESSAGE_MAP()

CQxChildFrm::CQxChildFrm() = default;

void CQxChildFrm::ActivateFrame(int nCmdShow) {
    // Sent to the parent before the base class activates the frame; a frame without a parent skips
    // it.
    if (CWnd* client = GetParent()) client->SendMessage(WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(this));
    CMDIChildWnd::ActivateFrame(nCmdShow);
}

void CQxChildFrm::OnContextHelp() {
    // Nothing happens when the main window is missing or is not a frame.
    if (auto* main = dynamic_cast<CFrameWnd*>(AfxGetApp()->m_pMainWnd)) main->OnContextHelp();
}
