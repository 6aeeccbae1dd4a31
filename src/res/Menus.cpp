// Menus of the foundation.
#include <iterator>

#include "platform/win/Resources.h"
#include "res/ResourceIds.h"
#include "res/ModuleResources.h"
#include "res/ResourceTables.h"

namespace vxres {

namespace {

// Defines two small context menus, one for dialogs and one for combo boxes that store phrases, and
// registers them with the foundation's resources.
const vx::win::MenuItemTemplate kDialogContextItems[] = {
    {0, MF_POPUP, 0, "对话框右键菜单"},
    {1, 0, 57670, "帮助(&H)\tF1"},
    {1, 0, ID_CALCULATOR, "计算器\tF12"},
    {1, 0, ID_CHANGE_BACKGROUND, "改变背景图案..."},
};
const vx::win::MenuTemplate kDialogContext = {IDR_DLG_CONTEXT, kDialogContextItems, std::size(kDialogContextItems)};

const vx::win::MenuItemTemplate kPhraseContextItems[] = {
    {0, MF_POPUP, 0, "具有存词功能的组合框"},
    {1, 0, ID_SAVE_PHRASE, "保存词语"},
    {1, 0, ID_DELETE_PHRASE, "删除词条"},
};
const vx::win::MenuTemplate kPhraseContext = {IDR_PHRASE_CONTEXT, kPhraseContextItems, std::size(kPhraseContextItems)};

}  // namespace

// Keeps no flag of an earlier call, so each call registers both menus again; call it once at
// start-up.
void InstallMenus() {
    ModuleResources r(kFoundation);
    r.Menu(&kDialogContext);
    r.Menu(&kPhraseContext);
}

}  // namespace vxres
