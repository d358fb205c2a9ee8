#include "ge/HxGeNurbCurve3d.h"
