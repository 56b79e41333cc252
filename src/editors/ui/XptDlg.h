#pragma once
// "Special Crosspoint Mapping": the list of the document's crosspoint mappings. It works on the editor of the folder's
// core and receives the document (and what it edits) from its caller.

#include "editors/XptMappingList.h"
#include "editors/ui/MappingListWindow.h"

class QCheckBox;

namespace editors {

class CXptDlg : public MappingListWindow
{
    Q_OBJECT
public:
    explicit CXptDlg(model::CDaventorDoc& doc, QWidget* parent = nullptr);
    XptMappingList& List() { return m_list; }

public slots:
    void accept() override;

private:
    bool EditEntry(model::CXpt& entry, bool& changed) override;
    int CopyRow(int row) override;

    XptMappingList m_list;
    QCheckBox *m_incSource = nullptr, *m_incInput = nullptr, *m_incDestination = nullptr, *m_incOutput = nullptr;
};

} // namespace editors
