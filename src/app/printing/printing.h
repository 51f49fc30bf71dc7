#pragma once

#include <QByteArray>
#include <QRectF>
#include <QSize>
#include <QString>
#include <functional>
#include <memory>

class QDialog;
class QLineEdit;
class QPagedPaintDevice;
class QPainter;
class QWidget;

// Printing and SVG, the only parts of the windows that need Qt Print Support and Qt SVG. On
// Linux they are a module of their own, loaded the first time a window prints or writes SVG, so
// that a start loads neither library; the Windows build, which is static, has them linked in.
// Nothing here names a type of either library.
namespace radixel::printing {

// Paints the pages on the printer (a paged device); false when it could not begin.
using PagePainter = std::function<bool(QPagedPaintDevice&)>;
// Fills in the print dialog's file name for printing to a file (Qt's own dialog's field).
using FileNamer = std::function<void(QLineEdit&)>;
// Paints the picture on the SVG generator.
using PicturePainter = std::function<void(QPainter&)>;

struct SvgPicture {
    QString title;
    QSize size;
    QRectF viewBox;
    int resolution = 96;
};

struct Module {
    // Whether the system has a printer set up.
    bool (*hasPrinter)();
    // Qt's print preview of the pages, for a high-resolution printer with the document's name,
    // not yet shown; its print button prints them, and the print dialog it opens for that has its
    // file name filled in by `nameFile`.
    std::unique_ptr<QDialog> (*printPreview)(QWidget* parent, const QString& documentName,
                                             PagePainter paint, FileNamer nameFile);
    // The picture as SVG; null where the build has no Qt SVG.
    QByteArray (*svg)(const SvgPicture& picture, const PicturePainter& paint);
};

// The module, loaded the first time it is asked for; nullptr when it cannot be (an install
// that lacks it).
const Module* Loaded();

// What a window says when the module is missing.
QString MissingMessage();

} // namespace radixel::printing
