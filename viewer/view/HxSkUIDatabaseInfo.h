#pragma once

#include "kit/HxString.h"
#include "lumiste/HxSkFilerTimeProfiling.h"

#include <cstdint>

// The record of one opened file: its name, its kind (2 scene stream, 4 imported file) and the
// times of its load in milliseconds, as the importer and the view report them.
class HxSkUIDatabaseInfo : public HxSkFilerTimeProfiling
{
public:
  std::int64_t getLoadingTime() const override { return m_loading; }
  std::int64_t getImportTime() const override { return m_import; }
  std::int64_t getTessellationTime() const override { return m_tessellation; }
  std::int64_t getPXMCreationTime() const override { return m_pxmCreation; }
  std::int64_t getComposingEntitiesTime() const override { return m_composing; }
  void setLoadingTime(std::int64_t ms) override { m_loading = ms; }
  void setImportTime(std::int64_t ms) override { m_import = ms; }
  void setTessellationTime(std::int64_t ms) override { m_tessellation = ms; }
  void setPXMCreationTime(std::int64_t ms) override { m_pxmCreation = ms; }
  void setComposingEntitiesTime(std::int64_t ms) override { m_composing = ms; }
  // Loading, import, property-model creation, vectorization and composing; the tessellation
  // time is not counted.
  virtual std::int64_t total() const { return m_loading + m_import + m_pxmCreation + m_vectorization + m_composing; }

  HxString m_fileName;
  int m_fileKind = 0;
  // Set by the view when its device first draws.
  std::int64_t m_vectorization = 0;

private:
  std::int64_t m_loading = 0;
  std::int64_t m_import = 0;
  std::int64_t m_tessellation = 0;
  std::int64_t m_pxmCreation = 0;
  std::int64_t m_composing = 0;
};
