/*
 * Does the Qt side of printing. QtPrintDevice wraps a QPainter in the device calls used by
 * PrintSystemSetup and PrintLegend, and the font makers read the printing and legend fonts from
 * the profile. MakeRequest bundles the document, job, legend panels, legend settings and fonts.
 * Render lays these out as pages on any QPrinter. The preview window is a named child of its
 * owner, which lets ShowPreview, ClosePreview and RestartPreview find and replace it, and it keeps
 * its own copies of the legend panels.
 */
#include "compile/ui/QtPrintDevice.h"

#include "framework/Profile.h"
#include "framework/ui/QtText.h"
#include "model/DaventorDoc.h"
#include "model/Panel.h"
#include "util/ui/ScreenFit.h"

#include <QFontMetrics>
#include <QMainWindow>
#include <QPaintDevice>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <cstdlib>
#include <memory>

using namespace fw;
using namespace model;
using namespace util;

namespace compile::print {

// m_fonts[0] is the printing font and m_fonts[1] the panel-legend font. A width-0 pen is cosmetic,
// one device pixel wide.
QtPrintDevice::QtPrintDevice(QPainter& painter, const QFont& printing, const QFont& panelPrinting)
    : m_painter(painter), m_fonts{printing, panelPrinting}
{
    m_painter.setFont(m_fonts[0]);
    m_painter.setPen(QPen(Qt::black, 0));
    m_painter.setBackground(Qt::white);
}

int QtPrintDevice::DpiX() const
{
    return m_painter.device()->logicalDpiX();
}
int QtPrintDevice::DpiY() const
{
    return m_painter.device()->logicalDpiY();
}

void QtPrintDevice::SelectFont(Font font)
{
    m_painter.setFont(m_fonts[font == Font::Printing ? 0 : 1]);
}

// A line's pitch is the font height plus its leading.
int QtPrintDevice::LineHeight() const
{
    const QFontMetrics fm = m_painter.fontMetrics();
    return fm.height() + fm.leading();
}

int QtPrintDevice::TextWidth(const std::string& text) const
{
    return m_painter.fontMetrics().horizontalAdvance(fw::ToQString(text));
}

// y is the top of the text line, while drawText takes the baseline, so the ascent is added.
void QtPrintDevice::DrawText(int x, int y, const std::string& text)
{
    m_painter.drawText(x, y + m_painter.fontMetrics().ascent(), fw::ToQString(text));
}

void QtPrintDevice::DrawLine(int x1, int y1, int x2, int y2)
{
    // Lines are always drawn black, and the pen is restored afterwards so the colour set by
    // SetTextColor stays in effect for text.
    const QPen keep = m_painter.pen();
    m_painter.setPen(QPen(Qt::black, 0));
    m_painter.drawLine(x1, y1, x2, y2);
    m_painter.setPen(keep);
}

void QtPrintDevice::SetTextColor(uint32_t rgb)
{
    // Red is in the low byte: 0x0000FF is red and 0xFF0000 is blue.
    m_painter.setPen(QPen(QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF), 0));
}

namespace {

QFont MakeFont(const fw::Profile& p, const char* section, const char* face, int defaultWeight)
{
    // The face name is cut to 31 characters.
    QFont font(QString::fromStdString(p.GetString(section, "Font", face).substr(0, 31)));
    // Size is in tenths of a point and is at least 1. The default of 100 gives 10 pt, and 0 gives
    // 0.1 pt.
    const int size = std::abs(p.GetInt(section, "Size", 100));
    font.setPointSizeF(std::max(1, size) / 10.0);
    // The profile keeps the platform's weights (100 to 900).
    font.setWeight(static_cast<QFont::Weight>(std::clamp(p.GetInt(section, "Weight", defaultWeight), 100, 900)));
    return font;
}

} // namespace

QFont MakePrintingFont(const fw::Profile& profile)
{
    QFont f = MakeFont(profile, "Options", "Courier", 500);
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    return f;
}

