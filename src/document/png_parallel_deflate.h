// The image data of a PNG file made on several threads: rows are filtered and deflated
// in runs, each run by libdeflate as a raw deflate stream of its own that is reopened at
// its end and brought to a byte boundary, or, when its filtered bytes are mostly zeros
// (flat colours), by zlib primed with the 32 KiB before it and ended with a sync flush.
// The runs join into one zlib stream whose Adler-32 is combined from theirs. The runs
// do not depend on the number of threads, so neither does the output.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>

#include "platform/gdi/win_types.h"

struct PngRows {
    std::uint64_t count = 0; // rows, top first
    std::size_t bytes = 0;   // bytes of one row, without its filter byte
    int pixelBytes = 1;      // bytes of one pixel, at least 1, for the filters
    bool adaptive = false;   // pick each row's filter by the least sum of differences
    // Writes row `y` into `out`; called from several threads at once, for distinct rows.
    std::function<void(std::uint64_t y, BYTE* out)> produce;
};

// Receives the zlib stream piece after piece, in order; false stops the work.
using PngDataSink = std::function<bool(const BYTE* data, std::size_t size)>;

// Deflates the filtered rows at `level` (libdeflate's 0 to 12; below 0, the one that
// matches zlib's default) on `threads` threads (0: every core this process may use).
// False when deflate fails or the sink refuses a piece.
bool DeflatePngRows(const PngRows& rows, int level, int threads, const PngDataSink& sink);

// The IDAT chunks of the deflated rows and the closing IEND chunk, written to `file`;
// `written`, when given, is called after each chunk.
bool WritePngImageData(std::FILE* file, const PngRows& rows, int level, int threads,
                       const std::function<void()>& written = {});

// Threads a PNG save uses: 0, the default, for every core this process may use.
void SetPngSaveThreads(int threads);
int PngSaveThreads();
