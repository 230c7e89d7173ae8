#include "platform/qt/window_placement.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLayout>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>

void WaitForPlacement(QWidget* widget)
{
    // The window may go meanwhile (a session end is not user input).
    QPointer<QWidget> window = widget ? widget->window() : nullptr;
    if (!window || !window->isVisible() || !window->windowHandle())
        return;
    QElapsedTimer waited;
    waited.start();
    while (window && window->windowHandle() && !window->windowHandle()->isExposed() && waited.elapsed() < 500)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
}

void FitOnScreen(QWidget* window, QWidget* owner)
{
    QScreen* screen = owner && owner->window()->screen() ? owner->window()->screen() : window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect free = screen->availableGeometry();
    const int title = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    const QSize room(std::max(1, free.width() - 8), std::max(1, free.height() - title - 8));
    if (QLayout* layout = window->layout())
        layout->activate();
    const QSize wanted = window->testAttribute(Qt::WA_Resized) ? window->size() : window->sizeHint();
    if (wanted.width() <= room.width() && wanted.height() <= room.height())
        return;
    // What the layout would keep as its least is given up too: a dialog cut off at the
    // screen's edge hides its buttons, one squeezed shows them.
    window->setMinimumSize(window->minimumSize().boundedTo(room));
    if (QLayout* layout = window->layout())
        layout->setSizeConstraint(QLayout::SetNoConstraint);
    window->resize(wanted.boundedTo(room));
}
