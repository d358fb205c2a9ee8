#pragma once

#include "gi/HxCmEntityColor.h"
#include "gi/HxGiPrimitiveData.h"
#include "kit/HxString.h"

// A colour of a material channel: how it applies (method 1 overrides the object colour),
// its factor and the colour itself.
struct HxGiMaterialColor
{
  enum Method
  {
    kInherit = 0,
    kOverride = 1
  };
  unsigned method = kInherit;
  double factor = 1.0;
  HxCmEntityColor color;
};

// A texture map of a material channel, and how it is projected onto what is drawn with it.
struct HxGiMaterialMap
{
  enum Source
  {
    kScene = 0,
    kFile = 1,
    kProcedural = 2
  };
  unsigned source = kFile;
  HxString fileName;
  double blendFactor = 1.0;
  HxGiMapper mapper;
};

// What a drawing material says about its look, channel by channel.
struct HxGiMaterialTraitsData
{
  enum Channel
  {
    kNoChannels = 0,
    kDiffuseChannel = 0x1,
    kSpecularChannel = 0x2,
    kReflectionChannel = 0x4,
    kOpacityChannel = 0x8,
    kBumpChannel = 0x10,
    kRefractionChannel = 0x20
  };

  unsigned channelFlags = kNoChannels;
  HxGiMaterialColor ambient;
  HxGiMaterialColor diffuse;
  HxGiMaterialMap diffuseMap;
  HxGiMaterialColor specular;
  HxGiMaterialMap specularMap;
  double glossFactor = 0.0;
  HxGiMaterialMap reflectionMap;
  double opacity = 1.0;
  HxGiMaterialMap bumpMap;
  double refractionIndex = 1.0;
};
