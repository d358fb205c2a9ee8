#pragma once

#include "document/HxObjDbImpl.h"
#include "io/HxObjFileReader.h"
#include "io/HxObjIndexText.h"
#include "objtoolkit/HxObjImport.h"

#include <set>
#include <string>
#include <vector>

namespace ObjKit {

// Reads OBJ statements into one document: vertex data into its pools, drawable statements
// into the current group, free-form statements into pending entities that "end" completes.
class HxObjImportImpl : public HxObjImport, public HxObjFileReader
{
  HX_DECLARE_MEMBERS(HxObjImportImpl);

  HxObjImportImpl();

  HxResult importFile(const HxString& path, HxObjImportOptions* pOptions) override;
  HxResult importFile(const HxSmartPtr<HxStreamBuf>& stream, HxObjImportOptions* pOptions) override;
  HxSmartPtr<HxObjDb> getObjDb() override { return HxSmartPtr<HxObjDb>(m_pObjDb.get()); }
  HxString getDrawingName() const override { return m_drawingName; }
  const std::vector<HxObjBadReference>& getBadReferences() const override { return m_badReferences; }
  std::size_t getBadReferenceCount() const override { return m_badReferenceCount; }

  HxSmartPtr<HxMtlDb> getMtlDb() const { return m_pObjDb->getMtlDb(); }
  HxObjImportOptions* getObjImportOptions() const { return m_pOptions; }
  unsigned getGroupsCount() const { return static_cast<unsigned>(m_pObjDb->m_groups.size()); }
  HxResult getGroupName(unsigned index, HxString& name) const;

private:
  // The first problem each part (HxObjReferencePart) of a statement's references shows, and
  // the reference that shows it.
  struct StatementProblems
  {
    unsigned problem[3] = {0, 0, 0};
    const char* words[3] = {nullptr, nullptr, nullptr};
    void take(const char*& p, std::size_t poolLength, std::vector<unsigned>& out, unsigned part, const char* word);
    void takeTexture(const char*& p, std::size_t poolLength, std::vector<unsigned>& out, const char* word);
  };

  HxResult readStatements(HxStreamBuf* pStream);
  bool runStatement(int token, char*& rest);
  void setNames(const HxString& path);
  bool swapUV() const { return m_pOptions && m_pOptions->swapUV; }

  unsigned parseVertex(char*& rest);
  unsigned parseVertexP(char*& rest);
  unsigned parseVertexT(char*& rest);
  unsigned parseNormal(char*& rest);
  void parseGroup(char*& rest);
  void parsePoint(char*& rest);
  void parseLine(char*& rest);
  void parseFace(char*& rest);
  void parseCstype(char*& rest);
  void parseDegree(char*& rest);
  void parseCurve(char*& rest);
  bool parseCurve2(char*& rest);
  void parseSurface(char*& rest);
  void parseParm(char*& rest);
  void parseTrimHole(char*& rest, int code);
  void parseEnd(char*& rest);
  void parseMtlLib(const HxString& rest);
  void parseUseMtl(const HxString& rest);
  void addToCurrentGroup(HxObjGeomEntity* pEntity);
  bool noteProblems(unsigned statement, const StatementProblems& problems, bool anyVertex);
  void noteBadReference(unsigned statement, unsigned part, unsigned problem, const char* word);
  void dropPendingGeom();

  HxSmartPtr<HxObjDbImpl> m_pObjDb;
  HxObjImportOptions* m_pOptions = nullptr;
  HxString m_fullPath;
  HxString m_folder;
  HxString m_drawingName;
  // The material libraries this read has taken: a file may name one library thousands of times.
  std::set<std::wstring> m_readLibraries;
  // The line the statement being read starts on, and what the read could not use.
  unsigned m_statementLine = 0;
  std::vector<HxObjBadReference> m_badReferences;
  std::size_t m_badReferenceCount = 0;
  // A face's corners while it is read, kept between faces to reuse their room.
  std::vector<unsigned> m_faceVertices;
  std::vector<unsigned> m_faceTextures;
  std::vector<unsigned> m_faceNormals;
  // The texture list of the group's last face: v//vn faces all name texture 0, and share it.
  const HxObjGroupImpl* m_pTextureGroup = nullptr;
  std::vector<unsigned> m_lastTextureValues;
  HxArray<unsigned> m_lastTextures;
};

// The free-form type a cstype word names, by its leading letters.
HxObjCstype getCstypeIdByName(const char* word);

} // namespace ObjKit
