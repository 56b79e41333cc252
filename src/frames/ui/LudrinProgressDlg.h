#pragma once
// The progress windows of the external controller's file set and transfers, on the program's progress window.

class QWidget;

// From now on the file set and the target transfers show their progress in a modeless window of the parent.
void InstallLudrinProgressWindow(QWidget* parent);
