// A picture as one entry index a pixel into at most 256 colours, for the files that
// hold only a palette (GIF). A paletted picture keeps its table and its indexes; any
// other keeps its colours exactly while they fit, the entries of the file it came from
// first (in their order) and then its other colours as they first appear, top row first;
// more colours than that are reduced by median cut (document/median_cut.h). Fully
// transparent pixels share one entry; partly transparent ones are taken over white, as
// a file without alpha takes them.
#pragma once

#include <vector>

#include "canvas/dib_section_lite.h"
#include "document/formats/image_format.h"

struct IndexedPicture {
    std::vector<RGBQUAD> entries; // rgbReserved 0; never more than 256
    int transparent = -1;         // the entry of the fully transparent pixels; -1 when none
    std::vector<BYTE> indexes;    // Width() * Height(), top row first
    bool reduced = false;         // colours were merged
};

// What indexing would lose: colours merged, partly transparent pixels made opaque.
struct IndexingLoss {
    bool reduced = false;
    bool partlyTransparent = false;
};

// `options.palette` is the opened file's entries (rgbReserved their alpha), if any.
bool IndexPicture(const CDIBSectionLite& picture, const SaveOptions& options, IndexedPicture& out);
IndexingLoss LossOfIndexing(const CDIBSectionLite& picture);
