// The surface's pen and touch input: one pointer draws at a time, the pen's eraser end
// erases, two fingers pinch-zoom and scroll through the wheel's path.
#include <QTabletEvent>
#include <QTouchEvent>
#include <cmath>

#include "platform/qt/qt_backend.h"
#include "platform/qt/surface_widget.h"

void SurfaceWidget::DeliverStylus(Framework::MouseKind kind, QPointF position)
{
    if (!m_wnd)
        return;
    QPointF device = position * devicePixelRatioF();
    POINT quarter{static_cast<LONG>(std::floor(device.x() * 4)),
                  static_cast<LONG>(std::floor(device.y() * 4))};
    POINT point{static_cast<LONG>(std::floor(device.x())), static_cast<LONG>(std::floor(device.y()))};
    Framework::DeliverMouse(m_wnd, kind, point, {quarter});
    m_backend.AfterDelivery();
}

void SurfaceWidget::HandleTablet(QTabletEvent* e)
{
    // Taken, so that Qt makes no mouse events of it.
    e->accept();
    using Framework::MouseKind;
    const bool eraser = e->pointerType() == QPointingDevice::PointerType::Eraser;
    switch (e->type()) {
    case QEvent::TabletPress:
        if (m_drawer != Drawer::None || !m_wnd || !m_backend.AcceptsInput(m_wnd))
            return;
        m_drawer = Drawer::Pen;
        if (eraser) {
            m_bPenErasing = true;
            Framework::DeliverPenEraser(m_wnd, true);
        }
        DeliverStylus(MouseKind::Down, e->position());
        break;
    case QEvent::TabletMove:
        if (m_drawer == Drawer::Pen)
            DeliverStylus(MouseKind::Move, e->position());
        break;
    default:
        if (m_drawer != Drawer::Pen)
            return;
        DeliverStylus(MouseKind::Up, e->position());
        m_drawer = Drawer::None;
        if (m_bPenErasing) {
            m_bPenErasing = false;
            if (m_wnd)
                Framework::DeliverPenEraser(m_wnd, false);
            m_backend.AfterDelivery();
        }
        break;
    }
}

void SurfaceWidget::FlushPendingTouch()
{
    m_touchDelay.stop();
    auto pending = std::move(m_pendingTouch);
    m_pendingTouch.clear();
    for (const auto& [kind, position] : pending)
        DeliverStylus(kind, position);
}

void SurfaceWidget::GestureStep(QPointF centroid, qreal distance)
{
    if (!m_wnd)
        return;
    // Moving both fingers scrolls, as a touchpad's two fingers do.
    QPointF moved = (centroid - m_gestureCentroid) * devicePixelRatioF() * WHEEL_DELTA / WHEEL_NOTCH_PIXELS;
    QPoint units(static_cast<int>(moved.x()), static_cast<int>(moved.y()));
    QPointF device = centroid * devicePixelRatioF();
    POINT at{static_cast<LONG>(std::floor(device.x())), static_cast<LONG>(std::floor(device.y()))};
    if (!units.isNull()) {
        Framework::DeliverWheel(m_wnd, at, units.x(), units.y(), 0);
        m_gestureCentroid += QPointF(units) * WHEEL_NOTCH_PIXELS / WHEEL_DELTA / devicePixelRatioF();
    }
    // Spreading them by half as much again zooms in a level, pinching zooms out.
    if (m_gestureDistance > 0 && distance >= m_gestureDistance * 1.5) {
        Framework::DeliverWheel(m_wnd, at, 0, WHEEL_DELTA, MOD_CONTROL);
        m_gestureDistance = distance;
    } else if (m_gestureDistance > 0 && distance <= m_gestureDistance / 1.5) {
        Framework::DeliverWheel(m_wnd, at, 0, -WHEEL_DELTA, MOD_CONTROL);
        m_gestureDistance = distance;
    }
    m_backend.AfterDelivery();
}

void SurfaceWidget::HandleTouch(QTouchEvent* e)
{
    e->accept();
    using Framework::MouseKind;
    const QList<QEventPoint>& points = e->points();
    std::vector<const QEventPoint*> down;
    for (const QEventPoint& p : points)
        if (p.state() != QEventPoint::Released)
            down.push_back(&p);
    const bool ending = e->type() == QEvent::TouchEnd || e->type() == QEvent::TouchCancel;

    // A palm while the mouse or the pen draws.
    if (m_drawer == Drawer::Mouse || m_drawer == Drawer::Pen)
        return;
    if (!m_wnd || (!m_backend.AcceptsInput(m_wnd) && m_drawer == Drawer::None && !m_bGesture))
        return;

    if (m_bGesture) {
        if (down.size() >= 2) {
            QPointF a = down[0]->position(), b = down[1]->position();
            GestureStep((a + b) / 2, std::hypot(a.x() - b.x(), a.y() - b.y()));
        }
        if (ending || down.empty())
            m_bGesture = false;
        return;
    }

    if (down.size() >= 2) {
        // A second finger: what the first drew so far stays if it already reached the
        // picture; what still waits is dropped, so a quick pinch draws nothing.
        if (m_drawer == Drawer::Touch) {
            if (m_pendingTouch.empty()) {
                DeliverStylus(MouseKind::Up, down[0]->position());
            } else {
                m_pendingTouch.clear();
                m_touchDelay.stop();
            }
            m_drawer = Drawer::None;
        }
        QPointF a = down[0]->position(), b = down[1]->position();
        m_bGesture = true;
        m_gestureCentroid = (a + b) / 2;
        m_gestureDistance = std::hypot(a.x() - b.x(), a.y() - b.y());
        return;
    }

    const QEventPoint* finger = down.empty() ? (points.isEmpty() ? nullptr : &points.first()) : down[0];
    if (!finger)
        return;
    auto step = [&](MouseKind kind) {
        if (!m_pendingTouch.empty() && m_pendingTouch.size() < 1000)
            m_pendingTouch.emplace_back(kind, finger->position());
        else if (m_pendingTouch.empty())
            DeliverStylus(kind, finger->position());
    };
    if (m_drawer == Drawer::None) {
        if (ending || down.empty())
            return;
        m_drawer = Drawer::Touch;
        m_pendingTouch.emplace_back(MouseKind::Down, finger->position());
        m_touchDelay.start();
        return;
    }
    if (ending || down.empty()) {
        step(MouseKind::Up);
        FlushPendingTouch();
        m_drawer = Drawer::None;
        return;
    }
    step(MouseKind::Move);
}
