/*
 * Declares the two dialog bases, their anchor flags, and the fields that carry size state from
 * show through resize to hide. A template id names the profile section that holds the resizing
 * dialog's saved size.
 */
#pragma once
// Dialog bases: CResizingDialog moves or stretches chosen controls with its border and remembers its size in
// the profile; CScrollDialog scrolls its contents when made smaller than its designed size.

#include <QDialog>
#include <QPointer>

#include <cstdint>
#include <string>
#include <vector>

class QScrollBar;

namespace util {

class CResizingDialog : public QDialog
{
    Q_OBJECT
public:
    // Flags are combined with OR; setting none leaves a control out altogether.
    enum Anchor : unsigned
    {
        kMoveRight = 1,
        kMoveDown = 2,
        kStretchWidth = 4,
        kStretchHeight = 8
    };

    explicit CResizingDialog(int templateId, QWidget* parent = nullptr);

    void SetControlAnchor(QWidget* control, unsigned flags);
    void SetControlAnchor(const QString& objectName, unsigned flags);
    // The profile section of the saved size: the template id in lower-case hexadecimal.
    virtual std::string GetProfileSection() const;
    void SetSizeSaving(bool on) { m_saveSize = on; }
    int TemplateId() const { return m_templateId; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    struct AnchorEntry
    {
        // QPointer turns null when the control is deleted, and the name then lets a resize find a
        // control of that name.
        QPointer<QWidget> control;
        QString name;
        unsigned flags;
    };

    bool m_saveSize = true;
    bool m_initialised = false;
    // The size at the previous resize; it is invalid from hide until the first resize after the
    // next show.
    QSize m_lastSize;
    // Set by any resize after the baseline; hideEvent saves the size only when it is set.
    bool m_sized = false;
    std::vector<AnchorEntry> m_anchors;
    int m_templateId;
};

class CScrollDialog : public QDialog
{
    Q_OBJECT
public:
    // Pixels per scroll unit: one horizontal step moves the children 8 pixels, one vertical step
    // 4.
    static constexpr int kUnitX = 8;
    static constexpr int kUnitY = 4;

    explicit CScrollDialog(int templateId, QWidget* parent = nullptr);

    void ResetScrollPosition();
    void UpdateScrollRanges();
    int HorizontalMaximum() const { return m_hMax; }
    int VerticalMaximum() const { return m_vMax; }
    int HorizontalPosition() const { return m_hPos; }
    int VerticalPosition() const { return m_vPos; }
    QScrollBar* HorizontalBar() const { return m_hBar; }
    QScrollBar* VerticalBar() const { return m_vBar; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ScrollTo(int hPos, int vPos);
    void PlaceBars();

    // The ranges go negative when the dialog is larger than its start size; the maxima are kept at
    // 0 or above.
    int m_hRange = 0, m_vRange = 0;
    int m_vMax = 0, m_hMax = 0;
    int m_vPos = 0, m_hPos = 0;
    QSize m_startSize;
    bool m_ready = false;
    // Set while the code itself is setting bar values, so that ScrollTo ignores the valueChanged
    // signals this causes.
    bool m_moving = false;
    QScrollBar* m_hBar;
    QScrollBar* m_vBar;
    int m_templateId;
};

} // namespace util
