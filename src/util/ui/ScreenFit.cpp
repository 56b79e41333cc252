#include "util/ui/ScreenFit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace util {

namespace {

// Room left for the title bar and borders, which are not known before the window manager has framed the window.
constexpr int kFrameAllowanceWidth = 16;
constexpr int kFrameAllowanceHeight = 48;

// Past these widths a combo box or label is showing data, not a caption, and must not set the window's width.
constexpr int kWideComboChars = 40;
constexpr int kWideLabelChars = 60;

// Whether a layout item holds the window's closing buttons.
bool HoldsClosingButtons(QLayoutItem* item)
{
    if (!item) return false;
    if (QWidget* widget = item->widget()) {
        if (qobject_cast<QDialogButtonBox*>(widget)) return true;
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) return IsClosingButton(*button);
        return false;
    }
    if (QLayout* layout = item->layout()) {
        for (int i = 0; i < layout->count(); ++i)
            if (HoldsClosingButtons(layout->itemAt(i))) return true;
    }
    return false;
}

QScreen* ScreenOf(const QWidget* window)
{
    if (QScreen* screen = window->screen()) return screen;
    if (const QWidget* parent = window->parentWidget())
        if (QScreen* screen = parent->screen()) return screen;
    return QGuiApplication::primaryScreen();
}

QSize ContentLimit(const QWidget* window)
{
    const QSize available = AvailableWindowSize(window);
    return {std::max(available.width() - kFrameAllowanceWidth, 1),
            std::max(available.height() - kFrameAllowanceHeight, 1)};
}

// Moves everything but the closing row into a scroll area. The layout keeps its widgets; only their parent
// changes, so object names and connections stay as they were.
void ScrollContents(QWidget* window)
{
    QLayout* layout = window->layout();
    if (!layout || window->findChild<QScrollArea*>(QStringLiteral("screenFitScroll"), Qt::FindDirectChildrenOnly))
        return;
    QLayoutItem* closing = nullptr;
    if (layout->count() > 1 && HoldsClosingButtons(layout->itemAt(layout->count() - 1)))
        closing = layout->takeAt(layout->count() - 1);

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("screenFitContent"));
    content->setLayout(layout); // takes the layout from the window
    auto* scroll = new QScrollArea(window);
    scroll->setObjectName(QStringLiteral("screenFitScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    scroll->show(); // a child made while its window is being shown is not shown with it

    auto* outer = new QVBoxLayout(window);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll, 1);
    if (closing) {
        auto* row = new QVBoxLayout;
        row->setContentsMargins(layout->contentsMargins());
        if (QLayout* inner = closing->layout())
            row->addLayout(inner);
        else if (QWidget* widget = closing->widget())
            row->addWidget(widget);
        if (!closing->layout()) delete closing; // a layout is its own item
        outer->addLayout(row);
    }
    // A fixed-size layout pinned the window; the scroll area now decides.
    window->setMinimumSize(0, 0);
    window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

// Combo boxes size to their longest item and labels to their text; filled from the document, either can be
// thousands of pixels wide. Those past a caption's width take a fixed width instead (the label's whole text is
// its tool tip, the combo's open list shows whole items).
// True when any control was narrowed.
bool CapDataWidths(QWidget* window)
{
    bool capped = false;
    for (QComboBox* combo : window->findChildren<QComboBox*>()) {
        if (combo->sizeAdjustPolicy() == QComboBox::AdjustToMinimumContentsLengthWithIcon) continue;
        if (combo->sizeHint().width() > combo->fontMetrics().averageCharWidth() * kWideComboChars) {
            LimitComboWidth(combo);
            capped = true;
        }
    }
    for (QLabel* label : window->findChildren<QLabel*>()) {
        if (label->wordWrap() || label->textFormat() == Qt::RichText || Qt::mightBeRichText(label->text())) continue;
        if (label->sizeHint().width() > label->fontMetrics().averageCharWidth() * kWideLabelChars) {
            SetElidedText(label, label->text(), kWideLabelChars);
            capped = true;
        }
    }
    return capped;
}

// The size the window's contents ask for. Contents moved into a scroll area ask through it for only a part of
// their size; the window asks for all of it, and the screen's limit decides how much it gets.
QSize WantedSize(const QWidget* window)
{
    const QSize hint = window->sizeHint();
    const auto* scroll =
        window->findChild<const QScrollArea*>(QStringLiteral("screenFitScroll"), Qt::FindDirectChildrenOnly);
    const QWidget* content = scroll ? scroll->widget() : nullptr;
    if (!content) return hint;
    // Room for the scroll bar that one side shows when the screen cuts the other.
    const int bar = scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll);
    return hint.expandedTo(hint - scroll->sizeHint() + content->sizeHint() + QSize(bar, bar));
}

