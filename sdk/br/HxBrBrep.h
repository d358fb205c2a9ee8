#pragma once

#include "br/HxIBrEntity.h"

// A boundary representation as its user sees it: bound to the implementation's root.
class HxBrBrep
{
public:
  HxBrBrep() = default;

  void set(HxIBrFile* pImpl) { m_pImpl = pImpl; }
  HxIBrFile* impl() const { return m_pImpl; }
  bool isNull() const { return m_pImpl == nullptr; }

private:
  HxIBrFile* m_pImpl = nullptr;
};
