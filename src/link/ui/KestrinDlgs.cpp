/*
 * Implements three dialogs that act on a router card through a fresh CScInterface connection for
 * each action. The protocol work lives in links::kestrin; these classes gather and validate input,
 * connect, and show the returned Outcome. CKestrinRackAddr lists either frames of a document or
 * racks of a mask and writes the picked value through a caller's pointer. CKestrinIPAddress uses
 * the frame set by SelectRouterFrame. On its first show it reads the card's boot settings and
 * version, then applies a new boot line or sends a default configuration for a chosen rack.
 * CIPConfig queries or updates the router's address, mask and gateway.
 */
#include "link/ui/KestrinDlgs.h"

#include "framework/Prompt.h"
#include "framework/ui/QtText.h"
#include "link/controller/ScInterface.h"
#include "link/options/CommsOptions.h"
#include "model/DaventorDoc.h"
#include "model/Frame.h"
#include "ui_IPConfigDlg.h"
#include "ui_KestrinIPAddressDlg.h"
#include "ui_KestrinRackAddrDlg.h"
#include "util/ui/ScreenFit.h"

#include <cstdio>

using namespace fw;
using namespace model;
using namespace util;

namespace links {

namespace {

void Tell(const links::kestrin::Outcome& outcome)
{
    // An outcome with an empty message shows nothing.
    if (!outcome.message.empty()) fw::MessageBox(outcome.message, fw::Buttons::Ok, outcome.icon);
}

std::unique_ptr<CScInterface> Connect()
{
    auto link = std::make_unique<CScInterface>();
    // A connection that cannot be made from the profile settings gives null, and each caller then
    // returns without acting.
    if (!link->ConnectFromProfile(true)) return nullptr;
    return link;
}

std::string Text(const QLineEdit* edit)
{
    return fw::FromQString(edit->text());
}

} // namespace

// --- CKestrinRackAddr ----------------------------------------------------------------------------------------

CKestrinRackAddr::CKestrinRackAddr(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::CKestrinRackAddrForm>())
{
    FitToScreen(this);
    m_ui->setupUi(this);
    connect(m_ui->buttonBox, &QDialogButtonBox::accepted, this, &CKestrinRackAddr::accept);
    connect(m_ui->buttonBox, &QDialogButtonBox::rejected, this, &CKestrinRackAddr::reject);
}

CKestrinRackAddr::~CKestrinRackAddr() = default;

void CKestrinRackAddr::showEvent(QShowEvent* event)
{
    m_ui->choiceList->clear();
    m_values.clear();
    // m_values holds, for each row, the frame index or rack number that accept hands back.
    if (m_mode == kFrame && m_doc) {
        for (int index : links::kestrin::KestrinFrameIndexes(*m_doc)) {
            char text[16];
            // The address is cut to 16 bits and shown with at least two hex digits, so 0x7 appears
            // as "0x07".
            std::snprintf(text, sizeof text, "0x%02x",
                          m_doc->Frames()[static_cast<size_t>(index)]->m_linkAddress & 0xFFFF);
            m_ui->choiceList->addItem(QString::fromLatin1(text));
            m_values.push_back(index);
        }
    } else if (m_mode == kRack && m_mask) {
        for (int i = 0; i < links::kestrin::kRacks; ++i)
            if ((*m_mask)[static_cast<size_t>(i)]) {
                m_ui->choiceList->addItem(QString::number(i));
                m_values.push_back(i);
            }
    }
    // The first row is preselected so OK works without a click.
    if (!m_values.empty()) m_ui->choiceList->setCurrentRow(0);
    QDialog::showEvent(event);
}

void CKestrinRackAddr::accept()
{
    const int row = m_ui->choiceList->currentRow();
    if (row < 0 || row >= static_cast<int>(m_values.size())) return; // nothing to choose from
    // With no result pointer set, the dialog only closes as accepted.
    if (m_result) *m_result = m_values[static_cast<size_t>(row)];
    QDialog::accept();
}

// --- CKestrinIPAddress ---------------------------------------------------------------------------------------

CKestrinIPAddress::CKestrinIPAddress(CDaventorDoc& doc, QWidget* parent)
    : QDialog(parent), m_doc(doc), m_ui(std::make_unique<Ui::CKestrinIPAddressForm>())
{
    FitToScreen(this);
    m_ui->setupUi(this);
    connect(m_ui->applyChangesButton, &QPushButton::clicked, this, &CKestrinIPAddress::accept);
    connect(m_ui->setDefaultButton, &QPushButton::clicked, this, &CKestrinIPAddress::OnSetDefaultConfiguration);
    connect(m_ui->closeButton, &QPushButton::clicked, this, &CKestrinIPAddress::reject);
}

CKestrinIPAddress::~CKestrinIPAddress() = default;

bool CKestrinIPAddress::SelectRouterFrame()
{
    // No frame found means nothing to configure; with one frame it is taken without asking.
    const std::vector<int> found = links::kestrin::KestrinFrameIndexes(m_doc, 2);
    if (found.empty()) return false;
    int index = found[0];
    if (found.size() > 1) {
        CKestrinRackAddr chooser(this);
        int result = -1;
        chooser.SetMode(CKestrinRackAddr::kFrame);
        chooser.SetDocument(&m_doc);
        chooser.SetResult(&result);
        // The chooser in frame mode returns a frame index, so it is checked against the document's
        // frame count.
        if (chooser.exec() != QDialog::Accepted || result < 0 || result >= static_cast<int>(m_doc.Frames().size()))
            return false;
        index = result;
    }
    m_frame = m_doc.Frames()[static_cast<size_t>(index)].get();
    return m_frame != nullptr;
}

void CKestrinIPAddress::showEvent(QShowEvent* event)
{
    // Setup waits for the first show so that it runs after SelectRouterFrame has set m_frame, and
    // it runs only once even when the dialog is shown again.
    QDialog::showEvent(event);
    if (!m_initialised) {
        m_initialised = true;
        OnInitDialog();
    }
}

void CKestrinIPAddress::OnInitDialog()
{
    if (!m_frame) return;
    char caption[64];
    std::snprintf(caption, sizeof caption, "Configure Kestrin at Hemlin Address 0x%02x",
                  m_frame->m_linkAddress & 0xFFFF);
    setWindowTitle(QString::fromLatin1(caption));
    // "N/A" stays in any field the card did not report, or in all of them when no connection was
    // made.
    links::kestrin::BootSettings boot{"N/A", "N/A", "N/A", "N/A"};
    std::string version = "N/A";
    bool editable = false;
    // The fields stay disabled unless the card reports them editable; the connection ends with
    // this block.
    if (auto link = Connect()) {
        links::kestrin::CardSettings card = links::kestrin::ReadCardSettings(*link);
        Tell(card.outcome);
        if (card.bootRead) boot = card.boot;
        if (card.versionRead) version = card.version;
        editable = card.editable;
    }
    // The rack mask comes from the frame alone, with or without a connection.
    m_rackMask = links::kestrin::ComputeRackMask(*m_frame);
    for (QWidget* w : {static_cast<QWidget*>(m_ui->routerAddressEdit), static_cast<QWidget*>(m_ui->ftpHostEdit),
                       static_cast<QWidget*>(m_ui->ftpUserEdit), static_cast<QWidget*>(m_ui->ftpPasswordEdit),
                       static_cast<QWidget*>(m_ui->applyChangesButton), static_cast<QWidget*>(m_ui->setDefaultButton)})
        w->setEnabled(editable);
    m_ui->routerAddressEdit->setText(fw::ToQString(boot.routerAddress));
    m_ui->ftpHostEdit->setText(fw::ToQString(boot.ftpHost));
    m_ui->ftpUserEdit->setText(fw::ToQString(boot.user));
    m_ui->ftpPasswordEdit->setText(fw::ToQString(boot.password));
    m_ui->versionEdit->setText(fw::ToQString(version));
}

void CKestrinIPAddress::accept()
{
    links::kestrin::BootSettings boot;
    boot.routerAddress = Text(m_ui->routerAddressEdit);
    boot.ftpHost = Text(m_ui->ftpHostEdit);
    boot.user = Text(m_ui->ftpUserEdit);
    boot.password = Text(m_ui->ftpPasswordEdit);
    // The dotted-address conversion stops at a blank, so the boot line's separators are refused separately.
    if (!IsValidDottedAddress(boot.routerAddress) || !links::kestrin::IsSafeBootField(boot.routerAddress)) {
        fw::MessageBox(links::kestrin::kInvalidAddress, fw::Buttons::Ok, fw::Icon::Warning);
        m_ui->routerAddressEdit->setFocus();
        return;
    }
    if (!IsValidDottedAddress(boot.ftpHost) || !links::kestrin::IsSafeBootField(boot.ftpHost)) {
        fw::MessageBox(links::kestrin::kInvalidAddress, fw::Buttons::Ok, fw::Icon::Warning);
        m_ui->ftpHostEdit->setFocus();
        return;
    }
    // The user name and password are checked only for the boot line's separators, not as
    // addresses.
    for (QLineEdit* edit : {m_ui->ftpUserEdit, m_ui->ftpPasswordEdit})
        if (!links::kestrin::IsSafeBootField(Text(edit))) {
            fw::MessageBox("The FTP username and password cannot contain blanks, ':' or '='.", fw::Buttons::Ok,
                           fw::Icon::Warning);
            edit->setFocus();
            return;
        }
    links::kestrin::Outcome outcome;
    {
        // The block scopes the connection so that it is released before the message is shown.
        auto link = Connect();
        if (!link) return;
        outcome = links::kestrin::ApplyBootLine(*link, links::kestrin::BuildBootLine(boot));
    }
    Tell(outcome);
}

int CKestrinIPAddress::ChooseRack()
{
    // With exactly one rack in the mask the chooser is skipped.
    if (links::kestrin::CountRacks(m_rackMask) == 1) return 0;
    CKestrinRackAddr chooser(this);
    int result = -1;
    chooser.SetMode(CKestrinRackAddr::kRack);
    chooser.SetMask(&m_rackMask);
    chooser.SetResult(&result);
    // Cancelling gives -1, which the caller's range check rejects.
    if (chooser.exec() != QDialog::Accepted) return -1;
    return result;
}

void CKestrinIPAddress::OnSetDefaultConfiguration()
{
    if (!m_frame) return;
    const int rack = ChooseRack();
    if (rack < 0 || rack >= links::kestrin::kRacks) return;
    links::kestrin::Outcome outcome;
    {
        auto link = Connect();
        if (!link) return;
        outcome = links::kestrin::SendDefaultConfiguration(*link, *m_frame, rack);
    }
    Tell(outcome);
}

// --- CIPConfig ---------------------------------------------------------------------------------------------------

CIPConfig::CIPConfig(const std::string& label, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::CIPConfigForm>())
{
    FitToScreen(this);
    m_ui->setupUi(this);
    // The label is added to the title only when one is given.
    if (!label.empty()) setWindowTitle(QStringLiteral("Router IP Address: ") + fw::ToQString(label));
    connect(m_ui->updateButton, &QPushButton::clicked, this, &CIPConfig::accept);
    connect(m_ui->queryButton, &QPushButton::clicked, this, &CIPConfig::OnQueryRouter);
    connect(m_ui->cancelButton, &QPushButton::clicked, this, &CIPConfig::reject);
}

CIPConfig::~CIPConfig() = default;

void CIPConfig::OnQueryRouter()
{
    // The current field texts go in, and the fields are rewritten from the returned settings
    // whether or not the query succeeded.
    links::kestrin::NetworkSettings settings{Text(m_ui->addressEdit), Text(m_ui->maskEdit), Text(m_ui->gatewayEdit)};
    links::kestrin::Outcome outcome;
    {
        auto link = Connect();
        if (!link) return;
        outcome = links::kestrin::QueryNetwork(*link, settings);
    }
    m_ui->addressEdit->setText(fw::ToQString(settings.address));
    m_ui->maskEdit->setText(fw::ToQString(settings.mask));
    m_ui->gatewayEdit->setText(fw::ToQString(settings.gateway));
    Tell(outcome);
}

void CIPConfig::accept()
{
    struct Field
    {
        QLineEdit* edit;
        const char* message;
    };
    const Field fields[] = {
        {m_ui->addressEdit, links::kestrin::kInvalidAddress},
        {m_ui->maskEdit, "The Subnet Mask you have entered is not valid. Please enter a valid Subnet Mask"},
        {m_ui->gatewayEdit, "The Gateway you have entered is not valid. Please enter a valid Gateway"},
    };
    // Fields are checked in order, and the first invalid one gets the focus.
    for (const Field& f : fields)
        if (!IsValidDottedAddress(Text(f.edit)) || !links::kestrin::IsSafeBootField(Text(f.edit))) {
            fw::MessageBox(f.message, fw::Buttons::Ok, fw::Icon::Warning);
            f.edit->setFocus();
            return;
        }
    const links::kestrin::NetworkSettings settings{Text(m_ui->addressEdit), Text(m_ui->maskEdit),
                                                   Text(m_ui->gatewayEdit)};
    links::kestrin::Outcome outcome;
    {
        auto link = Connect();
        if (!link) return;
        outcome = links::kestrin::UpdateNetwork(*link, settings);
    }
    Tell(outcome);
    // The dialog closes after an update unless the router gave no reply, so the user can try
    // again.
    if (outcome.message != links::kestrin::kRouterSilent) QDialog::accept();
}

} // namespace links
