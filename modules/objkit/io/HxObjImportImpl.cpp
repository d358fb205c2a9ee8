#include "io/HxObjImportImpl.h"
#include "kit/HxStringCompare.h"
#include "io/HxMtlImportImpl.h"
#include "io/HxObjFiles.h"
#include "io/HxObjIndexText.h"
#include "io/HxObjLineScanner.h"
#include "io/HxObjTokenizer.h"
#include "material/HxMtlText.h"
#include "module/HxObjKitResults.h"

#include "kit/HxNumberText.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace ObjKit {
using namespace HxObjIndexText;

namespace {
const wchar_t* const kDefaultMaterial = L"Default_Plain_White";

// The real number at the start of a word, read with '.' as the decimal point whatever
// the locale (a Qt program runs under the user's locale); 0 when there is none.
double real(const char* word)
{
  return hxStrToD(word, word + std::strlen(word)); // words are cut in place
}

// Up to max words of the statement, cut in place.
unsigned readWords(char*& rest, char** out, unsigned max)
{
  unsigned n = 0;
  while (n < max) {
    char* word = GetNext(rest);
    if (!word)
      break;
    out[n++] = word;
  }
  return n;
}

// The material token also answers usemap, which names a texture map, not a material: taken
// as usemtl it would drop the faces that follow back to the default material.
bool isUseMtl(const char* keyword)
{
  return Hx_strnicmpA(keyword, "usemtl", 6) == 0;
}

// The weight of the entry a control point names; one the file has not given by then is the
// standard out-of-range error, which ends the import.
template <class Pool>
double weightAt(const Pool& pool, unsigned index, const char* naming, unsigned line)
{
  if (index >= pool.size())
    throwBeyondPool("line " + std::to_string(line) + ": " + naming, index, pool.size());
  return pool[index].w;
}

HxArray<unsigned> arrayOf(const std::vector<unsigned>& values)
{
  HxArray<unsigned> out;
  out.reserve(static_cast<unsigned>(values.size()));
  for (unsigned v : values)
    out.push_back(v);
  return out;
}

// Knot values of a parm statement.
void appendReals(char*& rest, HxArray<double>& values)
{
  while (char* word = GetNext(rest))
    values.push_back(real(word));
}
} // namespace

HxObjCstype getCstypeIdByName(const char* word)
{
  struct Name
  {
    const char* name;
    HxObjCstype type;
  };
  static const Name kNames[] = {
      {"bspline", kCstypeBSpline}, {"bezier", kCstypeBezier}, {"cardinal", kCstypeCardinal}, {"taylor", kCstypeTaylor}};
  for (const Name& n : kNames)
    if (std::strlen(word) >= std::strlen(n.name) && Hx_strnicmpA(word, n.name, std::strlen(n.name)) == 0)
      return n.type;
  return kCstypeUnknown;
}

HxObjImportImpl::HxObjImportImpl() : m_pObjDb(HxObjDbImpl::createObject())
{}

// Libraries are looked up beside the file being read; the drawing keeps the name of the
// first file read.
void HxObjImportImpl::setNames(const HxString& path)
{
  const HxObjFiles::SplitPath parts = HxObjFiles::split(path);
  m_fullPath = parts.full;
  m_folder = parts.folder;
  if (m_drawingName.isEmpty())
    m_drawingName = parts.fileName;
}

HxResult HxObjImportImpl::importFile(const HxString& path, HxObjImportOptions* pOptions)
{
  if (path.isEmpty())
    return kNoFileName;
  setNames(path);
  if (HxObjFiles::split(path).fileName.isEmpty())
    return kNoFileName;
  // The file is read straight from disk, a block at a time, never held whole.
  if (!HxObjFiles::isRegularFile(m_fullPath))
    return kFileAccessError;
  HxSmartPtr<HxStreamBuf> pFile;
  try {
    pFile = HxObjFiles::openForReading(m_fullPath);
  } catch (...) {
    return kFileAccessError;
  }
  if (pFile.isNull())
    return kFileAccessError;
  return importFile(pFile, pOptions);
}

