#include "platform/qt/qt_print.h"

#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include "platform/framework/print_layout.h"
#include "platform/framework/translation.h"
#include "platform/qt/qt_clipboard.h"

namespace {
LONG HeaderLong(const std::vector<BYTE>& block, std::size_t at)
{
    return static_cast<LONG>(block[at] | block[at + 1] << 8 | block[at + 2] << 16 |
                             static_cast<std::uint32_t>(block[at + 3]) << 24);
}
} // namespace

bool PaintPictureOnPage(QPrinter& printer, const std::vector<BYTE>& block)
{
    const QImage image = ImageFromPackedDib(block);
    if (image.isNull())
        return false;
    // The resolution the picture was made for, from the header's pixels per metre.
    const CSize perMetre(HeaderLong(block, 24), HeaderLong(block, 28));
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // The painter's origin is the printable area's corner.
    const QRect area = printer.pageLayout().paintRectPixels(printer.resolution());
    const CRect place = PicturePlaceOnPage(CSize(image.width(), image.height()), perMetre,
                                           CRect(0, 0, area.width(), area.height()),
                                           CSize(printer.logicalDpiX(), printer.logicalDpiY()));
    // Enlarged, every pixel stays a sharp square; reduced, a photo is smoothed.
    painter.setRenderHint(QPainter::SmoothPixmapTransform,
                          place.Width() < image.width() || place.Height() < image.height());
    painter.drawImage(QRect(place.left, place.top, place.Width(), place.Height()), image);
    return painter.end();
}

PrintOutcome ShowQtPrintPreview(QWidget* parent, const PrintRequest& request)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QString::fromStdString(request.title));
    // On the heap, as a message box: a session end may close it under us.
    QPointer<QPrintPreviewDialog> shown = new QPrintPreviewDialog(&printer, parent);
    bool painted = true;
    QObject::connect(shown.data(), &QPrintPreviewDialog::paintRequested, shown.data(),
                     [&](QPrinter* target) { painted = PaintPictureOnPage(*target, request.block); });
    shown->setWindowTitle(QString::fromStdString(Fill(Tr("Print %s"), {request.title})));
    const bool printed = shown->exec() == QDialog::Accepted;
    delete shown.data();
    if (!printed)
        return {PrintOutcome::Cancelled, {}};
    if (!painted)
        return {PrintOutcome::Failed, Tr("the printer could not be started.")};
    return {PrintOutcome::Printed, {}};
}
