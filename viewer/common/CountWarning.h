#pragma once

class QWidget;

// Asks before a dialog lists many items: true at once for fewer than 500, otherwise
// the user's answer.
bool showCountWarning(int count, QWidget* parent = nullptr);
