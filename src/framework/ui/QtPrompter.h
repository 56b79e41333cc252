#pragma once
// Message boxes on QMessageBox, with the program's caption on every one.

#include "framework/Prompt.h"

#include <memory>

class QMessageBox;
class QWidget;

namespace fw {

class QtPrompter final : public Prompter
{
public:
    // Boxes are centred on `parent` (the main window) when given.
    explicit QtPrompter(QWidget* parent = nullptr) : m_parent(parent) {}
    void SetParent(QWidget* parent) { m_parent = parent; }

    Answer Ask(const std::string& text, Buttons buttons, Icon icon) override;

    // The box Ask shows, ready to run: caption, text, buttons (the first one the default) and icon.
    static std::unique_ptr<QMessageBox> CreateBox(const std::string& text, Buttons buttons, Icon icon,
                                                  QWidget* parent = nullptr);
    // The answer of the button that closed the box; a box closed some other way gives the most cautious
    // answer its buttons allow.
    static Answer AnswerOf(const QMessageBox& box, Buttons buttons);

private:
    QWidget* m_parent;
};

} // namespace fw
