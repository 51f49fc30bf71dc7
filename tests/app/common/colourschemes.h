#pragma once

// Colour schemes a user may run the desktop with, and the measure of how well text reads on
// its background, for the tests of windows that fix colours of their own.

#include <QColor>
#include <QImage>
#include <QPalette>
#include <QRect>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <vector>

namespace radixel::test {

struct TSchemeColours {
    QColor window, windowText, base, text, button, buttonText, highlight, highlightedText,
        disabledText;
};

inline QPalette Scheme(const TSchemeColours& colours) {
    QPalette palette(colours.button, colours.window);
    palette.setColor(QPalette::WindowText, colours.windowText);
    palette.setColor(QPalette::Base, colours.base);
    palette.setColor(QPalette::AlternateBase, colours.base);
    palette.setColor(QPalette::Text, colours.text);
    palette.setColor(QPalette::ButtonText, colours.buttonText);
    palette.setColor(QPalette::Highlight, colours.highlight);
    palette.setColor(QPalette::HighlightedText, colours.highlightedText);
    palette.setColor(QPalette::ToolTipBase, colours.base);
    palette.setColor(QPalette::ToolTipText, colours.text);
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(QPalette::Disabled, role, colours.disabledText);
    }
    return palette;
}

// Light text on dark grey: the "darker" scheme of the desktop's Qt theme tool.
inline QPalette DarkScheme() {
    return Scheme({QColor(0x22, 0x20, 0x20), Qt::white, QColor(0x3d, 0x3d, 0x3d), Qt::white,
                   QColor(0x42, 0x42, 0x45), Qt::white, QColor(0x12, 0x60, 0x8a),
                   QColor(0xf9, 0xf9, 0xf9), QColor(0x80, 0x80, 0x80)});
}

// White on black, with a cyan selection and green for what is unavailable.
inline QPalette HighContrastScheme() {
    return Scheme({Qt::black, Qt::white, Qt::black, Qt::white, Qt::black, Qt::white,
                   QColor(0x1a, 0xeb, 0xff), Qt::black, QColor(0x3f, 0xf2, 0x3f)});
}

// Yellow on black: light text that is not white.
inline QPalette HighContrastYellowScheme() {
    return Scheme({Qt::black, Qt::yellow, Qt::black, Qt::yellow, Qt::black, Qt::yellow,
                   QColor(0x00, 0x80, 0x00), Qt::white, QColor(0x00, 0xff, 0x00)});
}

// The rows of a window's colour test: each scheme set before the window is shown, and the
// dark and high-contrast ones also switched to while it is shown.
inline void AddSchemeRows() {
    QTest::addColumn<QPalette>("scheme");
    QTest::addColumn<bool>("changedWhileShown");
    QTest::newRow("dark scheme at start") << DarkScheme() << false;
    QTest::newRow("dark scheme while shown") << DarkScheme() << true;
    QTest::newRow("high contrast at start") << HighContrastScheme() << false;
    QTest::newRow("high contrast while shown") << HighContrastScheme() << true;
    QTest::newRow("yellow high contrast") << HighContrastYellowScheme() << false;
}

// Relative luminance of an sRGB colour, as the accessibility guidelines define it.
inline double Luminance(const QColor& colour) {
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

// From 1 (the same) to 21 (black on white); 4.5 is the least for ordinary text.
inline double ContrastRatio(const QColor& one, const QColor& other) {
    const double lighter = std::max(Luminance(one), Luminance(other));
    const double darker = std::min(Luminance(one), Luminance(other));
    return (lighter + 0.05) / (darker + 0.05);
}

inline constexpr double kReadableContrast = 4.5;

// How well the text in `area` (in the widget's own units) stands out from `background`: the
// contrast that its strongest strokes reach, anti-aliasing blending only their edges. Taken over
// more pixels than a text cursor or a stray line covers, and fewer than the strokes of the
// shortest caption, so that a caret drawn in another colour does not pass for text.
inline double TextContrast(const QImage& image, const QRect& area, const QColor& background) {
    constexpr std::size_t kStrokePixels = 40;
    const qreal ratio = image.devicePixelRatio();
    const QRect scaled(area.topLeft() * ratio, area.size() * ratio);
    const QRect inside = scaled.intersected(image.rect());
    std::vector<double> contrasts;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            contrasts.push_back(ContrastRatio(image.pixelColor(x, y), background));
        }
    }
    if (contrasts.size() < kStrokePixels) {
        return 1.0;
    }
    const auto nth = contrasts.begin() + static_cast<std::ptrdiff_t>(kStrokePixels - 1);
    std::nth_element(contrasts.begin(), nth, contrasts.end(), std::greater<>());
    return *nth;
}

} // namespace radixel::test
