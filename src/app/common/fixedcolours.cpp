#include "app/common/fixedcolours.h"

#include <QColor>
#include <QPalette>
#include <QWidget>
#include <utility>

namespace radixel {

namespace {

// The background role and the role of the text drawn on it.
std::pair<QPalette::ColorRole, QPalette::ColorRole> Roles(Surface surface) {
    switch (surface) {
    case Surface::Window:
        return {QPalette::Window, QPalette::WindowText};
    case Surface::TextArea:
        return {QPalette::Base, QPalette::Text};
    }
    return {QPalette::Window, QPalette::WindowText};
}

QColor TextColourOn(const QColor& background) {
    constexpr float kMidLightness = 0.5F;
    return background.lightnessF() >= kMidLightness ? QColor(Qt::black) : QColor(Qt::white);
}

// Halfway between text and background: plainly greyed out, still legible.
QColor DisabledTextColour(const QColor& text, const QColor& background) {
    return QColor::fromRgbF((text.redF() + background.redF()) / 2,
                            (text.greenF() + background.greenF()) / 2,
                            (text.blueF() + background.blueF()) / 2);
}

} // namespace

void FixSurfaceColour(QWidget& widget, Surface surface, const QColor& background) {
    const auto [backgroundRole, textRole] = Roles(surface);
    const QColor text = TextColourOn(background);
    QPalette palette = widget.palette();
    // Setting a role marks it as the widget's own, so a later change of the scheme leaves it.
    palette.setColor(backgroundRole, background);
    palette.setColor(textRole, text);
    palette.setColor(QPalette::Disabled, textRole, DisabledTextColour(text, background));
    widget.setPalette(palette);
    if (widget.backgroundRole() == backgroundRole) {
        widget.setAutoFillBackground(true);
    }
}

} // namespace radixel
