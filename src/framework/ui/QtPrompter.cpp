/*
 * Maps the prompt seam's portable Buttons, Icon and Answer onto QMessageBox. SetOf gives each
 * button set its Qt buttons, its default, its Escape button and its cautious answer. CreateBox
 * builds the box from these, and AnswerOf turns the button that closed it back into an Answer. Ask
 * ties the two together and hands calls made off the application's thread over to that thread.
 */
#include "framework/ui/QtPrompter.h"

#include "framework/ui/QtText.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QMessageBox>
#include <QThread>

namespace fw {

namespace {

// first is the default button. cautious is the answer given when no standard button closed the
// box, and the answer a worker thread starts with before the interface thread answers.
struct ButtonSet
{
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton first;
    QMessageBox::StandardButton escape; // NoButton: Qt picks the No or Abort button, the cautious one
    Answer cautious;
};

ButtonSet SetOf(Buttons buttons)
{
    using B = QMessageBox;
    switch (buttons) {
    case Buttons::Ok:
        return {B::Ok, B::Ok, B::Ok, Answer::Ok};
    case Buttons::OkCancel:
        return {B::Ok | B::Cancel, B::Ok, B::Cancel, Answer::Cancel};
    case Buttons::YesNo:
        return {B::Yes | B::No, B::Yes, B::NoButton, Answer::No};
    case Buttons::YesNoCancel:
        return {B::Yes | B::No | B::Cancel, B::Yes, B::Cancel, Answer::Cancel};
    case Buttons::RetryCancel:
        return {B::Retry | B::Cancel, B::Retry, B::Cancel, Answer::Cancel};
    case Buttons::AbortRetryIgnore:
        return {B::Abort | B::Retry | B::Ignore, B::Abort, B::NoButton, Answer::Abort};
    }
    // A value outside the enumeration gets a plain OK box.
    return {B::Ok, B::Ok, B::Ok, Answer::Ok};
}

QMessageBox::Icon IconOf(Icon icon)
{
    switch (icon) {
    case Icon::None:
        return QMessageBox::NoIcon;
    case Icon::Information:
        return QMessageBox::Information;
    case Icon::Warning:
        return QMessageBox::Warning;
    case Icon::Error:
        return QMessageBox::Critical;
    case Icon::Question:
        return QMessageBox::Question;
    }
    // A value outside the enumeration shows no icon.
    return QMessageBox::NoIcon;
}

} // namespace

std::unique_ptr<QMessageBox> QtPrompter::CreateBox(const std::string& text, Buttons buttons, Icon icon, QWidget* parent)
{
    const ButtonSet set = SetOf(buttons);
    auto box = std::make_unique<QMessageBox>(parent);
    box->setWindowTitle(QString::fromLatin1(kPromptCaption));
    box->setText(ToQString(text));
    box->setTextFormat(Qt::PlainText); // texts quote names and file contents; never markup
    box->setIcon(IconOf(icon));
    box->setStandardButtons(set.buttons);
    box->setDefaultButton(set.first);
    // With NoButton, Qt's own choice of Escape button is left in place.
    if (set.escape != QMessageBox::NoButton) box->setEscapeButton(set.escape);
    return box;
}

Answer QtPrompter::AnswerOf(const QMessageBox& box, Buttons buttons)
{
    QAbstractButton* clicked = box.clickedButton();
    // A box closed without clicking any button has a null clickedButton and falls through to the
    // default branch. For YesNo, for example, that gives No.
    switch (clicked ? box.standardButton(clicked) : QMessageBox::NoButton) {
    case QMessageBox::Ok:
        return Answer::Ok;
    case QMessageBox::Cancel:
        return Answer::Cancel;
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Retry:
        return Answer::Retry;
    case QMessageBox::Abort:
        return Answer::Abort;
    case QMessageBox::Ignore:
        return Answer::Ignore;
    default:
        return SetOf(buttons).cautious;
    }
}

Answer QtPrompter::Ask(const std::string& text, Buttons buttons, Icon icon)
{
    QCoreApplication* app = QCoreApplication::instance();
    // Without an application object, or when already on its thread, the box is shown directly.
    if (app && QThread::currentThread() != app->thread()) {
        // Widgets live on the interface thread only: a question from a worker waits there for its answer.
        Answer answer = SetOf(buttons).cautious;
        // The blocking connection runs the lambda on the application's thread and waits for it to
        // finish. That is why capturing answer and the arguments by reference is enough.
        QMetaObject::invokeMethod(
            app, [&] { answer = Ask(text, buttons, icon); }, Qt::BlockingQueuedConnection);
        return answer;
    }
    // The box is owned here and lives until AnswerOf has read the clicked button.
    std::unique_ptr<QMessageBox> box = CreateBox(text, buttons, icon, m_parent);
    box->exec();
    return AnswerOf(*box, buttons);
}

} // namespace fw
