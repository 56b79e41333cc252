#pragma once
// The parallel interface window and the tally router window, opened from the special interface list.

#include <QDialog>

#include <array>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
namespace util {
class CColorButton;
}
namespace model {
class CDaventorDoc;
class CFrame;
class CParallelPort;
} // namespace model
namespace frames {
class CPInterfaceDlg;
class CTallyRouter;
} // namespace frames

namespace frames {

// Each edits a working copy of the record and writes it back only on OK. True for OK.
bool EditParallelInterface(model::CDaventorDoc& doc, model::CParallelPort& record, bool isNew, QWidget* parent);
bool EditTallyRouter(model::CDaventorDoc& doc, model::CFrame& record, bool isNew, QWidget* parent);

// The "Port Definition" page in a sheet of its own. OK leaves only when the page accepts its values; the
// caller stores them.
class ParallelInterfaceDialog : public QDialog
{
    Q_OBJECT
public:
    ParallelInterfaceDialog(CPInterfaceDlg& page, QWidget* parent);
    void accept() override;

private:
    void Load();
    void Store();
    void ShowPort(bool opening);
    void ShowGroup();
    void ShowEntry();
    void DrawKey(int key, bool opening);
    void ShowSelectedKey();
    void OnKeyFocus(util::CColorButton* button);
    void OnKeyPressed(util::CColorButton* button, int code);
    void OnLineChosen(int line);
    int KeyIndex(const util::CColorButton* button) const;

    CPInterfaceDlg& m_page;
    QLineEdit* m_name;
    QLineEdit* m_address;
    QLineEdit* m_description;
    QLineEdit* m_header;
    QComboBox* m_port;
    QComboBox* m_panel;
    QComboBox* m_use;
    QComboBox* m_group;
    QComboBox* m_groupDestination;
    QComboBox* m_check;
    QListWidget* m_levels;
    QComboBox* m_sources;
    QComboBox* m_destinations;
    QComboBox* m_salvos;
    QLineEdit* m_number;
    QLabel* m_numberLabel;
    std::array<util::CColorButton*, 16> m_keys{};
    bool m_loading = false;
};

class TallyRouterDialog : public QDialog
{
    Q_OBJECT
public:
    TallyRouterDialog(CTallyRouter& dialog, QWidget* parent);
    void accept() override;

private:
    void Load();
    void Store();
    void ShowLevelControls();
    void ShowOutputList();
    void DrawKeys(int first, int last);
    void SelectKeyLine(int key);
    void OnKeyFocus(util::CColorButton* button);
    void OnKeyPressed(util::CColorButton* button, int code);
    int KeyIndex(const util::CColorButton* button) const;
    QComboBox* ListCombo(int list) const;

    CTallyRouter& m_dialog;
    QLineEdit* m_address;
    QLineEdit* m_name;
    QLineEdit* m_description;
    QLineEdit* m_header;
    QComboBox* m_level;
    QComboBox* m_inputPort;
    QComboBox* m_inputLevel;
    QLabel* m_inputLevelLabel;
    QComboBox* m_outputPort;
    QComboBox* m_outputType;
    QComboBox* m_outputLevel;
    QLabel* m_outputLevelLabel;
    QLineEdit* m_depth;
    QCheckBox* m_advanced;
    QCheckBox* m_hopping;
    QComboBox* m_inputDestinations;
    QComboBox* m_outputDestinations;
    QComboBox* m_outputSources;
    std::array<util::CColorButton*, 24> m_keys{};
    std::array<QLineEdit*, 16> m_cells{};
    bool m_loading = false;
};

} // namespace frames