HxResult HxObjImportImpl::importFile(const HxSmartPtr<HxStreamBuf>& stream, HxObjImportOptions* pOptions)
{
  if (stream.isNull())
    return kNullPtr;
  HxSmartPtr<HxStreamBuf> pStream = stream;
  resetLineCounter();
  skipByteOrderMark(pStream.get());
  if (m_fullPath.isEmpty())
    setNames(pStream->fileName());
  m_pOptions = pOptions;
  m_readLibraries.clear();
  m_badReferences.clear();
  m_badReferenceCount = 0;
  // The shared texture list is the model's: the importer lets it go with the read.
  struct ForgetSharedTextures
  {
    HxObjImportImpl& importer;
    ~ForgetSharedTextures()
    {
      importer.m_lastTextures = HxArray<unsigned>();
      importer.m_lastTextureValues.clear();
      importer.m_pTextureGroup = nullptr;
    }
  } forget{*this};
  // Errors of the stream, a control point the file has not given and memory running out
  // leave as exceptions, with the document as far as it was filled.
  return readStatements(pStream.get());
}

HxResult HxObjImportImpl::readStatements(HxStreamBuf* pStream)
{
  char* keyword = nullptr;
  char* rest = nullptr;
  HxObjLineScanner lines(pStream, lineCounterRef());
  for (;;) {
    m_statementLine = lineCounter() + 1;
    if (!lines.readLine(keyword, rest))
      break;
    if (!keyword)
      continue;
    const int token = GetObjToken(keyword);
    if (token > kObjTokUseMtl || (token == kObjTokUseMtl && !isUseMtl(keyword)))
      continue;
    if (!runStatement(token, rest))
      return kSyntaxError;
  }
  return kOk;
}

// Runs one statement; false when it is rejected as a syntax error.
bool HxObjImportImpl::runStatement(int token, char*& rest)
{
  switch (token) {
  case kObjTokO:
  case kObjTokG: parseGroup(rest); return true;
  case kObjTokV: return parseVertex(rest) != 0;
  case kObjTokVp: return parseVertexP(rest) != 0;
  case kObjTokVt: return parseVertexT(rest) != 0;
  case kObjTokVn: return parseNormal(rest) != 0;
  case kObjTokP: parsePoint(rest); return true;
  case kObjTokL: parseLine(rest); return true;
  case kObjTokF: parseFace(rest); return true;
  case kObjTokCstype: parseCstype(rest); return true;
  case kObjTokDeg: parseDegree(rest); return true;
  case kObjTokCurv: parseCurve(rest); return true;
  case kObjTokParm: parseParm(rest); return true;
  case kObjTokEnd: parseEnd(rest); return true;
  case kObjTokCurv2: return parseCurve2(rest);
  case kObjTokSurf: parseSurface(rest); return true;
  case kObjTokTrim:
  case kObjTokHole: parseTrimHole(rest, token); return true;
  case kObjTokMtlLib: parseMtlLib(rest ? HxString(rest) : HxString()); return true;
  case kObjTokUseMtl: parseUseMtl(rest ? HxString(rest) : HxString()); return true;
  default: return true;
  }
}

HxResult HxObjImportImpl::getGroupName(unsigned index, HxString& name) const
{
  if (index >= m_pObjDb->m_groups.size() || m_pObjDb->m_groups[index].isNull())
    return kInvalidIndex;
  name = m_pObjDb->m_groups[index]->m_name;
  return kOk;
}

void HxObjImportImpl::parseGroup(char*& rest)
{
  HxSmartPtr<HxObjGroupImpl> pGroup = HxObjGroupImpl::createObject();
  pGroup->m_name = rest ? HxString(rest) : HxString();
  m_pObjDb->addGroup(pGroup);
}

unsigned HxObjImportImpl::parseVertex(char*& rest)
{
  char* w[4];
  const unsigned n = readWords(rest, w, 4);
  if (n < 3)
    return 0;
  m_pObjDb->m_vertices.push_back(HxObjVertex{real(w[0]), real(w[1]), real(w[2]), n > 3 ? real(w[3]) : 1.0});
  return static_cast<unsigned>(m_pObjDb->m_vertices.size());
}

