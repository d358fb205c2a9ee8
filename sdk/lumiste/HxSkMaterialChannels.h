#pragma once

#include "lumiste/HxSkColorDef.h"
#include "lumiste/HxSkObjectIds.h"

#include "ge/HxGeMatrix3d.h"
#include "kit/HxString.h"

// Value types of a material's channels.

// A colour channel: inherited, or the colour scaled by the factor.
class HxSkMaterialColor
{
public:
  enum Method { kInherit = 0, kOverride = 1 };

  Method getMethod() const { return m_method; }
  void setMethod(Method method) { m_method = method; }
  HxSkColorDef getColor() const { return m_color; }
  void setColor(const HxSkColorDef& color) { m_color = color; }
  double getFactor() const { return m_factor; }
  void setFactor(double factor) { m_factor = factor; }

private:
  Method m_method = kInherit;
  HxSkColorDef m_color;
  double m_factor = 1.0;
};

// How a texture is laid on: its tiling along u and v and its transform.
class HxSkTextureMapper
{
public:
  enum Tiling { kInheritTiling = 0, kTile = 1, kCrop = 2, kClamp = 3, kMirror = 4 };

  Tiling uTiling() const { return m_uTiling; }
  void setUTiling(Tiling tiling) { m_uTiling = tiling; }
  Tiling vTiling() const { return m_vTiling; }
  void setVTiling(Tiling tiling) { m_vTiling = tiling; }
  const HxGeMatrix3d& transform() const { return m_transform; }
  void setTransform(const HxGeMatrix3d& transform) { m_transform = transform; }

private:
  Tiling m_uTiling = kInheritTiling;
  Tiling m_vTiling = kInheritTiling;
  HxGeMatrix3d m_transform;
};

// A texture map of a channel: from a file or a raster image of the database, or none.
class HxSkMaterialMap
{
public:
  enum SourceType { kNoSource = -1, kFile = 0, kRasterImage = 1 };

  int getSourceType() const { return m_sourceType; }
  HxString getSourceFileName() const { return m_fileName; }
  void setSourceFileName(const HxString& fileName)
  {
    m_sourceType = kFile;
    m_fileName = fileName;
    m_image = HxSkRasterImageId();
  }
  HxSkRasterImageId getSourceRasterImage() const { return m_image; }
  void setSourceRasterImage(const HxSkRasterImageId& image)
  {
    m_sourceType = kRasterImage;
    m_fileName = HxString();
    m_image = image;
  }
  double getBlendFactor() const { return m_blendFactor; }
  void setBlendFactor(double factor) { m_blendFactor = factor; }
  const HxSkTextureMapper& getMapper() const { return m_mapper; }
  void setMapper(const HxSkTextureMapper& mapper) { m_mapper = mapper; }

private:
  int m_sourceType = kNoSource;
  HxString m_fileName;
  HxSkRasterImageId m_image;
  double m_blendFactor = 1.0;
  HxSkTextureMapper m_mapper;
};
