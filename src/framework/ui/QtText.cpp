/*
 * Converts document text between Windows-1252 and QString by way of UTF-8, using the framework's
 * Cp1252ToUtf8 and Utf8ToCp1252.
 */
#include "framework/ui/QtText.h"

#include "framework/Text.h"

namespace fw {

QString ToQString(std::string_view cp1252)
{
    const std::string utf8 = Cp1252ToUtf8(cp1252);
    // The explicit length keeps any embedded NUL characters.
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string FromQString(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    return Utf8ToCp1252(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
}

QStringList ToQStringList(const std::vector<std::string>& cp1252)
{
    QStringList list;
    for (const std::string& text : cp1252)
        list << ToQString(text);
    return list;
}

} // namespace fw
