/*
 * Turns the choices in the dialog's widgets into a request, has variants::MakeVariantSet make the
 * set, and sends it to a PDF file or a paged device. No set is kept: MakeSet reads the widgets
 * afresh on each call, so the suggested name, the saved file and the printed pages come from
 * separately made sets. The save and print buttons first ask SuggestedFileName whether a set can
 * be made at all, and failures end in a message box. kinds_ and the rows of the list are filled
 * together and must keep the same order, since a row's number is the index of its kind.
 */
#include "app/solution/variantsform.h"

#include "app/msgbox.h"
#include "app/printing/printing.h"
#include "app/solution/variantpages.h"
#include "ui_variantsform.h"

#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSpinBox>
#include <QStandardPaths>

namespace radixel {

namespace {

// A new set's number: six digits at most, easy to write on the key.
constexpr int kDrawnNumbers = 1'000'000;

// The message of the set's maker as a sentence.
QString Sentence(const std::string& phrase) {
    QString text = QString::fromStdString(phrase);
    // text[0] needs a character to be there; an empty message skips this and comes out as a lone
    // full stop.
    if (!text.isEmpty()) {
        text[0] = text[0].toUpper();
    }
    return text + u'.';
}

} // namespace

TVariantsForm::TVariantsForm(QWidget* owner, const std::optional<variants::KindRequest>& current)
    : QDialog(owner), ui_(std::make_unique<::Ui::TVariantsForm>()) {
    ui_->setupUi(this);
    FillKinds(current);
    DrawSetNumber();
    // Connected after FillKinds, so that setting the flags and check marks of the first rows does
    // not run KeepTasksForKinds for each of them; FillKinds sets the matching task count itself.
    connect(ui_->KindList, &QListWidget::itemChanged, this, &TVariantsForm::KeepTasksForKinds);
    connect(ui_->BtnNewNumber, &QPushButton::clicked, this, &TVariantsForm::DrawSetNumber);
    connect(ui_->BtnSave, &QPushButton::clicked, this, &TVariantsForm::BtnSaveClick);
    connect(ui_->BtnPrint, &QPushButton::clicked, this, &TVariantsForm::BtnPrintClick);
    connect(ui_->BtnClose, &QPushButton::clicked, this, &QDialog::reject);
}

// Defined here, where ui_variantsform.h is included: the unique_ptr needs the complete type to
// delete it, and the header only declares it.
TVariantsForm::~TVariantsForm() = default;

// Tasks like the conversion shown come first and are chosen; without one, the integer out of
// base 10 into base 2 is, as a test usually begins.
void TVariantsForm::FillKinds(const std::optional<variants::KindRequest>& current) {
    if (current) {
        kinds_.push_back(*current);
    }
    for (const variants::KindRequest& kind : variants::StandardKinds()) {
        kinds_.push_back(kind);
    }
    for (std::size_t i = 0; i < kinds_.size(); ++i) {
        // The list given as parent appends the item and owns it, so nothing here deletes it.
        auto* item = new QListWidgetItem(QString::fromStdString(variants::KindTitle(kinds_[i])),
                                         ui_->KindList);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(i == 0 ? Qt::Checked : Qt::Unchecked);
    }
    ui_->SpinTasks->setValue(1);
}

// A variant holds a task of every kind chosen at least.
void TVariantsForm::KeepTasksForKinds() {
    int chosen = 0;
    for (int row = 0; row < ui_->KindList->count(); ++row) {
        chosen += ui_->KindList->item(row)->checkState() == Qt::Checked ? 1 : 0;
    }
    // The count is only ever raised: with three kinds checked and two tasks it goes to 3, and
    // unchecking a kind then leaves it at 3.
    if (ui_->SpinTasks->value() < chosen) {
        ui_->SpinTasks->setValue(chosen);
    }
}

void TVariantsForm::DrawSetNumber() {
    // The upper bound is exclusive, so the number lies between 1 and 999999.
    ui_->SpinSetNumber->setValue(
        static_cast<int>(QRandomGenerator::global()->bounded(1, kDrawnNumbers)));
}

std::variant<variants::VariantSet, variants::VariantError> TVariantsForm::MakeSet() const {
    variants::SetRequest request;
    // Kinds enter the request in row order, whatever order they were checked in.
    for (int row = 0; row < ui_->KindList->count(); ++row) {
        if (ui_->KindList->item(row)->checkState() == Qt::Checked) {
            request.kinds.push_back(kinds_[static_cast<std::size_t>(row)]);
        }
    }
    request.variants = ui_->SpinVariants->value();
    request.tasks = ui_->SpinTasks->value();
    request.number = static_cast<std::uint64_t>(ui_->SpinSetNumber->value());
    return variants::MakeVariantSet(request);
}

QString TVariantsForm::SuggestedFileName() const {
    const auto made = MakeSet();
    // A whole set is made just to name it; the empty name is how the buttons learn that there is
    // none.
    const auto* set = std::get_if<variants::VariantSet>(&made);
    return set != nullptr ? variantpages::FileName(*set) : QString();
}

std::optional<variants::VariantSet> TVariantsForm::MadeOrReported() {
    auto made = MakeSet();
    // The error is looked for first, as std::get below would throw on it. It has been shown by the
    // time nullopt is returned, so callers just stop.
    if (const auto* error = std::get_if<variants::VariantError>(&made)) {
        ReportFailure(Sentence(error->message));
        return std::nullopt;
    }
    return std::get<variants::VariantSet>(std::move(made));
}

bool TVariantsForm::SaveTo(const QString& path) {
    const std::optional<variants::VariantSet> set = MadeOrReported();
    if (!set) {
        return false;
    }
    // The path is not touched until a set exists. SavePdf's message is shown as it comes, without
    // passing through Sentence.
    if (const auto failure = variantpages::SavePdf(*set, ui_->CheckSolutions->isChecked(), path)) {
        ReportFailure(*failure);
        return false;
    }
    return true;
}

bool TVariantsForm::PrintTo(QPagedPaintDevice& printer) {
    const std::optional<variants::VariantSet> set = MadeOrReported();
    if (!set) {
        return false;
    }
    if (!variantpages::WritePages(printer, *set, ui_->CheckSolutions->isChecked())) {
        ReportFailure(QStringLiteral("Не удалось начать печать вариантов."));
        return false;
    }
    return true;
}

void TVariantsForm::BtnSaveClick() {
    // Asked before the file dialog opens, so that nobody picks a file for a set that cannot be
    // made.
    const QString name = SuggestedFileName();
    if (name.isEmpty()) {
        MadeOrReported(); // says why
        return;
    }
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Сохранить варианты"),
                                                QDir(folder).filePath(name),
                                                QStringLiteral("Документ PDF (*.pdf)"));
    // An empty path means the dialog was cancelled, which is no failure and needs no message.
    if (path.isEmpty()) {
        return;
    }
    // "test" becomes "test.pdf", while a name that has a suffix, such as "test.txt", is kept as
    // typed.
    if (QFileInfo(path).suffix().isEmpty()) {
        path += QStringLiteral(".pdf");
    }
    SaveTo(path);
}