QFont MakePanelPrintingFont(const fw::Profile& profile)
{
    return MakeFont(profile, "Panel Printout", "Arial", 500);
}

PrintRequest MakeRequest(const CDaventorDoc& doc, const std::string& programVersion,
                         std::vector<const CPanel*> legendPanels)
{
    PrintRequest r;
    r.doc = &doc;
    r.job = MakeCurrentJob(programVersion);
    // At most 64 legend panels are printed, and any beyond that are dropped.
    if (legendPanels.size() > 64) legendPanels.resize(64);
    r.legendPanels = std::move(legendPanels);
    const fw::Profile& profile = fw::Profile::Default();
    r.legend = LegendSettings::Load(profile);
    r.printing = MakePrintingFont(profile);
    r.panelPrinting = MakePanelPrintingFont(profile);
    return r;
}

// Returns the page count, or 0 when there is no document or the painter cannot begin on the
// printer.
int Render(QPrinter& printer, const PrintRequest& request)
{
    if (!request.doc) return 0;
    QPainter painter;
    if (!painter.begin(&printer)) return 0;
    QtPrintDevice device(painter, request.printing, request.panelPrinting);
    // The drawing area starts at the origin and is as wide and tall as the printable area in
    // device pixels.
    const QRect paint = printer.pageLayout().paintRectPixels(printer.resolution());
    const Rect drawRect{0, 0, paint.width(), paint.height()};

    int pages = 0;
    if (request.legendPanels.empty()) {
        PrintInfo info;
        info.drawRect = drawRect;
        // A counting pass lets PrintSystemSetup set lastPage, and at least one page is printed.
        // Each page is then drawn from a copy of that info, with currentPage set.
        info.currentPage = PrintInfo::kCountingPage;
        PrintSystemSetup(*request.doc, request.job, &device, &info, nullptr);
        pages = std::max(1, info.lastPage);
        for (int page = 1; page <= pages; ++page) {
            if (page > 1) printer.newPage();
            PrintInfo one = info;
            one.currentPage = page;
            PrintSystemSetup(*request.doc, request.job, &device, &one, nullptr);
        }
    } else {
        // Each sheet goes on the page where it starts; a sheet whose layout would reach the bottom starts a page.
        device.SelectFont(Font::Printing);
        const int lineHeight = device.LineHeight();
        struct Placed
        {
            const CPanel* panel;
            int page;
            Rect position;
        };
        std::vector<Placed> placed;
        int page = 1;
        Rect current = drawRect;
        for (const CPanel* panel : request.legendPanels) {
            int x = current.left, y = current.top;
            // This first pass only measures where the sheet would end if it started at the current
            // position. If it would reach the bottom and the page already holds something, the
            // sheet starts a new page. A sheet that is too tall even at the top of a page stays
            // there.
            panel->AdvanceLegendPosition(device.DpiX(), device.DpiY(), lineHeight, drawRect.left, drawRect.right, x, y);
            if (y >= drawRect.bottom && current.top > drawRect.top) {
                ++page;
                current = drawRect;
            }
            placed.push_back({panel, page, current});
            x = current.left;
            y = current.top;
            // The sheet is measured again from its final start, and the next sheet begins where
            // this one ends.
            panel->AdvanceLegendPosition(device.DpiX(), device.DpiY(), lineHeight, drawRect.left, drawRect.right, x, y);
            current.top = y;
        }
        pages = page;
        for (int p = 1; p <= pages; ++p) {
            if (p > 1) printer.newPage();
            for (Placed& item : placed)
                if (item.page == p) {
                    // A copy is passed so that PrintLegend can move it without changing the
                    // recorded placement.
                    Rect pos = item.position;
                    PrintLegend(*item.panel, *request.doc, request.legend, device, drawRect, pos);
                }
        }
    }
    painter.end();
    return pages;
}

// Returns true only when the user accepts the dialog and at least one page is rendered.
bool PrintWithDialog(const PrintRequest& request, QWidget* parent)
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted) return false;
    return Render(printer, request) > 0;
}

