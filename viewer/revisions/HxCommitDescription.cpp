#include "revisions/HxCommitDescription.h"

#include <algorithm>

HxString HxCommitDescription::idText(const HxWfDigest& digest)
{
  // ISO 8859-1 maps each byte to the character of the same number, zero bytes included.
  std::wstring text;
  for (std::uint8_t byte : digest.bytes)
    text += wchar_t(byte);
  return HxString(text);
}

void sortCommitsNewestFirst(HxArray<HxCommitDescription>& commits)
{
  std::stable_sort(commits.begin(), commits.end(), [](const HxCommitDescription& a, const HxCommitDescription& b) {
    return a.commitInfo.annotation.date.packedValue() > b.commitInfo.annotation.date.packedValue();
  });
}
