#pragma once
// Builds the view volume of a camera as a query shape: a 2D box for an unclipped
// parallel view along world Z, an oriented box for a parallel view clipped at both
// ends, and otherwise a set of up to six planes.

#include "queries/HxSrRndSgQuery.h"

class HxSrVisCamera;
struct HxGsDCRect;

class HxSrRndSgCameraQueryBuilder {
 public:
  // Takes a reference to the query; a null query is created on first use.
  explicit HxSrRndSgCameraQueryBuilder(HxSrRndSgQuery* query = nullptr) : m_pQuery(query) {}
  // The same, with the view volume of the camera over the rectangle built at once (no camera:
  // nothing built). The query reference goes again when the building fails.
  HxSrRndSgCameraQueryBuilder(HxSrRndSgQuery* query, HxSrVisCamera* camera, const HxGsDCRect* rect);
  virtual ~HxSrRndSgCameraQueryBuilder() = default;

  // The view volume of the camera in world space, over the device rectangle (y down
  // from the top of the screen) or, without one, over the camera's viewport.
  virtual HxSrRndSgQuery* setCamera(HxSrVisCamera& camera, const HxGsDCRect* rect);

  // Parallel view from origin o with axes x, y, z (the view looks along -z), width and
  // height across, and optional front and back clip distances along z.
  void setForOrtho(const HxGePoint3d& o, const HxGeVector3d& x, const HxGeVector3d& y, const HxGeVector3d& z,
                   double width, double height, bool front, double frontDist, bool back, double backDist);
  bool setForOrtho_AABB2d(const HxGePoint3d& o, const HxGeVector3d& x, const HxGeVector3d& y, const HxGeVector3d& z,
                          double width, double height, bool front, bool back);
  bool setForOrtho_OBB(const HxGePoint3d& o, const HxGeVector3d& x, const HxGeVector3d& y, const HxGeVector3d& z,
                       double width, double height, bool front, double frontDist, bool back, double backDist);
  // Perspective view: the eye at o + z * focal, looking along -z, with the full field
  // angles across x and y; there is always a front plane, the back one is optional.
  void setForPerspective(const HxGePoint3d& o, const HxGeVector3d& x, const HxGeVector3d& y, const HxGeVector3d& z,
                         double fieldX, double fieldY, double focal, bool front, double frontDist, bool back,
                         double backDist);
  // Appends the enabled clip planes at o + d * value: the front one facing d, the back
  // one facing -d.
  void setClip(const HxGePoint3d& o, const HxGeVector3d& d, bool front, double frontValue, bool back,
               double backValue);
  virtual void setDist(const HxGePoint3d&, const HxGeVector3d&) {}

  HxSrRndSgQuery* query();

 private:
  HxSrRndSgRef<HxSrRndSgQuery> m_pQuery;
};

// The builder of pick queries: hits are ranked by their distance from the view plane.
class HxSrRndSgCameraSelectionQueryBuilder : public HxSrRndSgCameraQueryBuilder {
 public:
   // Builds nothing yet: the caller sets the camera through this builder's own setCamera.
   explicit HxSrRndSgCameraSelectionQueryBuilder(HxSrRndSgQuery* query = nullptr) : HxSrRndSgCameraQueryBuilder(query)
   {}
   void setDist(const HxGePoint3d& point, const HxGeVector3d& direction) override;
   // The base volume; a camera drawing under a metafile transform also gives the query
   // that transform (not composable), through which hits are mapped back.
   HxSrRndSgQuery* setCamera(HxSrVisCamera& camera, const HxGsDCRect* rect) override;
};
