#pragma once
// "Scheduler Settings": the four command timings of the external controller's scheduler.

#include <QDialog>

#include <array>

class CDaventorDoc;
class QLineEdit;

class CCmdSchDlg : public QDialog
{
    Q_OBJECT
public:
    CCmdSchDlg(CDaventorDoc& doc, QWidget* parent = nullptr);

    void accept() override;

private:
    CDaventorDoc& m_doc;
    std::array<QLineEdit*, 4> m_edits{};
};
