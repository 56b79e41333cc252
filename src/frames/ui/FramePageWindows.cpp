/*
 * Turns each frame page object into the Qt widget that edits it, and lets Kry family widgets fit
 * the FramePageWidget Load/Store interface. CreateFramePageWindow tests the page's dynamic type in
 * a fixed order and returns a new widget for the first match, or null when none matches.
 * KryPageHost embeds an inner widget without margins and forwards Load and Store to it.
 * KryConfigHost adds a button below that opens the route map for the page's frame.
 */
#include "frames/ui/FramePageWindows.h"

#include "families/ui/KryDialogs.h"
#include "families/ui/KryRouteMapDlg.h"
#include "frames/KryPages.h"

#include "frames/AddaPro.h"
#include "frames/FrameMainPages.h"
#include "frames/FramePortPages.h"
#include "frames/FramePropertyPages.h"
#include "frames/OmbFcFrameSetupDlg.h"
#include "frames/OmbFcGeneralSetupDlg.h"
#include "frames/VelFcFrameSetupDlg.h"
#include "frames/VelFcReferenceDlg.h"
#include "frames/VeltoAudioPage.h"
#include "frames/ui/AddaPageWidget.h"
#include "frames/ui/AdvancedMainPageWidget.h"
#include "frames/ui/DataPageWidget.h"
#include "frames/ui/LegacyMainPageWidget.h"
#include "frames/ui/OmbFcPageWidgets.h"
#include "frames/ui/PortProtocolPageWidget.h"
#include "frames/ui/PropertiesPageWidget.h"
#include "frames/ui/VelFcReferencePageWidget.h"
#include "frames/ui/VelFcSetupPageWidget.h"
#include "frames/ui/VeltoAudioPageWidget.h"

#include <QPushButton>
#include <QVBoxLayout>

using namespace families;
using namespace fw;
using namespace model;
using namespace util;

namespace frames {

namespace {

// A Kry page's widget (families/ui) in the sheet: it shows and reads the page's model.
template <typename Widget> class KryPageHost : public FramePageWidget
{
public:
    KryPageHost(Widget* inner, QWidget* parent) : FramePageWidget(parent), m_inner(inner)
    {
        // An inner widget named X gives a host named XHost, so each host can be found by a name
        // tied to its content.
        setObjectName(inner->objectName() + "Host");
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        // Reparenting hands ownership to the host, so the inner widget is deleted with it.
        inner->setParent(this);
        layout->addWidget(inner);
    }
    void Load() override { m_inner->Load(); }
    void Store() override { m_inner->Store(); }

private:
    Widget* m_inner;
};

// The configuration page of a Kry frame also shows the route map of the frame's router mode; the map only reads
// the frame record.
class KryConfigHost : public KryPageHost<KryConfigWidget>
{
public:
    KryConfigHost(KryConfigWidget* inner, const CFrame& frame, QWidget* parent) : KryPageHost(inner, parent)
    {
        auto* button = new QPushButton("Show Router Map", this);
        button->setObjectName("routerMapButton");
        auto* row = new QHBoxLayout;
        row->addStretch();
        row->addWidget(button);
        // layout() is the QVBoxLayout made by the KryPageHost constructor, which runs before this
        // body, so the cast holds.
        static_cast<QVBoxLayout*>(layout())->addLayout(row);
        // The frame is captured by reference, so the CFrame must outlive this widget for a click
        // to be valid.
        connect(button, &QPushButton::clicked, this, [this, &frame] { ShowKryRouteMap(frame, this); });
    }
};

} // namespace

FramePageWidget* CreateFramePageWindow(CFramePage& page, QWidget* parent)
{
    // The first matching test wins. If one page class derives from another in this list, the
    // derived one has to be tested earlier.
    if (auto* p = dynamic_cast<CNewFrame*>(&page)) return new LegacyMainPageWidget(*p, parent);
    if (auto* p = dynamic_cast<CAFramDlg*>(&page)) return new AdvancedMainPageWidget(*p, parent);
    if (auto* p = dynamic_cast<CFrameProperty*>(&page)) return new PropertiesPageWidget(*p, parent);
    if (auto* p = dynamic_cast<CFrameData*>(&page)) return new DataPageWidget(*p, parent);
    if (auto* p = dynamic_cast<CFramePortsPage*>(&page)) return new PortProtocolPageWidget(*p, parent);
    if (auto* p = dynamic_cast<CVelDADialog*>(&page)) return new VeltoAudioPageWidget(*p, parent); // both variants
    if (auto* p = dynamic_cast<CAddaPro*>(&page)) return new AddaPageWidget(*p, parent);
    if (auto* p = dynamic_cast<CVelFcFrameSetupDlg*>(&page)) return new VelFcSetupPageWidget(*p, parent);
    if (auto* p = dynamic_cast<CVelFcReferenceDlg*>(&page)) return new VelFcReferencePageWidget(*p, parent);
    if (auto* p = dynamic_cast<COmbFcGeneralSetupDlg*>(&page)) return new OmbFcGeneralPageWidget(*p, parent);
    if (auto* p = dynamic_cast<COmbFcFrameSetupDlg*>(&page)) return new OmbFcSlotsPageWidget(*p, parent);
    // A Kry page without a frame does not return here; it falls through to the later tests.
    if (auto* p = dynamic_cast<CKRY*>(&page); p && p->GetFrame())
        return new KryConfigHost(new KryConfigWidget(p->Model(), *p->GetFrame()), *p->GetFrame(), parent);
    if (auto* p = dynamic_cast<CKRYSlot*>(&page); p && p->GetFrame())
        return new KryPageHost<KryRouteSettingsWidget>(new KryRouteSettingsWidget(p->Model(), *p->GetFrame()), parent);
    if (auto* p = dynamic_cast<CKryCroltLumo*>(&page))
        return new KryPageHost<KryCroltLumoWidget>(new KryCroltLumoWidget(p->Model()), parent);
    // Page kinds without a widget give null, so callers have to check the result.
    return nullptr;
}

} // namespace frames
