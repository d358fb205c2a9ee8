#pragma once

#include "lumiste/HxSkObject.h"

#include <vector>

namespace lumiste { struct LinetypeRecord; }

// A linetype: name, description and dash pattern (positive dash, negative gap, 0 dot).
class HxSkLinetype : public HxSkObject
{
public:
  HxSkLinetype(std::shared_ptr<lumiste::DatabaseData> db, std::uint64_t handle, HxSk::OpenMode mode);

  HxString getName() const;
  void setName(const HxString& name);
  HxString getDescription() const;
  void setDescription(const HxString& description);
  std::vector<double> getPattern() const;
  void setPattern(const std::vector<double>& dashes);
  // The sum of the absolute dash lengths; 0 for a continuous line.
  double getPatternLength() const;

private:
  lumiste::LinetypeRecord& record() const;
};
