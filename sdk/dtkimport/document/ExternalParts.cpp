#include "document/ExternalParts.h"

#include "document/StepRecords.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <utility>

namespace dtkimport {
namespace {

std::string lower(std::string text)
{
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

// The regular files of the assembly's folder by their names in lower case, listed once when
// a name is first not found as written: an assembly may name thousands of parts, and its
// folder hold thousands of files.
class FolderFiles
{
public:
  explicit FolderFiles(std::filesystem::path folder) : m_folder(std::move(folder)) {}

  // The file of that name, in any case, in the folder; empty for none.
  std::string find(const std::string& name)
  {
    std::error_code error;
    if (name.empty() || name == "." || name == "..")
      return std::string();
    if (std::filesystem::is_regular_file(m_folder / name, error))
      return name;
    if (!m_listed) {
      m_listed = true;
      for (std::filesystem::directory_iterator it(m_folder, error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file(error))
          m_byLowerName.emplace(lower(it->path().filename().string()), it->path().filename().string());
    }
    const auto found = m_byLowerName.find(lower(name));
    return found == m_byLowerName.end() ? std::string() : found->second;
  }

private:
  std::filesystem::path m_folder;
  bool m_listed = false;
  std::map<std::string, std::string> m_byLowerName;
};

} // namespace

std::vector<ExternalPart> externalPartsOf(std::string_view text, const std::string& assemblyPath)
{
  std::vector<ExternalPart> parts;
  if (text.find("DOCUMENT_FILE") == std::string_view::npos)
    return parts;
  const StepRecords records(text);
  std::filesystem::path folder = std::filesystem::path(assemblyPath).parent_path();
  if (folder.empty())
    folder = ".";
  FolderFiles files(folder);
  const std::string own = lower(std::filesystem::path(assemblyPath).filename().string());
  for (const std::uint64_t number : records.numbers()) {
    if (records.keyword(number) != "DOCUMENT_FILE")
      continue;
    const std::vector<std::string_view> params = records.parameters(number, "DOCUMENT_FILE");
    // Its id names the file; some writers leave it empty and give the name.
    std::string_view written = params.empty() ? std::string_view() : StepRecords::text(params[0]);
    if (written.empty() && params.size() > 1)
      written = StepRecords::text(params[1]);
    if (written.empty())
      continue;
    ExternalPart part;
    part.record = number;
    part.written = std::string(written);
    part.begin = std::size_t(written.data() - text.data());
    part.end = part.begin + written.size();
    const std::string name = part.written.substr(part.written.find_last_of("/\\") + 1);
    if (lower(name) != own)
      if (const std::string found = files.find(name); !found.empty())
        part.beside = (folder / found).string();
    parts.push_back(std::move(part));
  }
  return parts;
}

std::string externalPartsText(const std::vector<ExternalPart>& parts)
{
  constexpr std::size_t kNamed = 10;
  if (parts.empty())
    return std::string();
  std::string text = "the assembly's parts lie in " + std::to_string(parts.size()) +
                     (parts.size() == 1 ? " file it names: " : " files it names: ");
  for (std::size_t i = 0; i < parts.size() && i < kNamed; ++i)
    text += (i ? ", " : "") + parts[i].written + (parts[i].beside.empty() ? " (not beside it)" : " (beside it)");
  if (parts.size() > kNamed)
    text += " and " + std::to_string(parts.size() - kNamed) + " more";
  return text;
}

} // namespace dtkimport
