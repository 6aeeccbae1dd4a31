#include "platform/base/ClipboardPort.h"

#include <atomic>

namespace vx {

namespace {

std::atomic<const ClipboardPort*> g_port{nullptr};

}  // namespace

const ClipboardPort* SetClipboardPort(const ClipboardPort* port) { return g_port.exchange(port); }

const ClipboardPort* GetClipboardPort() { return g_port.load(); }

bool ClipboardOpen(CWnd* owner) {
    const ClipboardPort* p = g_port.load();
    return p && p->open && p->open(owner);
}

void ClipboardClose() {
    const ClipboardPort* p = g_port.load();
    if (p && p->close) p->close();
}

void ClipboardEmpty() {
    const ClipboardPort* p = g_port.load();
    if (p && p->empty) p->empty();
}

bool ClipboardSetData(UINT format, const std::string& block) {
    const ClipboardPort* p = g_port.load();
    return p && p->setData && p->setData(format, block);
}

bool ClipboardGetData(UINT format, std::string& block) {
    block.clear();
    const ClipboardPort* p = g_port.load();
    return p && p->getData && p->getData(format, block);
}

char32_t ClipboardForeignTextCharacter() {
    const ClipboardPort* p = g_port.load();
    return p && p->foreignTextCharacter ? p->foreignTextCharacter() : 0;
}

}  // namespace vx
