// One step of CPictureHistory as it is kept; shared by the history and the journal
// that writes it to a recovery copy.
#pragma once

#include <cstdint>
#include <memory>

#include "document/changed_tiles.h"
#include "document/picture_history.h"

struct CPictureHistory::Step {
    // Tiles: the old tiles (with `picture`, the picture of the form before, when the
    // change began by giving the picture room for a colour); Replaced: the other
    // picture; the flips hold nothing.
    enum Kind : std::uint8_t { Tiles, Replaced, FlipH, FlipV };
    Kind kind = Tiles;
    std::uint64_t id = 0;
    CChangedTiles tiles;
    // Shared with a frozen copy of the history being written; given a copy of its own
    // before it is exchanged with the picture.
    std::shared_ptr<CDIBSectionLite> picture;

    std::size_t Bytes() const { return sizeof(Step) + tiles.Bytes() + (picture ? picture->RowBytes() : 0); }
};
