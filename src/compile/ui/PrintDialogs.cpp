/*
 * Holds the two print dialogs. CPrintOptionsDlg loads CPrintOptions from the profile, shows seven
 * section check boxes and five RGB colour rows, and writes them back on OK, while a font change
 * goes to the profile at once through chooseFont. CPrintPanelDlg lists the document's panels in
 * address order, with the local panels of kBrenikA frames after them. Each list item keeps a raw
 * panel pointer, which is checked against the document again before the panel is passed to the
 * print callback. Preview requests close or restart the preview owned by the parent widget and
 * move the dialog beside the view.
 */
#include "compile/ui/PrintDialogs.h"

#include "compile/ui/QtPrintDevice.h"
#include "framework/ui/DialogButtons.h"

#include "framework/Profile.h"
#include "framework/ui/QtText.h"
#include "model/DaventorDoc.h"
#include "model/Frame.h"
#include "model/Panel.h"
#include "model/PanelTypes.h"
#include "model/RecordHelpers.h"
#include "util/ui/ColumnList.h"
#include "util/ui/ScreenFit.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>
#include <cstdio>

using namespace fw;
using namespace model;
using namespace util;

namespace compile::print {
namespace {

// Returns false on cancel and leaves the font as it was. fixedOnly limits the dialog to monospaced
// fonts.
bool RunFontDialog(QFont& font, QWidget* parent, bool fixedOnly)
{
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(
        &ok, font, parent, QString(), fixedOnly ? QFontDialog::MonospacedFonts : QFontDialog::FontDialogOptions());
    if (ok) font = chosen;
    return ok;
}

// "Height" is kept in screen pixels, as the font dialog gave it (negative: the character height), "Size" in
// tenths of a point; weights are on the 100 to 900 scale.
double ScreenDpi()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchY() : 0.0;
    // Falls back to 96 when there is no primary screen or it reports no DPI.
    return dpi > 0.0 ? dpi : 96.0;
}

// Writes a chosen font in the profile's form: face, weight, height and the point size in tenths.
void WriteFont(fw::Profile& p, const char* section, const QFont& font)
{
    // A font sized in pixels has no point size (pointSizeF is -1), so the point size comes from
    // the pixels. For example, 16 px at 96 dpi is 12 pt, which is stored as Height -16 and Size
    // 120.
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 72.0 / ScreenDpi();
    p.WriteString(section, "Font", fw::FromQString(font.family()));
    p.WriteInt(section, "Weight", font.weight());
    p.WriteInt(section, "Height", -static_cast<int>(std::lround(points * ScreenDpi() / 72.0)));
    p.WriteInt(section, "Size", static_cast<int>(std::lround(points * 10)));
}

QFont ReadFont(const fw::Profile& p, const char* section, const char* face, int height)
{
    QFont font(fw::ToQString(p.GetString(section, "Font", face)));
    // The absolute value lets a negative (character) height and a positive one read the same way.
    // -16 at 96 dpi gives 12 pt, and 0 or a missing height gives 10 pt.
    const int pixels = std::abs(p.GetInt(section, "Height", height));
    font.setPointSizeF(pixels > 0 ? std::max(1.0, pixels * 72.0 / ScreenDpi()) : 10.0);
    font.setWeight(static_cast<QFont::Weight>(std::clamp(p.GetInt(section, "Weight", 500), 100, 900)));
    return font;
}

} // namespace

