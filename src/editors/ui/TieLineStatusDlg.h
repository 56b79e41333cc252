#pragma once
// "Tie-Line Status": the live state of every tie-line pair as the system controller reports it, with clear and
// lock / unlock of the selected pair.
//
// The window only sends. Its opener owns the controller link, lends it with SetInterface before exec(), reads
// every reply while the window is open and hands each line that follows a ".&" or ".$" (the text after that
// character) to ParseStatusReply, and reports each route change with RequeryTieLinesOnLevels.

#include "editors/TieLineStatusTable.h"

#include <QDialog>
#include <QIcon>

#include <array>
#include <string>

namespace model {
class CDaventorDoc;
}
namespace links {
class CScInterface;
}
class QPushButton;
class QTreeWidget;

namespace editors {

class CTieLineStatusDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CTieLineStatusDlg(const model::CDaventorDoc& doc, QWidget* parent = nullptr);
    ~CTieLineStatusDlg() override;

    // The link every command of this window goes through (owned by the caller); returns 1.
    int SetInterface(links::CScInterface* link);
    // Route change: the tie-lines ending on a level of the mask (bit n: level n + 1) are asked for again.
    void RequeryTieLinesOnLevels(int flagIndex, int source, int levelMask, int destination);
    // One reply text without its "." and the "&" or "$" after it; anything but a "TS" reply is ignored.
    void ParseStatusReply(std::string text);
    void QueryTieLineStatus(int tieLine, int pair);
    // Polls the controller, then asks for every pair; the number of queries sent, 0 when the poll failed.
    int QueryAllTieLines();

    // Opening: false (after saying so) when the document has no tie-line. exec() runs it first; public so a
    // test can drive the window without a modal loop.
    bool Prepare();
    int exec() override;

    const TieLineStatusTable& Table() const { return m_table; }

public slots:
    void OnClear();
    void OnLock();
    void UpdateButtons();

private:
    TieLineStatusTable m_table;
    std::array<QIcon, 2> m_images; // blank, padlock
    QTreeWidget* m_list = nullptr;
    QPushButton* m_lock = nullptr;
    QPushButton* m_clear = nullptr;
};

} // namespace editors
