#include "view/ViewOverlays.h"

#include <QImage>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLFunctions_2_0>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <array>
#include <iterator>
#include <utility>
#include <vector>

namespace {

// The capabilities that would change what glDrawPixels writes.
const GLenum kDrawPixelsOff[] = {GL_DEPTH_TEST,    GL_STENCIL_TEST, GL_SCISSOR_TEST, GL_ALPHA_TEST, GL_LIGHTING,
                                 GL_FOG,           GL_TEXTURE_1D,   GL_TEXTURE_2D,   GL_TEXTURE_3D, GL_TEXTURE_CUBE_MAP,
                                 GL_COLOR_LOGIC_OP};
// Rows packed as QImage gives them.
const std::pair<GLenum, GLint> kUnpackStore[] = {
    {GL_UNPACK_ALIGNMENT, 4}, {GL_UNPACK_ROW_LENGTH, 0}, {GL_UNPACK_SKIP_ROWS, 0}, {GL_UNPACK_SKIP_PIXELS, 0}};

// The GL state drawOverFrame changes, put back as it was when it goes.
class SavedDrawPixelsState
{
public:
  SavedDrawPixelsState(QOpenGLFunctions_2_0& gl, QOpenGLFunctions* functions) : m_gl(gl), m_functions(functions)
  {
    gl.glGetIntegerv(GL_CURRENT_PROGRAM, &m_program);
    gl.glGetIntegerv(GL_PIXEL_UNPACK_BUFFER_BINDING, &m_unpackBuffer);
    gl.glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &m_drawFramebuffer);
    for (std::size_t i = 0; i < std::size(kDrawPixelsOff); ++i)
      m_enabled[i] = gl.glIsEnabled(kDrawPixelsOff[i]);
    m_blend = gl.glIsEnabled(GL_BLEND);
    const GLenum factors[] = {GL_BLEND_SRC_RGB, GL_BLEND_DST_RGB, GL_BLEND_SRC_ALPHA, GL_BLEND_DST_ALPHA};
    for (std::size_t i = 0; i < 4; ++i)
      gl.glGetIntegerv(factors[i], &m_blendFactors[i]);
    gl.glGetBooleanv(GL_COLOR_WRITEMASK, m_colorMask);
    gl.glGetFloatv(GL_ZOOM_X, &m_zoom[0]);
    gl.glGetFloatv(GL_ZOOM_Y, &m_zoom[1]);
    for (std::size_t i = 0; i < std::size(kUnpackStore); ++i)
      gl.glGetIntegerv(kUnpackStore[i].first, &m_unpack[i]);
  }
  ~SavedDrawPixelsState()
  {
    for (std::size_t i = 0; i < std::size(kUnpackStore); ++i)
      m_gl.glPixelStorei(kUnpackStore[i].first, m_unpack[i]);
    m_gl.glPixelZoom(m_zoom[0], m_zoom[1]);
    m_gl.glColorMask(m_colorMask[0], m_colorMask[1], m_colorMask[2], m_colorMask[3]);
    m_gl.glBlendFuncSeparate(GLenum(m_blendFactors[0]), GLenum(m_blendFactors[1]), GLenum(m_blendFactors[2]),
                             GLenum(m_blendFactors[3]));
    enable(GL_BLEND, m_blend);
    for (std::size_t i = 0; i < std::size(kDrawPixelsOff); ++i)
      enable(kDrawPixelsOff[i], m_enabled[i]);
    m_functions->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(m_drawFramebuffer));
    m_gl.glBindBuffer(GL_PIXEL_UNPACK_BUFFER, GLuint(m_unpackBuffer));
    m_gl.glUseProgram(GLuint(m_program));
  }
  SavedDrawPixelsState(const SavedDrawPixelsState&) = delete;
  SavedDrawPixelsState& operator=(const SavedDrawPixelsState&) = delete;

