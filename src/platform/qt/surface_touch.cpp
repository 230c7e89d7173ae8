// The surface's pen and touch input: one pointer draws at a time, the pen's eraser end
// erases, two fingers pinch-zoom and scroll through the wheel's path.
#include <QScreen>
#include <QTabletEvent>
#include <QTouchEvent>
#include <algorithm>
#include <cmath>

#include "platform/qt/qt_backend.h"
#include "platform/qt/surface_widget.h"

namespace {
// How far a first finger may move (logical pixels) while it waits for a second.
constexpr qreal kFingerSlop = 6;
// Spreading the fingers by half as much again zooms in a level; closing them as much
// zooms out.
constexpr qreal kPinchStep = 1.5;
// Touches that begin this soon after the pen was last heard of are the hand holding it.
constexpr qint64 kPenNearMs = 1000;
// A contact this wide (its longer diameter) is a palm or the side of the hand: a
// fingertip is about 10 mm across, a thumb laid flat under 20.
constexpr qreal kPalmMm = 25;

qreal Spread(QPointF a, QPointF b)
{
    return std::max<qreal>(1, std::hypot(a.x() - b.x(), a.y() - b.y()));
}
} // namespace

bool SurfaceWidget::IsPalm(const QEventPoint& point) const
{
    // Screens that report no contact size give none: those contacts count as fingers.
    const QSizeF diameters = point.ellipseDiameters();
    if (diameters.isEmpty())
        return false;
    qreal dpi = screen() ? screen()->physicalDotsPerInch() : 0;
    if (!(dpi > 0))
        dpi = 96;
    return std::max(diameters.width(), diameters.height()) / dpi * 25.4 >= kPalmMm;
}

bool SurfaceWidget::TakesInput() const
{
    return m_wnd && m_backend.AcceptsInput(m_wnd);
}

void SurfaceWidget::DeliverStylus(Framework::MouseKind kind, QPointF position,
                                  const std::vector<QPointF>& samples)
{
    if (!m_wnd)
        return;
    const qreal dpr = devicePixelRatioF();
    auto quarter = [dpr](QPointF p) {
        return POINT{static_cast<LONG>(std::floor(p.x() * dpr * 4)),
                     static_cast<LONG>(std::floor(p.y() * dpr * 4))};
    };
    std::vector<POINT> history;
    for (QPointF p : samples)
        history.push_back(quarter(p));
    if (history.empty())
        history.push_back(quarter(position));
    POINT point{static_cast<LONG>(std::floor(position.x() * dpr)),
                static_cast<LONG>(std::floor(position.y() * dpr))};
    Framework::DeliverMouse(m_wnd, kind, point, history);
    m_backend.AfterDelivery();
}

void SurfaceWidget::HandleTablet(QTabletEvent* e)
{
    // Taken, so that Qt makes no mouse events of it.
    e->accept();
    m_penSeen.start();
    using Framework::MouseKind;
    switch (e->type()) {
    case QEvent::TabletPress:
        // The barrel button, pressed while the pen hovers or held as the tip touches, is
        // the secondary button; the tip then draws nothing until it lifts.
        if (TakesInput() && m_drawer == Drawer::None &&
            (e->button() == Qt::RightButton ||
             (e->button() == Qt::LeftButton && (e->buttons() & Qt::RightButton)))) {
            DeliverSecondary(e->position());
            return;
        }
        if (e->button() != Qt::LeftButton || !TakesInput())
            return;
        // A hand that touched first, its finger still waiting or pinching, gives way.
        if (m_drawer == Drawer::TwoFingers || (m_drawer == Drawer::Touch && m_bFingerWaits)) {
            m_drawer = Drawer::None;
            IgnoreTouches();
        }
        if (m_drawer != Drawer::None)
            return;
        m_drawer = Drawer::Pen;
        if (e->pointerType() == QPointingDevice::PointerType::Eraser) {
            m_bPenErasing = true;
            Framework::DeliverPenEraser(m_wnd, true);
        }
        DeliverStylus(MouseKind::Down, e->position());
        break;
    case QEvent::TabletMove:
        if (m_drawer == Drawer::Pen && (e->buttons() & Qt::LeftButton))
            DeliverStylus(MouseKind::Move, e->position());
        break;
    default:
        if (m_drawer != Drawer::Pen || e->button() != Qt::LeftButton)
            return;
        m_drawer = Drawer::None;
        DeliverStylus(MouseKind::Up, e->position());
        if (m_bPenErasing) {
            m_bPenErasing = false;
            if (m_wnd)
                Framework::DeliverPenEraser(m_wnd, false);
            m_backend.AfterDelivery();
        }
        break;
    }
}

