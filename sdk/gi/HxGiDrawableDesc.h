#pragma once

class HxDbStub;

// What the conveyor knows of the drawable being vectorized: its persistent id, or
// null for a transient drawable.
struct HxGiDrawableDesc
{
  HxDbStub* persistId = nullptr;
};
