#pragma once

class QMainWindow;
class QSplitter;
class QWidget;

// Where the user left the main window's splitters: the palette dock beside the file tabs
// (the window's dock layout) and the split between the explorer and the properties
// panel inside the palette. Stored when the window closes, restored when it is built.
namespace SplitterSettings {

void save(const QMainWindow& window, const QSplitter& palette);
// Leaves the defaults where nothing was stored or a stored state does not fit; at the first
// start the palette's dock gets the width below.
void restore(QMainWindow& window, QSplitter& palette);
// The width in which the palette shows a property's name beside a GlobalId, both whole.
int firstStartPaletteWidth(const QWidget& palette);

} // namespace SplitterSettings
