#pragma once

class QDialog;

// A window manager draws a resize handle, a strip along the bottom edge, under every window
// that can be resized. A dialog of fields and buttons, which has nothing to gain from more
// room, takes the size its layout asks for (never below the minimum it was given) and keeps
// it: call once its contents are in place.
void holdContentSize(QDialog& dialog);
