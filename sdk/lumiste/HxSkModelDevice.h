#pragma once

#include "lumiste/HxSkObjectIds.h"

class HxSkDatabase;

// The device an importer of 3D models (meshes, solids, buildings, point clouds) gives the
// database it fills, so that the models first show as a user expects to see them, shaded:
// a device named "Model" with one view of every model of the database, Gouraud shaded,
// looking at the scene from the front right and above (Z up), framed on what it shows. The
// device becomes the database's active device and the view the device's active view.
HxSkGsDeviceId hxSkCreateModelDevice(HxSkDatabase& database);
