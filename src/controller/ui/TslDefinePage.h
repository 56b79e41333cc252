/*
 * Declares one page of a port's settings sheet that edits a list of UMD definitions. The page
 * holds its own CTslDefine, and `Prop()` hands that same object to the sheet. The list and the
 * per-definition fields work on it. Each definition has a left and a right display, and each
 * display is edited through its own set of `DisplayControls`.
 */
#pragma once
// "UMD Settings": the under-monitor display definitions of a display protocol's port, one page of the port's
// settings sheet.

#include "controller/TslDefine.h"
#include "controller/ui/PortSettingsSheet.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace controller {

class CTslDefinePage : public PortSettingsPageWidget
{
    Q_OBJECT
public:
    CTslDefinePage(const std::string& tag, model::CDaventorDoc& doc, QWidget* parent = nullptr);

    // Returns the page's own `m_page`, so the sheet and `List()` both reach the same definitions.
    CPortProp& Prop() override { return m_page; }
    UmdDefinitionList& List() { return m_page.List(); }
    QString PageTitle() const override { return QStringLiteral("UMD Settings"); }
    void InitPage() override;
    bool ApplyPage() override;

    // Returns `m_selected`, which is -1 until a definition has been chosen.
    int Selected() const { return m_selected; }
    void SelectDefinition(int index);

public slots:
    void OnAdd();
    void OnRemove();
    void OnAddressCheck();
    void OnTallies(bool rightDisplay);

private:
    // The widgets for a single display of a definition. The page keeps one set for the left
    // display and one for the right, so `BuildDisplay`, `SetupDisplay` and `SaveDisplay` serve
    // both sides.
    struct DisplayControls
    {
        QComboBox* type = nullptr;
        QComboBox* mode = nullptr;
        QComboBox* index = nullptr;
        QComboBox* level = nullptr;
        QLineEdit* text = nullptr;
        QPushButton* tallies = nullptr;
    };
    void BuildDisplay(DisplayControls& c, const char* side);
    void ShowDefinition();
    void SetupDisplay(DisplayControls& c, const UmdDisplay& display, int hardware);
    void SaveDefinition();
    void SaveDisplay(const DisplayControls& c, UmdDisplay& display);
    void FillRows();
    void SortAndReselect();
    bool ReadNumber(QLineEdit* edit, int& value) const;

    model::CDaventorDoc& m_doc;
    CTslDefine m_page;
    UmdNames m_names;
    int m_selected = -1;
    bool m_loading = false;
    std::string m_lastRefused; // a refused value is not reported again until a change is accepted
    QListWidget* m_list;
    QPushButton* m_add;
    QPushButton* m_remove;
    QLineEdit* m_address;
    QLineEdit* m_slot;
    QLineEdit* m_channel;
    QComboBox* m_maxSlots;
    QComboBox* m_brightness;
    QComboBox* m_hardware;
    DisplayControls m_left, m_right;
};

} // namespace controller
