// The inventory documents' frames: tool bar and accelerators of 314.
#include "res/InventoryDocumentResources.h"

#include <QColor>
#include <QImage>
#include <QPainter>

#include <iterator>

#include "platform/win/Resources.h"
#include "res/ModuleIds.h"
#include "res/ModuleResources.h"
#include "res/ResourceIds.h"

namespace vxres {

namespace {

constexpr UINT kInventoryPreviousDocument = 43012;
constexpr UINT kInventoryNextDocument = 43013;
constexpr UINT kInventoryActivateCell = 43201;
constexpr UINT kInventoryLargestNumber = 43202;
constexpr UINT kInventoryCostWindow = 44252;

const UINT kInventoryButtons[] = {ID_FILE_SAVE, 0, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, 0, ID_FILE_PRINT,
                                  ID_FILE_PRINT_PREVIEW, 0, ID_CALCULATOR};
const vx::win::ToolBarTemplate kInventoryToolBar = {IDR_INVENTORY, 16, 15, kInventoryButtons,
                                                    std::size(kInventoryButtons)};

const vx::win::AccelTemplate kInventoryAccelEntries[] = {
    {0, VK_F2, kInventoryActivateCell},
    {vx::win::FCONTROL, VK_F2, kInventoryLargestNumber},
    {0, VK_ESCAPE, kInventoryCostWindow},
    {vx::win::FCONTROL, VK_PRIOR, kInventoryPreviousDocument},
    {vx::win::FCONTROL, VK_NEXT, kInventoryNextDocument},
    {vx::win::FCONTROL, 'S', ID_FILE_SAVE},
    {vx::win::FCONTROL, 'P', ID_FILE_PRINT},
    {0, VK_F12, ID_CALCULATOR},
};
const vx::win::AccelTableTemplate kInventoryAccel = {IDR_INVENTORY, kInventoryAccelEntries,
                                                     std::size(kInventoryAccelEntries)};

// Save, cut, copy, paste, print, preview and calculator on the tool bars' face colour.
QImage InventoryToolStrip() {
    QImage img(16 * 7, 15, QImage::Format_RGB32);
    img.fill(QColor(192, 192, 192));
    QPainter p(&img);
    p.setPen(Qt::black);
    // 0 save: a disk.
    p.setBrush(QColor(60, 60, 160));
    p.drawRect(1, 1, 13, 13);
    p.fillRect(4, 2, 7, 4, Qt::white);
    // 1 cut: scissors.
    p.drawLine(16 + 4, 1, 16 + 11, 9);
    p.drawLine(16 + 11, 1, 16 + 4, 9);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(16 + 2, 9, 4, 4);
    p.drawEllipse(16 + 9, 9, 4, 4);
    // 2 copy: two sheets.
    p.setBrush(Qt::white);
    p.drawRect(32 + 1, 1, 8, 9);
    p.drawRect(32 + 6, 5, 8, 9);
    // 3 paste: a board and a sheet.
    p.setBrush(QColor(160, 120, 60));
    p.drawRect(48 + 1, 2, 10, 12);
    p.setBrush(Qt::white);
    p.drawRect(48 + 6, 6, 8, 8);
    // 4 print: a printer with a sheet.
    p.drawRect(64 + 4, 1, 7, 5);
    p.setBrush(QColor(150, 150, 150));
    p.drawRect(64 + 1, 6, 13, 6);
    // 5 preview: a sheet and a lens.
    p.setBrush(Qt::white);
    p.drawRect(80 + 2, 1, 9, 12);
    p.setBrush(QColor(200, 230, 255));
    p.drawEllipse(80 + 6, 6, 6, 6);
    // 6 calculator: a keypad.
    p.setBrush(QColor(60, 60, 60));
    p.drawRect(96 + 3, 1, 10, 13);
    p.fillRect(96 + 5, 3, 7, 3, QColor(170, 220, 170));
    return img;
}

}  // namespace

void InstallInventoryDocumentResources() {
    ModuleResources r("inventory documents");
    r.ToolBar(&kInventoryToolBar);
    r.Bitmap(IDR_INVENTORY, &InventoryToolStrip);
    r.Accelerators(&kInventoryAccel);
}

}  // namespace vxres
