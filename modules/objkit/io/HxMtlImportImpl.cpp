#include "io/HxMtlImportImpl.h"
#include "kit/HxStringCompare.h"
#include "io/HxObjFiles.h"
#include "io/HxObjTokenizer.h"
#include "material/HxMtlText.h"
#include "module/HxObjKitResults.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace ObjKit {
namespace {
struct MtlKeyword
{
  const char* keyword;
  HxMtlTokens token;
};

const MtlKeyword kMtlKeywords[] = {
    {"d", kD},          {"ns", kNs},          {"ni", kNi},
    {"tr", kTr},        {"ka", kKa},          {"kd", kKd},
    {"ks", kKs},        {"tf", kTf},          {"disp", kDisp},
    {"bump", kBump},    {"refl", kRefl},      {"illum", kIllum},
    {"map_d", kMapD},   {"decal", kDecal},    {"newmtl", kNewMtl},
    {"map_ka", kMapKa}, {"map_kd", kMapKd},   {"map_ks", kMapKs},
    {"map_ns", kMapNs}, {"map_aat", kMapAat}, {"sharpness", kSharpness},
};

// Option words and the option kinds their values fill, in order.
struct MtlOption
{
  const wchar_t* word;
  std::vector<HxMtlOptVal> kinds;
};

const MtlOption optsParseRules[] = {
    {L"-bm", {kOptBm}},
    {L"-clamp", {kOptClamp}},
    {L"-blendu", {kOptBlendU}},
    {L"-blendv", {kOptBlendV}},
    {L"-cc", {kOptCc}},
    {L"-imfchan", {kOptImfChan}},
    {L"-mm", {kOptMmBase, kOptMmGain}},
    {L"-o", {kOptOffsetU, kOptOffsetV, kOptOffsetW}},
    {L"-s", {kOptScaleU, kOptScaleV, kOptScaleW}},
    {L"-t", {kOptTurbU, kOptTurbV, kOptTurbW}},
    {L"-texres", {kOptTexRes}},
    {L"-type", {kOptType}},
    {L"-boost", {}},
};
const int kNotAnOption = 13;

// The parts the value words of a colour statement fill, in order, by its form.
const std::vector<HxMtlVal> triadeRules[] = {
    {},
    {kValX, kValY, kValZ},  // rgb
    {kValFile, kValFactor}, // spectral
    {kValX, kValY, kValZ},  // xyz
};

// Up to max non-empty words of the text.
std::vector<HxString> words(const HxString& text, unsigned max)
{
  std::vector<HxString> out;
  int pos = 0;
  while (out.size() < max && pos < text.getLength()) {
    HxString word = GetNext(text, pos);
    if (word.isEmpty())
      break;
    out.push_back(word);
  }
  return out;
}

bool startsWithNoCase(const HxString& text, const wchar_t* prefix)
{
  const int n = static_cast<int>(std::wcslen(prefix));
  return text.getLength() >= n && text.left(n).iCompare(HxString(prefix)) == 0;
}
} // namespace

HxMtlTokens GetMtlToken(char*& keyword)
{
  const std::size_t length = keyword ? std::strlen(keyword) : 0;
  if (length < 1 || length > 9)
    return kMtlUnknown;
  for (const MtlKeyword& entry : kMtlKeywords)
    if (std::strlen(entry.keyword) == length && Hx_strnicmpA(keyword, entry.keyword, length) == 0)
      return entry.token;
  return kMtlUnknown;
}

int GetMtlOption(const HxString& word)
{
  for (int code = 0; code < kNotAnOption; ++code)
    if (word.iCompare(HxString(optsParseRules[code].word)) == 0)
      return code;
  return kNotAnOption;
}

void HxMtlImportImpl::ensureDb()
{
  if (m_pMtlDb.isNull())
    m_pMtlDb = HxMtlDbImpl::createObject();
}

HxResult HxMtlImportImpl::importFile(const HxString& path)
{
  if (path.isEmpty())
    return kNoFileName;
  const HxObjFiles::SplitPath parts = HxObjFiles::split(path);
  m_fullPath = parts.full;
  m_folder = parts.folder;
  m_fileName = parts.fileName;
  if (m_fileName.isEmpty())
    return kNoFileName;
  // Read as a file a model names: a regular file no larger than a material library may be.
  HxSmartPtr<HxStreamBuf> pFile = HxObjFiles::readNamedFile(m_fullPath, HxNamedFileKind::kMaterialLibrary);
  if (pFile.isNull())
    return kFileAccessError;
  ensureDb();
  m_pMtlDb->setPath(m_folder);
  return importFile(pFile);
}

