#include "ge/HxGeCurve2d.h"
