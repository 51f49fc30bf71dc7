#pragma once

#include "app/solution/sheetpainter.h"
#include "solution/explanation/explanation.h"
#include "solution/sheet/sheet.h"

#include <QImage>
#include <QPalette>
#include <QRectF>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

class QPagedPaintDevice;

// A sheet leaves the screen: as a picture, a file by its extension, pages of paper. Nothing here
// needs a widget: a script writes files as the window does.
namespace radixel::sheetview {

// Black on white, whatever the screen's colour scheme: the colours of paper.
QPalette PaperPalette();

// The layout painted on an image of its size (its scale is the image's resolution); a null
// image for a layout over 32767 pixels a side, or when memory is short.
QImage Picture(const Layout& layout, const QPalette& palette);

// Whether this build writes SVG (it needs Qt SVG, which a Windows build may lack).
bool WritesSvg();

// The name a saved or printed sheet is offered under, without an extension: the task in
// words («25,375 из 10 в 2»), a long number shortened to its ends.
QString SuggestedName(const Explanation& explanation);

// Sheets set on the pages of a PDF or a printer. Each sheet is laid out for the page's width at
// the size of print, whatever the window's: the body at 11 pt, nothing under 9 pt. Pages break
// between the lines of prose and the rows of a grid, never through one, and a title stays with
// what follows it; a grid wider than the page is broken into pieces that fit (runs of rows, or
// of columns), each begun at the left margin, rather than shrunk. Every page is numbered at its
// foot. Usage: construct on the device, Add each sheet, then Write once.
class PageWriter {
public:
    // Margins of 15 mm, where the device takes them (a printer may keep wider ones).
    explicit PageWriter(QPagedPaintDevice& device);
    ~PageWriter();
    PageWriter(const PageWriter&) = delete;
    PageWriter& operator=(const PageWriter&) = delete;

    // Sets the sheet after the ones before it, or from the top of a new page (a class set's
    // variants, each on pages of its own).
    void Add(const sheet::Sheet& sheet, bool ownPage = false);
    int PageCount() const;
    // Paints the pages; false when the device could not be painted on.
    bool Write(const QPalette& palette = PaperPalette());

    // Where each piece of a sheet lands, in the device's pixels from the printable area's top
    // left: what is painted, for tests of the geometry.
    struct Piece {
        int page = 0;
        std::size_t sheet = 0;
        QRectF source; // in the sheet's layout
        QRectF target; // on its page
    };
    const std::vector<Piece>& Pieces() const { return pieces_; }
    const std::vector<Layout>& Layouts() const { return layouts_; }
    // The printable area less the page number's line, in the device's pixels.
    QRectF BodyArea() const;

private:
    struct Planner;

    QPagedPaintDevice& device_;
    qreal scale_ = 1;
    qreal inset_ = 0;
    QRectF body_;
    qreal printableHeight_ = 0;
    std::vector<Layout> layouts_;
    std::vector<Piece> pieces_;
    int pages_ = 0;
    qreal cursor_ = 0; // how far down the last page is filled
};

// Writes the sheet as PNG, SVG or PDF by the path's extension, in paper colours: PNG and SVG
// from `picture` (the window's layout at the picture's scale), PDF as pages of A4 laid out for
// paper. The Russian reason when it could not; an older file of the name survives a failure.
std::optional<QString> SaveFile(const sheet::Sheet& sheet, const Layout& picture,
                                const QString& path);

// The layout of pictures made with no window to take the width from: the lines broken to the
// width of the text on an A4 page, at 96 dpi times `scale`.
Layout PictureLayout(const sheet::Sheet& sheet, qreal scale = 1);

} // namespace radixel::sheetview