private:
  void enable(GLenum capability, GLboolean on)
  {
    if (on)
      m_gl.glEnable(capability);
    else
      m_gl.glDisable(capability);
  }

  QOpenGLFunctions_2_0& m_gl;
  QOpenGLFunctions* m_functions;
  GLint m_program = 0, m_unpackBuffer = 0, m_drawFramebuffer = 0;
  GLboolean m_enabled[std::size(kDrawPixelsOff)] = {};
  GLboolean m_blend = GL_FALSE;
  GLint m_blendFactors[4] = {};
  GLboolean m_colorMask[4] = {};
  GLfloat m_zoom[2] = {1.0f, 1.0f};
  GLint m_unpack[std::size(kUnpackStore)] = {};
};

constexpr double kAxisLength = 36.0;
constexpr double kCubeHalf = 26.0;
constexpr int kCornerMargin = 16;
// The figures would hide much of a smaller view.
const QSize kRoom(240, 180);

// A direction as the screen shows it, in pixels from the figure's centre (y grows down).
QPointF onScreen(const HxGeMatrix3d& worldToEye, const HxGeVector3d& world, double scale)
{
  const HxGeVector3d eye = worldToEye.transformVector(world);
  return QPointF(eye.x * scale, -eye.y * scale);
}

double depthOf(const HxGeMatrix3d& worldToEye, const HxGeVector3d& world)
{
  return worldToEye.transformVector(world).z;
}

struct CubeFace
{
  HxGeVector3d normal;
  HxGeVector3d u, v;
  const char* label;
};

const std::array<CubeFace, 6> kFaces = {
    {{HxGeVector3d(0, 0, 1), HxGeVector3d(1, 0, 0), HxGeVector3d(0, 1, 0), "TOP"},
     {HxGeVector3d(0, 0, -1), HxGeVector3d(1, 0, 0), HxGeVector3d(0, -1, 0), "BOTTOM"},
     {HxGeVector3d(0, -1, 0), HxGeVector3d(1, 0, 0), HxGeVector3d(0, 0, 1), "FRONT"},
     {HxGeVector3d(0, 1, 0), HxGeVector3d(-1, 0, 0), HxGeVector3d(0, 0, 1), "BACK"},
     {HxGeVector3d(1, 0, 0), HxGeVector3d(0, 1, 0), HxGeVector3d(0, 0, 1), "RIGHT"},
     {HxGeVector3d(-1, 0, 0), HxGeVector3d(0, -1, 0), HxGeVector3d(0, 0, 1), "LEFT"}}};

QPointF cubeCentre(const QSize& size)
{
  return QPointF(size.width() - kCornerMargin - kCubeHalf * 1.8, kCornerMargin + kCubeHalf * 1.8);
}

// The share of a face's half width, at each of its borders, that stands for the edge there.
constexpr double kEdgeBand = 0.36;
// A face this square to the screen shows no other face: the arrows beside it lead on.
constexpr double kFaceOn = 0.999;

// Where a point lies on a face, in the face's own coordinates along u and v (-1 to 1 on it).
QPointF onFace(const QPointF& at, const QSize& size, const HxGeMatrix3d& worldToEye, const CubeFace& face)
{
  const QPointF u = onScreen(worldToEye, face.u, kCubeHalf), v = onScreen(worldToEye, face.v, kCubeHalf);
  const QPointF d = at - (cubeCentre(size) + onScreen(worldToEye, face.normal, kCubeHalf));
  const double det = u.x() * v.y() - u.y() * v.x();
  if (std::abs(det) < 1e-9)
    return QPointF(0, 0);
  return QPointF((d.x() * v.y() - d.y() * v.x()) / det, (u.x() * d.y() - u.y() * d.x()) / det);
}

// -1, 0 or 1: the border band a face coordinate lies in, or none.
int band(double coordinate)
{
  return coordinate > 1.0 - kEdgeBand ? 1 : coordinate < kEdgeBand - 1.0 ? -1 : 0;
}

