#pragma once

#include <string>

#include "pdftoolkit/PDFDocument.h"

namespace SX_PDF
{

// An ICC version 2 display profile of sRGB (D50-adapted primaries, gamma 2.2 curves),
// built in memory: the profile an output intent names for DeviceRGB content.
std::string srgbIccProfile();

// An ICCBased stream (/N 3) holding the profile.
PDFObject newIccBasedStream(PDFDocument& document);

// The output intent dictionary of a PDF/A file, direct, with the profile as
// /DestOutputProfile.
PDFObject newOutputIntent(PDFDocument& document);

} // namespace SX_PDF
