/*
 * Shows a framework window's surface in a Qt widget and turns Qt's events into framework calls in
 * device pixels. Present copies the changed part of the surface into m_front and schedules a
 * repaint, and paintEvent draws from that copy alone. Input goes the other way: event() sorts out
 * touch, pen, tooltips and Tab, the other handlers take mouse, keys and wheel, and AfterDelivery
 * follows what they deliver. m_drawer records which pointer is drawing, so that mouse, pen and
 * fingers never mix in one stroke. After Detach m_wnd is null and nothing more is delivered.
 */
#include "platform/qt/surface_widget.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointingDevice>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "platform/qt/key_map.h"
#include "platform/qt/qt_backend.h"

SurfaceWidget::SurfaceWidget(QtBackend& backend, CWnd* wnd, QWidget* parent)
    : QWidget(parent), m_backend(backend), m_wnd(wnd),
      m_mirror(std::make_unique<AccessibleMirror>(backend, this, wnd))
{
    // Qt no longer clears the widget before painting, so paintEvent has to fill every pixel
    // itself, including the strips beside a smaller surface.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
    // Without this attribute Qt would offer touches only as mouse events.
    setAttribute(Qt::WA_AcceptTouchEvents);
    // Moves with no button down are reported too; the hover branch of mouseMoveEvent depends on
    // it.
    setMouseTracking(true);
    // The first finger waits up to 150 ms for a second one that would make it a pinch or scroll.
    // If none comes, the timeout starts its stroke.
    m_touchDelay.setSingleShot(true);
    m_touchDelay.setInterval(150);
    connect(&m_touchDelay, &QTimer::timeout, this, [this] {
        if (m_drawer == Drawer::Touch && m_bFingerWaits)
            StartFingerStroke();
    });
}

SurfaceWidget::~SurfaceWidget()
{
    m_mirror->Detach();
}

void SurfaceWidget::Detach()
{
    // The widget may outlive its window: from here on the handlers find no window and return,
    // while painting still shows the last copy.
    m_wnd = nullptr;
    m_mirror->Detach();
}

QSize SurfaceWidget::DeviceSize() const
{
    // Rounded to the nearest pixel: a width of 101 at ratio 1.5 is 151.5, so 152 device pixels.
    // LogicalSizeFor turns 152 back into 101.
    qreal dpr = devicePixelRatioF();
    return QSize(qRound(width() * dpr), qRound(height() * dpr));
}

QSize SurfaceWidget::LogicalSizeFor(QSize device) const
{
    qreal dpr = devicePixelRatioF();
    return QSize(qRound(device.width() / dpr), qRound(device.height() / dpr));
}

void SurfaceWidget::Present(const DibSection* surface, const RECT& rect)
{
    if (!surface || surface->BitCount() != 32 || !surface->bits)
        return;
    const int w = surface->Width();
    const int h = surface->Height();
    // A RECT's right and bottom lie outside it, while QRect's corner points lie inside, hence the
    // -1: 0 to 10 becomes pixels 0 to 9. The intersection keeps the copy within the surface.
    QRect area =
        QRect(QPoint(rect.left, rect.top), QPoint(rect.right - 1, rect.bottom - 1)) & QRect(0, 0, w, h);
    if (m_front.size() != QSize(w, h)) {
        // A new surface (the window was resized): take all of it.
        m_front = QImage(w, h, QImage::Format_RGB32);
        area = QRect(0, 0, w, h);
    }
    m_front.setDevicePixelRatio(devicePixelRatioF());
    if (area.isEmpty())
        return;
    // The surface holds B G R x bytes, as Format_RGB32 does on this machine; only
    // the unused byte must read as opaque.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto* src = reinterpret_cast<const quint32*>(surface->Row(y)) + area.left();
        auto* dst = reinterpret_cast<quint32*>(m_front.scanLine(y)) + area.left();
        for (int x = 0; x < area.width(); ++x)
            dst[x] = 0xFF000000u | src[x];
    }
    // The area is rounded outwards, so that partly covered logical pixels are repainted too. At
    // ratio 1.5, device pixels 1 to 3 span 0.67 to 2.67 and update 0 to 3.
    qreal dpr = devicePixelRatioF();
    int left = static_cast<int>(std::floor(area.left() / dpr));
    int top = static_cast<int>(std::floor(area.top() / dpr));
    int right = static_cast<int>(std::ceil((area.right() + 1) / dpr));
    int bottom = static_cast<int>(std::ceil((area.bottom() + 1) / dpr));
    update(QRect(left, top, right - left, bottom - top));
}