HxResult HxMtlImportImpl::importFile(const HxSmartPtr<HxStreamBuf>& stream)
{
  if (stream.isNull())
    return kNullPtr;
  HxSmartPtr<HxStreamBuf> pStream = stream;
  resetLineCounter();
  ensureDb();
  try {
    skipByteOrderMark(pStream.get());
    char* keyword = nullptr;
    char* rest = nullptr;
    while (readLine(pStream.get(), keyword, rest)) {
      if (!keyword)
        continue;
      const HxMtlTokens token = GetMtlToken(keyword);
      if (token == kMtlUnknown)
        continue;
      applyStatement(token, rest ? HxString(rest) : HxString());
    }
  } catch (...) {
    return kMtlReadFailed;
  }
  return kOk;
}

void HxMtlImportImpl::applyStatement(HxMtlTokens token, const HxString& rest)
{
  if (token == kNewMtl) {
    m_pMtlDb->addMaterial(rest, m_folder);
    return;
  }
  HxMtlImpl* pMaterial = m_pMtlDb->currentMaterial().get();
  if (!pMaterial)
    return;
  switch (token) {
  case kNs:
  case kNi:
  case kTr: {
    const double value = HxMtlText::toDouble(rest);
    pMaterial->setValue(token, &value);
    break;
  }
  case kIllum: {
    const std::uint8_t value = static_cast<std::uint8_t>(HxMtlText::toInteger(rest));
    pMaterial->setValue(token, &value);
    break;
  }
  case kSharpness: {
    const std::uint16_t value = static_cast<std::uint16_t>(HxMtlText::toInteger(rest));
    pMaterial->setValue(token, &value);
    break;
  }
  case kD: parseDissolve(rest); break;
  case kKa:
  case kKd:
  case kKs:
  case kTf: parseTriade(token, rest); break;
  case kMapAat: {
    const bool value = HxMtlText::isOn(rest);
    pMaterial->setValue(token, &value);
    break;
  }
  default: parseMapOptions(token, rest); break;
  }
}

// "d 0.5" or "d -halo 0.5": the last of up to two words is the factor.
bool HxMtlImportImpl::parseDissolve(const HxString& rest)
{
  const std::vector<HxString> w = words(rest, 2);
  if (w.empty())
    return false;
  const double value = HxMtlText::toDouble(w.back());
  return m_pMtlDb->currentMaterial()->setValue(kD, &value);
}

bool HxMtlImportImpl::parseTriade(HxMtlTokens token, const HxString& rest)
{
  const std::vector<HxString> w = words(rest, 4);
  if (w.size() < 3)
    return false;
  HxMtlImpl* pMaterial = m_pMtlDb->currentMaterial().get();
  unsigned form = kFormRgb;
  std::size_t first = w.size() == 4 ? 1 : 0;
  if (startsWithNoCase(w[0], L"spectral")) {
    form = kFormSpectral;
    pMaterial->setValue(token, kValForm, &form);
    const double factor = HxMtlText::toDouble(w[2]);
    pMaterial->setValue(token, triadeRules[form][0], &w[1]);
    pMaterial->setValue(token, triadeRules[form][1], &factor);
    return true;
  }
  if (startsWithNoCase(w[0], L"xyz") && w.size() == 4)
    form = kFormXyz;
  pMaterial->setValue(token, kValForm, &form);
  for (std::size_t i = 0; i < triadeRules[form].size(); ++i) {
    const double value = HxMtlText::toDouble(w[first + i]);
    pMaterial->setValue(token, triadeRules[form][i], &value);
  }
  return true;
}

// Options come first ("-o 0.1 0.2 0.3"); the first word that is not an option starts
// the file name, which runs to the end of the statement, spaces included.
bool HxMtlImportImpl::parseMapOptions(HxMtlTokens token, const HxString& rest)
{
  if (rest.isEmpty())
    return false;
  HxSmartPtr<HxMtlOptionsImpl> pOptions = HxMtlOptionsImpl::createObject();
  int pos = 0;
  while (pos < rest.getLength()) {
    const int wordStart = pos;
    const HxString word = GetNext(rest, pos);
    if (word.isEmpty())
      break;
    if (word.getAt(0) != L'-') {
      pOptions->setOption(kOptFileName, rest.mid(wordStart));
      break;
    }
    const int code = GetMtlOption(word);
    if (code == kNotAnOption)
      continue;
    const std::vector<HxMtlOptVal>& kinds = optsParseRules[code].kinds;
    const std::size_t valueCount = kinds.empty() ? 1 : kinds.size();
    for (std::size_t i = 0; i < valueCount && pos < rest.getLength(); ++i) {
      const int valueStart = pos;
      const HxString value = GetNext(rest, pos);
      // The values after an option's first are optional ("-o u [v [w]]"): a word
      // that is no number is the next option or the file name.
      if (i > 0 && !HxMtlText::isNumber(value)) {
        pos = valueStart;
        break;
      }
      if (i < kinds.size())
        pOptions->setOption(kinds[i], value);
    }
  }
  return m_pMtlDb->currentMaterial()->setOptions(token, pOptions.get());
}

} // namespace ObjKit
