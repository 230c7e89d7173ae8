/*
 * Pumps the event loop in slices of up to 20 ms until the widget's window is exposed or half a
 * second has passed.
 */
#include "platform/qt/window_placement.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <QWindow>

void WaitForPlacement(QWidget* widget)
{
    QWidget* window = widget ? widget->window() : nullptr;
    if (!window || !window->isVisible() || !window->windowHandle())
        return;
    QElapsedTimer waited;
    waited.start();
    while (!window->windowHandle()->isExposed() && waited.elapsed() < 500)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
}
