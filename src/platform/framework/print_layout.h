// Where a printed picture lands on its page: at its own size when that fits (by its
// resolution, or 96 dots per inch when it names none), else as large as the page holds
// with its shape kept; centred either way.
#pragma once

#include "platform/gdi/win_types.h"

// `picture` in pixels with its resolution in pixels per metre (0: none given); `page`
// the printable area and `deviceDpi` the printer's dots per inch along each axis. The
// rectangle is in the page's device pixels; empty for an empty picture or page.
CRect PicturePlaceOnPage(CSize picture, CSize pelsPerMeter, const CRect& page, CSize deviceDpi);
