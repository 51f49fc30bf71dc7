// The title bar and border Qt draws on Wayland where the compositor draws none, as Radixel's
// own: its maximise button only on windows that can be maximised.
#pragma once

#include "platform/wayland/titlebar.h"

#include <QElapsedTimer>
#include <QtWaylandClient/private/qwaylandabstractdecoration_p.h>
#include <optional>

namespace radixel::platform {

class FrameDecoration final : public QtWaylandClient::QWaylandAbstractDecoration {
    Q_OBJECT
public:
    FrameDecoration() = default;

    QMargins margins(MarginsType marginsType = Full) const override;
    bool handleMouse(QtWaylandClient::QWaylandInputDevice* inputDevice, const QPointF& local,
                     const QPointF& global, Qt::MouseButtons buttons,
                     Qt::KeyboardModifiers modifiers) override;
    bool handleTouch(QtWaylandClient::QWaylandInputDevice* inputDevice, const QPointF& local,
                     const QPointF& global, QEventPoint::State state,
                     Qt::KeyboardModifiers modifiers) override;

protected:
    void paint(QPaintDevice* device) override;

private:
    QSize SurfaceSize() const;
    bool Resizable() const;
    std::vector<PlacedButton> PlacedButtons() const;
    FrameHit HitAt(const QPointF& local) const;
    bool IsDoubleClick(const QPointF& local);
    bool IsDrag(const QPointF& local) const;
    void Press(std::optional<TitleButton> button);
    void Activate(TitleButton button);
    void ToggleMaximized();
    void Repaint();

    void PaintButton(QPainter& painter, const PlacedButton& placed, const QColor& glyph) const;

    std::optional<TitleButton> pressed_;
    // Where the title was pressed: the move starts once the pointer has gone a drag's distance,
    // so that both presses of a double click reach the window.
    std::optional<QPointF> titlePressedAt_;
    QElapsedTimer lastTitlePress_;
    QPointF lastTitlePressAt_;
};

} // namespace radixel::platform