// The arrows beside a face seen face-on, each with the neighbouring face it turns to.
std::vector<std::pair<QPolygonF, HxGeVector3d>> neighbourArrows(const QSize& size, const HxGeMatrix3d& worldToEye,
                                                                const CubeFace& face)
{
  std::vector<std::pair<QPolygonF, HxGeVector3d>> arrows;
  const QPointF centre = cubeCentre(size);
  for (const HxGeVector3d& towards : {face.u, face.u * -1.0, face.v, face.v * -1.0}) {
    const QPointF along = onScreen(worldToEye, towards, 1.0);
    const QPointF across(-along.y(), along.x());
    const QPointF base = centre + along * (kCubeHalf + 5);
    QPolygonF arrow;
    arrow << base + across * 8 << centre + along * (kCubeHalf + 14) << base - across * 8;
    arrows.emplace_back(arrow, towards);
  }
  return arrows;
}

// The part of a face that stands for a standard view, as a range of its coordinates: a
// face's middle, a band along one of its borders or a square at one of its corners.
QPolygonF facePart(const QSize& size, const HxGeMatrix3d& worldToEye, const CubeFace& face, int alongU, int alongV)
{
  const auto range = [](int side) {
    const double inner = 1.0 - kEdgeBand;
    return side == 0 ? std::pair{-inner, inner} : side > 0 ? std::pair{inner, 1.0} : std::pair{-1.0, -inner};
  };
  const auto [a0, a1] = range(alongU);
  const auto [b0, b1] = range(alongV);
  QPolygonF part;
  for (const auto& [a, b] : {std::pair{a0, b0}, std::pair{a1, b0}, std::pair{a1, b1}, std::pair{a0, b1}})
    part << cubeCentre(size) + onScreen(worldToEye, face.normal + face.u * a + face.v * b, kCubeHalf);
  return part;
}

// The face seen face-on, or null.
const CubeFace* faceOn(const HxGeMatrix3d& worldToEye)
{
  for (const CubeFace& face : kFaces)
    if (depthOf(worldToEye, face.normal) > kFaceOn)
      return &face;
  return nullptr;
}

// The faces that look at the camera, farthest first, each with its outline on the screen.
std::vector<std::pair<const CubeFace*, QPolygonF>> visibleFaces(const QSize& size, const HxGeMatrix3d& worldToEye)
{
  std::vector<std::pair<double, std::pair<const CubeFace*, QPolygonF>>> faces;
  const QPointF centre = cubeCentre(size);
  for (const CubeFace& face : kFaces) {
    const double facing = depthOf(worldToEye, face.normal);
    if (facing <= 1e-6)
      continue;
    QPolygonF outline;
    for (const auto& [a, b] : {std::pair{-1, -1}, std::pair{1, -1}, std::pair{1, 1}, std::pair{-1, 1}})
      outline << centre + onScreen(worldToEye, face.normal + face.u * a + face.v * b, kCubeHalf);
    faces.push_back({facing, {&face, outline}});
  }
  std::sort(faces.begin(), faces.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
  std::vector<std::pair<const CubeFace*, QPolygonF>> sorted;
  for (auto& entry : faces)
    sorted.push_back(std::move(entry.second));
  return sorted;
}

} // namespace

bool ViewOverlays::hasRoom(const QSize& size)
{
  return size.width() >= kRoom.width() && size.height() >= kRoom.height();
}

void ViewOverlays::paint(QPainter& painter, const QSize& size, const HxGeMatrix3d& worldToEye,
                         double framesPerSecond) const
{
  if (!hasRoom(size))
    return;
  painter.setRenderHint(QPainter::Antialiasing);
  if (m_showWcs)
    paintAxes(painter, size, worldToEye);
  if (m_showViewCube)
    paintCube(painter, size, worldToEye);
  if (m_showFps && framesPerSecond > 0.0) {
    painter.setPen(QColor(0x36, 0x3b, 0x63));
    painter.setBrush(QColor(255, 255, 255, 190));
    const QRectF box(8, 8, 84, 20);
    painter.drawRoundedRect(box, 4, 4);
    painter.drawText(box, Qt::AlignCenter, QStringLiteral("%1 FPS").arg(framesPerSecond, 0, 'f', 1));
  }
}

