/*
 * Presents the Windows list control's calls and notices on top of a Qt tree widget whose top-level
 * items are the rows. Each row keeps its caller data, picture index and state image under private
 * roles of column 0, and the methods read and write them there. Changes by the user arrive as Qt
 * signals, which OnWidgetAttached turns into LVN_ notices for the parent; the mouse and key
 * handlers send the NM_ ones. While m_quiet is set, the selection and item handlers send nothing,
 * so code that changes rows on its own sets it around the change. The delegate sizes rows and runs
 * label editing, and the widget class fits the column widths.
 */
#include "platform/win/ListCtrl.h"

#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QPointer>
#include <QTreeWidget>
#include <algorithm>
#include <cstring>
#include <functional>
#include <numeric>
#include <vector>

#include "platform/win/Icons.h"
#include "platform/win/ImageList.h"
#include "platform/win/QtText.h"

using vx::win::FromQString;
using vx::win::ToQString;

namespace {

// Item roles, used on column 0. kLvData holds the caller's value, kLvImage a picture index with -1
// for none, and kLvStateImage the state image, where 2 is a ticked box and 1 an empty one.
enum LvRole { kLvData = Qt::UserRole + 1, kLvImage, kLvStateImage };

// Gives null for a null widget and for one that is no tree, so callers test the result before they
// use it.
QTreeWidget* LvWidget(QWidget* w) { return qobject_cast<QTreeWidget*>(w); }

// Formats other than right and center count as left. The vertical centering is added because the
// format carries only the horizontal part.
Qt::Alignment LvAlignOf(int fmt) {
    switch (fmt & LVCFMT_JUSTIFYMASK) {
    case LVCFMT_RIGHT: return Qt::AlignRight | Qt::AlignVCenter;
    case LVCFMT_CENTER: return Qt::AlignHCenter | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

// The way back from LvAlignOf, used by GetColumn. The vertical bits are ignored, and a column
// without a stored alignment reads as 0 and so comes out as left.
int LvFormatOf(const QVariant& align) {
    int a = align.toInt();
    if (a & Qt::AlignRight) return LVCFMT_RIGHT;
    if (a & Qt::AlignHCenter) return LVCFMT_CENTER;
    return LVCFMT_LEFT;
}

// A row is as high as a line of the list's face with room above and below it
// (note 3), or as its row picture where that is higher.
class LvItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // The base hint still supplies the width, which sizeHintForColumn needs for fitting the
        // columns; only the height is replaced below.
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // The style's own hint frames the picture with margins of its own: a row
        // with a 16-pixel picture would stand taller than the same row without one.
        QStyleOptionViewItem item = option;
        // Fills in the features and the picture size of this very row; the option passed in does
        // not carry them yet.
        initStyleOption(&item, index);
        // For example, a face 16 pixels high gives a row of 18: a 16-pixel picture leaves it at
        // 18, a 32-pixel one raises it to 32.
        int height = option.fontMetrics.height() + kLvRowPadding;
        if (item.features & QStyleOptionViewItem::HasDecoration) height = std::max(height, item.decorationSize.height());
        if (item.features & QStyleOptionViewItem::HasCheckIndicator) {
            // Without a widget in the option the application's style has to measure the check box.
            const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
            height = std::max(height, style->pixelMetric(QStyle::PM_IndicatorHeight, &item, option.widget));
        }
        size.setHeight(height);
        return size;
    }
    // The typed label goes to the list's parent first (note 5); the row keeps it only when allowed.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        auto* line = qobject_cast<QLineEdit*>(editor);
        // Until OnWidgetAttached has set endEdit there is nobody to ask, and the typed text is
        // dropped.
        if (!line || !endEdit) return;
        // Marked before the parent is asked, so that the closeEditor handler knows this edit was
        // reported and does not report it a second time as cancelled.
        editor->setProperty(kLvLabelDone, true);
        // The parent may insert, delete or sort rows while it handles the notice. A persistent
        // index follows its row through such changes and turns invalid when the row goes, where a
        // plain one would point at the wrong place.
        const QPersistentModelIndex at(index);
        const QString text = line->text();
        if (endEdit(at.row(), &text) && at.isValid()) model->setData(at, text, Qt::EditRole);
    }
    // Enter ends the editing of a label and nothing else, as in the list of the system: were it
    // passed on, the dialog would take it too and move the focus on, which closes the editor
    // early and leaves the focus on the next control once the editor is gone.
    bool eventFilter(QObject* object, QEvent* event) override {
        // The base filter runs first because it is what commits the text and closes the editor on
        // Enter; only what it left untaken is stopped below.
        const bool taken = QStyledItemDelegate::eventFilter(object, event);
        if (!taken && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) return true;
        }
        return taken;
    }
    static constexpr int kLvRowPadding = 2;
    static constexpr const char* kLvLabelDone = "vxLabelDone";
    // Takes the row and the typed text, or null when the editing was cancelled, and returns
    // whether the row may keep the text. The list sets it in OnWidgetAttached.
    std::function<bool(int, const QString*)> endEdit;
};

