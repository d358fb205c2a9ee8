#pragma once

#include "kit/HxKitExport.h"
#include "kit/HxResult.h"
#include "kit/HxRxObject.h"
#include "kit/HxString.h"

// What an error says about itself: a reference-counted object an HxError can be made from,
// so that a module describes its failures in its own terms (a text it keeps, a fixed code).
class HXKIT_EXPORT HxErrorContext : public HxRxObject
{
public:
  ~HxErrorContext() override;

  virtual HxString description() const = 0;
  virtual HxResult code() const = 0;
};
