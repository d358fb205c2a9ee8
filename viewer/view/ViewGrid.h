#pragma once

#include "lumiste/HxSkObjectIds.h"
#include "params/options/HxSkUIGridOptions.h"

// The background grid of one view widget: an entity "GRID" in a model of the view's own
// database that only the widget's active view shows.
class ViewGrid
{
public:
  // Name of the model that holds the grid; no file's model bears it.
  static const wchar_t* const kModelName;

  // With the grid on, builds the grid entity when it is missing and sets it and its grid
  // data up from the options; with it off, removes the entity. Errors of the SDK propagate.
  void update(const HxSkDatabaseId& database, const HxSkGsViewId& view, const HxSkUIGridOptions& options,
              bool on);
  // The length of the first axis of the grid built, 0 while there is none.
  double axisLength() const;

private:
  HxSkModelId gridModel(const HxSkDatabaseId& database, const HxSkGsViewId& view);
  HxSkEntityId gridEntity() const;

  HxSkModelId m_model;
};
