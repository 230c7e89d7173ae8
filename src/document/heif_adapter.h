// HEIF files (HEIC and AVIF alike) through libheif: the primary image decoded with its
// rotation, mirroring and cropping applied, as a JPEG's EXIF orientation is, its alpha
// kept and its ICC profile taken.
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "canvas/dib_section_lite_ex.h"
#include "document/picture_metadata.h"

// Reads the file (a regular one, whole, under the memory cap). The picture's size is
// known before any pixel is decoded: a picture past the memory cap is refused with
// "Load Error", a file libheif cannot read with "Read Error"; `picture` is left empty on
// failure.
bool ReadHeif(const std::string& path, CDIBSectionLiteEx& picture, PictureMetadata& metadata,
              std::string& reason);

// Whether a file's first bytes are an ISO media file whose major brand is one of `brands`
// (four letters each).
bool HasHeifBrand(std::span<const BYTE> head, std::initializer_list<const char*> brands);
