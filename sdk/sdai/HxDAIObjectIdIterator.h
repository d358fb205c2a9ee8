#pragma once
#include "kit/HxArray.h"
#include "kit/HxRxValueIterator.h"
#include "sdai/HxDAIObjectId.h"

// Walks an array of instance ids as variant values (reflection properties
// that list related instances hand one out).
class HxDAIObjectIdIterator : public HxRxValueIterator {
public:
  static HxRxClass* g_pDesc;
  static HxRxClass* desc();
  HxRxClass* isA() const override;
  HxRxObject* queryX(const HxRxClass* cls) const override;

  // Starts over at the first id of the array (whose buffer is shared).
  void init(const HxArray<HxDAIObjectId>& ids);

  bool done() override;
  bool next() override;
  // The current id; an empty value once done.
  HxRxValue current() const override;

private:
  HxArray<HxDAIObjectId> m_ids;
  unsigned int m_position = 0;
};
