#pragma once

#include "kit/HxString.h"

#include <vector>

class HxRxObject;

// The drawing database library has a host-services class of the same name; this one lives
// in its own inline namespace so that a program loading both never binds one's virtual
// table to the other's objects. Code names it HxDbBaseHostAppServices as before.
inline namespace HxDbRoot
{

// What a host application offers the drawing database; here: finding support files.
class HxDbBaseHostAppServices
{
public:
  // Kinds of file a caller looks for, passed as the hint of findFile.
  enum FindFileHint { kDefault = 0, kTextureMapFile = 10 };

  HxDbBaseHostAppServices() = default;
  virtual ~HxDbBaseHostAppServices();

  // The path of an existing file of that name: the name itself when it names one,
  // else the name (or its last part) in each search folder in turn; empty when none has it.
  virtual HxString findFile(const HxString& fileName, HxRxObject* pDb = nullptr, int hint = kDefault);

  void addSearchFolder(const HxString& folder) { m_searchFolders.push_back(folder); }
  const std::vector<HxString>& searchFolders() const { return m_searchFolders; }

private:
  std::vector<HxString> m_searchFolders;
};

} // namespace HxDbRoot