CPrintOptionsDlg::CPrintOptionsDlg(fw::Profile& profile, QWidget* parent)
    : QDialog(parent), m_profile(profile), m_options(CPrintOptions::Load(profile))
{
    FitToScreen(this);
    setWindowTitle("Printing Options");
    auto* layout = new QVBoxLayout(this);
    // The three arrays are parallel: index i ties a caption, an object name and an option field
    // together. accept() relies on the same order.
    const char* captions[7] = {"Frames",           "Panels", "Special Interfaces", "Sources", "Destinations",
                               "Inputs / Outputs", "Notes"};
    const char* names[7] = {"framesCheck",       "panelsCheck",      "interfacesCheck", "sourcesCheck",
                            "destinationsCheck", "connectionsCheck", "notesCheck"};
    bool* flags[7] = {&m_options.frames,       &m_options.panels,      &m_options.interfaces, &m_options.sources,
                      &m_options.destinations, &m_options.connections, &m_options.notes};
    for (int i = 0; i < 7; ++i) {
        m_flags[i] = new QCheckBox(captions[i], this);
        m_flags[i]->setObjectName(names[i]);
        m_flags[i]->setChecked(*flags[i]);
        layout->addWidget(m_flags[i]);
    }
    // Row c maps to m_options.colours[c], and k runs over R, G and B. A stored value outside 0 to
    // 255 is shown at the nearest end of that range.
    const char* groups[5] = {"Default Colour", "Source", "Destination", "Level", "Lock"};
    const char* keys[5] = {"default", "source", "destination", "level", "lock"};
    const char* rgb[3] = {"R", "G", "B"};
    for (int c = 0; c < 5; ++c) {
        auto* box = new QGroupBox(groups[c], this);
        auto* grid = new QGridLayout(box);
        for (int k = 0; k < 3; ++k) {
            grid->addWidget(new QLabel(rgb[k], box), 0, 2 * k);
            m_colours[c][k] = new QSpinBox(box);
            m_colours[c][k]->setRange(0, 255);
            m_colours[c][k]->setValue(std::clamp(m_options.colours[c][k], 0, 255));
            // Object names come out as, for example, "sourceGEdit".
            m_colours[c][k]->setObjectName(QString("%1%2Edit").arg(keys[c], rgb[k]));
            grid->addWidget(m_colours[c][k], 0, 2 * k + 1);
        }
        layout->addWidget(box);
    }
    auto* fontRow = new QHBoxLayout;
    m_fontName = new QLabel(this);
    m_fontName->setObjectName("fontNameLabel");
    m_fontSize = new QLabel(this);
    m_fontSize->setObjectName("fontSizeLabel");
    auto* change = new QPushButton("Change", this);
    change->setObjectName("changeFontButton");
    fontRow->addWidget(m_fontName);
    fontRow->addWidget(m_fontSize);
    fontRow->addWidget(change);
    layout->addLayout(fontRow);
    auto* buttons = fw::OkCancelButtons(this);
    layout->addWidget(buttons);
    connect(change, &QPushButton::clicked, this, [this] { OnChangeFont(); });
    // By default only monospaced fonts are offered, and tests can replace this chooser.
    chooseFont = [this](QFont& f) { return RunFontDialog(f, this, true); };
    ShowFont();
}

void CPrintOptionsDlg::ShowFont()
{
    m_fontName->setText(fw::ToQString(m_profile.GetString("Options", "Font", "Courier")));
    // Size is kept in tenths of a point, and integer division drops the tenth, so 125 shows as
    // "12".
    m_fontSize->setText(QString::number(m_profile.GetInt("Options", "Size", 15) / 10));
}

void CPrintOptionsDlg::OnChangeFont()
{
    QFont font = ReadFont(m_profile, "Options", "Courier", 12);
    // If there is no chooser or the user cancels, the profile is left untouched.
    if (!chooseFont || !chooseFont(font)) return;
    WriteFont(m_profile, "Options", font);
    ShowFont();
}

// Copies the widgets back into m_options in the constructor's order and saves them before closing.
// Cancel saves nothing, but a font chosen with "Change" has already been written.
void CPrintOptionsDlg::accept()
{
    bool* flags[7] = {&m_options.frames,       &m_options.panels,      &m_options.interfaces, &m_options.sources,
                      &m_options.destinations, &m_options.connections, &m_options.notes};
    for (int i = 0; i < 7; ++i)
        *flags[i] = m_flags[i]->isChecked();
    for (int c = 0; c < 5; ++c)
        for (int k = 0; k < 3; ++k)
            m_options.colours[c][k] = m_colours[c][k]->value();
    m_options.Save(m_profile);
    QDialog::accept();
}

std::string PanelItemText(const CPanel& panel)
{
    char address[8];
    // Only the low byte of the address is shown, so 0x1A3 appears as "0xA3".
    std::snprintf(address, sizeof address, "0x%2.2X", panel.address & 0xFF);
    return model::records::FormatDeviceLine(panel.model, panel.name, address);
}

CPrintPanelDlg::CPrintPanelDlg(PrintFn print, QWidget* parent) : QDialog(parent), m_print(std::move(print))
{
    FitToScreen(this);
    setWindowTitle("Print Panel Legends");
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    m_list = new CColumnList({{"Part Number", 16}, {"Name", 21}, {"Address", 10}}, this);
    m_list->setObjectName("panelList");
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    layout->addWidget(m_list);
    auto* row = new QHBoxLayout;
    // Makes a named button in the row and returns it, so it can be connected in the same
    // statement.
    auto add = [&](const char* text, const char* name) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        row->addWidget(b);
        return b;
    };
    connect(add("&Print", "printButton"), &QPushButton::clicked, this, [this] { OnPrint(false); });
    connect(add("Pre&view", "previewButton"), &QPushButton::clicked, this, [this] { OnPrint(true); });
    connect(add("Legend &Font", "legendFontButton"), &QPushButton::clicked, this, [this] { OnLegendFont(); });
    // Close only accepts, which hides the dialog. It is not destroyed.
    connect(add("&Close Dialog", "closeButton"), &QPushButton::clicked, this, &QDialog::accept);
    layout->addLayout(row);
    chooseFont = [this](QFont& f) { return RunFontDialog(f, this, false); };
}

