#pragma once
// The folder tree of the folder chooser: the folders of the file system, filled
// level by level as items are opened or selected. The top level holds the home
// folder and the root of the file system (the desktop of the system's own
// namespace stands for these here). Each item carries the full path of its folder.

#include "platform/win/ImageList.h"
#include "platform/win/TreeCtrl.h"

class CQxShellTree : public CTreeCtrl {
public:
    CQxShellTree();
    ~CQxShellTree() override;

    // Attaches the small folder icons (closed and open).
    void AttachImageList();
    // Clears the tree and inserts the top level.
    void FillRoots();
    // Inserts the sub-folders of the item's folder (sorted by name), each with a
    // child button when it has sub-folders of its own. Returns the number inserted.
    int FillLevel(HTREEITEM hParent);
    // The folder of an item (GBK), empty for none.
    CString PathOf(HTREEITEM hItem) const;
    // Frees the record of a deleted item (from TVN_DELETEITEM).
    void FreeItemRecord(LPARAM lParam);
    // Whether a folder holds at least one sub-folder that the tree would list.
    static bool HasSubfolders(const CString& path);

private:
    HTREEITEM InsertFolder(const CString& name, const CString& path, HTREEITEM hParent);
    CImageList m_images;
};
