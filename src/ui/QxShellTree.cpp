/*
 * Shows the file system's folders as a tree that is read one level at a time. FillRoots inserts
 * the top items and FillLevel the folders below one item; both go through InsertFolder, which
 * gives the item a heap record with its path and looks ahead with HasSubfolders for the child
 * button. PathOf reads that record, and the owner must pass each deleted item's data to
 * FreeItemRecord to release it.
 */
#include "ui/QxShellTree.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QStyle>
#include <algorithm>
#include <filesystem>
#include <vector>

#include "platform/base/FileSystem.h"
#include "platform/win/Bitmap.h"

namespace {

struct FolderRecord {
    CString path;
};

// Shared by HasSubfolders and FillLevel, so that a child button and the later filling agree. Links
// to folders count as folders; names with a leading dot and entries that cannot be examined are
// left out.
bool Listed(const std::filesystem::directory_entry& e) {
    std::error_code ec;
    if (!e.is_directory(ec) || ec) return false;
    std::string name = e.path().filename().string();
    return !name.empty() && name[0] != '.';
}

}  // namespace

CQxShellTree::CQxShellTree() = default;
CQxShellTree::~CQxShellTree() = default;

void CQxShellTree::AttachImageList() {
    if (!m_images.IsCreated()) {
        m_images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 2, 1);
        QStyle* style = QApplication::style();
        // The order matters: InsertFolder uses image 0 for a closed folder and 1 for an open one.
        for (QStyle::StandardPixmap sp : {QStyle::SP_DirClosedIcon, QStyle::SP_DirOpenIcon}) {
            CBitmap bmp;
            bmp.SetImage(style->standardIcon(sp).pixmap(16, 16).toImage());
            m_images.Add(&bmp, RGB(255, 0, 255));
        }
    }
    SetImageList(&m_images, TVSIL_NORMAL);
}

HTREEITEM CQxShellTree::InsertFolder(const CString& name, const CString& path, HTREEITEM hParent) {
    HTREEITEM h = InsertItem(name, 0, 1, hParent, TVI_LAST);
    SetItemData(h, reinterpret_cast<DWORD_PTR>(new FolderRecord{path}));
    if (HasSubfolders(path)) SetChildButton(h, TRUE);
    return h;
}

void CQxShellTree::FillRoots() {
    DeleteAllItems();
    CString home = vx::FromNativePath(std::getenv("HOME") ? std::getenv("HOME") : "/");
    CString homeName = home;
    int slash = home.ReverseFind('/');
    // "/home/user" is shown as "user"; for "/" nothing follows the slash, so the whole path stays
    // as the name.
    if (slash >= 0 && slash + 1 < home.GetLength()) homeName = home.Mid(slash + 1);
    InsertFolder(homeName, home, TVI_ROOT);
    // With "/" as home the first item is the root already, and a second one would repeat it.
    if (home != "/") InsertFolder("/", "/", TVI_ROOT);
}

bool CQxShellTree::HasSubfolders(const CString& path) {
    std::error_code ec;
    std::filesystem::directory_iterator it(vx::NativePath(path), std::filesystem::directory_options::skip_permission_denied, ec);
    if (ec) return false;
    for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
        if (ec) return false;
        if (Listed(*it)) return true;
    }
    return false;
}

// Adds to the children already there without clearing them, so a second call for the same item
// would list its folders twice.
int CQxShellTree::FillLevel(HTREEITEM hParent) {
    CString parent = PathOf(hParent);
    if (parent.IsEmpty()) return 0;
    std::vector<std::pair<CString, CString>> folders;  // name, path
    std::error_code ec;
    std::filesystem::directory_iterator it(vx::NativePath(parent), std::filesystem::directory_options::skip_permission_denied, ec);
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        if (!Listed(*it)) continue;
        CString name = vx::FromNativePath(it->path().filename().string());
        // The root ends in the separator already: "/" gives "/usr", not "//usr".
        CString path = parent == "/" ? "/" + name : parent + "/" + name;
        folders.emplace_back(name, path);
    }
    std::sort(folders.begin(), folders.end(), [](const auto& a, const auto& b) { return a.first.CompareNoCase(b.first) < 0; });
    for (const auto& f : folders) InsertFolder(f.first, f.second, hParent);
    // Corrects the button set at insertion, for instance when the sub-folders have gone since.
    SetChildButton(hParent, !folders.empty());
    return static_cast<int>(folders.size());
}

CString CQxShellTree::PathOf(HTREEITEM hItem) const {
    auto* rec = reinterpret_cast<FolderRecord*>(GetItemData(hItem));
    return rec ? rec->path : CString();
}

void CQxShellTree::FreeItemRecord(LPARAM lParam) { delete reinterpret_cast<FolderRecord*>(lParam); }