// Inserts the item before the first one whose address key is larger, which keeps the list in
// ascending order. A panel with an equal address goes after the existing ones. UserRole holds the
// panel pointer and UserRole + 1 holds the sort key.
void CPrintPanelDlg::AddPanelItem(const CPanel& panel, const QString& text, int address)
{
    int row = m_list->count();
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->item(i)->data(Qt::UserRole + 1).toInt() > address) {
            row = i;
            break;
        }
    auto* item = new QListWidgetItem(text);
    item->setData(Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(&panel)));
    item->setData(Qt::UserRole + 1, address);
    m_list->insertItem(row, item);
}

void CPrintPanelDlg::FillPanelList(const CDaventorDoc& doc)
{
    m_doc = &doc;
    m_list->clear();
    for (const auto& p : doc.Panels())
        AddPanelItem(*p, fw::ToQString(PanelItemText(*p)), p->address);
    // Local panels are appended after all addressed panels. They are labelled "Local Panel" and
    // given the key 0x10000.
    for (const auto& f : doc.Frames())
        if (f->m_localPanelType == panel_type::kBrenikA) {
            const std::string text =
                model::records::FormatDeviceLine(f->m_localPanel.model, f->m_localPanel.name, "Local Panel");
            auto* item = new QListWidgetItem(fw::ToQString(text));
            item->setData(Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(&f->m_localPanel)));
            item->setData(Qt::UserRole + 1, 0x10000);
            m_list->addItem(item);
        }
}

// Compares pointers only. A panel deleted since the list was filled, or a frame whose type is no
// longer kBrenikA, fails this check, so its stale pointer is dropped and never dereferenced.
bool CPrintPanelDlg::IsStillInDocument(const CPanel* panel) const
{
    if (!m_doc) return false;
    for (const auto& p : m_doc->Panels())
        if (p.get() == panel) return true;
    for (const auto& f : m_doc->Frames())
        if (f->m_localPanelType == panel_type::kBrenikA && &f->m_localPanel == panel) return true;
    return false;
}

std::vector<const CPanel*> CPrintPanelDlg::SelectedPanels() const
{
    std::vector<const CPanel*> out;
    // Stops after 64 accepted panels, and any later selections are ignored. Selected items that
    // fail the document check do not count toward the 64.
    for (int i = 0; i < m_list->count() && out.size() < 64; ++i)
        if (m_list->item(i)->isSelected()) {
            const auto* panel = reinterpret_cast<const CPanel*>(m_list->item(i)->data(Qt::UserRole).value<quintptr>());
            if (IsStillInDocument(panel)) out.push_back(panel);
        }
    return out;
}

// A plain print passes the panels on and returns. For a preview, any existing preview is closed
// before the callback runs, and the dialog is then moved sideways out of the new preview's way.
void CPrintPanelDlg::OnPrint(bool preview)
{
    auto panels = SelectedPanels();
    if (panels.empty() || !m_print) return;
    if (!preview) {
        m_print(std::move(panels), false);
        return;
    }
    QWidget* owner = parentWidget();
    ClosePreview(owner);
    m_print(std::move(panels), true);
    // Out of the preview's way: the dialog keeps its height, size and stacking and is not activated.
    const QRect desktop = screen() ? screen()->availableVirtualGeometry() : QRect();
    const QRect frame = frameGeometry();
    // If the function returns nullopt, the dialog does not overlap the view and stays where it is.
    if (const auto x = PlaceBesideView(frame, ViewRect(owner), desktop)) move(*x, frame.y());
}

// The legend font lives in the default profile's "Panel Printout" section, with Arial at height
// -13 as the default. After a change, any open preview is rebuilt so that it uses the new font.
void CPrintPanelDlg::OnLegendFont()
{
    fw::Profile& p = fw::Profile::Default();
    QFont font = ReadFont(p, "Panel Printout", "Arial", -13);
    if (!chooseFont || !chooseFont(font)) return;
    WriteFont(p, "Panel Printout", font);
    RestartPreview(parentWidget());
}

// The base call hides the dialog first, and then the preview it controls is closed as well.
void CPrintPanelDlg::accept()
{
    QDialog::accept();
    ClosePreview(parentWidget());
}

void CPrintPanelDlg::reject()
{
    QDialog::reject();
    ClosePreview(parentWidget());
}

// Example with a view at x 0 and width 1000, and a dialog at x 500 and width 300. On a 1920-wide
// desktop the dialog goes to 1000. On a 1200-wide desktop, 1300 does not fit and -300 is off the
// left edge, so the dialog goes to 1200 - 300 = 900.
std::optional<int> PlaceBesideView(const QRect& dialog, const QRect& view, const QRect& desktop)
{
    const int viewRight = view.x() + view.width();
    // Empty rectangles, or a dialog wholly to the left or right of the view, give no move.
    if (dialog.isEmpty() || view.isEmpty() || dialog.x() >= viewRight || dialog.x() + dialog.width() <= view.x())
        return std::nullopt;
    const int desktopRight = desktop.x() + desktop.width();
    if (viewRight + dialog.width() <= desktopRight) return viewRight;
    if (view.x() - dialog.width() >= desktop.x()) return view.x() - dialog.width();
    return desktopRight - dialog.width();
}

} // namespace compile::print
