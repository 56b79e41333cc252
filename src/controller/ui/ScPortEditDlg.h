#pragma once
// "Ordel Port Editor": one controller port or TCP/IP connection of the port table. The table changes only when
// the editor closes with OK; a Server click or a settings sheet accepted before a Cancel leave it as it was.

#include <QDialog>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace model {
class CDaventorDoc;
}
namespace controller {
class CScPortTable;
}
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace controller {
class CPortSettingsSheet;
}

namespace controller {

class CScPortEditDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kAddIndex = -1;
    static constexpr size_t kNameChars = 10;

    // editIndex: -1 to add, a port index, or a TCP slot number with CScPortTable::kTcpFlag.
    CScPortEditDlg(model::CDaventorDoc& doc, CScPortTable& table, int editIndex, QWidget* parent = nullptr);

    void accept() override;

    // Shows the settings sheet; true when it closed with OK. Tests replace it.
    using SheetRunner = std::function<bool(controller::CPortSettingsSheet& sheet)>;
    void SetSheetRunner(SheetRunner runner) { m_runSheet = std::move(runner); }

    void OnPortChanged();
    void OnProtocolClosed();
    void OnLineChanged();
    void OnServerClicked();
    void OnConfigure();

private:
    void FillPortCombo();
    bool IsTcpEntry() const;
    int EntryData() const;
    void FillLineCombo(const QStringList& items, int select, bool enabled);
    void FillPinoutCombo(const QStringList& items, int select, bool enabled);
    void SelectText(QComboBox* combo, const QString& text);
    std::vector<std::string> EntryLines(int data) const;

    model::CDaventorDoc& m_doc;
    CScPortTable& m_table;
    int m_editIndex;
    int m_server = 1; // the shown connection's server flag, written to the table on OK
    std::map<int, std::vector<std::string>> m_pendingLines; // settings accepted in the sheet, by entry
    SheetRunner m_runSheet;

    QComboBox* m_port;
    QLineEdit* m_name;
    QComboBox* m_protocol;
    QComboBox* m_baud;
    QComboBox* m_parity;
    QComboBox* m_dataBits;
    QComboBox* m_stopBits;
    QComboBox* m_line;
    QComboBox* m_pinout;
    QCheckBox* m_serverCheck;
    QLineEdit* m_tcpPort;
    QLineEdit* m_address;
    QLabel* m_tcpPortLabel;
    QLabel* m_addressLabel;
    QPushButton* m_configure;
    std::vector<QWidget*> m_serialRows; // the six serial combos and their labels
};

} // namespace controller
