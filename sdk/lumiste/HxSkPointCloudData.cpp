#include "lumiste/HxSkPointCloudData.h"

#include "lumiste/detail/GeometryConversion.h"
#include "lumiste/detail/Reporting.h"

using namespace lumiste;

std::vector<HxSkRGBColor> HxSkPointCloudData::getColors() const
{
  std::vector<HxSkRGBColor> colors;
  for (std::uint32_t c : record().colors)
    colors.push_back(HxSkRGBColor::fromPacked(c));
  return colors;
}

std::uint32_t HxSkPointCloudData::getPointsCount() const
{
  return static_cast<std::uint32_t>(record().points.size());
}

std::uint8_t HxSkPointCloudData::getPointSize() const
{
  return record().pointSize;
}

void HxSkPointCloudData::setPointSize(std::uint8_t size)
{
  assertWriteEnabled();
  if (size < 1 || size > 3)
    fail(eHxSkInvalidInput);
  record().pointSize = size;
}

void HxSkPointCloudData::setPoints(const std::vector<HxGePoint3d>& points, const std::vector<HxSkRGBColor>& colors)
{
  replace(makePointCloud(points, colors));
}
