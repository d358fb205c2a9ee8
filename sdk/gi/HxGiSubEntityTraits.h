#pragma once

#include <cstdint>

#include "gi/HxCmEntityColor.h"
#include "kit/HxString.h"

class HxDbStub;

// The attributes that apply to the geometry drawn next.
class HxGiSubEntityTraits
{
public:
  // Whether closed areas are drawn filled.
  enum FillType
  {
    kHxFillAlways = 1,
    kHxFillNever = 2
  };
  // Draw flags; with kDrawContourFill a filled area's contour is drawn with its fill, with
  // kDrawSecondaryFill a filled area is filled in the secondary colour and outlined in the
  // main one.
  enum DrawFlags : uint32_t
  {
    kDrawContourFill = 0x10,
    kDrawSecondaryFill = 0x8000
  };

  virtual ~HxGiSubEntityTraits();
  virtual void setMaterial(HxDbStub* pMaterialId) = 0;
  virtual HxDbStub* material() const = 0;
  virtual void setTrueColor(const HxCmEntityColor& color) = 0;
  virtual HxCmEntityColor trueColor() const = 0;
  virtual void setFillType(FillType fillType) = 0;
  virtual FillType fillType() const = 0;
  // An OR of DrawFlags.
  virtual void setDrawFlags(uint32_t drawFlags) = 0;
  virtual uint32_t drawFlags() const = 0;
  // The layer, the line weight (drawing units, 0 the thinnest) and the hyperlink (a URI,
  // empty for none) of what follows; traits that a destination does not show keep these.
  virtual void setLayer(const HxString&) {}
  virtual HxString layer() const { return HxString(); }
  virtual void setLineWeight(double) {}
  virtual double lineWeight() const { return 0.0; }
  // A hyperlink: its address, and a place inside a drawing (such as a layout name).
  virtual void setHyperlink(const HxString&, const HxString& = HxString()) {}
  virtual HxString hyperlink() const { return HxString(); }
  virtual HxString hyperlinkSubLocation() const { return HxString(); }
  // The fill colour of areas drawn with kDrawSecondaryFill; method kNone when there is none.
  virtual void setSecondaryColor(const HxCmEntityColor&) {}
  virtual HxCmEntityColor secondaryColor() const
  {
    return HxCmEntityColor(std::uint32_t(HxCmEntityColor::kNone) << 24);
  }
  // Opacity as a byte: 255 opaque, 0 invisible.
  virtual void setTransparency(std::uint8_t) {}
  virtual std::uint8_t transparency() const { return 255; }
};
