#pragma once
// What the two special mapping list windows share: the rows in columns, the count, the list's buttons and OK.
// A window adds its copy check boxes to CountRow() and opens its own entry window; it calls LoadList() at the end of
// its constructor, once its list exists.

#include <QDialog>
#include <QStringList>

#include <vector>

namespace model {
class CDaventorDoc;
class CXpt;
} // namespace model
class QHBoxLayout;
class QLabel;
class QListWidget;

namespace editors {

class MappingList;

class MappingListWindow : public QDialog
{
    Q_OBJECT
public:
    struct Look
    {
        const char* objectName;
        QString title;
        std::vector<int> tabStops;
        QStringList heads;
        QString countCaption;
    };

public slots:
    void OnNew();
    void OnEdit();
    void OnCopy();
    void OnDelete();

protected:
    MappingListWindow(model::CDaventorDoc& doc, MappingList& list, const Look& look, QWidget* parent);

    void LoadList();
    QHBoxLayout* CountRow() const { return m_countRow; }

    // Opens the entry window on entry; false when it was cancelled. changed: whether OK changed the entry.
    virtual bool EditEntry(model::CXpt& entry, bool& changed) = 0;
    // Copies the row with the steps the check boxes ask for; the new row, or -1.
    virtual int CopyRow(int row) = 0;

    model::CDaventorDoc& m_doc;

private:
    void FillList(int select);

    MappingList& m_list;
    QListWidget* m_rows = nullptr;
    QLabel* m_count = nullptr;
    QHBoxLayout* m_countRow = nullptr;
};

} // namespace editors
