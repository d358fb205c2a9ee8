// The real-file corpus (the IFC and CAD files other programs wrote, with the peers' readings of
// them) is not part of the tree. Its tests find it at HFN_CORPUS_DIR, by default the folder the
// build was configured with, and where it is not there they skip, naming the folder they looked in.
#pragma once

#include <cstdlib>
#include <filesystem>

namespace hfn_test {

inline std::filesystem::path corpusFolder()
{
  const char* folder = std::getenv("HFN_CORPUS_DIR");
  return folder != nullptr && *folder != '\0' ? std::filesystem::path(folder) : std::filesystem::path(HFN_CORPUS_DIR);
}

inline bool hasCorpus()
{
  return std::filesystem::is_directory(corpusFolder());
}

} // namespace hfn_test

// Skips the running test where the corpus is absent.
#define HFN_SKIP_WITHOUT_CORPUS()                                                                                      \
  do {                                                                                                                 \
    if (!hfn_test::hasCorpus())                                                                                        \
      GTEST_SKIP() << "the real-file corpus is not at " << hfn_test::corpusFolder().string()                           \
                   << " (set HFN_CORPUS_DIR to its folder)";                                                           \
  } while (false)
