#pragma once

#include "app/solution/sheetpainter.h"

#include <QImage>
#include <QPalette>
#include <QString>
#include <optional>

class QPagedPaintDevice;
class QPainter;

// A sheet's layout leaves the screen: as a picture, a file by its extension, pages of a printer.
namespace radixel::sheetview {

// Black on white, whatever the screen's colour scheme: the colours of paper.
QPalette PaperPalette();

// The layout painted on an image of its size (its scale is the image's resolution); a null
// image for a layout over 32767 pixels a side, or when memory is short.
QImage Picture(const Layout& layout, const QPalette& palette);

// Whether this build writes SVG (it needs Qt SVG, which a Windows build may lack).
bool WritesSvg();

// Writes the layout as PNG, SVG or PDF by the path's extension, in paper colours; the Russian
// reason when it could not.
std::optional<QString> SaveFile(const Layout& layout, const QString& path);

// Paints the layout on the device's pages, narrowed to the page width when wider, broken
// between lines of text onto further pages when longer.
void PaintPages(QPainter& painter, QPagedPaintDevice& device, const Layout& layout,
                const QPalette& palette);

} // namespace radixel::sheetview
