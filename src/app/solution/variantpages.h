#pragma once

#include "solution/variants/variantset.h"

#include <QString>
#include <optional>

class QPagedPaintDevice;

// A class set of variants on paper: each variant on a page of its own, then the key, then, when
// asked for, every task's worked solution, each variant's from a new page. The same pages go to
// a PDF file and to a printer.
namespace radixel::variantpages {

// Sets the set on the device's pages; false when the device could not be painted on.
bool WritePages(QPagedPaintDevice& device, const variants::VariantSet& set, bool solutions);

// The file's name without a folder: the topic and the set's number, ".pdf".
QString FileName(const variants::VariantSet& set);

// Writes the PDF whole or not at all (an older file of the name survives a failure); the
// Russian reason when it could not.
std::optional<QString> SavePdf(const variants::VariantSet& set, bool solutions,
                               const QString& path);

} // namespace radixel::variantpages
