#include "lumistepdf/ImagePages.h"

#include "pdftoolkit/PDFContentStream.h"
#include "pdftoolkit/PDFImage.h"

namespace lumistepdf {

using SX_PDF::PDFObject;
namespace PDFObjects = SX_PDF::PDFObjects;

std::string writeImagePages(const std::vector<ImagePage>& pages)
{
  SX_PDF::PDFDocument document;
  PDFObject tree = document.newDictionary(true, "Pages");
  PDFObject kids = document.newArray();
  for (const ImagePage& paper : pages)
  {
    PDFObject page = document.newDictionary(true, "Page");
    page.replaceKey("/Parent", tree);
    page.replaceKey("/MediaBox", PDFObjects::rectangle(0.0, 0.0, paper.widthPoints, paper.heightPoints));
    PDFObject resources = document.newDictionary(false);
    SX_PDF::PDFImageData data;
    data.width = int(paper.image.width);
    data.height = int(paper.image.height);
    data.components = 3;
    data.pixels = paper.image.rgb;
    const std::string name = SX_PDF::addNewImage(document, resources, data);
    auto content = document.newContentStream();
    if (!name.empty())
    {
      content->q();
      content->cm(paper.widthPoints, 0, 0, paper.heightPoints, 0, 0);
      content->Do(name);
      content->Q();
    }
    page.replaceKey("/Resources", resources);
    page.replaceKey("/Contents", content->stream());
    kids.appendItem(page);
  }
  tree.replaceKey("/Kids", kids);
  tree.replaceKey("/Count", PDFObjects::integer(static_cast<long long>(pages.size())));
  PDFObject catalog = document.newDictionary(true, "Catalog");
  catalog.replaceKey("/Pages", tree);
  document.setRoot(catalog);
  std::string bytes = document.write(SX_PDF::PDFVersion::v14);
  document.clearDictionaries();
  return bytes;
}

} // namespace lumistepdf