unsigned HxObjImportImpl::parseVertexP(char*& rest)
{
  char* w[3];
  const unsigned n = readWords(rest, w, 3);
  if (n < 2)
    return 0;
  HxObjVertexPoint p{real(w[0]), real(w[1]), n > 2 ? real(w[2]) : 1.0};
  if (swapUV())
    std::swap(p.u, p.v);
  m_pObjDb->m_paramVertices.push_back(p);
  return static_cast<unsigned>(m_pObjDb->m_paramVertices.size());
}

unsigned HxObjImportImpl::parseVertexT(char*& rest)
{
  char* w[2];
  const unsigned n = readWords(rest, w, 2);
  if (n < 1)
    return 0;
  m_pObjDb->m_texCoords.push_back(HxGePoint2d(real(w[0]), n > 1 ? real(w[1]) : 0.0));
  return static_cast<unsigned>(m_pObjDb->m_texCoords.size());
}

unsigned HxObjImportImpl::parseNormal(char*& rest)
{
  char* w[3];
  if (readWords(rest, w, 3) < 3)
    return 0;
  m_pObjDb->m_normals.push_back(HxGeVector3d(real(w[0]), real(w[1]), real(w[2])));
  return static_cast<unsigned>(m_pObjDb->m_normals.size());
}

void HxObjImportImpl::addToCurrentGroup(HxObjGeomEntity* pEntity)
{
  std::unique_ptr<HxObjGeomEntity> owned(pEntity);
  if (!pEntity->m_vertexIndices.isEmpty())
    m_pObjDb->m_pCurGroup->addEntity(owned.release());
}

// Reads the field at p (p moves past it) into out, or notes why it names nothing: the first
// problem a statement's references show in one part, with the reference.
void HxObjImportImpl::StatementProblems::take(const char*& p, std::size_t poolLength, std::vector<unsigned>& out,
                                              unsigned part, const char* word)
{
  const Index read = readIndex(p, poolLength);
  if (!read.problem)
    out.push_back(read.index);
  else if (!problem[part]) {
    problem[part] = read.problem;
    words[part] = word;
  }
}

// After a first slash: the texture field, where an empty one that a normal field follows
// (v//n) is no texture point, which the document records as index 0.
void HxObjImportImpl::StatementProblems::takeTexture(const char*& p, std::size_t poolLength, std::vector<unsigned>& out,
                                                     const char* word)
{
  if (*p == '/')
    out.push_back(0);
  else
    take(p, poolLength, out, kRefTexture, word);
}

// Notes what the references of a statement kept from being used; false when the statement is
// left out: it names no vertex, or one of its vertex references names none.
bool HxObjImportImpl::noteProblems(unsigned statement, const StatementProblems& problems, bool anyVertex)
{
  if (problems.problem[kRefVertex] || !anyVertex) {
    const unsigned problem = problems.problem[kRefVertex] ? problems.problem[kRefVertex] : unsigned(kRefMissing);
    noteBadReference(statement, kRefVertex, problem, problems.words[kRefVertex]);
    return false;
  }
  for (unsigned part : {kRefTexture, kRefNormal})
    if (problems.problem[part])
      noteBadReference(statement, part, problems.problem[part], problems.words[part]);
  return true;
}

void HxObjImportImpl::noteBadReference(unsigned statement, unsigned part, unsigned problem, const char* word)
{
  ++m_badReferenceCount;
  if (m_badReferences.size() >= kListedBadReferences)
    return;
  HxObjBadReference bad;
  bad.line = m_statementLine;
  bad.statement = statement;
  bad.part = part;
  bad.problem = problem;
  if (word)
    bad.word.assign(word, std::min<std::size_t>(std::strlen(word), 40));
  m_badReferences.push_back(bad);
}

void HxObjImportImpl::parsePoint(char*& rest)
{
  m_faceVertices.clear();
  StatementProblems problems;
  while (char* word = GetNext(rest)) {
    const char* p = word;
    problems.take(p, m_pObjDb->m_vertices.size(), m_faceVertices, kRefVertex, word);
  }
  if (!noteProblems(kObjPoints, problems, !m_faceVertices.empty()))
    return;
  std::unique_ptr<HxObjPoints> pPoints(new HxObjPoints());
  pPoints->m_vertexIndices = arrayOf(m_faceVertices);
  addToCurrentGroup(pPoints.release());
}