void SurfaceWidget::HandleTouch(QTouchEvent* e)
{
    e->accept();
    if (e->type() == QEvent::TouchBegin) {
        m_bTouching = true;
        // Touches that land while the mouse or the pen draws, or just after the pen
        // was near, are a resting hand.
        bool penNear = m_penSeen.isValid() && m_penSeen.elapsed() < kPenNearMs;
        m_bTouchesIgnored = m_drawer != Drawer::None || penNear || !TakesInput();
    }
    if (e->type() == QEvent::TouchCancel) {
        // The system took the touches: a stroke ends where it is, keeping what it
        // drew; a finger still waiting never drew.
        if (m_drawer == Drawer::Touch && m_bFingerWaits) {
            m_drawer = Drawer::None;
            IgnoreTouches();
        }
        EndTouchDrawer();
        m_bTouching = false;
        m_bTouchesIgnored = false;
        return;
    }
    if (!m_bTouchesIgnored) {
        bool firstMoved = false, secondMoved = false, lifted = false;
        for (const QEventPoint& p : e->points()) {
            const bool palm = IsPalm(p);
            const bool pressed = p.state() == QEventPoint::Pressed && !palm;
            if (palm && p.id() == m_fingerId && m_drawer == Drawer::Touch && m_bFingerWaits) {
                // The first contact spread into a palm before it drew: it never draws,
                // and a finger after it still may.
                m_drawer = Drawer::None;
                m_touchDelay.stop();
                m_fingerId = -1;
                m_bFingerWaits = false;
                m_fingerSamples.clear();
            } else if (pressed && m_drawer == Drawer::None) {
                m_drawer = Drawer::Touch;
                m_fingerId = p.id();
                m_fingerAt = p.position();
                m_bFingerWaits = true;
                m_fingerSamples = {m_fingerAt};
                m_touchDelay.start();
            } else if (pressed && m_drawer == Drawer::Touch && m_bFingerWaits) {
                // A second finger soon after the first: a pinch or a scroll, no stroke.
                m_touchDelay.stop();
                m_bFingerWaits = false;
                m_fingerSamples.clear();
                m_drawer = Drawer::TwoFingers;
                m_secondId = p.id();
                m_secondAt = p.position();
                m_gestureCentroid = (m_fingerAt + m_secondAt) / 2;
                m_gestureDistance = Spread(m_fingerAt, m_secondAt);
                m_scrollRest = {};
            } else if (p.id() == m_fingerId || p.id() == m_secondId) {
                const bool first = p.id() == m_fingerId;
                lifted = lifted || p.state() == QEventPoint::Released;
                if (p.state() == QEventPoint::Updated || p.state() == QEventPoint::Released) {
                    QPointF& at = first ? m_fingerAt : m_secondAt;
                    if (p.position() != at) {
                        at = p.position();
                        (first ? firstMoved : secondMoved) = true;
                    }
                }
            }
            // Any other touch point, and any palm, neither starts, moves nor ends a stroke.
        }
        if (m_drawer == Drawer::Touch && firstMoved) {
            if (!m_bFingerWaits) {
                DeliverStylus(Framework::MouseKind::Move, m_fingerAt);
            } else {
                m_fingerSamples.push_back(m_fingerAt);
                QPointF moved = m_fingerAt - m_fingerSamples.front();
                if (std::hypot(moved.x(), moved.y()) > kFingerSlop)
                    StartFingerStroke();
            }
        } else if (m_drawer == Drawer::TwoFingers && (firstMoved || secondMoved) && !lifted) {
            TwoFingersMoved();
        }
        if (lifted)
            EndTouchDrawer();
    }
    if (e->type() == QEvent::TouchEnd) {
        EndTouchDrawer();
        m_bTouching = false;
        m_bTouchesIgnored = false;
    }
}

void SurfaceWidget::StartFingerStroke()
{
    m_touchDelay.stop();
    m_bFingerWaits = false;
    std::vector<QPointF> samples = std::move(m_fingerSamples);
    m_fingerSamples.clear();
    if (samples.empty() || !TakesInput()) {
        m_drawer = Drawer::None;
        IgnoreTouches();
        return;
    }
    DeliverStylus(Framework::MouseKind::Down, samples.front());
    // What the finger did while it waited is drawn now, every sample of it.
    if (samples.size() > 1)
        DeliverStylus(Framework::MouseKind::Move, samples.back(),
                      std::vector<QPointF>(samples.begin() + 1, samples.end()));
}

void SurfaceWidget::TwoFingersMoved()
{
    if (!TakesInput())
        return;
    const qreal dpr = devicePixelRatioF();
    QPointF centroid = (m_fingerAt + m_secondAt) / 2;
    POINT at{static_cast<LONG>(std::floor(centroid.x() * dpr)),
             static_cast<LONG>(std::floor(centroid.y() * dpr))};
    // The picture follows the fingers, as a touchpad's two fingers scroll it.
    m_scrollRest += (centroid - m_gestureCentroid) * WHEEL_DELTA / WHEEL_NOTCH_PIXELS;
    m_gestureCentroid = centroid;
    QPoint units(static_cast<int>(m_scrollRest.x()), static_cast<int>(m_scrollRest.y()));
    m_scrollRest -= QPointF(units);
    if (!units.isNull())
        Framework::DeliverWheel(m_wnd, at, units.x(), units.y(), 0);
    // Spreading or closing them steps the zoom as Ctrl+wheel does, about their centre.
    const qreal distance = Spread(m_fingerAt, m_secondAt);
    while (distance >= m_gestureDistance * kPinchStep || distance * kPinchStep <= m_gestureDistance) {
        const bool in = distance > m_gestureDistance;
        Framework::DeliverWheel(m_wnd, at, 0, in ? WHEEL_DELTA : -WHEEL_DELTA, MOD_CONTROL);
        m_gestureDistance = in ? m_gestureDistance * kPinchStep : m_gestureDistance / kPinchStep;
    }
    m_backend.AfterDelivery();
}

void SurfaceWidget::EndTouchDrawer()
{
    if (m_drawer == Drawer::Touch) {
        // A tap, or a finger lifted before its wait was over, draws what it did.
        if (m_bFingerWaits)
            StartFingerStroke();
        if (m_drawer == Drawer::Touch)
            DeliverStylus(Framework::MouseKind::Up, m_fingerAt);
    }
    if (m_drawer == Drawer::Touch || m_drawer == Drawer::TwoFingers) {
        m_drawer = Drawer::None;
        IgnoreTouches();
    }
}

void SurfaceWidget::IgnoreTouches()
{
    m_bTouchesIgnored = true;
    m_touchDelay.stop();
    m_fingerId = -1;
    m_secondId = -1;
    m_bFingerWaits = false;
    m_fingerSamples.clear();
}
