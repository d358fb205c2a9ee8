#pragma once

#include "ge/HxGeMatrix3d.h"

#include <memory>

// The transforms a metafile pushes, over the device transform held in the base entry. Each
// entry keeps the full product (primary) and the product of the metafile transforms alone
// (secondary), with an identity mark for each.
class HxSrRndMetafileTransformStack
{
public:
  struct Entry
  {
    HxGeMatrix3d primary;
    HxGeMatrix3d secondary;
    bool primaryIdentity = true;
    bool secondaryIdentity = true;
    std::unique_ptr<Entry> below;
  };

  HxSrRndMetafileTransformStack() = default;
  HxSrRndMetafileTransformStack(HxSrRndMetafileTransformStack&&) = default;
  HxSrRndMetafileTransformStack& operator=(HxSrRndMetafileTransformStack&& other);
  ~HxSrRndMetafileTransformStack() { clear(); }

  // A byte comparison of all sixteen values with the identity.
  static bool defIdentityCheckFast(const HxGeMatrix3d& m);

  void setBase(const HxGeMatrix3d& device);
  void setBaseInUse(bool inUse) { m_baseInUse = inUse; }
  bool baseInUse() const { return m_baseInUse; }
  const Entry& base() const { return m_base; }
  const Entry* top() const { return m_top.get(); }

  void push(const HxGeMatrix3d& m);
  // Pops the top entry; false when nothing is pushed.
  bool pop();
  // Frees the entries one by one: a metafile may push many more than it pops, and freeing
  // the chain through the entries' own destructors would recurse once per entry.
  void clear();
  // The matrix a draw uses: the top's primary, else the device transform, else the identity.
  const HxGeMatrix3d& current() const;
  bool changed() const { return m_changed; }
  void setChanged(bool changed) { m_changed = changed; }

private:
  Entry m_base;
  bool m_baseInUse = true;
  bool m_changed = false;
  std::unique_ptr<Entry> m_top;
};