// The list's widget. It fits its columns (note 2) once the changes now being
// made are done, after it was shown or resized and after its rows changed.
// It asks through its own virtual handlers: while it is being destroyed none
// of them reaches it, since the model's last signals then go to the bases.
class LvTreeWidget : public QTreeWidget {
public:
    using QTreeWidget::QTreeWidget;
    // Many changes in one go lead to a single fit: the first call starts a zero timer, and later
    // ones return until it has run. A hidden list needs none, since showEvent fits it. The timer
    // is bound to this widget, so it does not fire after the widget is gone.
    void ScheduleFit() {
        if (m_fitPending || !isVisible()) return;
        m_fitPending = true;
        QTimer::singleShot(0, this, [this] {
            // Cleared before the fit, so that a change made by the fit itself can schedule another
            // one.
            m_fitPending = false;
            Fit();
        });
    }

protected:
    void showEvent(QShowEvent* e) override {
        QTreeWidget::showEvent(e);
        // Right from the first painting, and again once the layout has settled.
        Fit();
        ScheduleFit();
    }
    void resizeEvent(QResizeEvent* e) override {
        QTreeWidget::resizeEvent(e);
        ScheduleFit();
    }
    void rowsInserted(const QModelIndex& parent, int start, int end) override {
        QTreeWidget::rowsInserted(parent, start, end);
        ScheduleFit();
    }
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) override {
        QTreeWidget::dataChanged(topLeft, bottomRight, roles);
        ScheduleFit();
    }
    // Clearing the tree resets its model, which arrives here and not as a change of single rows.
    void reset() override {
        QTreeWidget::reset();
        ScheduleFit();
    }

private:
    // A column narrower than its caption or the widest text of the rows shown
    // is widened to it; while the columns overflow the list, they give up the
    // room they have beyond their texts, each in proportion to that room.
    // Other views than the report view hide the header and are left alone.
    void Fit() {
        if (!isVisible() || isHeaderHidden()) return;
        QHeaderView* head = header();
        const int n = columnCount();
        // A hidden column keeps 0 in both lists, so it adds nothing to the total and has no room
        // to give.
        std::vector<int> width(static_cast<std::size_t>(n), 0), least(static_cast<std::size_t>(n), 0);
        for (int c = 0; c < n; ++c) {
            if (isColumnHidden(c)) continue;
            const auto i = static_cast<std::size_t>(c);
            // The caption, and the texts of the rows shown as the view measures them.
            least[i] = std::max(head->sectionSizeHint(c), sizeHintForColumn(c));
            width[i] = std::max(head->sectionSize(c), least[i]);
        }
        // The room the columns have (a vertical bar that comes resizes the viewport, and fits again).
        const long long total = std::accumulate(width.begin(), width.end(), 0LL);
        // Worked example: widths 100, 60 and 40 with least widths 50, 60 and 30 in a viewport of
        // 170. The total is 200, the excess 30 and the slack 50 + 0 + 10 = 60.
        const long long excess = total - viewport()->width();
        long long slack = 0;
        for (std::size_t i = 0; i < width.size(); ++i) slack += width[i] - least[i];
        if (excess > 0 && slack > 0) {
            // Never more than the slack, so no column falls below its least width. When the texts
            // alone are wider than the viewport, the columns end at their least widths and still
            // overflow it.
            const long long give = std::min(excess, slack);
            long long given = 0;
            for (std::size_t i = 0; i < width.size(); ++i) {
                // In the example the columns give 50 * 30 / 60 = 25, 0 and 10 * 30 / 60 = 5, which
                // leaves 75, 60 and 35, together 170. The product is formed before the division,
                // as dividing first would round the shares to 0.
                const long long part = (width[i] - least[i]) * give / slack;
                given += part;
                width[i] -= static_cast<int>(part);
            }
            // What the rounding left, from the last columns that still have room.
            for (std::size_t i = width.size(); i-- > 0 && given < give;) {
                // With slacks of 5 and 4 and 4 pixels to give, the shares round down to 2 and 1;
                // the missing pixel comes from the last column, which still has 3 to spare.
                const long long more = std::min<long long>(width[i] - least[i], give - given);
                width[i] -= static_cast<int>(more);
                given += more;
            }
        }
        for (int c = 0; c < n; ++c) {
            const auto i = static_cast<std::size_t>(c);
            // Sections that already have their width are left alone, which spares the header
            // needless resize signals.
            if (!isColumnHidden(c) && head->sectionSize(c) != width[i]) head->resizeSection(c, width[i]);
        }
    }
    bool m_fitPending = false;
};

}  // namespace

QWidget* CListCtrl::MakeWidget(DWORD, QWidget* parent) {
    auto* t = new LvTreeWidget(parent);
    // The tree does not take ownership of a delegate set on it, so the delegate is made a child of
    // the tree and dies with it.
    t->setItemDelegate(new LvItemDelegate(t));
    t->setRootIsDecorated(false);
    // The view then measures one row and uses its height for the others, which keeps long lists
    // fast but rules out rows of different heights.
    t->setUniformRowHeights(true);
    t->setItemsExpandable(false);
    // A new tree widget has one column already. The list starts with none, and InsertColumn or
    // InsertItem adds the first.
    t->setColumnCount(0);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setAllColumnsShowFocus(true);
    // A stretched last section would ignore the widths set through SetColumnWidth and by the fit.
    t->header()->setStretchLastSection(false);
    return t;
}

BOOL CListCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    QWidget* parent = pParentWnd ? pParentWnd->GetWidget() : nullptr;
    return CreateControl(MakeWidget(dwStyle, parent), dwStyle, rect, pParentWnd, nID);
}

