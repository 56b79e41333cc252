#pragma once
// "Scheduler Settings": the four command timings of the external controller's scheduler.

#include <QDialog>

#include <array>

namespace model {
class CDaventorDoc;
}
class QLineEdit;

namespace controller {

class CCmdSchDlg : public QDialog
{
    Q_OBJECT
public:
    CCmdSchDlg(model::CDaventorDoc& doc, QWidget* parent = nullptr);

    void accept() override;

private:
    model::CDaventorDoc& m_doc;
    std::array<QLineEdit*, 4> m_edits{};
};

} // namespace controller
