#pragma once
// "System Status": the live destination status list. Every destination of the document is a row holding the
// source routed to it on each level, as the running router reports them over the window's own controller link;
// route changes are applied as they arrive. A double-click on a row offers the sources for a take, and the
// "Tie-Line Status" button opens the tie-line window on the same link.

#include "status/DestinationStatus.h"

#include <QDialog>
#include <QListWidget>
#include <QTimer>

#include <array>
#include <vector>

namespace model {
class CDaventorDoc;
}
class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace status {

// A list whose rows are tab-separated fields drawn at fixed column offsets; a field that starts with a marker
// character is drawn green (kGreenMarker) or red (kRedMarker) without the marker.
class COwnerDrawListBox : public QListWidget
{
    Q_OBJECT
public:
    static constexpr int kColumns = 100;

    explicit COwnerDrawListBox(QWidget* parent = nullptr);
    // Offsets 1..n take the given values (pixels); offset 0 stays 0.
    void SetColumnOffsets(const int* offsets, int n);
    int ColumnOffset(int column) const;
    void DrawItem(QPainter& painter, const QRect& rect, bool selected, const QString& text) const;

private:
    std::array<int, kColumns> m_offsets{};
};

class CDisplayStatus : public QDialog
{
    Q_OBJECT
public:
    // compact: the layout for a desktop less than 500 pixels high (no tie-line button).
    CDisplayStatus(const model::CDaventorDoc& doc, bool compact, QWidget* parent = nullptr);
    ~CDisplayStatus() override;

    // Opens the link and fills the window; false when connecting failed (the window then stays empty and
    // inactive). exec() runs it first; public so tests can drive the window without a modal loop.
    bool OnInitDialog();
    int exec() override;

    DestinationStatusList& Core() { return m_core; }
    void SetWaits(const StatusWaits& waits) { m_core.SetWaits(waits); }
    bool IsTimerRunning() const { return m_timer.isActive(); }

public slots:
    void OnTimer();
    void OnDestinationDoubleClick();
    void OnSourceChosen(int index);
    void OnChooserKillFocus();
    void OnHighlightClicked();
    void OnTieLineStatus();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    void ApplyReplacedRows(const std::vector<int>& rows);
    void OnDestroy();

    const model::CDaventorDoc& m_doc;
    DestinationStatusList m_core;
    bool m_compact;
    bool m_initialised = false;
    int m_highlight = 0;
    bool m_tieLineOpen = false;
    QTimer m_timer;
    std::array<QLabel*, kLevelCount> m_headings{};
    COwnerDrawListBox* m_list = nullptr;
    QComboBox* m_chooser = nullptr;
    QCheckBox* m_highlightBox = nullptr;
    QPlainTextEdit* m_lastChange = nullptr;
    QPushButton* m_tieLineButton = nullptr;
};

// True when the desktop's client area is less than 500 pixels high: the status windows then use their
// compact layouts.
bool UseCompactLayout();

} // namespace status
