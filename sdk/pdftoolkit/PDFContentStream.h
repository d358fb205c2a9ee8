#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pdftoolkit/PDFDocument.h"

namespace SX_PDF
{

enum PDFLineCap : int32_t { kButtCap = 0, kRoundCap = 1, kProjectingSquareCap = 2 };
enum PDFLineJoin : int32_t { kMiterJoin = 0, kRoundJoin = 1, kBevelJoin = 2 };

// One operation per PDF content operator, written in call order.
class PDFIContentCommands
{
public:
  virtual ~PDFIContentCommands() = default;

  // Whether a number can be an operand: finite and within the range a reader has to take.
  static bool isWritable(double value);

  void q() { op("q"); }
  void Q() { op("Q"); }
  void cm(double a, double b, double c, double d, double e, double f) { nums({a, b, c, d, e, f}, "cm"); }
  void w(double width) { nums({width}, "w"); }
  void J(int cap) { nums({double(cap)}, "J"); }
  void j(int join) { nums({double(join)}, "j"); }
  void CS(const std::string& space) { named(space, "CS"); }
  void cs(const std::string& space) { named(space, "cs"); }
  void SC(const std::vector<double>& components) { nums(components, "SC"); }
  void sc(const std::vector<double>& components) { nums(components, "sc"); }
  void RG(double r, double g, double b) { nums({r, g, b}, "RG"); }
  void rg(double r, double g, double b) { nums({r, g, b}, "rg"); }
  void m(double x, double y) { nums({x, y}, "m"); }
  void l(double x, double y) { nums({x, y}, "l"); }
  void c(double x1, double y1, double x2, double y2, double x3, double y3) { nums({x1, y1, x2, y2, x3, y3}, "c"); }
  void re(double x, double y, double width, double height) { nums({x, y, width, height}, "re"); }
  void h() { op("h"); }
  void S() { op("S"); }
  void s() { op("s"); }
  void f() { op("f"); }
  void fStar() { op("f*"); }
  void b() { op("b"); }
  void bStar() { op("b*"); }
  void n() { op("n"); }
  void W() { op("W"); }
  void Tc(double spacing) { nums({spacing}, "Tc"); }
  void Tf(const std::string& font, double size);
  void Tr(int mode) { nums({double(mode)}, "Tr"); }
  void BT() { op("BT"); }
  void ET() { op("ET"); }
  void Tm(double a, double b, double c, double d, double e, double f) { nums({a, b, c, d, e, f}, "Tm"); }
  // Shows bytes as they are (the font's encoding decides what they mean).
  void Tj(const std::string& bytes);
  // Shows runs of bytes with kerning adjustments (thousandths of the font size) between.
  void TJ(const std::vector<std::string>& runs, const std::vector<double>& adjustments);
  void BDC(const std::string& tag, const std::string& propertyName);
  void EMC() { op("EMC"); }
  void sh(const std::string& shading) { named(shading, "sh"); }
  void gs(const std::string& state) { named(state, "gs"); }
  void Do(const std::string& xobject) { named(xobject, "Do"); }

  // A dot: a zero-length stroked line with round caps.
  void drawPoint(double x, double y);
  // An elliptic arc from start to end angle (radians, counter-clockwise) as cubic Bézier
  // pieces, none of which strays from the true arc by more than the deviation.
  void drawEllipse(double cx, double cy, double rx, double ry, double start, double end, double deviation,
                   bool moveToStart = true);

  // Formats a real with at most six decimals and no trailing zeros ("0.12", "-3").
  static std::string number(double value);
  static std::string literal(const std::string& bytes);

protected:
  virtual void write(const std::string& text) = 0;

private:
  void op(const char* name) { write(std::string(name) + "\n"); }
  void nums(std::initializer_list<double> values, const char* name);
  void nums(const std::vector<double>& values, const char* name);
  void named(const std::string& operand, const char* name);
};

// Operators collected as text only: glyph procedures and other pieces of content.
class PDFContentText : public PDFIContentCommands
{
public:
  const std::string& text() const { return m_text; }

protected:
  void write(const std::string& text) override { m_text += text; }

private:
  std::string m_text;
};

// A content stream object of a document with its operators collected in memory.
class PDFContentStream : public PDFIContentCommands
{
public:
  explicit PDFContentStream(PDFObject stream) : m_stream(std::move(stream)) {}

  const PDFObject& stream() const { return m_stream; }
  const std::string& text() const { return m_text; }
  // Stores the collected operators as the stream's data.
  void flush();

protected:
  void write(const std::string& text) override { m_text += text; }

private:
  PDFObject m_stream;
  std::string m_text;
};

} // namespace SX_PDF
