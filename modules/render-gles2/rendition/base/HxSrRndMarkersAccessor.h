#pragma once
// The selection markers of one state branch as an external branch source lists them, for the
// reader that splits draws at markers. Accessors come from the source and go back to it.

#include <cstdint>

class HxSrRndMarkersAccessor
{
public:
  // The branch lists no marker.
  virtual bool isEmpty() const = 0;
  // The lowest and highest marker listed; false when the source cannot bound them.
  virtual bool bounds(uint64_t& lowest, uint64_t& highest) const = 0;
  virtual bool hasMarker(uint64_t marker) const = 0;

protected:
  virtual ~HxSrRndMarkersAccessor() = default;
};
