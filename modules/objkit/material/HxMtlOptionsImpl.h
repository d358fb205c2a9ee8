#pragma once

#include "objtoolkit/HxMtl.h"

#include <map>

namespace ObjKit {

// The options of one map statement, stored by option kind.
class HxMtlOptionsImpl : public HxMtlOptions
{
  HX_DECLARE_MEMBERS(HxMtlOptionsImpl);

  HxVariant getOption(HxMtlOptVal kind) const override;
  // Converts the text by the kind's type and stores it; false for a kind without a type.
  bool setOption(HxMtlOptVal kind, const HxString& text);
  bool isEmpty() const { return m_options.empty(); }

private:
  std::map<unsigned, HxVariant> m_options;
};

} // namespace ObjKit
