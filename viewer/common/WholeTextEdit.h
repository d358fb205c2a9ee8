#pragma once

class QLineEdit;

// Widens a line edit that shows a path to hold its whole text, up to most of the screen's
// width, and puts the whole text in its tip for a path longer still.
void fitWholeText(QLineEdit& edit);
