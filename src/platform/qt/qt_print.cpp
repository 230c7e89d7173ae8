#include "platform/qt/qt_print.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include "platform/framework/print_layout.h"
#include "platform/framework/translation.h"
#include "platform/qt/qt_clipboard.h"

bool PaintPictureOnPage(QPrinter& printer, const std::vector<BYTE>& block, CSize pelsPerMeter)
{
    const QImage image = ImageFromPackedDib(block);
    if (image.isNull())
        return false;
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // The painter's origin is the printable area's corner.
    const QRect area = printer.pageLayout().paintRectPixels(printer.resolution());
    const CRect place = PicturePlaceOnPage(CSize(image.width(), image.height()), pelsPerMeter,
                                           CRect(0, 0, area.width(), area.height()),
                                           CSize(printer.logicalDpiX(), printer.logicalDpiY()));
    // Enlarged, every pixel stays a sharp square; reduced, a photo is smoothed.
    painter.setRenderHint(QPainter::SmoothPixmapTransform,
                          place.Width() < image.width() || place.Height() < image.height());
    painter.drawImage(QRect(place.left, place.top, place.Width(), place.Height()), image);
    return painter.end();
}

PrintOutcome ShowQtPrintPreview(QWidget* parent, const PrintRequest& request, QPrinter& printer)
{
    printer.setDocName(QString::fromStdString(request.title));
    // On the heap, as a message box: a session end may close it under us.
    QPointer<QPrintPreviewDialog> shown = new QPrintPreviewDialog(&printer, parent);
    bool printed = false, failed = false;
    QObject::connect(shown.data(), &QPrintPreviewDialog::paintRequested, shown.data(), [&](QPrinter* target) {
        // The preview paints its pages as pictures; any other engine is the printer itself.
        const QPaintEngine* engine = target->paintEngine();
        const bool real = !engine || engine->type() != QPaintEngine::Picture;
        const bool ok = PaintPictureOnPage(*target, request.block, request.pelsPerMeter);
        if (!real)
            return;
        printed = ok;
        failed = !ok;
        // Its page has gone to the printer: the preview has done its work.
        QMetaObject::invokeMethod(shown.data(), &QDialog::accept, Qt::QueuedConnection);
    });
    shown->setWindowTitle(QString::fromStdString(Fill(Tr("Print %s"), {request.title})));
    shown->exec();
    delete shown.data();
    if (failed)
        return {PrintOutcome::Failed, Tr("the printer could not be started.")};
    return {printed ? PrintOutcome::Printed : PrintOutcome::Cancelled, {}};
}
