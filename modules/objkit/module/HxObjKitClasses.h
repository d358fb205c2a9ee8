#pragma once

namespace ObjKit
{

// Registers the toolkit's interfaces, then their implementations, with the kit.
void registerObjKitClasses();
// Unregisters the implementations, then the interfaces.
void unregisterObjKitClasses();

} // namespace ObjKit
