#pragma once
// The Kestrin control-card windows: the card's boot settings and default configuration (CKestrinIPAddress), the
// frame or rack chooser it uses (CKestrinRackAddr), and a router's network settings (CIPConfig). Each exchange
// makes its own link from the profile's "Communications" settings and deletes it before telling the result.

#include "link/cards/KestrinCard.h"

#include <QDialog>

#include <memory>
#include <string>
#include <vector>

namespace model {
class CDaventorDoc;
class CFrame;
} // namespace model
namespace Ui {
class CKestrinRackAddrForm;
class CKestrinIPAddressForm;
class CIPConfigForm;
} // namespace Ui

namespace links {

// "Rack Address": mode 0 chooses a rack of the mask, mode 1 a Kestrin frame of the document (the result is the
// frame's index among the document's frames). OK with an empty list is refused.
class CKestrinRackAddr : public QDialog
{
    Q_OBJECT
public:
    enum Mode
    {
        kRack = 0,
        kFrame = 1
    };

    explicit CKestrinRackAddr(QWidget* parent = nullptr);
    ~CKestrinRackAddr() override;

    void SetMask(const links::kestrin::RackMask* mask) { m_mask = mask; }
    void SetResult(int* result) { m_result = result; }
    void SetMode(int mode) { m_mode = mode; }
    void SetDocument(const model::CDaventorDoc* doc) { m_doc = doc; }

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::CKestrinRackAddrForm> m_ui;
    const links::kestrin::RackMask* m_mask = nullptr;
    int* m_result = nullptr;
    int m_mode = kRack;
    const model::CDaventorDoc* m_doc = nullptr;
    std::vector<int> m_values;
};

// "Configure Kestrin at Hemlin Address 0x%02x". Call SelectRouterFrame first; show the window only when it
// returns true.
class CKestrinIPAddress : public QDialog
{
    Q_OBJECT
public:
    explicit CKestrinIPAddress(model::CDaventorDoc& doc, QWidget* parent = nullptr);
    ~CKestrinIPAddress() override;

    bool SelectRouterFrame();
    const model::CFrame* GetSelectedFrame() const { return m_frame; }
    const links::kestrin::RackMask& GetRackMask() const { return m_rackMask; }

    // "Apply Changes": the dialog stays open afterwards.
    void accept() override;
    void OnSetDefaultConfiguration();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnInitDialog();
    // Rack 0 when the frame has exactly one rack, else the user's choice; -1 when cancelled.
    int ChooseRack();

    model::CDaventorDoc& m_doc;
    std::unique_ptr<Ui::CKestrinIPAddressForm> m_ui;
    const model::CFrame* m_frame = nullptr;
    links::kestrin::RackMask m_rackMask{};
    bool m_initialised = false;
};

// "IP Config": reads and sets a router's address, subnet mask and gateway.
class CIPConfig : public QDialog
{
    Q_OBJECT
public:
    explicit CIPConfig(const std::string& label = {}, QWidget* parent = nullptr);
    ~CIPConfig() override;

    void OnQueryRouter();
    // "Update" (also Enter): ends the dialog with OK once the router was reached.
    void accept() override;

private:
    std::unique_ptr<Ui::CIPConfigForm> m_ui;
};

} // namespace links