void HxObjImportImpl::parseLine(char*& rest)
{
  m_faceVertices.clear();
  m_faceTextures.clear();
  const HxObjDbImpl& db = *m_pObjDb;
  StatementProblems problems;
  while (char* word = GetNext(rest)) {
    const char* p = word;
    problems.take(p, db.m_vertices.size(), m_faceVertices, kRefVertex, word);
    // A line's corners have no normals: whatever follows a second slash is passed over.
    if (*p == '/')
      problems.takeTexture(++p, db.m_texCoords.size(), m_faceTextures, word);
  }
  if (!noteProblems(kObjPolyline, problems, !m_faceVertices.empty()))
    return;
  std::unique_ptr<HxObjPolyline> pLine(new HxObjPolyline());
  pLine->m_vertexIndices = arrayOf(m_faceVertices);
  if (!problems.problem[kRefTexture])
    pLine->m_textureIndices = arrayOf(m_faceTextures);
  addToCurrentGroup(pLine.release());
}

// The corners are gathered in the importer's reused arrays; the face's lists then take
// their final size in the group's index pool.
void HxObjImportImpl::parseFace(char*& rest)
{
  m_faceVertices.clear();
  m_faceTextures.clear();
  m_faceNormals.clear();
  const HxObjDbImpl& db = *m_pObjDb;
  StatementProblems problems;
  while (char* word = GetNext(rest)) {
    const char* p = word;
    problems.take(p, db.m_vertices.size(), m_faceVertices, kRefVertex, word);
    if (*p != '/')
      continue;
    problems.takeTexture(++p, db.m_texCoords.size(), m_faceTextures, word);
    if (*p == '/')
      problems.take(++p, db.m_normals.size(), m_faceNormals, kRefNormal, word);
  }
  if (!noteProblems(kObjFace, problems, !m_faceVertices.empty()))
    return;
  // A face keeps its vertices without the texture points or normals it could not name.
  if (problems.problem[kRefTexture])
    m_faceTextures.clear();
  if (problems.problem[kRefNormal])
    m_faceNormals.clear();
  HxObjGroupImpl& group = *db.m_pCurGroup;
  std::unique_ptr<HxObjFace> pFace(new HxObjFace());
  pFace->m_pMaterial = db.m_pMtlDb->currentMaterial();
  pFace->m_vertexIndices = group.m_indexPool.make(m_faceVertices.data(), m_faceVertices.size());
  // Files often number a corner's normal (or texture point) as its vertex: the face's lists
  // then share one buffer, which a change to either gives a copy of its own.
  if (m_faceTextures == m_faceVertices) {
    pFace->m_textureIndices = pFace->m_vertexIndices;
  } else {
    if (m_pTextureGroup != &group || m_faceTextures != m_lastTextureValues) {
      m_lastTextures = group.m_indexPool.make(m_faceTextures.data(), m_faceTextures.size());
      m_lastTextureValues = m_faceTextures;
      m_pTextureGroup = &group;
    }
    pFace->m_textureIndices = m_lastTextures;
  }
  pFace->m_normalIndices = m_faceNormals == m_faceVertices
                               ? pFace->m_vertexIndices
                               : group.m_indexPool.make(m_faceNormals.data(), m_faceNormals.size());
  group.addEntity(pFace.release());
}

void HxObjImportImpl::parseCstype(char*& rest)
{
  char* word = GetNext(rest);
  if (!word)
    return;
  // "rat" alone still marks the type rational; the type itself stays as it was.
  const bool rational = std::strcmp(word, "rat") == 0;
  m_pObjDb->m_rational = rational;
  if (rational) {
    word = GetNext(rest);
    if (!word)
      return;
  }
  m_pObjDb->m_cstype = getCstypeIdByName(word);
}

void HxObjImportImpl::parseDegree(char*& rest)
{
  char* w[2];
  const unsigned n = readWords(rest, w, 2);
  if (n > 0)
    m_pObjDb->m_degreeU = static_cast<unsigned>(std::atoi(w[0]));
  if (n > 1)
    m_pObjDb->m_degreeV = static_cast<unsigned>(std::atoi(w[1]));
}

