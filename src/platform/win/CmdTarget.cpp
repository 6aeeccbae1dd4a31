/*
 * Finds the handler for a command, notification, reflected notification or user message in static
 * tables and calls it. Each entry point turns its arguments into a message, code and id, and
 * FindEntry walks the tables from the object's own class to its bases. CallEntry then casts the
 * stored member pointer back to the type its signature tag names; user messages make that cast
 * themselves. A command's id is kept in a global while its handler runs.
 */
#include "platform/win/CmdTarget.h"

#include "platform/win/CmdUI.h"

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
    // The root table holds just the end mark, and its null base link ends the walk in FindEntry.
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, AfxSig_end, nullptr}};
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

const AFX_MSGMAP_ENTRY* CCmdTarget::FindEntry(UINT message, UINT code, UINT id) const {
    for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->nSig != AfxSig_end; ++e) {
            // The first match wins, so a derived class's entry hides a base's entry for the same
            // message, code and id.
            if (e->nMessage == message && e->nCode == code && id >= e->nID && id <= e->nLastID) return e;
        }
    }
    return nullptr;
}

namespace {

UINT g_currentCommand = 0;

// Marks the command being handled for the time of its handler.
class CurrentCommand {
public:
    explicit CurrentCommand(UINT nID) : m_previous(g_currentCommand) { g_currentCommand = nID; }
    // Restoring the earlier id, not 0, keeps the outer command current after a handler that sent
    // another one returns.
    ~CurrentCommand() { g_currentCommand = m_previous; }
    CurrentCommand(const CurrentCommand&) = delete;
    CurrentCommand& operator=(const CurrentCommand&) = delete;

private:
    UINT m_previous;
};

BOOL CallEntry(CCmdTarget* target, const AFX_MSGMAP_ENTRY* e, UINT nID, void* pExtra) {
    switch (e->nSig) {
    case AfxSig_vv:
        (target->*(e->pfn))();
        return TRUE;
    case AfxSig_vw:
        (target->*VxFromPmsg<void (CCmdTarget::*)(UINT)>(e->pfn))(nID);
        return TRUE;
    case AfxSig_cmdui: {
        auto* ui = static_cast<CCmdUI*>(pExtra);
        (target->*VxFromPmsg<void (CCmdTarget::*)(CCmdUI*)>(e->pfn))(ui);
        return TRUE;
    }
    case AfxSig_notify: {
        auto* n = static_cast<AFX_NOTIFY*>(pExtra);
        // Gives the handler a result to write to when the sender passed none.
        LRESULT dummy = 0;
        (target->*VxFromPmsg<void (CCmdTarget::*)(NMHDR*, LRESULT*)>(e->pfn))(
            n ? n->pNMHDR : nullptr, n && n->pResult ? n->pResult : &dummy);
        return TRUE;
    }
    default:
        return FALSE;
    }
}

}  // namespace

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra) {
    UINT message = WM_COMMAND;
    UINT code = static_cast<UINT>(nCode);
    if ((static_cast<UINT>(nCode) >> 16) == WM_NOTIFY) {
        message = WM_NOTIFY;
        // Sign extension restores negative codes: -2 arrives as low word 0xFFFE and becomes
        // 0xFFFFFFFE, as ON_NOTIFY stores it.
        code = static_cast<UINT>(static_cast<int>(static_cast<short>(nCode & 0xFFFF)));
    }
    const AFX_MSGMAP_ENTRY* e = FindEntry(message, code, nID);
    if (!e) return FALSE;
    if (message == WM_COMMAND && nCode == CN_COMMAND) {
        CurrentCommand current(nID);
        return CallEntry(this, e, nID, pExtra);
    }
    return CallEntry(this, e, nID, pExtra);
}

UINT AfxGetCurrentCommand() { return g_currentCommand; }

BOOL CCmdTarget::DispatchUserMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    const AFX_MSGMAP_ENTRY* e = FindEntry(message, 0, 0);
    // The signature is checked because CallEntry has no case for two parameters and a result.
    if (!e || e->nSig != AfxSig_lwl) return FALSE;
    LRESULT r = (this->*VxFromPmsg<LRESULT (CCmdTarget::*)(WPARAM, LPARAM)>(e->pfn))(wParam, lParam);
    if (pResult) *pResult = r;
    return TRUE;
}

BOOL CCmdTarget::DispatchReflected(UINT message, UINT code, void* pExtra) {
    const AFX_MSGMAP_ENTRY* e = FindEntry(WM_REFLECT_BASE + message, code, 0);
    if (!e) return FALSE;
    return CallEntry(this, e, 0, pExtra);
}

BOOL CCmdTarget::HasCommandHandler(UINT nID) const {
    return FindEntry(WM_COMMAND, CN_COMMAND, nID) ? TRUE : FALSE;
}

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)
