#include "ge/HxGeNurbCurve2d.h"
