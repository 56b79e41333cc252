#pragma once
// The names import as the application runs it: the log opens in the desktop's default viewer.

class CDaventorDoc;

namespace csv {
void ImportNamesCsvWithDesktopViewer(CDaventorDoc& doc);
} // namespace csv