// Wires the widget's signals to the parent's notices. The connections use SignalContext() as their
// receiver, so they end with it. Handlers that go on after a notice also watch it through a
// QPointer, because the parent may destroy the list while it handles that notice.
void CListCtrl::OnWidgetAttached() {
    QTreeWidget* t = LvWidget(m_widget);
    if (!t) return;
    QObject::connect(t->selectionModel(), &QItemSelectionModel::selectionChanged, SignalContext(),
                     [this, alive = QPointer<QObject>(SignalContext())](const QItemSelection& on, const QItemSelection& off) {
                         if (m_quiet) return;
                         QTreeWidget* tree = LvWidget(m_widget);
                         if (!tree) return;
                         auto send = [&](const QItemSelection& sel, bool selected) {
                             for (const QModelIndex& i : sel.indexes()) {
                                 if (!alive) return;
                                 // The tree selects whole rows, and the selection lists an index
                                 // for each column of them; column 0 alone stands for the row, so
                                 // the parent hears of it once.
                                 if (i.column() != 0) continue;
                                 NMLISTVIEW nm;
                                 nm.hdr.code = LVN_ITEMCHANGED;
                                 nm.iItem = i.row();
                                 nm.uChanged = LVIF_STATE;
                                 nm.uNewState = selected ? LVIS_SELECTED : 0;
                                 nm.uOldState = selected ? 0 : LVIS_SELECTED;
                                 nm.lParam = static_cast<LPARAM>(GetItemData(i.row()));
                                 Notifier()->NotifyParent(&nm.hdr);
                             }
                         };
                         // The rows that lost the selection are reported first. When the selection
                         // moves from row 2 to row 5, the parent hears of row 2 with new state 0,
                         // then of row 5 with LVIS_SELECTED.
                         send(off, false);
                         if (alive) send(on, true);
                     });
    QObject::connect(t, &QTreeWidget::itemChanged, SignalContext(), [this](QTreeWidgetItem* item, int column) {
        QTreeWidget* tree = LvWidget(m_widget);
        if (m_quiet || column != 0 || !tree || !(m_lvExStyle & LVS_EX_CHECKBOXES)) return;
        // By now Qt has already changed the box, while kLvStateImage still holds the state from
        // before the click. Comparing the two tells a real tick from other changes to column 0,
        // such as a new text or icon.
        int image = item->checkState(0) == Qt::Checked ? 2 : 1;
        int old = item->data(0, kLvStateImage).toInt();
        if (old == image) return;
        // The box shows its old state until the parent has allowed the change (note 1).
        m_quiet = true;
        // For example, a click on an empty box arrives with image 2 and old 1: the box is emptied
        // again here, and ChangeStateImage ticks it if the parent agrees. The flag is off again
        // before that call, which sets and clears it itself; m_quiet is a plain flag and does not
        // nest.
        item->setCheckState(0, old == 2 ? Qt::Checked : Qt::Unchecked);
        m_quiet = false;
        ChangeStateImage(tree->indexOfTopLevelItem(item), image, true);
    });
    if (auto* delegate = dynamic_cast<LvItemDelegate*>(t->itemDelegate())) {
        // Neither a click nor a key opens the editor; EditLabel does so.
        t->setEditTriggers(QAbstractItemView::NoEditTriggers);
        delegate->endEdit = [this, alive = QPointer<QObject>(SignalContext())](int row, const QString* text) {
            // With the list gone there is no parent to ask, and false keeps the typed text out of
            // the row.
            if (!alive) return false;
            // Held in a variable because the notice carries only a pointer to the text, which must
            // stay valid until the parent has answered.
            const CString gbk = text ? FromQString(*text) : CString();
            return EndLabelEdit(row, text ? gbk.GetString() : nullptr);
        };
        QObject::connect(delegate, &QAbstractItemDelegate::closeEditor, SignalContext(),
                         [this](QWidget* editor, QAbstractItemDelegate::EndEditHint) {
                             const int row = m_labelRow;
                             // Taken and cleared before the parent is told, so that a new
                             // EditLabel made from its handler keeps the row it sets.
                             m_labelRow = -1;
                             if (QTreeWidget* tree = LvWidget(m_widget)) {
                                 if (row >= 0 && row < tree->topLevelItemCount()) {
                                     QTreeWidgetItem* item = tree->topLevelItem(row);
                                     m_quiet = true;
                                     // Takes back the flag that EditLabel gave the row. The row is
                                     // checked against the count because rows may have gone during
                                     // the editing.
                                     item->setFlags(item->flags() & ~Qt::ItemIsEditable);
                                     m_quiet = false;
                                 }
                             }
                             // An editor without the mark was closed without committing, as by
                             // Escape; the parent then gets the end of the edit with a null text.
                             if (editor && !editor->property(LvItemDelegate::kLvLabelDone).toBool())
                                 EndLabelEdit(row, nullptr);
                             // The list takes the focus back from its editor, also when the parent
                             // showed a message box meanwhile and the window has not yet taken the
                             // focus back (a real display activates it later): else the focus would
                             // go with the editor. A control the parent chose keeps it.
                             QTreeWidget* tree = LvWidget(m_widget);
                             if (!tree || !editor) return;
                             QWidget* focus = tree->window()->focusWidget();
                             if (!focus || focus == editor || editor->isAncestorOf(focus)) tree->setFocus();
                         });
    }
    QObject::connect(t->header(), &QHeaderView::sectionClicked, SignalContext(), [this](int section) {
        NMLISTVIEW nm;
        nm.hdr.code = LVN_COLUMNCLICK;
        nm.iSubItem = section;
        Notifier()->NotifyParent(&nm.hdr);
    });
}

// Every view shows its items as rows of one line: the small pictures when the
// list has them (a large picture would make every row as tall as the picture),
// the large ones only for a list that has no others.
CImageList* CListCtrl::RowImages() const {
    if ((m_style & LVS_TYPEMASK) != LVS_ICON) return m_small;
    return m_small && m_small->IsCreated() ? m_small : m_normal;
}

// Brings selection mode, header, columns and pictures in line with m_style and the image lists. It
// can be called again at any time, and InsertColumn and SetImageList do so after their changes.
void CListCtrl::ApplyStyle() {
    QTreeWidget* t = LvWidget(m_widget);
    if (!t) return;
    t->setSelectionMode((m_style & LVS_SINGLESEL) ? QAbstractItemView::SingleSelection
                                                  : QAbstractItemView::ExtendedSelection);
    DWORD view = m_style & LVS_TYPEMASK;
    bool report = view == LVS_REPORT;
    t->setHeaderHidden(!report || (m_style & LVS_NOCOLUMNHEADER));
    // Column 0 carries the item itself and stays visible in every view; the others show in the
    // report view only.
    for (int c = 1; c < t->columnCount(); ++c) t->setColumnHidden(c, !report);
    CImageList* icons = RowImages();
    if (icons) t->setIconSize(QSize(icons->GetImageSize().cx, icons->GetImageSize().cy));
    // A change of view or of an image list can change which list RowImages picks, so each row
    // looks its picture up again.
    for (int i = 0; i < t->topLevelItemCount(); ++i) RefreshIcon(i);
}