namespace {

const char* const kPreviewName = "printPreview";

// Owns the printer it shows, the request and the copies of the legend panels.
struct PreviewPrinter
{
    QPrinter m_printer{QPrinter::HighResolution};
};

class PreviewWindow final : private PreviewPrinter, public QPrintPreviewDialog
{
public:
    PreviewWindow(const PrintRequest& request, QWidget* owner)
        : QPrintPreviewDialog(&m_printer, owner), m_request(request)
    {
        setObjectName(kPreviewName);
        FitToScreen(this);
        // The preview prints its own copies of the panels, including optionLines, so later edits
        // or deletions in the document do not reach it.
        m_request.legendPanels.clear();
        for (const CPanel* panel : request.legendPanels) {
            auto copy = std::make_unique<CPanel>();
            copy->CopyFrom(*panel);
            copy->optionLines = panel->optionLines;
            m_request.legendPanels.push_back(copy.get());
            m_panels.push_back(std::move(copy));
        }
        // Each repaint of the preview renders the whole request again.
        connect(this, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* p) { Render(*p, m_request); });
        // Closed by its own window controls or by ClosePreview: either way it is gone from its owner at once.
        connect(this, &QDialog::finished, this, [this] { Discard(); });
    }

    const PrintRequest& Request() const { return m_request; }

    void Discard()
    {
        // Clearing the name hides the window from FindPreview straight away, while the actual
        // deletion waits for the event loop.
        setObjectName(QString());
        hide();
        deleteLater();
    }

private:
    PrintRequest m_request;
    std::vector<std::unique_ptr<CPanel>> m_panels;
};

PreviewWindow* FindPreview(const QWidget* owner)
{
    if (!owner) return nullptr;
    // Only direct children with the preview's object name are found.
    return owner->findChild<PreviewWindow*>(kPreviewName, Qt::FindDirectChildrenOnly);
}

} // namespace

QRect ViewRect(const QWidget* owner)
{
    if (!owner) return {};
    const QWidget* view = owner;
    // For a main window the view is its central widget. A top-level window uses its frame, and any
    // other widget is mapped to global coordinates.
    if (const auto* main = qobject_cast<const QMainWindow*>(owner); main && main->centralWidget())
        view = main->centralWidget();
    if (view->isWindow()) return view->frameGeometry();
    return QRect(view->mapToGlobal(QPoint(0, 0)), view->size());
}

void ShowPreview(const PrintRequest& request, QWidget* owner)
{
    ClosePreview(owner);
    auto* preview = new PreviewWindow(request, owner);
    if (owner) {
        const QRect view = ViewRect(owner);
        // The preview covers the view, but is never smaller than its own minimum size hint.
        preview->resize(view.size().expandedTo(preview->minimumSizeHint()));
        preview->move(view.topLeft());
    }
    preview->show();
}

bool IsPreviewShowing(const QWidget* owner)
{
    return FindPreview(owner) != nullptr;
}

void ClosePreview(QWidget* owner)
{
    if (PreviewWindow* preview = FindPreview(owner)) preview->Discard();
}

bool RestartPreview(QWidget* owner)
{
    PreviewWindow* preview = FindPreview(owner);
    if (!preview) return false;
    const PrintRequest& old = preview->Request();
    if (!old.doc) return false;
    // The document, program version, job profile and the old preview's panel copies are kept,
    // while fonts and legend settings are read from the profile again.
    PrintRequest request = MakeRequest(*old.doc, old.job.programVersion, old.legendPanels);
    request.job.profile = old.job.profile;
    ShowPreview(request, owner); // copies the panels before the old preview lets its copies go
    return true;
}

// Returns the number of pages written, or 0 when nothing could be rendered.
int PrintToPdf(const PrintRequest& request, const std::string& path)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(fw::PathToQString(path));
    return Render(printer, request);
}

} // namespace compile::print
