#include "app/solution/sheetcolours.h"

#include <algorithm>
#include <cmath>

namespace radixel::sheetview {

namespace {

using sheet::Tone;

// WCAG's minimum for large text: below it a tone's colour gives way to the text colour.
constexpr qreal kMinimumContrast = 3.0;

qreal Luminance(const QColor& colour) {
    const auto channel = [](qreal value) {
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
           0.0722 * channel(colour.blueF());
}

QPalette::ColorRole RoleOf(Tone tone) {
    switch (tone) {
    case Tone::Read:
        return QPalette::Link;
    case Tone::Period:
        return QPalette::LinkVisited;
    case Tone::Muted:
        return QPalette::PlaceholderText;
    case Tone::Normal:
    case Tone::Answer:
        break;
    }
    return QPalette::Text;
}

} // namespace

qreal Contrast(const QColor& one, const QColor& other) {
    const qreal a = Luminance(one);
    const qreal b = Luminance(other);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor ToneColour(sheet::Tone tone, const QPalette& palette) {
    const QColor base = palette.color(QPalette::Base);
    const QColor chosen = palette.color(RoleOf(tone));
    if (Contrast(chosen, base) >= kMinimumContrast) {
        return chosen;
    }
    return palette.color(QPalette::Text);
}

} // namespace radixel::sheetview
