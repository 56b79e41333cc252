#pragma once
// Controls that show the document's own names: the sources/destinations/levels list (CMultiCombo), the scroll
// key editor (CScrollList) and the controller users tree with drag and drop between groups (CDragDropTree).
// Each is given the document (or the records) it shows by its caller.

#include "util/ui/TreeCtrls.h"

#include <QComboBox>
#include <QDialog>

#include <string>

namespace util {
class CColorButton;
}
namespace model {
class CDaventorDoc;
class CScUser;
} // namespace model
class QLabel;
class QListWidget;

namespace model {

class CMultiCombo : public QComboBox
{
    Q_OBJECT
public:
    enum Kind
    {
        kNothing = 0,
        kSources = 1,
        kDestinations = 2,
        kLevels = 3
    };

    explicit CMultiCombo(const CDaventorDoc* document, QWidget* parent = nullptr);
    void SetDocument(const CDaventorDoc* document) { m_document = document; }

    // Refills when the kind differs from the one shown: sources and destinations with their 1-based numbers as
    // item data (not list indices: the status windows send these numbers to the controller), the in-use levels of the
    // first 8 with their index; any other kind empties the box. Then the previous position is selected again with
    // keepSelection, else the first item. Returns 1.
    int SetContent(int kind, bool keepSelection);
    int GetKind() const { return m_kind; }
    // The label drawn at the right of an item: "SRC-001", "DST-012" or the level letter.
    QString ItemLabel(int position) const;

private:
    const CDaventorDoc* m_document;
    int m_kind = kNothing;
};

class CScrollList : public QDialog
{
    Q_OBJECT
public:
    explicit CScrollList(const CDaventorDoc& document, QWidget* parent = nullptr);

    // Set before the dialog is shown.
    util::CColorButton* m_button = nullptr;
    bool m_sources = true; // false: destinations
    bool m_short = false;  // 6 entries instead of 8

    // Fills both lists from the key's scroll list (runs when first shown).
    void OnInitDialog();
    void OnAdd();
    void OnRemove();
    void OnClear();
    // The key's scroll list from the entries: three upper-case hexadecimal digits each, "FFF" for every free one.
    void accept() override;

    QListWidget* AllList() const { return m_all; }
    QListWidget* ScrollList() const { return m_scroll; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    int Capacity() const { return m_short ? 6 : 8; }
    int NameCount() const;
    std::string NameOf(int number) const;
    void AddEntry(int number);

    const CDaventorDoc& m_document;
    QListWidget* m_all;
    QListWidget* m_scroll;
    QLabel* m_heading;
    bool m_initialised = false;
};

class CDragDropTree : public util::CTreeCtrlEx
{
    Q_OBJECT
public:
    // User record flag bits that steer the tree.
    enum : uint32_t
    {
        kGroup = 0x01,
        kNoDrag = 0x04,
        kImageA = 0x08,
        kProtected = 0x10,
        kNoDrop = 0x20
    };

    explicit CDragDropTree(QWidget* parent = nullptr);

    // Adds the user as the last child of its group (the first top-level item of that name), or at the top
    // level; callers that want an order add the users in that order. A user whose group is not in the tree
    // goes to the top level without record or image.
    QTreeWidgetItem* InsertUser(CScUser* user);
    static CScUser* UserOf(const QTreeWidgetItem* item);
    // Gives an item its user record and the image its flags choose.
    void SetUserItem(QTreeWidgetItem* item, CScUser* user);
    // Whether a group may be dragged into another group (it takes its members along); on by default. Off
    // where the owner keeps groups at the top level only.
    void SetGroupsDraggable(bool on) { m_groupsDraggable = on; }

    bool IsDragging() const { return m_dragging; }
    QTreeWidgetItem* DropTarget() const { return m_dropTarget; }
    // The drag as the mouse drives it, in the tree's viewport coordinates.
    bool BeginDrag(QTreeWidgetItem* item);
    void DragMove(QPoint pos);
    void DragDrop();
    void DragCancel();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

signals:
    // A drop has filed the user under the group (its group name was `previousGroup`); the tree shows it there.
    void userRefiled(model::CScUser* user, model::CScUser* group, const std::string& previousGroup);

private:
    void EndDrag();
    void SetDropTarget(QTreeWidgetItem* item);

    bool m_groupsDraggable = true;
    bool m_dragging = false;
    QTreeWidgetItem* m_dragItem = nullptr;
    QTreeWidgetItem* m_dropTarget = nullptr;
    QTreeWidgetItem* m_pressItem = nullptr;
    QPoint m_pressPoint;
};

} // namespace model
