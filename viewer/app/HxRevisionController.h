#pragma once

#include "kit/HxString.h"

#include <vector>

// What the revision controllers give the viewer at start-up: the program's services,
// the drawing-database kit initialised with them, and the modules loaded by name for
// as long as the program runs. Revision storage access grows here with the history views.
class HxRevisionController
{
public:
  // Modules loaded by name when the main window is built, in load order.
  static const std::vector<HxString>& startupModules();

  HxRevisionController();
  // Releases the modules in reverse order, then the drawing-database kit.
  virtual ~HxRevisionController();

  HxRevisionController(const HxRevisionController&) = delete;
  HxRevisionController& operator=(const HxRevisionController&) = delete;

  // The start-up modules that did load.
  const std::vector<HxString>& loadedModules() const { return m_loadedModules; }

private:
  void loadStartupModules();
  void releaseModules();

  std::vector<HxString> m_loadedModules;
};
