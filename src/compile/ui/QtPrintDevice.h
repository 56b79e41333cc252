#pragma once
// The printouts' device on a QPainter (printer, preview or PDF), and the print, preview and PDF runs of the
// system setup and the panel legend sheets.

#include "compile/print/PanelLegend.h"
#include "compile/print/SystemSetupPrint.h"

#include <QFont>
#include <QPainter>
#include <QRect>

#include <vector>

namespace model {
class CDaventorDoc;
class CPanel;
} // namespace model
class QPrinter;
class QWidget;

namespace compile::print {

class QtPrintDevice final : public PrintDevice
{
public:
    QtPrintDevice(QPainter& painter, const QFont& printing, const QFont& panelPrinting);
    int DpiX() const override;
    int DpiY() const override;
    void SelectFont(Font font) override;
    int LineHeight() const override;
    int TextWidth(const std::string& text) const override;
    void DrawText(int x, int y, const std::string& text) override;
    void DrawLine(int x1, int y1, int x2, int y2) override;
    void SetTextColor(uint32_t rgb) override;

private:
    QPainter& m_painter;
    QFont m_fonts[2];
};

// The two printing fonts for a printer, from profile "Options" and "Panel Printout" ("Size" in tenths of a
// point, default 100; "Weight" 500; faces "Courier" and "Arial").
QFont MakePrintingFont(const fw::Profile& profile);
QFont MakePanelPrintingFont(const fw::Profile& profile);

// What one print run prints: the system setup, or the legend sheets of these panels.
struct PrintRequest
{
    const model::CDaventorDoc* doc = nullptr;
    SetupPrintJob job;
    std::vector<const model::CPanel*> legendPanels; // non-empty: a legend print
    LegendSettings legend;
    QFont printing, panelPrinting;
};

// A request for the document with the profile's options, fonts and colours as they are now.
PrintRequest MakeRequest(const model::CDaventorDoc& doc, const std::string& programVersion,
                         std::vector<const model::CPanel*> legendPanels = {});

// Renders every page on the printer (which must be set up); the number of pages printed.
int Render(QPrinter& printer, const PrintRequest& request);
// The print dialog, then the printout; false when cancelled.
bool PrintWithDialog(const PrintRequest& request, QWidget* parent);
// The preview stands in the owner's view: a window over the view that stays open beside the owner's other
// windows (the panel legend list among them) until it is closed. An owner shows one preview at a time: a preview
// already showing is closed first. The legend panels are copied, so editing the document cannot pull them away.
void ShowPreview(const PrintRequest& request, QWidget* owner);
bool IsPreviewShowing(const QWidget* owner);
// Closes the owner's preview when one is showing.
void ClosePreview(QWidget* owner);
// Closes a showing preview and starts it again with the fonts, colours and options the profile holds now; false
// when none was showing.
bool RestartPreview(QWidget* owner);
// Where the owner's view is on the desktop: a main window's central widget, else the owner itself.
QRect ViewRect(const QWidget* owner);
// Writes the printout as a PDF file; the number of pages, 0 on failure.
int PrintToPdf(const PrintRequest& request, const std::string& path);

} // namespace compile::print
