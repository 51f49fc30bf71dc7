#pragma once

#include "app/solution/paper.h"
#include "app/solution/sheetlayout.h"
#include "solution/sheet/sheet.h"

#include <QPalette>
#include <QRectF>
#include <cstddef>
#include <vector>

class QPagedPaintDevice;

namespace radixel::sheetview {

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

} // namespace radixel::sheetview
