#pragma once
// The program's pictures (the form's "HELMOR1" and the about box and splash picture) are drawn rather than
// shipped as files, so the program needs nothing beside its executable.

#include <QPixmap>

namespace app {

QPixmap MakeHelmorPicture(); // the form's picture button
QPixmap MakeSplashPicture(); // about box and splash window

} // namespace app
