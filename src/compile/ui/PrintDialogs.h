#pragma once
// "Printing Options" and the modeless "Print Panel Legends" dialog.

#include "compile/print/SystemSetupPrint.h"

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class CDaventorDoc;
class CPanel;
class QCheckBox;
class QLabel;
class QListWidget;
class QSpinBox;

namespace fw {
class Profile;
}

namespace print {

// The section flags, the five legend colours and the printing font. OK writes the flags and colours; the font
// is written at once by "Change".
class CPrintOptionsDlg : public QDialog
{
public:
    CPrintOptionsDlg(fw::Profile& profile, QWidget* parent = nullptr);
    void accept() override;

    // Seam for tests: the font dialog; returns false when cancelled.
    std::function<bool(QFont&)> chooseFont;

private:
    void OnChangeFont();
    void ShowFont();

    fw::Profile& m_profile;
    CPrintOptions m_options;
    QCheckBox* m_flags[7] = {};
    QSpinBox* m_colours[5][3] = {};
    QLabel* m_fontName = nullptr;
    QLabel* m_fontSize = nullptr;
};

// Lists the document's panels; Print and Preview hand the selected ones (at most 64) to the caller's print
// commands. Hidden, not destroyed, on Close.
class CPrintPanelDlg : public QDialog
{
public:
    using PrintFn = std::function<void(std::vector<const CPanel*> panels, bool preview)>;
    CPrintPanelDlg(PrintFn print, QWidget* parent = nullptr);
    void FillPanelList(const CDaventorDoc& doc);
    std::vector<const CPanel*> SelectedPanels() const;

    std::function<bool(QFont&)> chooseFont;

private:
    void AddPanelItem(const CPanel& panel, const QString& text, int address);
    void OnPrint(bool preview);
    void OnLegendFont();

    PrintFn m_print;
    QListWidget* m_list = nullptr;
};

// The item text of a panel: "%-15s\t%-20s\t0x%2.2X".
std::string PanelItemText(const CPanel& panel);

} // namespace print
