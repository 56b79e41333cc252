#pragma once
// The one crossing between the document's Windows-1252 texts and Qt's Unicode strings.

#include <QString>
#include <QStringList>

#include <string>
#include <string_view>
#include <vector>

namespace fw {

QString ToQString(std::string_view cp1252);
// Characters Windows-1252 cannot hold become '?'.
std::string FromQString(const QString& text);
QStringList ToQStringList(const std::vector<std::string>& cp1252);

// Paths are UTF-8 on this system, not Windows-1252.
inline QString PathToQString(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}
inline std::string PathFromQString(const QString& path)
{
    return path.toUtf8().toStdString();
}

} // namespace fw
