#pragma once

// What an explorer item stands for; the properties holder picks its page by it.
enum BrowserItemType
{
  kBrowserNone = 0,
  kBrowserDatabase = 1,
  kBrowserDevice = 2,
  kBrowserDevicesFolder = 3,
  kBrowserView = 4,
  kBrowserMaterial = 5,
  kBrowserMaterialsFolder = 6,
  kBrowserLinetype = 7,
  kBrowserLinetypesFolder = 8,
  kBrowserTextStyle = 9,
  kBrowserTextStylesFolder = 10,
  kBrowserModel = 11,
  kBrowserModelsFolder = 12,
  kBrowserRasterImage = 13,
  kBrowserRasterImagesFolder = 14,
  kBrowserBlock = 15,
  kBrowserBlocksFolder = 16,
  kBrowserLayer = 17,
  kBrowserLayersFolder = 18,
  kBrowserEntity = 19,
  kBrowserGeometry = 20,
  kBrowserSelectionSet = 21,
  kBrowserBackground = 22,
  kBrowserBackgroundsFolder = 23,
  kBrowserFace = 24,
  kBrowserEdge = 25,
  kBrowserVertex = 26,
  kBrowserModelTreeNode = 27
};

// The root and the folders whose choice drops the selection (the Backgrounds folder is not
// among them).
constexpr unsigned kBrowserRootAndFoldersMask = 0x5554A;

inline bool isRootOrFolder(int type)
{
  return type >= 0 && type <= 18 && ((kBrowserRootAndFoldersMask >> type) & 1u) != 0;
}
