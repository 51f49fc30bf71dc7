#include "app/solution/sheetcolours.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace radixel::sheetview {

namespace {

using sheet::Tone;

// WCAG's minimum for large text: a tone's colour is made lighter or darker until it reaches it.
constexpr qreal kMinimumContrast = 3.0;
constexpr qreal kLightnessStep = 0.02;
// Below this saturation a colour has no hue to speak of: a tone that is told by its hue then
// takes its own.
constexpr qreal kGreyness = 0.15;
constexpr qreal kToneSaturation = 0.8;

qreal Luminance(const QColor& colour) {
    const auto channel = [](qreal value) {
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
           0.0722 * channel(colour.blueF());
}

// A colour with some transparency as it shows on the base (qt6ct's schemes give the placeholder
// text half of white).
QColor OnBase(const QColor& colour, const QColor& base) {
    const qreal alpha = colour.alphaF();
    const auto mix = [&](qreal top, qreal bottom) { return top * alpha + bottom * (1 - alpha); };
    return QColor::fromRgbF(static_cast<float>(mix(colour.redF(), base.redF())),
                            static_cast<float>(mix(colour.greenF(), base.greenF())),
                            static_cast<float>(mix(colour.blueF(), base.blueF())));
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

// The hue a tone is told by where the palette's colour has none: the digits read off in blue,
// the period in purple, as the light schemes' link colours give them.
int HueOf(Tone tone) {
    return tone == Tone::Period ? 290 : 215;
}

// The colour with its hue kept and its lightness moved away from the base's, a step at a
// time, until it reads on the base; none where no lightness does.
std::optional<QColor> Readable(const QColor& colour, const QColor& base) {
    if (Contrast(colour, base) >= kMinimumContrast) {
        return colour;
    }
    const QColor hsl = colour.toHsl();
    const bool darkBase = Luminance(base) < 0.18; // where black and white contrast with it alike
    for (qreal lightness = hsl.lightnessF(); lightness >= 0 && lightness <= 1;
         lightness += darkBase ? kLightnessStep : -kLightnessStep) {
        const QColor moved =
            QColor::fromHslF(hsl.hslHueF(), hsl.hslSaturationF(), static_cast<float>(lightness));
        if (Contrast(moved, base) >= kMinimumContrast) {
            return moved;
        }
    }
    return std::nullopt;
}

} // namespace

qreal Contrast(const QColor& one, const QColor& other) {
    const qreal a = Luminance(one);
    const qreal b = Luminance(other);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor ToneColour(sheet::Tone tone, const QPalette& palette) {
    const QColor base = palette.color(QPalette::Base);
    const QColor text = palette.color(QPalette::Text);
    QColor chosen = OnBase(palette.color(RoleOf(tone)), base);
    const bool hued = tone == Tone::Read || tone == Tone::Period;
    if (hued && chosen.toHsl().hslSaturationF() < kGreyness) {
        // A scheme whose link colour is grey, or the base's own: the tone's hue instead.
        chosen = QColor::fromHslF(static_cast<float>(HueOf(tone) / 360.0),
                                  static_cast<float>(kToneSaturation),
                                  static_cast<float>(chosen.toHsl().lightnessF()));
    }
    return Readable(chosen, base).value_or(text);
}

} // namespace radixel::sheetview