// The one path by which the state image of an existing row changes. With ask set, the parent gets
// LVN_ITEMCHANGING first and refuses by a nonzero answer. Returns true when the row has the wanted
// image afterwards, also when it had it before and no notice was sent.
bool CListCtrl::ChangeStateImage(int nItem, int image, bool ask) {
    // A guarded pointer, since the parent may destroy the tree while it answers.
    QPointer<QTreeWidget> t = LvWidget(m_widget);
    if (!t || nItem < 0 || nItem >= t->topLevelItemCount()) return false;
    QTreeWidgetItem* item = t->topLevelItem(nItem);
    const int old = item->data(0, kLvStateImage).toInt();
    if (old == image) return true;
    NMLISTVIEW nm;
    nm.hdr.code = LVN_ITEMCHANGING;
    nm.iItem = nItem;
    nm.uChanged = LVIF_STATE;
    // The image index sits in bits 12 and up of the state: image 1 is 0x1000 and image 2 is
    // 0x2000.
    nm.uNewState = INDEXTOSTATEIMAGEMASK(image);
    nm.uOldState = INDEXTOSTATEIMAGEMASK(old);
    nm.lParam = static_cast<LPARAM>(GetItemData(nItem));
    if (ask && Notifier()->NotifyParent(&nm.hdr) != 0) return false;
    // The parent may have changed the rows meanwhile: only the same row changes.
    if (!t || t->indexOfTopLevelItem(item) != nItem) return false;
    m_quiet = true;
    // Role and check box change together under m_quiet; otherwise the itemChanged handler would
    // see them differ halfway and take it for a click.
    item->setData(0, kLvStateImage, image);
    if (m_lvExStyle & LVS_EX_CHECKBOXES) item->setCheckState(0, image == 2 ? Qt::Checked : Qt::Unchecked);
    m_quiet = false;
    nm.hdr.code = LVN_ITEMCHANGED;
    Notifier()->NotifyParent(&nm.hdr);
    return true;
}

// Draws the picture named by kLvImage from the list RowImages chooses. An index of -1, a missing
// list or a picture the list does not have clears the icon.
void CListCtrl::RefreshIcon(int nItem) {
    QTreeWidget* t = LvWidget(m_widget);
    if (!t || nItem < 0 || nItem >= t->topLevelItemCount()) return;
    QTreeWidgetItem* item = t->topLevelItem(nItem);
    CImageList* icons = RowImages();
    int image = item->data(0, kLvImage).toInt();
    const QImage* img = icons && image >= 0 ? icons->Image(image) : nullptr;
    item->setIcon(0, img ? vx::win::ImageIcon(*img) : QIcon());
}

// Opens the editor on the label of one row. The typed text comes back later through the delegate's
// setModelData, a cancelled edit through closeEditor, so TRUE does not mean that the label has
// changed.
BOOL CListCtrl::EditLabel(int nItem) {
    QTreeWidget* t = LvWidget(m_widget);
    if (!t || nItem < 0 || nItem >= t->topLevelItemCount()) return FALSE;
    QTreeWidgetItem* item = t->topLevelItem(nItem);
    m_quiet = true;
    // Qt edits an item only while it carries this flag, and rows do not have it otherwise. Setting
    // it emits itemChanged, hence the quiet.
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    m_quiet = false;
    // Remembered for the closeEditor signal, which names the editor but not the row.
    m_labelRow = nItem;
    // The row becomes the current one without a change to the selection.
    t->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
    t->editItem(item, 0);
    return TRUE;
}

// Sends LVN_ENDLABELEDIT and returns whether the parent accepts the text. A null text reports a
// cancelled edit, where the answer is not used. The text belongs to the caller and is valid only
// during the notice.
bool CListCtrl::EndLabelEdit(int nItem, const char* text) {
    NMLVDISPINFO nm;
    nm.hdr.code = LVN_ENDLABELEDIT;
    nm.item.mask = LVIF_TEXT;
    nm.item.iItem = nItem;
    nm.item.pszText = text;
    nm.item.lParam = static_cast<LPARAM>(GetItemData(nItem));
    return Notifier()->NotifyParent(&nm.hdr) != 0;
}

int CListCtrl::InsertColumn(int nCol, LPCTSTR heading, int nFormat, int nWidth, int) {
    QTreeWidget* t = LvWidget(m_widget);
    if (!t) return -1;
    int n = t->columnCount();
    // A negative position, or one past the end, appends the column; the position really used is
    // returned.
    if (nCol < 0 || nCol > n) nCol = n;
    t->model()->insertColumn(nCol);
    if (t->columnCount() == n) t->setColumnCount(n + 1);  // the first column of an empty list
    t->headerItem()->setText(nCol, ToQString(heading ? heading : ""));
    t->headerItem()->setData(nCol, Qt::TextAlignmentRole, static_cast<int>(LvAlignOf(nFormat)));
    for (int i = 0; i < t->topLevelItemCount(); ++i)
        t->topLevelItem(i)->setTextAlignment(nCol, LvAlignOf(nFormat));
    // A negative width leaves the header's default size.
    if (nWidth >= 0) t->header()->resizeSection(nCol, nWidth);
    // Hides the new column again when the view is not the report view.
    ApplyStyle();
    if (auto* own = dynamic_cast<LvTreeWidget*>(t)) own->ScheduleFit();
    return nCol;
}

