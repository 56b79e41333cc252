#pragma once
// "Edit Crosspoint Mapping": one crosspoint mapping and its crosspoints. It works on the editor of the folder's core
// and receives the document (and what it edits) from its caller.

#include "editors/XptMappingList.h"

#include <QDialog>

#include <memory>

namespace model {
class CDaventorDoc;
}
namespace util {
class CHexEdit;
class CParsedEdit;
} // namespace util
namespace model {
class CXpt;
}
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace editors {

class CXptEdit : public QDialog
{
    Q_OBJECT
public:
    CXptEdit(model::CDaventorDoc& doc, model::CXpt& entry, QWidget* parent = nullptr);
    ~CXptEdit() override;
    XptMappingEntry& Entry() { return *m_entry; }
    bool Changed() const { return m_entry->Changed(); }

    // Selects the row (select true) and sets Next and Previous; the row, or -1 when it does not exist.
    int SelectCrosspointRow(int index, bool select);

public slots:
    void LoadCrosspoint();
    void OnNext();
    void OnPrevious();
    void OnAdd();
    void OnInsert();
    void OnDelete();
    void OnDefault();
    void OnFieldChange(int byteIndex);
    // Steps no control invokes: the selected crosspoint one row up / down.
    void MoveUp();
    void MoveDown();
    void accept() override;

private:
    uint32_t CrosspointFromFields() const;
    void FillRows(int select);
    void UpdateButtons();

    model::CDaventorDoc& m_doc;
    std::unique_ptr<XptMappingEntry> m_entry;
    bool m_loading = false;
    QLineEdit* m_description = nullptr;
    QComboBox *m_level = nullptr, *m_destination = nullptr, *m_source = nullptr;
    QListWidget* m_rows = nullptr;
    util::CHexEdit* m_address = nullptr;
    util::CParsedEdit *m_input = nullptr, *m_output = nullptr;
    QPushButton *m_previous = nullptr, *m_next = nullptr, *m_insert = nullptr, *m_delete = nullptr;
};

} // namespace editors
