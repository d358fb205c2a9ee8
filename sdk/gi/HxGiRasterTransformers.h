#pragma once

#include "gi/HxGiRasterImage.h"

#include <cstdint>
#include <vector>

// An image that shows another one, each row changed on the way out. A row handed out stays
// valid until the next row is asked for.
class HxGiRasterImageWrapper : public HxGiRasterImage
{
public:
  void setOriginal(HxGiRasterImagePtr pOriginal) { m_pOriginal = std::move(pOriginal); }
  const HxGiRasterImagePtr& original() const { return m_pOriginal; }

  unsigned pixelWidth() const override { return m_pOriginal ? m_pOriginal->pixelWidth() : 0; }
  unsigned pixelHeight() const override { return m_pOriginal ? m_pOriginal->pixelHeight() : 0; }
  HxString sourceFileName() const override { return m_pOriginal ? m_pOriginal->sourceFileName() : HxString(); }
  unsigned colorDepth() const override { return m_pOriginal ? m_pOriginal->colorDepth() : 24; }
  const std::uint8_t* scanLine(unsigned row) const override;

protected:
  // Changes one pixel's colour channels in place (alpha is left alone).
  virtual void transformPixel(std::uint8_t* rgb) const = 0;
  // The grey of a colour, weighted as the eye sees it.
  static int grey(const std::uint8_t* rgb);

private:
  HxGiRasterImagePtr m_pOriginal;
  mutable std::vector<std::uint8_t> m_row;
};

// Each pixel as its grey.
class HxGiGrayscaleRasterTransformer : public HxGiRasterImageWrapper
{
protected:
  void transformPixel(std::uint8_t* rgb) const override;
};

// Each pixel black or white: white when its grey is above the threshold.
class HxGiMonochromaticRasterTransformer : public HxGiRasterImageWrapper
{
public:
  void setThreshold(int threshold) { m_threshold = threshold; }
  int threshold() const { return m_threshold; }

protected:
  void transformPixel(std::uint8_t* rgb) const override;

private:
  int m_threshold = 127;
};