BOOL CListCtrl::DeleteColumn(int nCol) {
    QTreeWidget* t = LvWidget(m_widget);
    if (!t || nCol < 0 || nCol >= t->columnCount()) return FALSE;
    // The tree's model removes no columns: the later texts move left and the last column goes.
    // A row keeps its picture, data and state, which belong to the row, not to its first column.
    const int n = t->columnCount();
    // With columns A, B, C and D and nCol 1, column 1 takes the text of C and column 2 that of D;
    // the old last column is then cut off. Only text and alignment move, which is why even the
    // deletion of column 0 leaves the row's own data in place.
    auto shift = [nCol, n](QTreeWidgetItem* item) {
        for (int c = nCol; c + 1 < n; ++c) {
            item->setText(c, item->text(c + 1));
            item->setData(c, Qt::TextAlignmentRole, item->data(c + 1, Qt::TextAlignmentRole));
        }
    };
    QHeaderView* head = t->header();
    // The widths move along as well and are read from left to right, so each is copied before it
    // is overwritten.
    for (int c = nCol; c + 1 < n; ++c) head->resizeSection(c, head->sectionSize(c + 1));
    m_quiet = true;
    shift(t->headerItem());
    for (int i = 0; i < t->topLevelItemCount(); ++i) shift(t->topLevelItem(i));
    t->setColumnCount(n - 1);
    m_quiet = false;
    return TRUE;
}

int CListCtrl::GetColumnCount() const {
    QTreeWidget* t = LvWidget(m_widget);
    return t ? t->columnCount() : 0;
}

// Fills just the fields that the caller named in the mask, and leaves the others as they are.
BOOL CListCtrl::GetColumn(int nCol, LVCOLUMN* pColumn) const {
    QTreeWidget* t = LvWidget(m_widget);
    if (!t || !pColumn || nCol < 0 || nCol >= t->columnCount()) return FALSE;
    if (pColumn->mask & LVCF_FMT) pColumn->fmt = LvFormatOf(t->headerItem()->data(nCol, Qt::TextAlignmentRole));
    if (pColumn->mask & LVCF_WIDTH) pColumn->cx = GetColumnWidth(nCol);
    if (pColumn->mask & LVCF_SUBITEM) pColumn->iSubItem = nCol;
    if ((pColumn->mask & LVCF_TEXT) && pColumn->pszText && pColumn->cchTextMax > 0) {
        CString text = FromQString(t->headerItem()->text(nCol));
        // The size counts bytes including the closing zero: a buffer of 8 takes up to 7 bytes of
        // text. strncpy writes no zero when the text fills its limit, so the next line sets it.
        std::strncpy(pColumn->pszText, text.GetString(), static_cast<std::size_t>(pColumn->cchTextMax - 1));
        pColumn->pszText[pColumn->cchTextMax - 1] = 0;
    }
    return TRUE;
}

// The width as the header has it, which is 0 for a column hidden outside the report view.
int CListCtrl::GetColumnWidth(int nCol) const {
    QTreeWidget* t = LvWidget(m_widget);
    return t && nCol >= 0 && nCol < t->columnCount() ? t->header()->sectionSize(nCol) : 0;
}

BOOL CListCtrl::SetColumnWidth(int nCol, int cx) {
    QTreeWidget* t = LvWidget(m_widget);
    if (!t || nCol < 0 || nCol >= t->columnCount()) return FALSE;
    t->header()->resizeSection(nCol, cx);
    // The fit that follows may change this width again, as a column is not left narrower than its
    // caption or texts.
    if (auto* own = dynamic_cast<LvTreeWidget*>(t)) own->ScheduleFit();
    return TRUE;
}

// Builds the row completely before it enters the tree, then applies selection and focus, which
// exist only for rows in the tree. Returns the row's position, or -1 without a widget or item.
// Fields not named in the mask get defaults: no text, no picture, data 0 and state image 1.
int CListCtrl::InsertItem(const LVITEM* pItem) {
    QTreeWidget* t = LvWidget(m_widget);
    if (!t || !pItem) return -1;
    if (t->columnCount() == 0) t->setColumnCount(1);
    // A negative position or one past the end appends the row.
    int at = pItem->iItem < 0 || pItem->iItem > t->topLevelItemCount() ? t->topLevelItemCount() : pItem->iItem;
    auto* item = new QTreeWidgetItem;
    for (int c = 0; c < t->columnCount(); ++c)
        item->setTextAlignment(c, Qt::Alignment(t->headerItem()->data(c, Qt::TextAlignmentRole).toInt() | Qt::AlignVCenter));
    if (pItem->mask & LVIF_TEXT) item->setText(0, ToQString(pItem->pszText ? pItem->pszText : ""));
    item->setData(0, kLvImage, (pItem->mask & LVIF_IMAGE) ? pItem->iImage : -1);
    item->setData(0, kLvData, QVariant::fromValue<qulonglong>((pItem->mask & LVIF_PARAM) ? static_cast<qulonglong>(pItem->lParam) : 0));
    // The state image of a new row is set without asking anybody (note 1).
    int image = 1;
    if ((pItem->mask & LVIF_STATE) && (pItem->stateMask & LVIS_STATEIMAGEMASK))
        image = static_cast<int>((pItem->state & LVIS_STATEIMAGEMASK) >> 12);
    item->setData(0, kLvStateImage, image);
    m_quiet = true;
    if (m_lvExStyle & LVS_EX_CHECKBOXES) item->setCheckState(0, image == 2 ? Qt::Checked : Qt::Unchecked);
    t->insertTopLevelItem(at, item);
    m_quiet = false;
    // The state image is masked out because it was set above; left in, it would go through
    // ChangeStateImage and could ask the parent. The selection is not quiet here, and the parent
    // hears of it.
    if (pItem->mask & LVIF_STATE) SetItemState(at, pItem->state, pItem->stateMask & ~LVIS_STATEIMAGEMASK);
    RefreshIcon(at);
    return at;
}

