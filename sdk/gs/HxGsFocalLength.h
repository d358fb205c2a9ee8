#pragma once

// The distance from a perspective camera to its target at which a lens of `lensLength`
// millimetres takes in a field of the given width and height there. The lens is measured
// against a 42 mm film diagonal, so a 42 mm lens sees the field's diagonal at one diagonal's
// distance.
double calcFocalLength(double lensLength, double fieldWidth, double fieldHeight);
