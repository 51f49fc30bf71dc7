#pragma once

#include "app/solution/sheetlayout.h"
#include "solution/explanation/explanation.h"
#include "solution/sheet/sheet.h"

#include <QImage>
#include <QPalette>
#include <QString>
#include <optional>

// A sheet leaves the screen: as a picture or a file by its extension (pages of paper are
// pagewriter.h's). Nothing here needs a widget: a script writes files as the window does.
namespace radixel::sheetview {

// The layout painted on an image of its size (its scale is the image's resolution); a null
// image for a layout over 32767 pixels a side, or when memory is short.
QImage Picture(const Layout& layout, const QPalette& palette);

// Whether this build writes SVG (it needs Qt SVG, which a Windows build may lack).
bool WritesSvg();

// The name a saved or printed sheet is offered under, without an extension: the task in
// words («25,375 из 10 в 2»), a long number shortened to its ends.
QString SuggestedName(const Explanation& explanation);

// Writes the sheet as PNG, SVG or PDF by the path's extension, in paper colours: PNG and SVG
// from `picture` (the window's layout at the picture's scale), PDF as pages of A4 laid out for
// paper. The Russian reason when it could not; an older file of the name survives a failure.
std::optional<QString> SaveFile(const sheet::Sheet& sheet, const Layout& picture,
                                const QString& path);

// The layout of pictures made with no window to take the width from: the lines broken to the
// width of the text on an A4 page, at 96 dpi times `scale`.
Layout PictureLayout(const sheet::Sheet& sheet, qreal scale = 1);

} // namespace radixel::sheetview
