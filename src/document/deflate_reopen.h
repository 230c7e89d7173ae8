// Joining raw deflate streams made apart: a complete stream is turned into one that
// goes on, so that another stream's bytes can follow it as they are.
#pragma once

#include <vector>

#include "platform/gdi/win_types.h"

// Clears the final bit of the last block of the complete raw deflate stream in `out`
// and ends it with an empty stored block, on a byte boundary. False, leaving `out` as
// it was, when `out` is not exactly one complete stream.
bool ReopenDeflateEnd(std::vector<BYTE>& out);
