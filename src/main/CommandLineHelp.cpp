/*
 * Recognizes a help request among the start arguments and holds the usage text that answers it.
 */
#include "main/CommandLineHelp.h"

namespace vx::app {

// Compares whole arguments with case: "-H" and "-help" do not match, and an empty list gives
// false.
bool IsHelpRequest(const std::vector<std::string>& arguments) {
    for (const std::string& arg : arguments)
        if (arg == "-h" || arg == "--help" || arg == "-?" || arg == "/?") return true;
    return false;
}

const char* CommandLineUsage() {
    // The u8 prefix fixes the bytes as UTF-8 whatever character set the compiler uses for plain
    // literals.
    static const char8_t text[] =
        u8"用法：vexlor [年度数据文件]\n"
        u8"\n"
        u8"Vexlor财务软件。启动后显示登录对话框；给出年度数据文件（*.zpf）时登录打开这个文件，\n"
        u8"打不开则说明原因并结束。不给文件时登录对话框列出上次使用的文件和操作员。\n"
        u8"\n"
        u8"参数：\n"
        u8"  年度数据文件            登录时打开的年度数据文件\n"
        u8"  -p 文件, /p 文件        打印请求：本程序不从命令行打印，启动即结束\n"
        u8"  -pt 文件 打印机 驱动 端口\n"
        u8"                          同上\n"
        u8"  -dde, /dde              同上\n"
        u8"  -platform 名称          Qt 的窗口系统（xcb、wayland、offscreen）\n"
        u8"  -display 显示           X 显示（默认取环境变量 DISPLAY）\n"
        u8"  -h, --help, -?, /?      显示本说明并退出\n"
        u8"\n"
        u8"环境变量：\n"
        u8"  VEXLOR_HOME             程序自己的数据文件夹（参数数据库 vexlor.PST 等），\n"
        u8"                          默认 $XDG_DATA_HOME/vexlor（~/.local/share/vexlor）\n";
    // The array is static, so the pointer stays valid and the caller must not free it.
    return reinterpret_cast<const char*>(text);
}

}  // namespace vx::app
