/*
 * Converts a colour between channel orders by rearranging its four bytes, and picks one byte as
 * the alpha for a given order.
 */
#include "insertion/HxSrVisColorRGBA.h"

void HxSrVisColorRGBA::setRep(const HxSrVisColorRGBA& source, ColorRep rep, uint8_t a) {
  // All four bytes are read before *this is assigned, so source may be the same object.
  const uint8_t s0 = source.red, s1 = source.green, s2 = source.blue, s3 = source.alpha;
  switch (rep) {
    case kRGBA: *this = {s0, s1, s2, s3}; break;
    case kBGRA: *this = {s2, s1, s0, s3}; break;
    case kARGB: *this = {s1, s2, s3, s0}; break;
    case kABGR: *this = {s3, s2, s1, s0}; break;
    // In the four X layouts the parameter a fills the last position; the others ignore it.
    case kRGBX: *this = {s0, s1, s2, a}; break;
    case kBGRX: *this = {s2, s1, s0, a}; break;
    case kXRGB: *this = {s1, s2, s3, a}; break;
    case kXBGR: *this = {s3, s2, s1, a}; break;
    default: break;
  }
}

uint8_t HxSrVisColorRGBA::alphaOf(const HxSrVisColorRGBA& source, ColorRep alphaRep) {
  switch (alphaRep) {
    case kRGBA:
    case kBGRA: return source.alpha;
    case kARGB:
    case kXRGB: return source.blue;
    case kABGR:
    case kXBGR: return source.red;
    default: return 0xFF;
  }
}
