#pragma once

#include <functional>

class QWidget;

// Runs the body of a panel's slot. An object erased while the panel showed it (the SDK's
// eHxSkNullObjectPtr) ends the body quietly: the panel catches up on its next change.
// Anything else is reported over the widget.
void runPanelSlot(QWidget* widget, const std::function<void()>& body);