int CListCtrl::InsertItem(int nItem, LPCTSTR text) {
    LVITEM it;
    it.mask = LVIF_TEXT;
    it.iItem = nItem;
    it.pszText = text;
    return InsertItem(&it);
}

int CListCtrl::InsertItem(int nItem, LPCTSTR text, int nImage) {
    LVITEM it;
    it.mask = LVIF_TEXT | LVIF_IMAGE;
    it.iItem = nItem;
    it.pszText = text;
    it.iImage = nImage;
    return InsertItem(&it);
}

BOOL CListCtrl::DeleteItem(int nItem) {
    QTreeWidget* t = LvWidget(m_widget);
    if (!t || nItem < 0 || nItem >= t->topLevelItemCount()) return FALSE;
    m_quiet = true;
    // Taking the item out passes its ownership to the caller, so it has to be deleted here. The
    // quiet keeps the loss of a selected row from being reported.
    delete t->takeTopLevelItem(nItem);
    m_quiet = false;
    return TRUE;
}

BOOL CListCtrl::DeleteAllItems() {
    QTreeWidget* t = LvWidget(m_widget);
    if (!t) return FALSE;
    m_quiet = true;
    t->clear();
    m_quiet = false;
    return TRUE;
}

int CListCtrl::GetItemCount() const {
    QTreeWidget* t = LvWidget(m_widget);
    return t ? t->topLevelItemCount() : 0;
}

CString CListCtrl::GetItemText(int nItem, int nSubItem) const {
    QTreeWidget* t = LvWidget(m_widget);
    // A column past the last needs no check: the item returns an empty text for it.
    if (!t || nItem < 0 || nItem >= t->topLevelItemCount() || nSubItem < 0) return CString();
    return FromQString(t->topLevelItem(nItem)->text(nSubItem));
}

// Copies at most nLen - 1 bytes and returns the length copied without the closing zero: "Hello"
// into a buffer of 4 gives "Hel" and 3.
int CListCtrl::GetItemText(int nItem, int nSubItem, char* buffer, int nLen) const {
    if (!buffer || nLen <= 0) return 0;
    CString s = GetItemText(nItem, nSubItem);
    std::strncpy(buffer, s.GetString(), static_cast<std::size_t>(nLen - 1));
    buffer[nLen - 1] = 0;
    return static_cast<int>(std::strlen(buffer));
}

BOOL CListCtrl::SetItemText(int nItem, int nSubItem, LPCTSTR text) {
    QTreeWidget* t = LvWidget(m_widget);
    if (!t || nItem < 0 || nItem >= t->topLevelItemCount() || nSubItem < 0) return FALSE;
    if (nSubItem >= t->columnCount()) return FALSE;
    m_quiet = true;
    t->topLevelItem(nItem)->setText(nSubItem, ToQString(text ? text : ""));
    m_quiet = false;
    return TRUE;
}

DWORD_PTR CListCtrl::GetItemData(int nItem) const {
    QTreeWidget* t = LvWidget(m_widget);
    if (!t || nItem < 0 || nItem >= t->topLevelItemCount()) return 0;
    return static_cast<DWORD_PTR>(t->topLevelItem(nItem)->data(0, kLvData).toULongLong());
}

BOOL CListCtrl::SetItemData(int nItem, DWORD_PTR data) {
    QTreeWidget* t = LvWidget(m_widget);
    if (!t || nItem < 0 || nItem >= t->topLevelItemCount()) return FALSE;
    m_quiet = true;
    t->topLevelItem(nItem)->setData(0, kLvData, QVariant::fromValue<qulonglong>(data));
    m_quiet = false;
    return TRUE;
}

BOOL CListCtrl::SetItemImage(int nItem, int nImage) {
    QTreeWidget* t = LvWidget(m_widget);
    if (!t || nItem < 0 || nItem >= t->topLevelItemCount()) return FALSE;
    m_quiet = true;
    t->topLevelItem(nItem)->setData(0, kLvImage, nImage);
    m_quiet = false;
    RefreshIcon(nItem);
    return TRUE;
}

int CListCtrl::GetItemImage(int nItem) const {
    QTreeWidget* t = LvWidget(m_widget);
    if (!t || nItem < 0 || nItem >= t->topLevelItemCount()) return -1;
    return t->topLevelItem(nItem)->data(0, kLvImage).toInt();
}