bool SurfaceWidget::event(QEvent* e)
{
    switch (e->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel: {
        // A touchpad's fingers stay the mouse; only a touch screen's are taken here.
        const QPointingDevice* device = static_cast<QTouchEvent*>(e)->pointingDevice();
        if (!device || device->type() != QInputDevice::DeviceType::TouchScreen)
            return QWidget::event(e);
        HandleTouch(static_cast<QTouchEvent*>(e));
        return true;
    }
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
        HandleTablet(static_cast<QTabletEvent*>(e));
        return true;
    default:
        break;
    }
    if (e->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(e);
        QPointF device = QPointF(help->pos()) * devicePixelRatioF();
        POINT point{static_cast<LONG>(std::floor(device.x())), static_cast<LONG>(std::floor(device.y()))};
        // A window that is detached or takes no input at present yields an empty tip, which also
        // hides one still showing.
        std::string tip = m_wnd && m_backend.AcceptsInput(m_wnd) ? Framework::ToolTipAt(m_wnd, point) : "";
        if (tip.empty()) {
            QToolTip::hideText();
            e->ignore();
        } else {
            QToolTip::showText(help->globalPos(), QString::fromStdString(tip), this);
        }
        return true;
    }
    // Tab and Shift+Tab belong to the program, not to Qt's focus chain.
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
            keyPressEvent(k);
            return true;
        }
    }
    return QWidget::event(e);
}

void SurfaceWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QColor surround(0xC0, 0xC0, 0xC0);
    // Nothing has been presented yet, so there is only the surround to show.
    if (m_front.isNull()) {
        p.fillRect(rect(), surround);
        return;
    }
    // One surface pixel to one device pixel, also when the ratio changed since the
    // surface last came (a window of fixed device size moved to another screen).
    m_front.setDevicePixelRatio(devicePixelRatioF());
    p.drawImage(QPointF(0, 0), m_front);
    QSizeF shown = m_front.deviceIndependentSize();
    // The surface can be smaller than the widget, for instance until a new one arrives after the
    // widget grew. The strips to its right and below would otherwise keep stale pixels.
    if (shown.width() < width())
        p.fillRect(QRectF(shown.width(), 0, width() - shown.width(), height()), surround);
    if (shown.height() < height())
        p.fillRect(QRectF(0, shown.height(), width(), height() - shown.height()), surround);
}

void SurfaceWidget::DeliverMouse(Framework::MouseKind kind, QMouseEvent* e)
{
    if (!m_wnd)
        return;
    // Quarter pixels keep the sub-pixel position pens and touch screens report.
    QPointF device = e->position() * devicePixelRatioF();
    // At ratio 1.5 an x of 10.3 is 15.45 device pixels: the point gets 15, the quarter position
    // 61, which is 15.25. Rounding down rather than towards zero keeps positions left of or above
    // the widget outside it, as -0.5 becomes -1.
    POINT quarter{static_cast<LONG>(std::floor(device.x() * 4)),
                  static_cast<LONG>(std::floor(device.y() * 4))};
    POINT point{static_cast<LONG>(std::floor(device.x())), static_cast<LONG>(std::floor(device.y()))};
    Framework::DeliverMouse(m_wnd, kind, point, {quarter});
    m_backend.AfterDelivery();
}

void SurfaceWidget::mousePressEvent(QMouseEvent* e)
{
    // A secondary press is one single call and leaves m_drawer alone, so no release has to follow
    // it.
    if (e->button() == Qt::RightButton && TakesInput() && m_drawer == Drawer::None && !m_bTouching) {
        DeliverSecondary(e->position());
        return;
    }
    if (e->button() != Qt::LeftButton || !TakesInput())
        return;
    // What the system made of a touch or a pen comes here too: those are handled as
    // themselves, and nothing starts while another pointer draws or fingers touch.
    const QPointingDevice* device = e->pointingDevice();
    if (m_drawer != Drawer::None || m_bTouching ||
        (device && device->type() != QInputDevice::DeviceType::Mouse &&
         device->type() != QInputDevice::DeviceType::TouchPad))
        return;
    m_drawer = Drawer::Mouse;
    DeliverMouse(Framework::MouseKind::Down, e);
}

// Needs a window: m_wnd is not tested here, so callers check TakesInput first, as the mouse and
// pen handlers do.
void SurfaceWidget::DeliverSecondary(QPointF position)
{
    const QPointF device = position * devicePixelRatioF();
    Framework::DeliverSecondaryPress(
        m_wnd, POINT{static_cast<LONG>(std::floor(device.x())), static_cast<LONG>(std::floor(device.y()))});
    m_backend.AfterDelivery();
}