void HxObjImportImpl::dropPendingGeom()
{
  delete m_pObjDb->m_pPendingGeom;
  m_pObjDb->m_pPendingGeom = nullptr;
}

void HxObjImportImpl::parseCurve(char*& rest)
{
  HxObjDbImpl& db = *m_pObjDb;
  if (db.m_degreeU == 0 || db.m_cstype == kCstypeUnknown)
    return;
  dropPendingGeom();
  if (db.m_cstype != kCstypeBSpline)
    return;
  HxObjCurve* pCurve = new HxObjCurve();
  db.m_pPendingGeom = pCurve;
  pCurve->m_cstype = db.m_cstype;
  pCurve->m_rational = db.m_rational;
  pCurve->m_degree = static_cast<unsigned char>(db.m_degreeU);
  char* range[2];
  const unsigned n = readWords(rest, range, 2);
  pCurve->m_startParam = n > 0 ? real(range[0]) : 0.0;
  pCurve->m_endParam = n > 1 ? real(range[1]) : 0.0;
  while (char* word = GetNext(rest)) {
    const char* p = word;
    const unsigned index = resolveLoose(readLoose(p), db.m_vertices.size());
    const double weight = weightAt(db.m_vertices, index, "a curve names vertex", m_statementLine);
    pCurve->m_vertexIndices.push_back(index);
    pCurve->m_weights.push_back(weight);
  }
}

bool HxObjImportImpl::parseCurve2(char*& rest)
{
  HxObjDbImpl& db = *m_pObjDb;
  if (!rest || db.m_degreeU == 0)
    return false;
  delete db.m_pPendingCurve2d;
  db.m_pPendingCurve2d = nullptr;
  if (db.m_cstype != kCstypeBSpline)
    return false;
  HxObjCurve2D* pCurve = new HxObjCurve2D();
  db.m_pPendingCurve2d = pCurve;
  pCurve->m_cstype = db.m_cstype;
  pCurve->m_rational = db.m_rational;
  pCurve->m_degree = static_cast<unsigned char>(db.m_degreeU);
  while (char* word = GetNext(rest)) {
    const char* p = word;
    const unsigned index = resolveLoose(readLoose(p), db.m_paramVertices.size());
    const double weight = weightAt(db.m_paramVertices, index, "a 2D curve names parameter vertex", m_statementLine);
    pCurve->m_paramIndices.push_back(index);
    pCurve->m_weights.push_back(weight);
  }
  return true;
}

void HxObjImportImpl::parseSurface(char*& rest)
{
  HxObjDbImpl& db = *m_pObjDb;
  if (db.m_degreeU == 0 || db.m_degreeV == 0 || db.m_cstype == kCstypeUnknown)
    return;
  dropPendingGeom();
  if (db.m_cstype != kCstypeBSpline)
    return;
  HxObjSurface* pSurface = new HxObjSurface();
  db.m_pPendingGeom = pSurface;
  pSurface->m_cstype = db.m_cstype;
  pSurface->m_rational = db.m_rational;
  pSurface->m_degreeU = static_cast<unsigned char>(db.m_degreeU);
  pSurface->m_degreeV = static_cast<unsigned char>(db.m_degreeV);
  char* range[4];
  const unsigned n = readWords(rest, range, 4);
  double r[4] = {0.0, 0.0, 0.0, 0.0};
  for (unsigned i = 0; i < n; ++i)
    r[i] = real(range[i]);
  pSurface->m_startU = r[0];
  pSurface->m_endU = r[1];
  pSurface->m_startV = r[2];
  pSurface->m_endV = r[3];
  if (swapUV()) {
    std::swap(pSurface->m_startU, pSurface->m_startV);
    std::swap(pSurface->m_endU, pSurface->m_endV);
    std::swap(pSurface->m_degreeU, pSurface->m_degreeV);
  }
  while (char* word = GetNext(rest)) {
    const LooseTriple t = readLooseTriple(word);
    const unsigned index = resolveLoose(t.vertex, db.m_vertices.size());
    const double weight = weightAt(db.m_vertices, index, "a surface names vertex", m_statementLine);
    pSurface->m_vertexIndices.push_back(index);
    pSurface->m_weights.push_back(weight);
    if (t.hasTexture)
      pSurface->m_textureIndices.push_back(resolveLoose(t.texture, db.m_texCoords.size()));
    if (t.hasNormal)
      pSurface->m_normalIndices.push_back(resolveLoose(t.normal, db.m_normals.size()));
  }
}

