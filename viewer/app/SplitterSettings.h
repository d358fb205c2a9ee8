#pragma once

class QMainWindow;
class QSplitter;

// Where the user left the main window's splitters: the palette dock beside the file tabs
// (the window's dock layout) and the split between the explorer and the properties
// panel inside the palette. Stored when the window closes, restored when it is built.
namespace SplitterSettings {

void save(const QMainWindow& window, const QSplitter& palette);
// Leaves the defaults where nothing was stored or a stored state does not fit.
void restore(QMainWindow& window, QSplitter& palette);

} // namespace SplitterSettings
