#pragma once
// The settings sheet of a controller port or TCP/IP connection: the "Common Settings" page of every protocol
// with settings, after the UMD definitions page for the display protocols. Pages are set up when first shown;
// only pages that were shown rebuild their lines, the others put back what they took.

#include "controller/PortSettings.h"

#include <QDialog>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace model {
class CDaventorDoc;
}
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;

namespace controller {

// A page of the settings sheet over a CPortProp.
class PortSettingsPageWidget : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
    virtual CPortProp& Prop() = 0;
    virtual QString PageTitle() const = 0;
    // Fills the controls; called once, when the page is first shown.
    virtual void InitPage() = 0;
    // Validates the controls and takes their values; false keeps the sheet open.
    virtual bool ApplyPage() = 0;
};

class CPortStdConPage : public PortSettingsPageWidget
{
    Q_OBJECT
public:
    CPortStdConPage(model::CDaventorDoc& doc, QWidget* parent = nullptr);

    CPortProp& Prop() override { return m_page; }
    CPortStdCon& Settings() { return m_page; }
    QString PageTitle() const override { return QStringLiteral("Common Settings"); }
    void InitPage() override;
    bool ApplyPage() override;

private:
    model::CDaventorDoc& m_doc;
    CPortStdCon m_page;
    QLineEdit* m_refreshRate;
    QComboBox* m_refreshStart;
    QComboBox* m_refreshEnd;
    QLineEdit* m_refreshLevels;
    QLineEdit* m_sourceOffset;
    QLineEdit* m_destinationOffset;
    QLineEdit* m_levelMap;
    QCheckBox* m_protocolControl;
    QPlainTextEdit* m_extraInformation;
};

class CPortSettingsSheet : public QDialog
{
    Q_OBJECT
public:
    // Builds the pages for the protocol and lets each claim its lines from `lines` (the UMD page first).
    CPortSettingsSheet(model::CDaventorDoc& doc, const std::string& label, const std::string& tag,
                       std::vector<std::string>& lines, QWidget* parent = nullptr);

    void accept() override;
    // Every page puts its lines back (the standard page first), told whether the sheet closed with OK; at most
    // 300 lines are kept.
    void StoreLines(bool ok);

    CPortStdConPage* StandardPage() { return m_standard; }
    QTabWidget* Tabs() { return m_tabs; }

private:
    void ShowPage(int index);

    std::vector<std::string>& m_lines;
    QTabWidget* m_tabs;
    std::vector<PortSettingsPageWidget*> m_pages; // in sheet order
    std::vector<bool> m_shown;
    CPortStdConPage* m_standard = nullptr;
    PortSettingsPageWidget* m_umd = nullptr;
};

} // namespace controller
