/*
 * Turns a set of variants into pages for a paint device or a PDF file. SavePdf draws through
 * WritePages into memory and only then opens the file, so a drawing failure leaves the disk alone.
 * Its result is empty on success and holds the message on failure.
 */
#include "app/solution/variantpages.h"

#include "app/solution/pagewriter.h"
#include "solution/variants/variantoutput.h"
#include "solution/variants/variantsheets.h"

#include <QBuffer>
#include <QDir>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>

namespace radixel::variantpages {

bool WritePages(QPagedPaintDevice& device, const variants::VariantSet& set, bool solutions) {
    sheetview::PageWriter pages(device);
    for (std::size_t v = 0; v < set.variants.size(); ++v) {
        pages.Add(variants::VariantSheet(set, v), true);
    }
    pages.Add(variants::KeySheet(set), true);
    if (solutions) {
        for (std::size_t v = 0; v < set.variants.size(); ++v) {
            for (std::size_t t = 0; t < set.positions.size(); ++t) {
                // Only a variant's first solution asks for a new page: 2 variants of 3 tasks add 6
                // sheets, and 2 of them ask.
                pages.Add(variants::SolutionSheet(set, v, t), t == 0);
            }
        }
    }
    return pages.Write();
}

QString FileName(const variants::VariantSet& set) {
    return QString::fromStdString(variants::FileStem(set)) + QStringLiteral(".pdf");
}

std::optional<QString> SavePdf(const variants::VariantSet& set, bool solutions,
                               const QString& path) {
    // The inner block ends the writer, then its buffer, before the bytes are read, so the PDF is
    // finished by then.
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&buffer);
        pdf.setTitle(
            QString::fromStdString(std::string(variants::Topic()) + ", " + variants::SetName(set)));
        pdf.setCreator(QStringLiteral("Radixel"));
        pdf.setPageSize(QPageSize(QPageSize::A4));
        if (!WritePages(pdf, set, solutions)) {
            bytes.clear();
        }
    }
    const QString failed = QStringLiteral("Не удалось сохранить варианты в файл «%1»: %2.");
    if (bytes.isEmpty()) {
        // Both arguments go in at once, so a "%2" within the path stays as it is.
        return failed.arg(QDir::toNativeSeparators(path),
                          QStringLiteral("страницы не удалось нарисовать"));
    }
    // Written whole or not at all: an older file of the name survives a failed save.
    QSaveFile file(path);
    // The order matters: commit runs only after a full write, and without it QSaveFile drops its
    // temporary file.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        return failed.arg(QDir::toNativeSeparators(path), file.errorString());
    }
    return std::nullopt;
}

} // namespace radixel::variantpages
