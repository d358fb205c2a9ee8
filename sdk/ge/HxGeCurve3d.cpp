#include "ge/HxGeCurve3d.h"
