/*
 * Keeps an import's tallies: entities counted by type, and a short list of reasons.
 */
#include "scene/ImportSettings.h"

#include "io/MessageText.h"

namespace dxfimport {
namespace {

// Enough reasons to tell what went wrong without burying the user in them.
constexpr std::size_t kListedProblems = 10;

} // namespace

void ImportReport::skip(const std::string& type, const std::string& reason)
{
  ++skipped[printable(type)];
  note(reason);
}

void ImportReport::skipKind(const std::string& type, const std::string& reason)
{
  // The old count is 0 only at a type's first skip, so later ones just add to the count.
  if (skipped[type]++ == 0)
    problems.push_back(reason);
}

void ImportReport::note(const std::string& reason)
{
  // Reasons past the tenth are dropped here, though skip() has already counted the entity.
  if (problems.size() < kListedProblems && !reason.empty())
    problems.push_back(reason);
}

std::size_t ImportReport::drawnCount() const
{
  std::size_t n = 0;
  for (const auto& entry : drawn)
    n += entry.second;
  return n;
}

std::size_t ImportReport::skippedCount() const
{
  std::size_t n = 0;
  for (const auto& entry : skipped)
    n += entry.second;
  return n;
}

} // namespace dxfimport