void Fit(QWidget* window)
{
    const QSize limit = ContentLimit(window);
    bool resize = CapDataWidths(window); // the size the window took was worked out from the wide controls
    if (QLayout* layout = window->layout()) layout->activate();
    const QSize needed = window->minimumSizeHint().expandedTo(window->minimumSize());
    if (needed.width() > limit.width() || needed.height() > limit.height()) {
        ScrollContents(window);
        if (QLayout* layout = window->layout()) layout->activate();
        resize = true;
    }
    if (resize) window->resize(WantedSize(window).boundedTo(limit).expandedTo(window->minimumSizeHint()));
    if (window->width() > limit.width() || window->height() > limit.height())
        window->resize(window->size().boundedTo(limit));
    window->setMaximumSize(window->maximumSize().boundedTo(AvailableWindowSize(window)));
}

// Moves a shown window back onto its screen when its frame reaches past the screen's available area.
void KeepOnScreen(QWidget* window)
{
    const QScreen* screen = ScreenOf(window);
    if (!screen) return;
    const QRect available = screen->availableGeometry();
    const QRect frame = window->frameGeometry();
    QPoint at = frame.topLeft();
    if (frame.right() > available.right()) at.setX(available.right() - frame.width() + 1);
    if (frame.bottom() > available.bottom()) at.setY(available.bottom() - frame.height() + 1);
    at.setX(std::max(at.x(), available.left()));
    at.setY(std::max(at.y(), available.top()));
    if (at != frame.topLeft()) window->move(at);
}

// A shown window whose contents changed (a sheet's page made when first shown, a control shown or hidden): its
// layout grows the window to what the contents now need, which may be more than the screen holds. The contents
// then scroll instead, as when the window was shown, and the window stays on the screen.
void Refit(QWidget* window)
{
    QLayout* layout = window->layout();
    if (!layout) return;
    layout->activate();
    const QSize limit = ContentLimit(window);
    const auto tooLarge = [&limit](QSize size) {
        return size.width() > limit.width() || size.height() > limit.height();
    };
    if (tooLarge(window->minimumSize())) {
        if (CapDataWidths(window)) layout->activate();
        if (tooLarge(window->minimumSize())) {
            ScrollContents(window);
            if (QLayout* outer = window->layout()) outer->activate();
        }
        window->resize(window->size().boundedTo(limit));
    }
    KeepOnScreen(window);
}

// Grows the window to what its contents ask for, as far as the screen allows; never shrinks it.
void Grow(QWidget* window)
{
    if (QLayout* layout = window->layout()) layout->activate();
    const QSize wanted = WantedSize(window).boundedTo(ContentLimit(window));
    // A window that was never sized has Qt's default size, which says nothing about its contents.
    const bool sized = window->isVisible() || window->testAttribute(Qt::WA_Resized);
    const QSize current = sized ? window->size() : QSize(0, 0);
    if (sized && wanted.width() <= current.width() && wanted.height() <= current.height()) return;
    window->resize(current.expandedTo(wanted));
    if (window->isVisible()) KeepOnScreen(window);
}

const QString kFitterName = QStringLiteral("screenFitter");

class ScreenFitter final : public QObject
{
public:
    explicit ScreenFitter(QWidget* window) : QObject(window) { setObjectName(kFitterName); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != parent() || m_fitting) return false;
        auto* window = static_cast<QWidget*>(watched);
        m_fitting = true;
        // Show reaches the filter after the window has taken its size and before it is placed and mapped.
        if (event->type() == QEvent::Show)
            Fit(window);
        else if (event->type() == QEvent::LayoutRequest && window->isVisible())
            Refit(window); // before the layout's own handling, which then finds nothing left to do
        m_fitting = false;
        return false;
    }

private:
    bool m_fitting = false;
};

} // namespace

void GrowToContents(QWidget* window)
{
    if (!window) return;
    Grow(window);
    // A page just made settles its sizes once its layouts have run; the window looks again then.
    if (window->isVisible()) QTimer::singleShot(0, window, [window] { Grow(window); });
}

bool IsClosingButton(const QAbstractButton& button)
{
    QString text = button.text();
    text.remove(QLatin1Char('&'));
    return text == QStringLiteral("OK") || text == QStringLiteral("Cancel") || text.startsWith(QStringLiteral("Close"));
}

void FitToScreen(QWidget* window)
{
    if (!window || window->findChild<QObject*>(kFitterName, Qt::FindDirectChildrenOnly)) return;
    window->installEventFilter(new ScreenFitter(window));
}

QSize AvailableWindowSize(const QWidget* window)
{
    QScreen* screen = window ? ScreenOf(window) : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry().size() : QSize(1366, 768);
}

void LimitComboWidth(QComboBox* combo, int chars)
{
    if (!combo) return;
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(chars);
    // The combo box keeps the minimum size it worked out from its items before (Qt drops that only on a change
    // of style), and layouts widen a control to its minimum size.
    QEvent styleChange(QEvent::StyleChange);
    QCoreApplication::sendEvent(combo, &styleChange);
}

void SetElidedText(QLabel* label, const QString& text, int chars)
{
    if (!label) return;
    const QString shown = text.size() > chars ? text.left(std::max(chars - 1, 1)) + QChar(0x2026) : text;
    label->setText(shown);
    label->setToolTip(shown == text ? QString() : text);
}

} // namespace util
