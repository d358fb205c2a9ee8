// Content operators and their operand formatting.
#include "pdftoolkit/PDFContentStream.h"

#include "pdftoolkit/PdfException.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace SX_PDF {

namespace {
// The largest real a PDF reader has to take (that of a 32-bit float).
constexpr double kLargestReal = 3.403e38;
} // namespace

bool PDFIContentCommands::isWritable(double value)
{
  return std::fabs(value) <= kLargestReal;
}

std::string PDFIContentCommands::number(double value)
{
  // A reader would take "nan" or a cut-off number for a different one, or refuse the page.
  if (!isWritable(value))
    throw PdfException(PdfException::kNumberOutOfRange);
  if (std::fabs(value) < 5e-7)
    return "0";
  char text[64];
  std::snprintf(text, sizeof text, "%.6f", value);
  std::string s(text);
  s.erase(s.find_last_not_of('0') + 1);
  if (s.back() == '.')
    s.pop_back();
  return s;
}

std::string PDFIContentCommands::literal(const std::string& bytes)
{
  std::string out = "(";
  for (unsigned char ch : bytes) {
    if (ch == '(' || ch == ')' || ch == '\\')
      out += '\\', out += static_cast<char>(ch);
    else if (ch < 32 || ch > 126) {
      char octal[8];
      std::snprintf(octal, sizeof octal, "\\%03o", ch);
      out += octal;
    } else
      out += static_cast<char>(ch);
  }
  return out + ")";
}

void PDFIContentCommands::nums(std::initializer_list<double> values, const char* name)
{
  nums(std::vector<double>(values), name);
}

void PDFIContentCommands::nums(const std::vector<double>& values, const char* name)
{
  std::string line;
  for (double v : values)
    line += number(v) + " ";
  write(line + name + "\n");
}

void PDFIContentCommands::named(const std::string& operand, const char* name)
{
  write("/" + operand + " " + name + "\n");
}

void PDFIContentCommands::Tf(const std::string& font, double size)
{
  write("/" + font + " " + number(size) + " Tf\n");
}

void PDFIContentCommands::Tj(const std::string& bytes)
{
  write(literal(bytes) + " Tj\n");
}

void PDFIContentCommands::TJ(const std::vector<std::string>& runs, const std::vector<double>& adjustments)
{
  std::string line = "[";
  for (size_t i = 0; i < runs.size(); ++i) {
    line += literal(runs[i]);
    if (i < adjustments.size())
      line += " " + number(adjustments[i]) + " ";
  }
  write(line + "] TJ\n");
}

void PDFIContentCommands::BDC(const std::string& tag, const std::string& propertyName)
{
  write("/" + tag + " /" + propertyName + " BDC\n");
}

void PDFIContentCommands::drawPoint(double x, double y)
{
  q();
  J(1);
  m(x, y);
  l(x, y);
  S();
  Q();
}

void PDFIContentCommands::drawEllipse(double cx, double cy, double rx, double ry, double start, double end,
                                      double deviation, bool moveToStart)
{
  if (!std::isfinite(start) || !std::isfinite(end))
    throw PdfException(PdfException::kNumberOutOfRange);
  // Past a full turn an arc only draws the same ellipse again.
  const double sweep = std::clamp(end - start, -2 * M_PI, 2 * M_PI);
  if (sweep == 0.0)
    return;
  // A cubic piece of angle a on a circle of radius r deviates about r * a^6 / 2^10 / 27
  // (close enough for the sizes drawn here); never use pieces wider than a quarter turn.
  const double r = std::max(std::fabs(rx), std::fabs(ry));
  int pieces = static_cast<int>(std::ceil(std::fabs(sweep) / (M_PI / 2)));
  while (pieces < 1024 && r * std::pow(std::fabs(sweep) / pieces, 6) / 27648.0 > deviation)
    pieces *= 2;
  const double step = sweep / pieces;
  const double k = 4.0 / 3.0 * std::tan(step / 4);
  auto px = [&](double a) { return cx + rx * std::cos(a); };
  auto py = [&](double a) { return cy + ry * std::sin(a); };
  if (moveToStart)
    m(px(start), py(start));
  for (int i = 0; i < pieces; ++i) {
    const double a0 = start + i * step, a1 = a0 + step;
    c(px(a0) - k * rx * std::sin(a0), py(a0) + k * ry * std::cos(a0), px(a1) + k * rx * std::sin(a1),
      py(a1) - k * ry * std::cos(a1), px(a1), py(a1));
  }
}

void PDFContentStream::flush()
{
  m_stream.replaceStreamData(m_text, QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
}

} // namespace SX_PDF
