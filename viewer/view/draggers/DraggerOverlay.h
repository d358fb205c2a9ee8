#pragma once

#include "lumiste/HxSkObjectIds.h"

#include <string>

// A model drawn over everything the device's active view shows, in a view of its own that
// follows the active view's camera: the rubber band of a selection or a zoom window, which the
// model's faces must never hide. The view and the model are made when the overlay is shown and
// go when it is hidden, so a saved file keeps neither.
class DraggerOverlay
{
public:
  // name: the start of the overlay's model's name (a number follows); its view's name adds
  // "_VIEW".
  DraggerOverlay(const HxSkGsDeviceId& device, std::wstring name);
  ~DraggerOverlay();
  DraggerOverlay(const DraggerOverlay&) = delete;
  DraggerOverlay& operator=(const DraggerOverlay&) = delete;

  // The model to draw into, shown over the device's active view (made on the first call);
  // null without an active view.
  HxSkModelId show();
  // Takes the view and the model away with what was drawn.
  void hide();
  const HxSkModelId& model() const { return m_model; }
  const HxSkGsViewId& view() const { return m_view; }

private:
  HxSkGsDeviceId m_device;
  std::wstring m_name;
  HxSkGsViewId m_view;
  HxSkModelId m_model;
};
