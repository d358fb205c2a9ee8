#pragma once

#include <QString>

class QWidget;

// The Open dialog of the main window: Qt's own file dialog, opened wide enough for its
// columns (name, size, type, date) and keeping the size, type and date columns fitted to
// what they show, so that none reads cut.
namespace OpenFileDialog {

// The chosen file, or an empty string when the user cancels; `filter` is the filter shown
// first and receives the one chosen.
QString ask(QWidget* parent, const QString& title, const QString& folder, const QString& filters, QString* filter);

} // namespace OpenFileDialog
