#include "platform/base/SysColor.h"

#include <atomic>

namespace vx {

namespace {

std::atomic<SysColorSource> g_source{nullptr};

}  // namespace

void SetSysColorSource(SysColorSource source) { g_source.store(source); }

COLORREF SysColor(int index) {
    SysColorSource source = g_source.load();
    return source ? source(index) : DefaultSysColor(index);
}

COLORREF DefaultSysColor(int index) {
    switch (index) {
        case 1: return RGB(0, 128, 128);     // desktop
        case 4: return RGB(192, 192, 192);   // menu
        case 5: return RGB(255, 255, 255);   // window
        case 6: return RGB(0, 0, 0);         // window frame
        case 7: return RGB(0, 0, 0);         // menu text
        case 8: return RGB(0, 0, 0);         // window text
        case 9: return RGB(255, 255, 255);   // caption text
        case 12: return RGB(128, 128, 128);  // application workspace
        case 13: return RGB(0, 0, 128);      // highlight
        case 14: return RGB(255, 255, 255);  // highlight text
        case 15: return RGB(192, 192, 192);  // button face
        case 16: return RGB(128, 128, 128);  // button shadow
        case 17: return RGB(128, 128, 128);  // grey text
        case 18: return RGB(0, 0, 0);        // button text
        case 20: return RGB(255, 255, 255);  // button highlight
        case 21: return RGB(0, 0, 0);        // dark shadow
        case 22: return RGB(192, 192, 192);  // light
        case 23: return RGB(0, 0, 0);        // tooltip text
        case 24: return RGB(255, 255, 225);  // tooltip background
        default: return RGB(0, 0, 0);
    }
}

}  // namespace vx
