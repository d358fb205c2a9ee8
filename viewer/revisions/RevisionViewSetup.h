#pragma once

#include "db/HxGsLayoutHelper.h"
#include "kit/HxString.h"
#include "lumiste/HxSkObjectIds.h"

#include <cstdint>

// Naming and set-up of the Lumiste views of one layout device after the revision import
// wrote it: the device, its views and their models are named after the layout, and the
// layout's primary view becomes the active one. On a paper layout the other views are tied
// to the primary view: the active viewport as its sibling, every further viewport embedded
// in it with its rectangle and clip outline.

// Names the device after the layout and sets up its views. sharedModelName, when given,
// receives "Model" once a view's single model is named so.
void setupSkViews(HxDbHandle layout, const HxGsLayoutHelper& helper, const HxSkGsDeviceId& device,
                  std::uint32_t& borderColor, HxString* sharedModelName = nullptr);

// The index of the layout's primary view; activeViewport receives the active viewport's
// view index (-1 when there is none).
int getActiveViewId(const HxGsLayoutHelper* helper, int& activeViewport);

// Names one view and its models after the layout.
void setViewAndModelNames(const HxSkGsViewId& view, const HxString& layoutName, const HxDbClientViewInfo& info,
                          HxString* sharedModelName);

// Registers view `index` of the helper with the primary Lumiste view as a viewport: its
// rectangle and clip outline brought into the primary view's world coordinates.
void setViewportConfiguration(const HxSkGsViewId& view, const HxSkGsViewId& primaryView, const HxGsLayoutHelper& helper,
                              int primaryIndex, int index);
