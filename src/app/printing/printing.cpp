// The module itself: every use of Qt Print Support and Qt SVG.
#include "app/printing/printing.h"

#include <QBuffer>
#include <QChildEvent>
#include <QDialog>
#include <QEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#ifdef RADIXEL_HAS_SVG
#include <QSvgGenerator>
#endif
#include <utility>

namespace radixel::printing {

namespace {

bool HasPrinter() {
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

// The preview's printer lives as long as the preview: a base made before it, gone after it.
struct PrinterHolder {
    QPrinter heldPrinter{QPrinter::HighResolution};
};

class PrintPreview final : private PrinterHolder, public QPrintPreviewDialog {
public:
    PrintPreview(QWidget* parent, PagePainter paint, FileNamer nameFile)
        : QPrintPreviewDialog(&heldPrinter, parent), paint_(std::move(paint)),
          nameFile_(std::move(nameFile)) {
        connect(this, &QPrintPreviewDialog::paintRequested, this,
                [this](QPrinter* pages) { paint_(*pages); });
        installEventFilter(this);
    }

protected:
    // The preview makes its print dialog when asked to print; polished, the dialog is about to
    // show with its fields filled in. A native dialog has no such field and names the file
    // from the document's name itself.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == this && event->type() == QEvent::ChildPolished) {
            if (auto* dialog =
                    qobject_cast<QPrintDialog*>(static_cast<QChildEvent*>(event)->child())) {
                if (auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("filename"))) {
                    nameFile_(*field);
                }
            }
        }
        return QPrintPreviewDialog::eventFilter(watched, event);
    }

private:
    PagePainter paint_;
    FileNamer nameFile_;
};

std::unique_ptr<QDialog> MakePrintPreview(QWidget* parent, const QString& documentName,
                                          PagePainter paint, FileNamer nameFile) {
    auto preview = std::make_unique<PrintPreview>(parent, std::move(paint), std::move(nameFile));
    preview->printer()->setDocName(documentName);
    return preview;
}

#ifdef RADIXEL_HAS_SVG
QByteArray Svg(const SvgPicture& picture, const PicturePainter& paint) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setTitle(picture.title);
    svg.setSize(picture.size);
    svg.setViewBox(picture.viewBox);
    svg.setResolution(picture.resolution);
    QPainter painter(&svg);
    paint(painter);
    painter.end();
    return bytes;
}
constexpr auto kSvg = &Svg;
#else
constexpr QByteArray (*kSvg)(const SvgPicture&, const PicturePainter&) = nullptr;
#endif

const Module kModule{&HasPrinter, &MakePrintPreview, kSvg};

} // namespace

} // namespace radixel::printing

// The module's one entry, found by name when it is loaded.
#ifdef _WIN32
#define RADIXEL_PRINTING_ENTRY
#else
#define RADIXEL_PRINTING_ENTRY __attribute__((visibility("default")))
#endif
extern "C" RADIXEL_PRINTING_ENTRY const radixel::printing::Module* radixel_printing_module() {
    return &radixel::printing::kModule;
}