// Changes just the state bits named in nMask; -1 means every row. Selection and focus are applied
// before the state image, so they stay when the parent refuses the image and FALSE is returned.
// For -1 the result is TRUE whatever the single rows answered.
BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask) {
    QTreeWidget* t = LvWidget(m_widget);
    if (!t) return FALSE;
    if (nItem == -1) {
        for (int i = 0; i < t->topLevelItemCount(); ++i) SetItemState(i, nState, nMask);
        return TRUE;
    }
    if (nItem < 0 || nItem >= t->topLevelItemCount()) return FALSE;
    QTreeWidgetItem* item = t->topLevelItem(nItem);
    if (nMask & LVIS_SELECTED) item->setSelected((nState & LVIS_SELECTED) != 0);
    if (nMask & LVIS_FOCUSED) {
        QItemSelectionModel* sm = t->selectionModel();
        QModelIndex idx = t->model()->index(nItem, 0);
        // The focus moves without touching the selection. Clearing it acts only when this row has
        // it, so another row does not lose its focus.
        if (nState & LVIS_FOCUSED) sm->setCurrentIndex(idx, QItemSelectionModel::NoUpdate);
        else if (sm->currentIndex().row() == nItem) sm->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
    if (nMask & LVIS_STATEIMAGEMASK) {
        const int image = static_cast<int>((nState & LVIS_STATEIMAGEMASK) >> 12);
        if (!ChangeStateImage(nItem, image, true)) return FALSE;
    }
    return TRUE;
}

// Puts the state together from the tree's selection, its current row and the stored image, then
// cuts it down to the bits asked for.
UINT CListCtrl::GetItemState(int nItem, UINT nMask) const {
    QTreeWidget* t = LvWidget(m_widget);
    if (!t || nItem < 0 || nItem >= t->topLevelItemCount()) return 0;
    QTreeWidgetItem* item = t->topLevelItem(nItem);
    UINT s = 0;
    if (item->isSelected()) s |= LVIS_SELECTED;
    if (t->selectionModel()->currentIndex().isValid() && t->selectionModel()->currentIndex().row() == nItem) s |= LVIS_FOCUSED;
    s |= INDEXTOSTATEIMAGEMASK(item->data(0, kLvStateImage).toInt());
    return s & nMask;
}

BOOL CListCtrl::GetCheck(int nItem) const {
    // State image 2 is the ticked box (bit 13 of the state).
    return (GetItemState(nItem, LVIS_STATEIMAGEMASK) & 0x2000) != 0;
}

// Takes the same path as a click, so the parent may refuse and FALSE comes back. It also works
// while no boxes are shown: SetExtendedStyle draws them later from the stored image.
BOOL CListCtrl::SetCheck(int nItem, BOOL fCheck) {
    return SetItemState(nItem, INDEXTOSTATEIMAGEMASK(fCheck ? 2 : 1), LVIS_STATEIMAGEMASK);
}

UINT CListCtrl::GetSelectedCount() const {
    QTreeWidget* t = LvWidget(m_widget);
    return t ? static_cast<UINT>(t->selectedItems().size()) : 0;
}

// A POSITION is the row number plus one, so that row 0 differs from the null that means no
// selected row.
POSITION CListCtrl::GetFirstSelectedItemPosition() const {
    int first = GetNextItem(-1, LVNI_SELECTED);
    return first < 0 ? nullptr : reinterpret_cast<POSITION>(static_cast<std::intptr_t>(first + 1));
}

// Returns the row that pos names and moves pos to the next selected one. With rows 0 and 3
// selected, pos starts as 1; the first call returns 0 and sets 4, the second returns 3 and sets
// null. The position is a mere number and does not follow rows that are inserted or deleted during
// the loop.
int CListCtrl::GetNextSelectedItem(POSITION& pos) const {
    int item = static_cast<int>(reinterpret_cast<std::intptr_t>(pos)) - 1;
    int next = GetNextItem(item, LVNI_SELECTED);
    pos = next < 0 ? nullptr : reinterpret_cast<POSITION>(static_cast<std::intptr_t>(next + 1));
    return item;
}

// Searches from the row after nItem, so -1 starts at the top. When both flags are given a row must
// meet both, and with neither the next row is returned; -1 means there is none.
int CListCtrl::GetNextItem(int nItem, int nFlags) const {
    int n = GetItemCount();
    for (int i = nItem + 1; i < n; ++i) {
        if ((nFlags & LVNI_SELECTED) && !GetItemState(i, LVIS_SELECTED)) continue;
        if ((nFlags & LVNI_FOCUSED) && !GetItemState(i, LVIS_FOCUSED)) continue;
        return i;
    }
    return -1;
}

BOOL CListCtrl::EnsureVisible(int nItem, BOOL) {
    QTreeWidget* t = LvWidget(m_widget);
    if (!t || nItem < 0 || nItem >= t->topLevelItemCount()) return FALSE;
    t->scrollToItem(t->topLevelItem(nItem));
    return TRUE;
}

BOOL CListCtrl::GetItemRect(int nItem, LPRECT rect, UINT nCode) const {
    QTreeWidget* t = LvWidget(m_widget);
    if (!t || !rect || nItem < 0 || nItem >= t->topLevelItemCount()) return FALSE;
    QRect r = t->visualItemRect(t->topLevelItem(nItem));
    // The full bounds reach across all columns, also where the item's own rectangle is narrower.
    if (nCode == LVIR_BOUNDS) r.setWidth(std::max(r.width(), t->header()->length()));
    // The tree gives rectangles relative to its viewport, which begins below the header; callers
    // count from the corner of the whole control.
    QPoint off = t->viewport()->mapTo(t, QPoint(0, 0));
    r.translate(off);
    *rect = CRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
    return TRUE;
}

BOOL CListCtrl::GetItemPosition(int nItem, LPPOINT pt) const {
    CRect r;
    if (!pt || !GetItemRect(nItem, &r, LVIR_BOUNDS)) return FALSE;
    pt->x = r.left;
    pt->y = r.top;
    return TRUE;
}

// The point counts from the corner of the control, as in GetItemRect, and is mapped back to the
// viewport. A hit anywhere on a row is reported as on its label.
int CListCtrl::HitTest(CPoint pt, UINT* pFlags) const {
    QTreeWidget* t = LvWidget(m_widget);
    if (pFlags) *pFlags = LVHT_NOWHERE;
    if (!t) return -1;
    QPoint vp = t->viewport()->mapFrom(t, QPoint(pt.x, pt.y));
    QTreeWidgetItem* item = t->itemAt(vp);
    if (!item) return -1;
    if (pFlags) *pFlags = LVHT_ONITEMLABEL;
    return t->indexOfTopLevelItem(item);
}

// Takes the rows out, orders them and puts them back, so their data, pictures and states travel
// with the items. The comparison receives the data of two rows and dwData, not row numbers, and it
// runs while the rows are out of the tree.
BOOL CListCtrl::SortItems(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData) {
    QTreeWidget* t = LvWidget(m_widget);
    if (!t || !pfnCompare) return FALSE;
    m_quiet = true;
    QList<QTreeWidgetItem*> items;
    while (t->topLevelItemCount()) items.append(t->takeTopLevelItem(0));
    // The stable sort leaves rows that compare equal in their former order.
    std::stable_sort(items.begin(), items.end(), [&](QTreeWidgetItem* a, QTreeWidgetItem* b) {
        return pfnCompare(static_cast<LPARAM>(a->data(0, kLvData).toULongLong()),
                          static_cast<LPARAM>(b->data(0, kLvData).toULongLong()), static_cast<LPARAM>(dwData)) < 0;
    });
    t->addTopLevelItems(items);
    m_quiet = false;
    return TRUE;
}

// Stores the pointer and returns the one it replaces; this method deletes neither list. A type
// other than normal and small goes to the state slot. The row pictures are drawn anew at once.
CImageList* CListCtrl::SetImageList(CImageList* pImageList, int nImageListType) {
    CImageList*& slot = nImageListType == LVSIL_NORMAL ? m_normal : nImageListType == LVSIL_SMALL ? m_small : m_state;
    CImageList* old = slot;
    slot = pImageList;
    ApplyStyle();
    return old;
}

CImageList* CListCtrl::GetImageList(int nImageListType) const {
    return nImageListType == LVSIL_NORMAL ? m_normal : nImageListType == LVSIL_SMALL ? m_small : m_state;
}

DWORD CListCtrl::SetExtendedStyle(DWORD dwNewStyle) {
    DWORD old = m_lvExStyle;
    m_lvExStyle = dwNewStyle;
    QTreeWidget* t = LvWidget(m_widget);
    // The exclusive or shows whether the check box bit changed; rows are touched only then.
    if (t && ((old ^ dwNewStyle) & LVS_EX_CHECKBOXES)) {
        m_quiet = true;
        for (int i = 0; i < t->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = t->topLevelItem(i);
            if (dwNewStyle & LVS_EX_CHECKBOXES) item->setCheckState(0, item->data(0, kLvStateImage).toInt() == 2 ? Qt::Checked : Qt::Unchecked);
            else item->setData(0, Qt::CheckStateRole, QVariant());
        }
        m_quiet = false;
    }
    return old;
}

// Sends a click notice with the row and column under the point and returns the parent's answer. On
// empty ground the row is -1, and the notice is sent all the same.
LRESULT CListCtrl::SendActivate(UINT code, CPoint point, UINT nFlags) {
    NMITEMACTIVATE nm;
    nm.hdr.code = code;
    nm.iItem = HitTest(point);
    if (QTreeWidget* t = LvWidget(m_widget)) nm.iSubItem = t->columnAt(t->viewport()->mapFrom(t, QPoint(point.x, point.y)).x());
    nm.ptAction = point;
    nm.uKeyFlags = nFlags;
    return Notifier()->NotifyParent(&nm.hdr);
}

void CListCtrl::OnLButtonDown(UINT nFlags, CPoint point) {
    // The default handling goes first, so the parent gets its notice after it; the double click
    // and the right button keep the same order.
    Default();
    SendActivate(NM_CLICK, point, nFlags);
}

void CListCtrl::OnLButtonDblClk(UINT nFlags, CPoint point) {
    Default();
    SendActivate(NM_DBLCLK, point, nFlags);
}

void CListCtrl::OnRButtonDown(UINT nFlags, CPoint point) {
    Default();
    // A nonzero answer means that the parent dealt with the right click itself; OnContextMenu
    // reads it next.
    m_rightClickHandled = SendActivate(NM_RCLICK, point, nFlags) != 0;
}

void CListCtrl::OnContextMenu(CWnd* pWnd, CPoint point) {
    // As for trees: a handled right click asks for no context menu; the keyboard always does.
    bool handled = m_rightClickHandled && !(point.x == -1 && point.y == -1);
    // Cleared on each request, so one handled click holds back one menu at most.
    m_rightClickHandled = false;
    if (!handled) CWnd::OnContextMenu(pWnd, point);
}

// True for Ctrl+C and Ctrl+Insert. GetKeyState is negative while the key is down.
bool IsItemViewCopyKey(UINT nChar) {
    return CWnd::GetKeyState(VK_CONTROL) < 0 && (nChar == 'C' || nChar == VK_INSERT);
}

void CListCtrl::SendReturn() {
    NMHDR hdr;
    hdr.code = NM_RETURN;
    Notifier()->NotifyParent(&hdr);
}

void CListCtrl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (nChar == VK_RETURN) {
        // Enter becomes NM_RETURN for the parent and does not go on to the base class.
        SendReturn();
        return;
    }
    // The copy keys end here, since a Qt item view would by itself put the text of the current
    // cell on the clipboard.
    if (IsItemViewCopyKey(nChar)) return;
    // Home and End go to the first and last row, also from a list without a current row
    // (where the item view would take the first row for either).
    QTreeWidget* t = LvWidget(m_widget);
    // With Ctrl or Shift held, Home and End go on to the base handler below, which leaves
    // extending the selection to the view.
    if (t && (nChar == VK_HOME || nChar == VK_END) && GetKeyState(VK_CONTROL) >= 0 && GetKeyState(VK_SHIFT) >= 0) {
        if (const int count = t->topLevelItemCount(); count > 0) {
            QTreeWidgetItem* item = t->topLevelItem(nChar == VK_HOME ? 0 : count - 1);
            // Selects the row and makes it current in one step. This is not quiet, so the parent
            // hears of the new selection as after a click.
            t->setCurrentItem(item, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            t->scrollToItem(item);
        }
        return;
    }
    CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

IMPLEMENT_DYNAMIC(CListCtrl, CWnd)
