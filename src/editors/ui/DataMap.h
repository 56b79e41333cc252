#pragma once
// "Data Mapping Table": the bytes of one data table. It works on the editor of the folder's core and receives the
// document (and what it edits) from its caller.

#include "editors/DataMapEditor.h"

#include <QDialog>

#include <memory>

namespace model {
class CDaventorDoc;
class CDataTable;
} // namespace model
namespace util {
class CParsedEdit;
}
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace editors {

class CDataMap : public QDialog
{
    Q_OBJECT
public:
    // position: the table's place among the document's data tables (it gives the title).
    CDataMap(model::CDaventorDoc& doc, model::CDataTable& table, int position, QWidget* parent = nullptr);
    ~CDataMap() override;
    DataMapEditor& Editor() { return *m_editor; }
    bool Changed() const { return m_editor->Changed(); }

    int InsertByte(uint8_t value, int position);
    void RemoveByte(int position);
    void ShowByte(int position);

public slots:
    void OnByteChange();
    void OnValueEdited();
    void OnAdd();
    void OnInsert();
    void OnDelete();
    void accept() override;

private:
    void RebuildRowsFrom(int row);
    void AfterRun();
    int ByteNumber() const;

    model::CDaventorDoc& m_doc;
    std::unique_ptr<DataMapEditor> m_editor;
    QLineEdit* m_description = nullptr;
    util::CParsedEdit *m_byte = nullptr, *m_value = nullptr;
    QListWidget* m_rows = nullptr;
    QLabel* m_count = nullptr;
    QPushButton *m_insert = nullptr, *m_delete = nullptr;
};

} // namespace editors