void ViewOverlays::paintAxes(QPainter& painter, const QSize& size, const HxGeMatrix3d& worldToEye) const
{
  const QPointF origin(kCornerMargin + kAxisLength, size.height() - kCornerMargin - kAxisLength);
  struct Axis
  {
    HxGeVector3d direction;
    QColor color;
    const char* label;
  };
  const Axis axes[] = {{HxGeVector3d::kXAxis, QColor(220, 40, 40), "X"},
                       {HxGeVector3d::kYAxis, QColor(30, 170, 60), "Y"},
                       {HxGeVector3d::kZAxis, QColor(40, 80, 230), "Z"}};
  for (const Axis& axis : axes) {
    const QPointF tip = origin + onScreen(worldToEye, axis.direction, kAxisLength);
    painter.setPen(QPen(axis.color, 2.5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(origin, tip);
    const QPointF past = origin + onScreen(worldToEye, axis.direction, kAxisLength + 9);
    painter.drawText(QRectF(past.x() - 6, past.y() - 8, 12, 16), Qt::AlignCenter, QLatin1String(axis.label));
  }
}

void ViewOverlays::paintCube(QPainter& painter, const QSize& size, const HxGeMatrix3d& worldToEye) const
{
  QFont font = painter.font();
  font.setPixelSize(9);
  font.setBold(true);
  painter.setFont(font);
  for (const auto& [face, outline] : visibleFaces(size, worldToEye)) {
    const double facing = depthOf(worldToEye, face->normal);
    painter.setPen(QPen(QColor(0x36, 0x3b, 0x63), 1.2));
    painter.setBrush(QColor(200, 210, 230).lighter(100 + int(20 * facing)));
    painter.drawPolygon(outline);
    // The face's middle, apart from the bands of its edges and corners.
    painter.setPen(QPen(QColor(0x36, 0x3b, 0x63, 90), 0.8));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolygon(facePart(size, worldToEye, *face, 0, 0));
    // The hovered view's part of this face, when it has one.
    const HxGeVector3d& hovered = m_hoveredView;
    const int alongU = int(hovered.dotProduct(face->u)), alongV = int(hovered.dotProduct(face->v));
    if (m_hovering && hovered.dotProduct(face->normal) == 1.0 &&
        hovered == face->normal + face->u * alongU + face->v * alongV) {
      painter.setPen(Qt::NoPen);
      painter.setBrush(QColor(90, 150, 230, 170));
      painter.drawPolygon(facePart(size, worldToEye, *face, alongU, alongV));
    }
    if (facing > 0.35) {
      painter.setPen(QColor(0x36, 0x3b, 0x63));
      painter.drawText(outline.boundingRect(), Qt::AlignCenter, QLatin1String(face->label));
    }
  }
  if (const CubeFace* face = faceOn(worldToEye)) {
    painter.setPen(QPen(QColor(0x36, 0x3b, 0x63), 1.0));
    for (const auto& [arrow, towards] : neighbourArrows(size, worldToEye, *face)) {
      painter.setBrush(m_hovering && m_hoveredView == towards ? QColor(90, 150, 230) : QColor(200, 210, 230));
      painter.drawPolygon(arrow);
    }
  }
}

bool ViewOverlays::cubeViewAt(const QPoint& at, const QSize& size, const HxGeMatrix3d& worldToEye,
                              HxGeVector3d& toCamera) const
{
  HxGeVector3d normal;
  if (cubeFaceAt(at, size, worldToEye, normal)) {
    for (const CubeFace& face : kFaces)
      if (face.normal == normal) {
        const QPointF where = onFace(at, size, worldToEye, face);
        toCamera = face.normal + face.u * band(where.x()) + face.v * band(where.y());
        return true;
      }
  }
  if (!m_showViewCube || !hasRoom(size))
    return false;
  if (const CubeFace* face = faceOn(worldToEye))
    for (const auto& [arrow, towards] : neighbourArrows(size, worldToEye, *face))
      if (arrow.containsPoint(at, Qt::OddEvenFill)) {
        toCamera = towards;
        return true;
      }
  return false;
}

bool ViewOverlays::cubeFaceAt(const QPoint& at, const QSize& size, const HxGeMatrix3d& worldToEye,
                              HxGeVector3d& normal) const
{
  if (!m_showViewCube || !hasRoom(size))
    return false;
  // The nearest face drawn at the point is the one on top.
  const auto faces = visibleFaces(size, worldToEye);
  for (auto it = faces.rbegin(); it != faces.rend(); ++it)
    if (it->second.containsPoint(at, Qt::OddEvenFill)) {
      normal = it->first->normal;
      return true;
    }
  return false;
}

std::vector<QRect> ViewOverlays::patches(const QSize& size) const
{
  std::vector<QRect> rects;
  if (m_showFps)
    rects.emplace_back(0, 0, 100, 36);
  if (m_showViewCube) {
    const int side = int(kCubeHalf * 3.6) + kCornerMargin * 2;
    rects.emplace_back(size.width() - side, 0, side, side);
  }
  if (m_showWcs) {
    const int side = int(kAxisLength * 2 + 9) + kCornerMargin * 2;
    rects.emplace_back(0, size.height() - side, side, side);
  }
  return rects;
}

void ViewOverlays::drawOverFrame(const QSize& size, qreal pixelRatio, const HxGeMatrix3d& worldToEye,
                                 double framesPerSecond) const
{
  QOpenGLContext* context = QOpenGLContext::currentContext();
  auto* gl = context ? context->versionFunctions<QOpenGLFunctions_2_0>() : nullptr;
  if (!hasRoom(size) || !gl || !gl->initializeOpenGLFunctions())
    return;
  // Each figure is painted in its own corner's image: a few small images to blend, not one
  // as large as the view.
  std::vector<std::pair<QRect, QImage>> images;
  for (const QRect& rect : patches(size)) {
    QImage image(rect.size() * pixelRatio, QImage::Format_RGBA8888_Premultiplied);
    image.setDevicePixelRatio(pixelRatio);
    image.fill(Qt::transparent);
    {
      QPainter painter(&image);
      painter.translate(-rect.topLeft());
      paint(painter, size, worldToEye, framesPerSecond);
    }
    // GL rows go from the bottom up.
    images.emplace_back(rect, image.mirrored());
  }

  // The render module keeps its GL state between frames: everything changed here goes back.
  // Only that is saved: the GL's stack of all attributes keeps a copy of every texture unit's
  // state, megabytes that stay allocated for the context's life.
  const SavedDrawPixelsState saved(*gl, context->functions());
  gl->glUseProgram(0);
  gl->glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
  context->functions()->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, context->defaultFramebufferObject());
  for (GLenum capability : kDrawPixelsOff)
    gl->glDisable(capability);
  gl->glEnable(GL_BLEND);
  gl->glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  gl->glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  gl->glPixelZoom(1.0f, 1.0f);
  for (const auto& store : kUnpackStore)
    gl->glPixelStorei(store.first, store.second);
  const int height = int(size.height() * pixelRatio);
  for (const auto& [rect, image] : images) {
    // Window positions count from the lower left corner, in device pixels.
    gl->glWindowPos2i(int(rect.x() * pixelRatio), height - int((rect.y() + rect.height()) * pixelRatio));
    gl->glDrawPixels(image.width(), image.height(), GL_RGBA, GL_UNSIGNED_BYTE, image.constBits());
  }
}
