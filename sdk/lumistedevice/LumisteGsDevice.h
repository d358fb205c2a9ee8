#pragma once

#include "gs/HxGsBaseVectorizeDevice.h"

namespace lumistedevice {

// The GS device of "ExLumisteDevice.sxv": the device a layout of a drawing is vectorized
// through into a Lumiste database, which then holds the layout as one Lumiste device. It
// offers the settings that vectorizing acts on:
// - "SkDatabaseID" (64-bit integer): the address of the id of the Lumiste database to write;
// - "WriteUserData" (bool): drawn entities keep the handle of the object they came from;
// - "ModelName" (string): views of the model space show the database's model of that name.
class LumisteGsDevice : public HxGsBaseVectorizeDevice
{
public:
  LumisteGsDevice();
};

} // namespace lumistedevice