void HxObjImportImpl::parseParm(char*& rest)
{
  HxObjDbImpl& db = *m_pObjDb;
  char* direction = GetNext(rest);
  HxObjGeomEntity* pPending = db.m_pPendingGeom;
  if (direction && std::strcmp(direction, "u") == 0) {
    if (pPending && pPending->type() == kObjCurve)
      appendReals(rest, static_cast<HxObjCurve*>(pPending)->m_knots);
    else if (pPending && pPending->type() == kObjSurface) {
      HxObjSurface* pSurface = static_cast<HxObjSurface*>(pPending);
      appendReals(rest, swapUV() ? pSurface->m_knotsV : pSurface->m_knotsU);
    } else if (!pPending && db.m_pPendingCurve2d)
      appendReals(rest, db.m_pPendingCurve2d->m_knots);
    return;
  }
  if (direction && std::strcmp(direction, "v") == 0) {
    if (pPending && pPending->type() == kObjSurface) {
      HxObjSurface* pSurface = static_cast<HxObjSurface*>(pPending);
      appendReals(rest, swapUV() ? pSurface->m_knotsU : pSurface->m_knotsV);
    }
    return;
  }
  dropPendingGeom();
}

void HxObjImportImpl::parseTrimHole(char*& rest, int code)
{
  HxObjGeomEntity* pPending = m_pObjDb->m_pPendingGeom;
  if (!pPending || pPending->type() != kObjSurface)
    return;
  std::unique_ptr<HxObjLoop> pLoop(new HxObjLoop());
  pLoop->m_kind = code == kObjTokTrim ? kLoopTrim : kLoopHole;
  char* w[3];
  while (readWords(rest, w, 3) == 3)
    pLoop->m_curves.push_back(new HxObjLoopCurve2d(real(w[0]), real(w[1]), static_cast<unsigned>(std::atoi(w[2]))));
  static_cast<HxObjSurface*>(pPending)->m_loops.push_back(pLoop.release());
}

void HxObjImportImpl::parseEnd(char*&)
{
  HxObjDbImpl& db = *m_pObjDb;
  if (db.m_pPendingGeom) {
    db.m_pCurGroup->addEntity(db.m_pPendingGeom);
    db.m_pPendingGeom = nullptr;
  } else if (db.m_pPendingCurve2d) {
    db.m_curves2d.push_back(db.m_pPendingCurve2d);
    db.m_pPendingCurve2d = nullptr;
  }
}

// Library names may hold spaces: words are joined until the name ends with ".mtl".
void HxObjImportImpl::parseMtlLib(const HxString& rest)
{
  int pos = 0;
  for (;;) {
    HxString name = GetNext(rest, pos);
    if (name.isEmpty())
      return;
    while (name.right(4) != L".mtl" && pos < rest.getLength())
      name += HxString(L" ") + GetNext(rest, pos);
    if (name.right(4) != L".mtl")
      return;
    name = HxMtlText::fileNameOf(name);
    if (!m_readLibraries.insert(std::wstring(name.c_str())).second)
      continue;
    // A library that cannot be read is passed over: its materials are missing, the model is not.
    HxSmartPtr<HxMtlImportImpl> pImporter = HxMtlImportImpl::createObject();
    HxResult result = kFileAccessError;
    try {
      result = pImporter->importFile(m_folder + name);
    } catch (const HxError&) {}
    if (result == kOk)
      m_pObjDb->m_pMtlDb->appendMaterials(pImporter->mtlDb());
  }
}

void HxObjImportImpl::parseUseMtl(const HxString& rest)
{
  HxMtlDbImpl& mtlDb = *m_pObjDb->m_pMtlDb;
  HxSmartPtr<HxMtlImpl> pMaterial = mtlDb.findMaterial(rest);
  if (pMaterial.isNull())
    pMaterial = mtlDb.findMaterial(kDefaultMaterial);
  mtlDb.setCurrentMaterial(pMaterial);
}

} // namespace ObjKit
