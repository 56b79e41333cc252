#pragma once
// "Printing Options" and the modeless "Print Panel Legends" dialog.

#include "compile/print/SystemSetupPrint.h"

#include <QDialog>
#include <QRect>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace model {
class CDaventorDoc;
class CPanel;
} // namespace model
class QCheckBox;
class QLabel;
class QListWidget;
class QSpinBox;

namespace fw {
class Profile;
}

namespace compile::print {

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
// commands. The parent is the main window whose view the preview stands in (ShowPreview's owner). Hidden, not
// destroyed, on Close; closing it also closes the preview.
class CPrintPanelDlg : public QDialog
{
public:
    using PrintFn = std::function<void(std::vector<const model::CPanel*> panels, bool preview)>;
    CPrintPanelDlg(PrintFn print, QWidget* parent = nullptr);
    void FillPanelList(const model::CDaventorDoc& doc);
    // The selected panels that the document still holds (the list stays open while the document is edited).
    std::vector<const model::CPanel*> SelectedPanels() const;

    void accept() override;
    void reject() override;

    std::function<bool(QFont&)> chooseFont;

private:
    void AddPanelItem(const model::CPanel& panel, const QString& text, int address);
    void OnPrint(bool preview);
    void OnLegendFont();
    bool IsStillInDocument(const model::CPanel* panel) const;

    PrintFn m_print;
    QListWidget* m_list = nullptr;
    const model::CDaventorDoc* m_doc = nullptr;
};

// The new left edge of a dialog that overlaps the view horizontally: just right of the view when it fits on the
// desktop there, else just left of it when there is room, else against the desktop's right edge; nullopt when
// it does not overlap the view.
std::optional<int> PlaceBesideView(const QRect& dialog, const QRect& view, const QRect& desktop);

// The item text of a panel: "%-15s\t%-20s\t0x%2.2X".
std::string PanelItemText(const model::CPanel& panel);

} // namespace compile::print
