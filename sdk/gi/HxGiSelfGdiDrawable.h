#pragma once

class HxRxClass;

// Content that cannot describe itself as geometry and draws itself instead, such as an
// embedded OLE item. Protocol extensions of its class say what it is.
class HxGiSelfGdiDrawable
{
public:
  virtual ~HxGiSelfGdiDrawable() = default;
  virtual HxRxClass* isA() const = 0;
};