// Qt sends this event in place of the second press; ignoring it would lose every second tap of a
// quick series.
void SurfaceWidget::mouseDoubleClickEvent(QMouseEvent* e)
{
    // A quick second tap is a tap like any other.
    mousePressEvent(e);
}

void SurfaceWidget::mouseMoveEvent(QMouseEvent* e)
{
    // Hovering is reported only while no pointer draws and no button is down.
    if (m_drawer == Drawer::None && e->buttons() == Qt::NoButton) {
        if (!m_wnd || !TakesInput())
            return;
        const QPointF device = e->position() * devicePixelRatioF();
        Framework::DeliverHover(m_wnd, POINT{static_cast<LONG>(std::floor(device.x())),
                                             static_cast<LONG>(std::floor(device.y()))});
        m_backend.AfterDelivery();
        return;
    }
    if (m_drawer != Drawer::Mouse || !(e->buttons() & Qt::LeftButton))
        return;
    DeliverMouse(Framework::MouseKind::Move, e);
}

void SurfaceWidget::leaveEvent(QEvent* e)
{
    QWidget::leaveEvent(e);
    if (!m_wnd)
        return;
    Framework::DeliverPointerLeave(m_wnd);
    m_backend.AfterDelivery();
}

void SurfaceWidget::mouseReleaseEvent(QMouseEvent* e)
{
    // TakesInput is not asked here: a stroke that has begun gets its Up even if the window stopped
    // taking input meanwhile. Other pointers' strokes are left alone.
    if (e->button() != Qt::LeftButton || m_drawer != Drawer::Mouse)
        return;
    m_drawer = Drawer::None;
    DeliverMouse(Framework::MouseKind::Up, e);
}

void SurfaceWidget::keyPressEvent(QKeyEvent* e)
{
    if (!m_wnd || !m_backend.AcceptsInput(m_wnd))
        return;
    UINT modifiers = ModifiersFromQt(e->modifiers());
    // One press can deliver both a key and a character: a plain letter gives both where it has a
    // key code, Enter's control character only the key.
    if (UINT vk = VirtualKeyFromQt(e->key()))
        Framework::DeliverKey(m_wnd, vk, modifiers);
    QString text = e->text();
    bool printable =
        !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint(); });
    // The window is tested again because handling the key may have detached it. With Ctrl or Alt
    // held the press is a command, not text.
    if (m_wnd && printable && !(modifiers & (MOD_CONTROL | MOD_ALT)))
        Framework::DeliverChar(m_wnd, text.toStdString());
    m_backend.AfterDelivery();
}

void SurfaceWidget::wheelEvent(QWheelEvent* e)
{
    e->accept();
    if (!m_wnd || !m_backend.AcceptsInput(m_wnd))
        return;
    qreal dpr = devicePixelRatioF();
    QPointF device = e->position() * dpr;
    POINT point{static_cast<LONG>(std::floor(device.x())), static_cast<LONG>(std::floor(device.y()))};
    // Wheels give notches in eighths of a degree, 120 to a notch as WHEEL_DELTA is.
    // Touchpads give the distance to move in layout pixels: as wheel units at the rate
    // a notch scrolls, the fractions kept so that a slow swipe still moves.
    QPoint delta = e->angleDelta();
    QPoint pixels = e->pixelDelta();
    // Pixel distances win when an event carries both. If they add up to 0.6 units per event, the
    // first delivers 0 and the second, at 1.2, delivers 1 and keeps 0.2. The casts cut towards
    // zero, so both directions behave alike.
    if (!pixels.isNull()) {
        m_wheelRest += QPointF(pixels) * WHEEL_DELTA / WHEEL_NOTCH_PIXELS;
        delta = QPoint(static_cast<int>(m_wheelRest.x()), static_cast<int>(m_wheelRest.y()));
        m_wheelRest -= QPointF(delta);
    }
    Framework::DeliverWheel(m_wnd, point, delta.x(), delta.y(), ModifiersFromQt(e->modifiers()));
    m_backend.AfterDelivery();
}

void SurfaceWidget::resizeEvent(QResizeEvent*)
{
    DeliverDeviceSize();
}

void SurfaceWidget::DeliverDeviceSize()
{
    if (!m_wnd)
        return;
    // The framework lays out in device pixels: a widget of 800 by 600 at ratio 2 is reported as
    // 1600 by 1200.
    QSize device = DeviceSize();
    Framework::DeliverClientResize(m_wnd, device.width(), device.height());
    m_backend.AfterDelivery();
}
