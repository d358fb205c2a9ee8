#pragma once
#include "kit/HxAnsiString.h"

namespace HxDAI {

// Base of the programmatic schema fillers that schema modules carry.
class SchemaFiller {
public:
  SchemaFiller() = default;
  SchemaFiller(const SchemaFiller&) = delete;
  SchemaFiller& operator=(const SchemaFiller&) = delete;
  virtual ~SchemaFiller();

  virtual void process() = 0;

  void setName(const HxAnsiString& name) { m_name = name; }
  const HxAnsiString& name() const noexcept { return m_name; }

private:
  HxAnsiString m_name;
};

}  // namespace HxDAI
