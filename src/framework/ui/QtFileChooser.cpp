/*
 * Turns a FileRequest into a configured QFileDialog, runs it, and post-processes what was chosen.
 * In a save, each path gets the default extension. If the request asks for it, the first path also
 * gets an overwrite question, and answering No reopens the dialog proposing the same name. Filter
 * texts of the form "description|patterns|...||" become Qt name filters. Texts go through
 * ToQString as Windows-1252, and paths go through PathToQString as UTF-8.
 */
#include "framework/ui/QtFileChooser.h"

#include "framework/Text.h"
#include "framework/ui/QtText.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include <filesystem>

namespace fw {

QStringList QtFileChooser::ParseFilter(std::string_view filter)
{
    // Splits on '|'. A trailing '|' adds no empty part after it: "A (*.a)|*.a||" gives the parts
    // "A (*.a)", "*.a" and "". The pair loop below then drops that unpaired last part.
    std::vector<std::string> parts;
    size_t start = 0;
    while (start < filter.size()) {
        const size_t bar = filter.find('|', start);
        const size_t end = bar == std::string_view::npos ? filter.size() : bar;
        parts.emplace_back(filter.substr(start, end - start));
        start = end + 1;
    }
    QStringList out;
    // Parts are read in pairs of description and patterns. An odd last part is ignored, and a pair
    // that is empty on both sides ends the list.
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].empty() && parts[i + 1].empty()) break; // the closing "||"
        QString description = ToQString(parts[i]).trimmed();
        // The description usually repeats its patterns in brackets; Qt reads the patterns from there, so the
        // bracket must hold the real ones.
        if (description.endsWith(QLatin1Char(')'))) {
            // The bracketed text is cut off and rebuilt from the real patterns. For example, "All
            // Files (*.*)" with the patterns "*.*" becomes "All Files (*)".
            const qsizetype open = description.lastIndexOf(QLatin1Char('('));
            if (open >= 0) description = description.left(open).trimmed();
        }
        QStringList patterns;
        for (const QString& p : ToQString(parts[i + 1]).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString pattern = p.trimmed();
            patterns << (pattern == QLatin1String("*.*") ? QStringLiteral("*") : pattern);
        }
        // A pair with no patterns matches everything.
        if (patterns.isEmpty()) patterns << QStringLiteral("*");
        // A pair without a description shows its patterns alone, for example "*.a *.b".
        out << (description.isEmpty()
                    ? patterns.join(QLatin1Char(' '))
                    : description + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')'));
    }
    return out;
}

// "report" with "txt" gives "report.txt". "report.csv" is left unchanged, and so is a path ending
// in a separator, because it has no file name.
std::string QtFileChooser::AddDefaultExtension(const std::string& path, const std::string& ext)
{
    if (ext.empty() || path.empty()) return path;
    const std::filesystem::path p(path);
    if (p.has_extension() || !p.has_filename()) return path;
    return path + "." + ext;
}

void QtFileChooser::Configure(QFileDialog& dialog, const FileRequest& request)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    // We ask ourselves, through the prompt seam, after the default extension has been added.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (request.save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        // multiSelect takes precedence over fileMustExist. A request with neither allows any name,
        // existing or not.
        dialog.setFileMode(request.multiSelect     ? QFileDialog::ExistingFiles
                           : request.fileMustExist ? QFileDialog::ExistingFile
                                                   : QFileDialog::AnyFile);
    }
    if (!request.title.empty())
        dialog.setWindowTitle(ToQString(request.title));
    else
        dialog.setWindowTitle(request.save ? QObject::tr("Save As") : QObject::tr("Open"));
    const QStringList filters = ParseFilter(request.filter);
    if (!filters.isEmpty()) dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(ToQString(request.defaultExtension));
    // Always a real folder: left alone, the dialog opens where the last one was, and a missing folder asked for
    // earlier leaves that at the root.
    const std::string folder = StartFolder(request.initialFolder);
    // When StartFolder gives an empty string, the dialog keeps its own starting directory.
    if (!folder.empty()) dialog.setDirectory(PathToQString(folder));
    if (!request.initialName.empty()) {
        const QFileInfo name(PathToQString(request.initialName));
        // An absolute name overrides the start folder, but only when its folder exists, and only
        // its file name is selected. A relative name is selected exactly as given.
        if (name.isAbsolute()) {
            if (name.absoluteDir().exists()) dialog.setDirectory(name.absolutePath());
            dialog.selectFile(name.fileName());
        } else {
            dialog.selectFile(name.filePath());
        }
    }
}

bool QtFileChooser::ConfirmOverwrite(const std::string& path)
{
    // A file that does not exist yet needs no question.
    if (!std::filesystem::exists(std::filesystem::path(path))) return true;
    return MessageBox(PathText(path) + " already exists.\nDo you want to replace it?", Buttons::YesNo, Icon::Warning) ==
           Answer::Yes;
}

std::vector<std::string> QtFileChooser::Run(const FileRequest& request)
{
    // This is a copy, so a retry can change the proposed name without touching the caller's
    // request.
    FileRequest current = request;
    for (;;) {
        QFileDialog dialog(m_parent);
        Configure(dialog, current);
        if (dialog.exec() != QDialog::Accepted) return {};
        std::vector<std::string> chosen;
        for (const QString& file : dialog.selectedFiles()) {
            std::string path = PathFromQString(file);
            if (request.save) path = AddDefaultExtension(path, request.defaultExtension);
            chosen.push_back(std::move(path));
        }
        // An accepted dialog that returns no files counts as cancelled.
        if (chosen.empty()) return {};
        // Only the first path is checked. There is no question when opening, or when the request
        // turns the prompt off.
        if (!request.save || !request.overwritePrompt || ConfirmOverwrite(chosen.front())) return chosen;
        // "No" goes back to the dialog with the same name proposed.
        current.initialName = chosen.front();
        // The folder is cleared so that the absolute name just set decides where the dialog opens.
        current.initialFolder.clear();
    }
}

std::optional<std::string> QtFileChooser::ChooseFile(const FileRequest& request)
{
    FileRequest single = request;
    // A single choice is forced here even if the caller asked for several, and only the first path
    // is returned.
    single.multiSelect = false;
    std::vector<std::string> files = Run(single);
    if (files.empty()) return std::nullopt;
    return files.front();
}

std::vector<std::string> QtFileChooser::ChooseFiles(const FileRequest& request)
{
    return Run(request);
}

std::optional<std::string> QtFileChooser::ChooseFolder(const std::string& title, const std::string& initialFolder)
{
    QFileDialog dialog(m_parent);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    // Only directories are listed. A cancelled dialog, or one with no selection, gives nullopt.
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setWindowTitle(title.empty() ? QObject::tr("Select Folder") : ToQString(title));
    const std::string folder = StartFolder(initialFolder);
    if (!folder.empty()) dialog.setDirectory(PathToQString(folder));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return PathFromQString(dialog.selectedFiles().front());
}

} // namespace fw
