#pragma once

#include "lumiste/HxSkDatabase.h"

#include <string>
#include <vector>

// A layout as scene-import-dump --entities lists it: the GS device the import made for it and
// the views of the model its sheet places, each as the viewport it sits in.
struct ListedViewport
{
  std::string view;
  double center[2] = {}; // on the sheet
  double size[2] = {};
  double viewCenter[3] = {}; // the model point the view centres on
  double viewHeight = 0.0;   // of the model the viewport shows
  double scale = 0.0;        // sheet units per model unit
  std::vector<std::string> frozenLayers;
  // Its clip outlines on the sheet, a list of points each; none for its rectangle alone.
  std::vector<std::vector<double>> clip; // x y x y ... per outline
};

struct ListedLayout
{
  std::string name;
  std::vector<ListedViewport> viewports;
};

// Every layout, in the order the database keeps them, with the viewports of its active view.
std::vector<ListedLayout> listLayouts(const HxSkDatabase& database);

std::string layoutListJson(const std::vector<ListedLayout>& layouts);
