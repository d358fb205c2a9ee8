#pragma once

#include "ge/HxGeVector3d.h"

// The basis a text is drawn in from its unit base and up directions: u along the base line,
// as long as the height times the width factor, v up the characters, as long as the height
// and leaning forward by the obliquing angle (radians). Backward text runs its base line the
// other way, upside-down text its up direction.
void hxgiCalculateTextBasis(HxGeVector3d& u, HxGeVector3d& v, const HxGeVector3d& direction, const HxGeVector3d& up,
                            double height, double widthFactor, double oblique, bool upsideDown, bool backward);
