// Printing through Qt's print support: the picture placed on the page, the preview
// dialog, and behind its Print button the system's print dialog, whose "Print to File"
// writes a PDF.
#pragma once

#include <vector>

#include "platform/framework/window_system.h"

class QPrinter;
class QWidget;

// Paints the picture of a packed block, of that resolution in pixels per metre (0: none),
// on the printer's printable area, placed by PicturePlaceOnPage; false when the block is
// no picture or the printer cannot start.
bool PaintPictureOnPage(QPrinter& printer, const std::vector<BYTE>& block, CSize pelsPerMeter);
// The preview over `parent` until it is printed from or closed; `printer` keeps what the
// user chose in it.
PrintOutcome ShowQtPrintPreview(QWidget* parent, const PrintRequest& request, QPrinter& printer);
