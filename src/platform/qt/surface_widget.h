// The client area of a top-level window: shows the framework's backing surface one
// surface pixel to one device pixel and turns Qt input into framework input.
#pragma once

#include <QImage>
#include <QWidget>

#include "platform/framework/window_system.h"

class QtBackend;

class SurfaceWidget : public QWidget {
public:
    SurfaceWidget(QtBackend& backend, CWnd* wnd, QWidget* parent);

    // The window is gone: no more input goes to it.
    void Detach() { m_wnd = nullptr; }

    // Copies `rect` (device pixels) of the 32-bit bottom-up surface and repaints it.
    void Present(const DibSection* surface, const RECT& rect);
    QSize DeviceSize() const;
    // The logical size that holds `device` pixels at this widget's pixel ratio.
    QSize LogicalSizeFor(QSize device) const;

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void DeliverMouse(Framework::MouseKind kind, QMouseEvent* e);

    QtBackend& m_backend;
    CWnd* m_wnd;
    QImage m_front;
    bool m_bDown = false;
    QPointF m_wheelRest;
};