// The pages are shown first, as they will print; the preview's own button prints them.
void TVariantsForm::BtnPrintClick() {
    const QString name = SuggestedFileName();
    if (name.isEmpty()) {
        MadeOrReported();
        return;
    }
    const printing::Module* module = printing::Loaded();
    // The module has to be there before it can be asked about printers.
    if (module == nullptr) {
        ReportFailure(printing::MissingMessage());
        return;
    }
    if (!module->hasPrinter()) {
        MessageBoxRequest request{this,
                                  {},
                                  QStringLiteral("Принтер не найден: в системе не настроен ни "
                                                 "один принтер. Варианты можно сохранить в файл "
                                                 "PDF кнопкой «Сохранить PDF…» и напечатать "
                                                 "позже.")};
        if (MessageBoxForKind(TMsgKind::mkInformation, request)) {
            ShowMessageBox(request);
        }
        return;
    }
    // Qt's own print dialog names its file from the document's name.
    module
        ->printPreview(
            this, QFileInfo(name).completeBaseName(),
            [this](QPagedPaintDevice& pages) { return PrintTo(pages); }, [](QLineEdit&) {})
        ->exec();
}

void TVariantsForm::ReportFailure(const QString& message) {
    MessageBoxRequest request{this, {}, message};
    if (MessageBoxForKind(TMsgKind::mkError, request)) {
        ShowMessageBox(request);
    }
}

} // namespace radixel
