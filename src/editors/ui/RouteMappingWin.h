#pragma once
// "Special Route Mapping": the list of the document's special route mappings. It works on the editor of the folder's
// core and receives the document (and what it edits) from its caller.

#include "editors/RouteMappingList.h"

#include <QDialog>

class CDaventorDoc;
class QCheckBox;
class QLabel;
class QListWidget;

namespace editors {

class CRouteMappingWin : public QDialog
{
    Q_OBJECT
public:
    explicit CRouteMappingWin(CDaventorDoc& doc, QWidget* parent = nullptr);
    RouteMappingList& List() { return m_list; }

public slots:
    void OnNew();
    void OnEdit();
    void OnCopy();
    void OnDelete();
    void accept() override;

private:
    void FillList(int select);
    void ShowCount();

    CDaventorDoc& m_doc;
    RouteMappingList m_list;
    QListWidget* m_rows = nullptr;
    QLabel* m_count = nullptr;
    QCheckBox* m_incSource = nullptr;
    QCheckBox* m_incDestination = nullptr;
};

} // namespace editors
