/*
 * Builds a PDF in memory with one page per image and returns its bytes. Each page gets a media box
 * in points, a resource dictionary holding its picture tiles and a content stream that paints
 * them. The page tree is filled first, then hung on the catalog, which becomes the document's root
 * before writing.
 */
#include "lumistepdf/ImagePages.h"

#include "pdfexport/PictureTiles.h"
#include "pdftoolkit/PDFContentStream.h"
#include "pdftoolkit/PDFDocumentDictionaries.h"
#include "pdftoolkit/PDFImage.h"

namespace lumistepdf {

namespace {
constexpr double kUnitsPerPoint = 100.0;
}

std::string writeImagePages(const std::vector<ImagePage>& pages)
{
  SX_PDF::PDFDocument document;
  auto tree = SX_PDF::PDFPageNodeDictionary::createObject(document, true);
  for (const ImagePage& paper : pages) {
    auto page = SX_PDF::PDFPageDictionary::createObject(document, true);
    auto mediaBox = SX_PDF::PDFRectangle::createObject(document, false);
    mediaBox->set(0.0, 0.0, paper.widthPoints, paper.heightPoints);
    page->AddItem("MediaBox", mediaBox);
    auto resources = SX_PDF::PDFResourceDictionary::createObject(document, false);
    auto content = document.newContentStream();
    // The picture goes out in tiles of bounded size, each over its own part of the page. Tile
    // edges fall on whole units, hundredths of a point here.
    const bool whole = paper.image.rgb.size() >= size_t(paper.image.width) * paper.image.height * 3;
    // A buffer shorter than width x height x 3 bytes, such as under 15000 for 100 x 50, gives no
    // tiles, so its rows are never read past the end; the page is still added, without a picture.
    const auto tiles = !whole
                           ? std::vector<SX_PDF_2D_EXPORT::PictureTile>()
                           : SX_PDF_2D_EXPORT::planPictureTiles(
                                 SX_PDF_2D_EXPORT::ShadedViewportExportMode::kTiles, paper.image.width,
                                 paper.image.height, {0.0, 0.0, double(paper.image.width), double(paper.image.height)},
                                 {0.0, 0.0, paper.widthPoints * kUnitsPerPoint, paper.heightPoints * kUnitsPerPoint});
    content->q();
    // Scales hundredths of a point back to points: a tile edge at 59500 lies at 595 points.
    content->cm(1.0 / kUnitsPerPoint, 0, 0, 1.0 / kUnitsPerPoint, 0, 0);
    for (const SX_PDF_2D_EXPORT::PictureTile& tile : tiles) {
      SX_PDF::PDFImageData data;
      data.width = int(tile.columnEnd - tile.column);
      data.height = int(tile.row - tile.rowEnd);
      data.components = 3;
      // Rows are copied from rowEnd up to row because a PDF image's first row is painted at its
      // top. In a picture 100 wide, row 2 from column 10 starts at byte (200 + 10) x 3 = 630.
      for (int64_t row = tile.rowEnd; row < tile.row; ++row)
        data.pixels.append(paper.image.rgb, size_t((row * int64_t(paper.image.width) + tile.column) * 3),
                           size_t(data.width) * 3);
      const std::string name = SX_PDF::addNewImage(document, resources->object(), data);
      if (name.empty())
        continue;
      content->q();
      // An image fills the unit square, so the matrix stretches it to the tile's size and moves it
      // to its corner. The inner q and Q keep one tile's matrix from multiplying into the next.
      content->cm(tile.maxX - tile.minX, 0, 0, tile.maxY - tile.minY, tile.minX, tile.minY);
      content->Do(name);
      content->Q();
    }
    content->Q();
    page->AddItem("Resources", resources);
    page->AddItem("Contents", content->stream());
    tree->AddKids(page);
  }
  auto catalog = SX_PDF::PDFCatalogDictionary::createObject(document, true);
  catalog->AddItem("Pages", tree);
  document.setRoot(catalog->object());
  std::string bytes = document.write(SX_PDF::PDFVersion::v14);
  document.clearDictionaries();
  return bytes;
}

} // namespace lumistepdf
