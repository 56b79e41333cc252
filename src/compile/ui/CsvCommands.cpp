#include "compile/ui/CsvCommands.h"

#include "compile/csv/NamesCsv.h"
#include "framework/ui/QtText.h"

#include <QDesktopServices>
#include <QUrl>

namespace csv {

void ImportNamesCsvWithDesktopViewer(CDaventorDoc& doc)
{
    // A file URL, never a command line: the path cannot change what is started.
    ImportNamesCsv(doc, [](const std::string& path) {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(fw::PathToQString(path)));
    });
}

} // namespace csv
