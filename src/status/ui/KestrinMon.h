#pragma once
// "Diagnostics Monitoring": the health of the document's Kestrin and Velto frames as a tree of status items,
// the values of the selected item and its help text. A worker thread polls the frames while the window is open;
// the window shows the records on a timer, under the block's lock, so the worker never touches a widget.

#include "status/DiagnosticsTree.h"

#include <QDialog>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>
#include <thread>

namespace model {
class CDaventorDoc;
}
namespace links {
class CScInterface;
}
namespace util {
class CListCtrlEx;
class CTreeCtrlEx;
} // namespace util
class QPlainTextEdit;
class QTreeWidgetItem;

namespace status {

class KestrinMon : public QDialog
{
    Q_OBJECT
public:
    explicit KestrinMon(model::CDaventorDoc& doc, QWidget* parent = nullptr);
    ~KestrinMon() override;

    // Builds the tree and starts the worker (or the demo); false when the window closed itself.
    bool OnInitDialog();
    int exec() override;

    // 0xFFFF for every frame of the document, else the device address of the one frame to show.
    int m_nFrameAddress = status::diag::kAllFrames;
    // Called with the built tree before any link is opened (tests point the frames at their own peers).
    std::function<void(status::diag::CInfo& root)> m_onTreeBuilt;

    status::diag::CInfo* Root() const { return m_tree.root.get(); }
    status::diag::CInfoDoComms* Block() const { return m_block.get(); }
    bool IsDemo() const { return m_noComms; }
    QTreeWidgetItem* TreeItemOf(const status::diag::CInfo* info) const;

public slots:
    void OnOK();
    void OnCancel();
    void OnSelChanged();
    void OnListDblClk();
    // Shows the records: icons, the selected item's rows and its help text; ends the window once the worker
    // has finished after a close request.
    void Refresh();

protected:
    void accept() override { OnOK(); }
    void reject() override { OnCancel(); }
    void closeEvent(QCloseEvent* event) override;

private:
    void AddTreeItems(status::diag::CInfo& info, QTreeWidgetItem* parent);
    status::diag::CInfo* SelectedInfo() const;
    void CloseRequest(int result);
    void FreeAndEnd(int result);

    model::CDaventorDoc& m_doc;
    status::diag::DiagTree m_tree;
    std::unique_ptr<links::CScInterface> m_link;
    std::unique_ptr<status::diag::CInfoDoComms> m_block;
    std::thread m_worker;
    bool m_noComms = false;
    bool m_closing = false;
    int m_result = 0;
    util::CTreeCtrlEx* m_treeCtrl = nullptr;
    util::CListCtrlEx* m_listCtrl = nullptr;
    QPlainTextEdit* m_edit = nullptr;
    QTimer m_timer;
    std::map<const status::diag::CInfo*, QTreeWidgetItem*> m_items;
};

} // namespace status
