#pragma once

#include "lumiste/HxSkLinetypeElement.h"
#include "lumiste/HxSkObject.h"

#include <vector>

namespace lumiste {
struct LinetypeRecord;
}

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
  // The elements of the pattern, new shared copies on every call. Writing them back sets
  // the pattern too: a dash its size, a space, shape or text the negative of its size, a dot
  // 0. A size that is negative or not finite, or a style of another database, raises
  // HxSkError(eHxSkInvalidInput or eHxSkInvalidObjectId).
  std::vector<HxSkLinetypeElementPtr> getElements() const;
  void setElements(const std::vector<HxSkLinetypeElementPtr>& elements);
  // Whether the pattern stretches so that a line ends with a whole dash.
  bool getScaledToFit() const;
  void setScaledToFit(bool scaled);

private:
  lumiste::LinetypeRecord& record() const;
  lumiste::UserDataList* userDataList() const override;
};
