#pragma once
// The first x coordinate of every triangle a container draws, in drawing order: tests
// tell streams of one triangle per position apart by it.

#include <utility>
#include <vector>

#include "playback/HxSrVisMetafilePlayback.h"

struct TriangleXs : HxSrVisMetafilePlaybackCallback {
  std::vector<double> xs;
  bool metafilePlayMetafile(uint64_t) override { return true; }
  void metafilePushTransform(const HxGeMatrix3d&) override {}
  void metafilePopTransform() override {}
  bool metafileTriangleProc(const HxGePoint3d* p) override {
    xs.push_back(p[0].x);
    return true;
  }
  bool metafileLineProc(const HxGePoint3d*) override { return true; }
};

// False when the container could not be played to its end.
inline bool playTriangleXs(const HxBaseMetafileContainer* c, std::vector<double>& xs) {
  TriangleXs t;
  HxSrVisMetafilePlayback playback;
  playback.setCallback(&t);
  const bool played = playback.play(c, false, false);
  xs = std::move(t.xs);
  return played;
}
