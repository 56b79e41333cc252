#pragma once
// Helpers of the link window tests: finding controls by object name and answering a modal dialog that the code
// under test opens with exec().

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace linkui {

template <typename T> T* Child(QWidget& w, const char* name)
{
    T* child = w.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

// Answers the modal dialogs that the code under test opens, one answer per poll in order (a dialog that stays
// open after an answer, e.g. a refused OK, takes the next one); a dialog left open after the answers are used up
// is rejected so that no test can hang.
class ModalAnswers
{
public:
    using Answer = std::function<void(QDialog&)>;
    explicit ModalAnswers(std::vector<Answer> answers) : m_answers(std::move(answers))
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
        m_timer.start();
    }
    int Used() const { return m_used; }

private:
    void Poll()
    {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        if (m_used < static_cast<int>(m_answers.size()))
            m_answers[static_cast<size_t>(m_used++)](*dialog);
        else {
            ADD_FAILURE() << "unexpected dialog " << dialog->windowTitle().toStdString();
            dialog->reject();
        }
    }

    std::vector<Answer> m_answers;
    int m_used = 0;
    QTimer m_timer;
};

// An answer that types into the named edits and presses OK (accept), or Cancel.
inline ModalAnswers::Answer TypeAndAccept(std::vector<std::pair<const char*, QString>> edits)
{
    return [edits](QDialog& dialog) {
        for (const auto& [name, text] : edits)
            if (auto* edit = dialog.findChild<QLineEdit*>(QString::fromLatin1(name))) edit->setText(text);
        dialog.accept();
    };
}
inline ModalAnswers::Answer Cancel()
{
    return [](QDialog& dialog) { dialog.reject(); };
}

} // namespace linkui
