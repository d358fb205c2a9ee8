#pragma once

#include "lumistepdf/ViewSnapshot.h"

#include <string>
#include <vector>

namespace lumistepdf {

// One page: its size in points and the image that fills it.
struct ImagePage
{
  double widthPoints = 0.0;
  double heightPoints = 0.0;
  ViewImage image;
};

// The PDF file of the pages, each image stretched over its whole page in tiles of bounded
// size, less the renderer's outermost columns and rows.
std::string writeImagePages(const std::vector<ImagePage>& pages);

} // namespace lumistepdf
