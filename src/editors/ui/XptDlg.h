#pragma once
// "Special Crosspoint Mapping": the list of the document's crosspoint mappings. It works on the editor of the folder's
// core and receives the document (and what it edits) from its caller.

#include "editors/XptMappingList.h"

#include <QDialog>

class CDaventorDoc;
class QCheckBox;
class QLabel;
class QListWidget;

namespace editors {

class CXptDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CXptDlg(CDaventorDoc& doc, QWidget* parent = nullptr);
    XptMappingList& List() { return m_list; }

public slots:
    void OnNew();
    void OnEdit();
    void OnCopy();
    void OnDelete();
    void accept() override;

private:
    void FillList(int select);

    CDaventorDoc& m_doc;
    XptMappingList m_list;
    QListWidget* m_rows = nullptr;
    QLabel* m_count = nullptr;
    QCheckBox *m_incSource = nullptr, *m_incInput = nullptr, *m_incDestination = nullptr, *m_incOutput = nullptr;
};

} // namespace editors
