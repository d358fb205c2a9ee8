#pragma once

// The kinds of explorer items the properties panels show.
enum BrowserItemType
{
  kBrowserNone = 0,
  kBrowserFile = 1,
  kBrowserDevices = 3,
  kBrowserDevice = 2,
  kBrowserView = 4,
  kBrowserMaterial = 5,
  kBrowserMaterials = 6,
  kBrowserLinetype = 7,
  kBrowserLinetypes = 8,
  kBrowserTextStyle = 9,
  kBrowserTextStyles = 10,
  kBrowserModel = 11,
  kBrowserModels = 12,
  kBrowserRasterImage = 13,
  kBrowserRasterImages = 14,
  kBrowserBlock = 15,
  kBrowserBlocks = 16,
  kBrowserLayer = 17,
  kBrowserLayers = 18,
  kBrowserEntity = 19,
  kBrowserGeometry = 20,
  kBrowserSelectionSet = 21,
  kBrowserBackground = 22,
  kBrowserBackgrounds = 23,
  kBrowserFace = 24,
  kBrowserEdge = 25,
  kBrowserVertex = 26,
  kBrowserModelTreeNode = 27
};
