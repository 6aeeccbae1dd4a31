#pragma once
// Command targets and message maps: tables that tie command ids, control
// notifications and user messages to member functions, searched from the class
// to its bases. Window messages with fixed meaning (keys, mouse, paint, timers,
// context menus) are virtual members of CWnd instead.

#include "platform/base/Object.h"
#include "platform/base/Types.h"
#include "platform/win/WinDefs.h"

class CCmdTarget;
class CCmdUI;

// Header of every notification a control sends to its parent.
struct NMHDR {
    HWND hwndFrom = nullptr;
    UINT_PTR idFrom = 0;
    UINT code = 0;
};
using LPNMHDR = NMHDR*;

using AFX_PMSG = void (CCmdTarget::*)();

enum AfxSig : int {
    AfxSig_end = 0,
    AfxSig_vv,      // void ()
    AfxSig_vw,      // void (UINT id)                  command ranges
    AfxSig_cmdui,   // void (CCmdUI*)
    AfxSig_notify,  // void (NMHDR*, LRESULT*)
    AfxSig_lwl,     // LRESULT (WPARAM, LPARAM)       user messages
};

struct AFX_MSGMAP_ENTRY {
    UINT nMessage;  // WM_COMMAND, WM_NOTIFY, a reflected kind, or the message of ON_MESSAGE
    UINT nCode;     // command or notification code
    UINT nID;       // first control or command id
    UINT nLastID;   // last id of a range
    int nSig;
    AFX_PMSG pfn;
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// Command codes passed to OnCmdMsg besides the control notification codes.
constexpr int CN_COMMAND = 0;
constexpr int CN_UPDATE_COMMAND_UI = -1;
// Reflected notifications are looked up with this added to the message.
constexpr UINT WM_REFLECT_BASE = 0xBC00;

// Extra data of a WM_NOTIFY routed through OnCmdMsg.
struct AFX_NOTIFY {
    LRESULT* pResult;
    NMHDR* pNMHDR;
};
// nCode of OnCmdMsg for a WM_NOTIFY: the notification code in the low word, WM_NOTIFY in the high.
inline int NotifyCmdCode(UINT code) { return static_cast<int>((code & 0xFFFF) | (WM_NOTIFY << 16)); }

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)

public:
    CCmdTarget() = default;
    virtual ~CCmdTarget() = default;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;

    // Looks for a handler of the command (nCode CN_COMMAND or a control code),
    // update (CN_UPDATE_COMMAND_UI, pExtra a CCmdUI*) or notification
    // (NotifyCmdCode, pExtra an AFX_NOTIFY*) and calls it. TRUE when handled.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra);

    // Whether a handler of the command exists along the routing, without calling it.
    virtual BOOL HasCommandHandler(UINT nID) const;

    // Calls the ON_MESSAGE handler of a message; FALSE when the map has none.
    BOOL DispatchUserMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // Calls a reflected handler (ON_CONTROL_REFLECT, ON_NOTIFY_REFLECT) of this object.
    BOOL DispatchReflected(UINT message, UINT code, void* pExtra);

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;
    const AFX_MSGMAP_ENTRY* FindEntry(UINT message, UINT code, UINT id) const;
};

// The command whose handler is running (the innermost when one handler sends
// another), 0 outside every command handler; so that one handler serving
// several commands can tell them apart.
UINT AfxGetCurrentCommand();

#define DECLARE_MESSAGE_MAP()                          \
protected:                                             \
    static const AFX_MSGMAP* GetThisMessageMap();      \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                       \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const AFX_MSGMAP* theClass::GetThisMessageMap() {                                 \
        using ThisClass = theClass;                                                   \
        using TheBaseClass = baseClass;                                               \
        static const AFX_MSGMAP_ENTRY entries[] = {
#define END_MESSAGE_MAP()                                                          \
    { 0, 0, 0, 0, AfxSig_end, nullptr }                                            \
    }                                                                              \
    ;                                                                              \
    static const AFX_MSGMAP map = {&TheBaseClass::GetThisMessageMap, &entries[0]}; \
    return &map;                                                                   \
    }

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wcast-function-type"
template <class F>
inline AFX_PMSG VxToPmsg(F f) {
    return reinterpret_cast<AFX_PMSG>(f);
}
template <class F>
inline F VxFromPmsg(AFX_PMSG p) {
    return reinterpret_cast<F>(p);
}
#pragma GCC diagnostic pop

