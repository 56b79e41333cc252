#pragma once
// File and folder dialogs on QFileDialog (always Qt's own dialog, so every desktop behaves alike). The overwrite
// question goes through the prompt seam like every other message box.

#include "framework/Prompt.h"

#include <QStringList>

#include <string>
#include <string_view>

class QFileDialog;
class QWidget;

namespace fw {

class QtFileChooser final : public FileChooser
{
public:
    explicit QtFileChooser(QWidget* parent = nullptr) : m_parent(parent) {}
    void SetParent(QWidget* parent) { m_parent = parent; }

    std::optional<std::string> ChooseFile(const FileRequest& request) override;
    std::vector<std::string> ChooseFiles(const FileRequest& request) override;
    std::optional<std::string> ChooseFolder(const std::string& title, const std::string& initialFolder) override;

    // "Config Files (*.klw)|*.klw|All Files (*.*)|*.*||" as Qt name filters: each description with its own
    // patterns in brackets ("*.*" becomes "*", which also matches names without a dot).
    static QStringList ParseFilter(std::string_view filter);
    // The name with ".ext" added when its last component has no extension (and ext is not empty).
    static std::string AddDefaultExtension(const std::string& path, const std::string& ext);
    // Sets up the dialog for the request (mode, title, filters, default suffix, initial folder and name).
    static void Configure(QFileDialog& dialog, const FileRequest& request);
    // Asks "<name> already exists.\nDo you want to replace it?"; true when the file may be written.
    static bool ConfirmOverwrite(const std::string& path);

private:
    std::vector<std::string> Run(const FileRequest& request);

    QWidget* m_parent;
};

} // namespace fw
