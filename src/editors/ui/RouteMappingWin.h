#pragma once
// "Special Route Mapping": the list of the document's special route mappings. It works on the editor of the folder's
// core and receives the document (and what it edits) from its caller.

#include "editors/RouteMappingList.h"
#include "editors/ui/MappingListWindow.h"

class QCheckBox;

namespace editors {

class CRouteMappingWin : public MappingListWindow
{
    Q_OBJECT
public:
    explicit CRouteMappingWin(model::CDaventorDoc& doc, QWidget* parent = nullptr);
    RouteMappingList& List() { return m_list; }

public slots:
    void accept() override;

private:
    bool EditEntry(model::CXpt& entry, bool& changed) override;
    int CopyRow(int row) override;

    RouteMappingList m_list;
    QCheckBox* m_incSource = nullptr;
    QCheckBox* m_incDestination = nullptr;
};

} // namespace editors
