// One shared font-name resolver per font-folder setting, behind a lock.
#include "fonts/HxFontFileCache.h"

#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "fonts/HxFontNameResolver.h"

namespace HxFontFileCache {

namespace {

struct Answer
{
  bool found = false;
  HxString file;
};

struct Cache
{
  std::mutex lock;
  // Keyed by the folder setting, so that pointing it elsewhere lists the new folders.
  std::map<std::string, HxFontNameResolver> resolvers;
  std::map<std::pair<std::string, std::pair<HxString, unsigned>>, Answer> answers;
};

// Destroyed with the module, which frees what the look-ups read.
Cache& cache()
{
  static Cache shared;
  return shared;
}

std::string folderSetting()
{
  const char* value = std::getenv("DOZI");
  return value ? value : "";
}

} // namespace

bool findFontFile(const HxString& typeface, unsigned styleFlags, HxString& fileName)
{
  if (typeface.isEmpty())
    return false;
  const unsigned style = styleFlags & (HxFontNameResolver::kBold | HxFontNameResolver::kItalic);
  const std::string setting = folderSetting();
  Cache& shared = cache();
  std::lock_guard<std::mutex> guard(shared.lock);
  auto key = std::make_pair(setting, std::make_pair(typeface, style));
  auto known = shared.answers.find(key);
  if (known == shared.answers.end()) {
    Answer answer;
    answer.found = shared.resolvers[setting].ttfFileNameByFontName(typeface, style, answer.file);
    known = shared.answers.emplace(std::move(key), std::move(answer)).first;
  }
  if (known->second.found)
    fileName = known->second.file;
  return known->second.found;
}

} // namespace HxFontFileCache