#define VX_PMSG_VV(fn) static_cast<AFX_PMSG>(static_cast<void (CCmdTarget::*)()>(&ThisClass::fn))
#define VX_PMSG(sigType, fn) VxToPmsg(static_cast<sigType>(&ThisClass::fn))

#define ON_COMMAND(id, fn) {WM_COMMAND, CN_COMMAND, static_cast<UINT>(id), static_cast<UINT>(id), AfxSig_vv, VX_PMSG_VV(fn)},
#define ON_COMMAND_RANGE(id, idLast, fn)                                                               \
    {WM_COMMAND, CN_COMMAND, static_cast<UINT>(id), static_cast<UINT>(idLast), AfxSig_vw, \
     VX_PMSG(void (CCmdTarget::*)(UINT), fn)},
#define ON_UPDATE_COMMAND_UI(id, fn)                                                                          \
    {WM_COMMAND, static_cast<UINT>(CN_UPDATE_COMMAND_UI), static_cast<UINT>(id), static_cast<UINT>(id), \
     AfxSig_cmdui, VX_PMSG(void (CCmdTarget::*)(CCmdUI*), fn)},
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, fn)                                                                \
    {WM_COMMAND, static_cast<UINT>(CN_UPDATE_COMMAND_UI), static_cast<UINT>(id), static_cast<UINT>(idLast), \
     AfxSig_cmdui, VX_PMSG(void (CCmdTarget::*)(CCmdUI*), fn)},
#define ON_CONTROL(code, id, fn) {WM_COMMAND, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(id), AfxSig_vv, VX_PMSG_VV(fn)},
#define ON_BN_CLICKED(id, fn) ON_CONTROL(BN_CLICKED, id, fn)
#define ON_BN_DOUBLECLICKED(id, fn) ON_CONTROL(BN_DOUBLECLICKED, id, fn)
#define ON_EN_CHANGE(id, fn) ON_CONTROL(EN_CHANGE, id, fn)
#define ON_EN_UPDATE(id, fn) ON_CONTROL(EN_UPDATE, id, fn)
#define ON_EN_KILLFOCUS(id, fn) ON_CONTROL(EN_KILLFOCUS, id, fn)
#define ON_EN_SETFOCUS(id, fn) ON_CONTROL(EN_SETFOCUS, id, fn)
#define ON_CBN_SELCHANGE(id, fn) ON_CONTROL(CBN_SELCHANGE, id, fn)
#define ON_CBN_CLOSEUP(id, fn) ON_CONTROL(CBN_CLOSEUP, id, fn)
#define ON_CBN_DROPDOWN(id, fn) ON_CONTROL(CBN_DROPDOWN, id, fn)
#define ON_CBN_EDITCHANGE(id, fn) ON_CONTROL(CBN_EDITCHANGE, id, fn)
#define ON_CBN_KILLFOCUS(id, fn) ON_CONTROL(CBN_KILLFOCUS, id, fn)
#define ON_CBN_DBLCLK(id, fn) ON_CONTROL(CBN_DBLCLK, id, fn)
#define ON_LBN_SELCHANGE(id, fn) ON_CONTROL(LBN_SELCHANGE, id, fn)
#define ON_LBN_DBLCLK(id, fn) ON_CONTROL(LBN_DBLCLK, id, fn)
#define ON_NOTIFY(code, id, fn)                                                                  \
    {WM_NOTIFY, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(id), AfxSig_notify, \
     VX_PMSG(void (CCmdTarget::*)(NMHDR*, LRESULT*), fn)},
#define ON_NOTIFY_RANGE(code, id, idLast, fn)                                                        \
    {WM_NOTIFY, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(idLast), AfxSig_notify, \
     VX_PMSG(void (CCmdTarget::*)(NMHDR*, LRESULT*), fn)},
#define ON_NOTIFY_REFLECT(code, fn)                                                         \
    {WM_REFLECT_BASE + WM_NOTIFY, static_cast<UINT>(code), 0, 0, AfxSig_notify, \
     VX_PMSG(void (CCmdTarget::*)(NMHDR*, LRESULT*), fn)},
#define ON_CONTROL_REFLECT(code, fn) \
    {WM_REFLECT_BASE + WM_COMMAND, static_cast<UINT>(code), 0, 0, AfxSig_vv, VX_PMSG_VV(fn)},
#define ON_MESSAGE(message, fn) \
    {static_cast<UINT>(message), 0, 0, 0, AfxSig_lwl, VX_PMSG(LRESULT (CCmdTarget::*)(WPARAM, LPARAM), fn)},
