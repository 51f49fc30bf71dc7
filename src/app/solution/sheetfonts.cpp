/*
 * Chooses the fixed-width and the proportional face by measuring glyphs. MonospaceFont and
 * ProseFont follow the same steps with opposite tests: the system's font first, then a list of
 * families in order, then the system's font again when none passes.
 */
#include "app/solution/sheetfonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace radixel::sheetview {

namespace {

// At 96 dots per inch this is 15 * 72 / 96 = 11.25 points.
constexpr int kBodyPixels = 15;

} // namespace

bool HasEvenAdvances(const QFont& font) {
    const QFontMetricsF metrics(font);
    const qreal width = metrics.horizontalAdvance(u'0');
    // Narrow and wide glyphs together: in a proportional face at least one of them differs from
    // the zero. The test for a positive width rejects a font that measures nothing.
    const QString probe = QStringLiteral("iW1 :=,(mM");
    return width > 0 && std::all_of(probe.begin(), probe.end(), [&](QChar glyph) {
               return std::abs(metrics.horizontalAdvance(glyph) - width) < 0.01;
           });
}

QFont MonospaceFont(int pixelSize) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(pixelSize);
    if (HasEvenAdvances(font)) {
        return font;
    }
    const QStringList families = {
        QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Noto Sans Mono"),
        QStringLiteral("Liberation Mono"),  QStringLiteral("Consolas"),
        QStringLiteral("Courier New"),      QStringLiteral("monospace")};
    for (const QString& family : families) {
        QFont candidate(family);
        candidate.setPixelSize(pixelSize);
        candidate.setStyleHint(QFont::Monospace);
        // A family that is not installed is replaced by another font, so the name alone proves
        // nothing and the result is measured too.
        if (HasEvenAdvances(candidate)) {
            return candidate;
        }
    }
    font.setStyleHint(QFont::TypeWriter);
    return font;
}

QFont ProseFont(int pixelSize) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(pixelSize);
    if (!HasEvenAdvances(font)) {
        return font;
    }
    const QStringList families = {QStringLiteral("DejaVu Sans"),     QStringLiteral("Noto Sans"),
                                  QStringLiteral("Liberation Sans"), QStringLiteral("Tahoma"),
                                  QStringLiteral("Arial"),           QStringLiteral("sans-serif")};
    for (const QString& family : families) {
        QFont candidate(family);
        candidate.setPixelSize(pixelSize);
        candidate.setStyleHint(QFont::SansSerif);
        if (!HasEvenAdvances(candidate)) {
            return candidate;
        }
    }
    // Every candidate had even advances: prose is then set in the system's font all the same.
    return font;
}

int PixelSizeOf(const QFont& font) {
    // A font given in points reports a pixel size of -1, so the size is taken from the font it was
    // matched to.
    return font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
}

QFont SheetBodyFont() {
    return MonospaceFont(kBodyPixels);
}

} // namespace radixel::sheetview
