#pragma once
// Document texts are Windows-1252 bytes; widgets speak Unicode. The shell crosses through these only.

#include "framework/ui/QtText.h"

#include <QString>
#include <string>

namespace app {

inline QString ToUi(const std::string& text)
{
    return fw::ToQString(text);
}

inline std::string FromUi(const QString& text)
{
    return fw::FromQString(text);
}

// Paths are kept as UTF-8 file names.
inline QString PathToUi(const std::string& path)
{
    return fw::PathToQString(path);
}

} // namespace app
