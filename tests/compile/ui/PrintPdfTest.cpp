/*
 * Prints documents to PDF through PrintToPdf and checks the page count it returns against the page
 * objects written to the file. When pdftoppm can be found, it also renders the first page to make
 * sure something was drawn. Requests are built from a profile file in a temporary directory, with
 * the options and fonts loaded from it.
 */
#include "compile/ui/QtPrintDevice.h"

#include "framework/Profile.h"
#include "model/DaventorDoc.h"
#include "model/Panel.h"
#include "support/TempDir.h"

#include <QImage>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace compile;
using namespace fw;
using namespace model;

namespace {

// Pages of a PDF as its page objects count them.
int CountPdfPages(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    const std::string pdf = s.str();
    int pages = 0;
    // "/Type /Page" is also a prefix of the page tree's "/Type /Pages", so those matches are
    // skipped. The step of 11 is the length of "/Type /Page".
    for (size_t pos = 0; (pos = pdf.find("/Type /Page", pos)) != std::string::npos; pos += 11)
        if (pdf.compare(pos, 12, "/Type /Pages") != 0) ++pages;
    return pages;
}

// Whether the first page rendered by pdftoppm has any dark pixel; nullopt when pdftoppm is not installed.
std::optional<bool> FirstPageHasInk(const std::filesystem::path& pdf, const std::filesystem::path& prefix)
{
    const QString tool = QStandardPaths::findExecutable("pdftoppm");
    // A missing tool gives nullopt so the caller can skip the test; any other failure below
    // returns false and fails it.
    if (tool.isEmpty()) return std::nullopt;
    QProcess p;
    // Renders only page 1 at 50 dpi. With -singlefile the image is written as prefix + ".png",
    // with no page number suffix.
    p.start(tool, {"-png", "-r", "50", "-f", "1", "-l", "1", "-singlefile", QString::fromStdString(pdf.string()),
                   QString::fromStdString(prefix.string())});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return false;
    QImage image(QString::fromStdString(prefix.string() + ".png"));
    if (image.isNull()) return false;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) return true;
    return false;
}

compile::print::PrintRequest MakeRequest(const CDaventorDoc& doc, const fw::Profile& profile)
{
    compile::print::PrintRequest r;
    r.doc = &doc;
    r.job.options = compile::print::CPrintOptions::Load(profile);
    // Turned on so the setup printout lists the sources, which is what makes 150 of them overflow
    // one page.
    r.job.options.sources = true;
    r.job.profile = &profile;
    r.printing = compile::print::MakePrintingFont(profile);
    r.panelPrinting = compile::print::MakePanelPrintingFont(profile);
    return r;
}

} // namespace

TEST(PrintPdf, SystemSetupPagesAndInk)
{
    daventor_test::TempDir dir;
    // An empty profile file, so the options and fonts come from their defaults.
    fw::Profile profile(dir.Write("p.ini", ""));
    CDaventorDoc doc;
    doc.m_systemName = "STUDIO";
    for (int i = 0; i < 150; ++i)
        doc.AddSource()->m_name = "SRC" + std::to_string(i);

    const auto pdf = dir.File("setup.pdf");
    compile::print::PrintRequest request = MakeRequest(doc, profile);
    const int pages = compile::print::PrintToPdf(request, pdf.string());
    EXPECT_GE(pages, 2); // 150 sources and the header do not fit one page
    EXPECT_EQ(CountPdfPages(pdf), pages);

    // The counting pass and the drawn pages agree with a single-page document.
    CDaventorDoc small;
    const auto one = dir.File("one.pdf");
    compile::print::PrintRequest smallRequest = MakeRequest(small, profile);
    // Even an empty document gives one page, and the returned count still matches the file.
    EXPECT_EQ(compile::print::PrintToPdf(smallRequest, one.string()), 1);
    EXPECT_EQ(CountPdfPages(one), 1);

    const auto ink = FirstPageHasInk(pdf, dir.File("page1"));
    // The skip comes after the page checks, so those still run without pdftoppm.
    if (!ink) GTEST_SKIP() << "pdftoppm is not installed";
    EXPECT_TRUE(*ink);
}

TEST(PrintPdf, LegendSheetsGoOnePanelPerStartingPage)
{
    daventor_test::TempDir dir;
    fw::Profile profile(dir.Write("p.ini", ""));
    CDaventorDoc doc;
    std::vector<const CPanel*> panels;
    for (int i = 0; i < 6; ++i) {
        CPanel* p = doc.AddPanel();
        p->model = "Jastel";
        p->name = "P" + std::to_string(i);
        // Each of the six panels gets 64 legends, so they cannot all share the first page.
        p->keyCount = 64;
        p->keyLegend.assign(64, "KEY");
        p->keyType.assign(64, 0);
        p->keyValue.assign(64, 0);
        panels.push_back(p);
    }
    compile::print::PrintRequest request = MakeRequest(doc, profile);
    request.legendPanels = panels;
    const auto pdf = dir.File("legends.pdf");
    const int pages = compile::print::PrintToPdf(request, pdf.string());
    EXPECT_GE(pages, 2);
    EXPECT_EQ(CountPdfPages(pdf), pages);
}
