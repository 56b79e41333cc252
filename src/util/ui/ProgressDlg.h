#pragma once
// The modeless progress window of long link transfers: a message line, a status line and a percentage bar that
// repaints at once, because its owner is busy in its own loop and only dispatches events between steps.

#include <QColor>
#include <QDialog>

#include <cstdint>

class QLabel;
class QPushButton;

namespace util {

class CProgressBar : public QWidget
{
    Q_OBJECT
public:
    explicit CProgressBar(QWidget* parent = nullptr);

    void SetMaximum(uint32_t maximum) { m_maximum = maximum; }
    uint32_t GetMaximum() const { return m_maximum; }
    // Clipped to the maximum; with immediate repaint the bar paints before returning.
    void SetPos(uint32_t value);
    uint32_t GetPos() const { return m_value; }
    void SetColours(QColor a, QColor b)
    {
        m_colourA = a;
        m_colourB = b;
    }
    void SetImmediateRepaint(bool on) { m_immediate = on; }
    // The figure the bar shows, "%3d%%" of the value against the maximum.
    QString Text() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    uint32_t m_maximum = 100;
    uint32_t m_value = 0;
    QColor m_colourA{0, 0, 255};
    QColor m_colourB{255, 255, 255};
    bool m_immediate = false;
};

class CProgressDlg : public QDialog
{
    Q_OBJECT
public:
    enum State
    {
        Running = 0,
        Done = 1,
        Cancelled = 2
    };

    // Null texts count as empty.
    explicit CProgressDlg(const char* title = nullptr, const char* message = nullptr, const char* status = nullptr);

    // Makes it a modeless window of the parent (may be null); the caller then shows it.
    bool CreateModeless(QWidget* parent);
    void SetTitle(const std::string& text);
    void SetMessage(const std::string& text);
    void SetDetail(const std::string& text);
    void SetRange(int lower, int upper);
    // Clipped to 100 (a negative percent, read unsigned, is 100); 100 means done.
    void SetPercent(uint32_t percent);
    // False when the value lies outside the range or the percent does not change.
    bool SetProgress(int value);

    int GetPercent() const { return m_percent; }
    State GetState() const { return m_state; }
    bool IsCancelled() const { return m_state == Cancelled; }
    CProgressBar* Bar() { return m_bar; }

public slots:
    // Escape and the (hidden) Cancel button: the state becomes cancelled and the window stays open.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void PushTexts();

    std::string m_message;
    std::string m_status;
    std::string m_title;
    int m_percent = 0;
    int m_lower = 0;
    int m_upper = 100;
    State m_state = Running;
    bool m_modeless = false;
    QLabel* m_messageLabel;
    QLabel* m_statusLabel;
    CProgressBar* m_bar;
    QPushButton* m_cancel;
};

} // namespace util
