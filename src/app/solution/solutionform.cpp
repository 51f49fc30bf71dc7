#include "app/solution/solutionform.h"

#include "app/common/enterkey.h"
#include "app/common/fonts.h"
#include "app/common/framewait.h"
#include "app/common/placement.h"
#include "app/msgbox.h"
#include "app/printing/printing.h"
#include "app/solution/pagewriter.h"
#include "app/solution/paper.h"
#include "app/solution/sheetoutput.h"
#include "app/solution/sheetwidget.h"
#include "app/solution/variantsform.h"
#include "ui_solutionform.h"

#include <QBuffer>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSize>
#include <QStandardPaths>
#include <QWindow>
#include <algorithm>
#include <array>
#include <utility>

namespace radixel {

namespace {

// As on the main window's buttons: about 24 px either side of the caption, 31 px high.
constexpr int kButtonPadding = 24;
constexpr int kButtonHeight = 31;
// The narrowest still shows a column of the sheet beside its buttons, one under another.
constexpr QSize kMinimumSize(240, 200);
// At the sheet's scale of 1: lines of prose of about 70 characters.
constexpr int kPreferredWidth = 640;

// The save dialog's filters; a name typed without an extension takes the chosen filter's.
struct FileKind {
    QString filter;
    QString suffix;
};
const FileKind kFileKinds[] = {
    {QStringLiteral("Рисунок PNG (*.png)"), QStringLiteral("png")},
    {QStringLiteral("Рисунок SVG (*.svg)"), QStringLiteral("svg")},
    {QStringLiteral("Документ PDF (*.pdf)"), QStringLiteral("pdf")},
};

} // namespace

TSolutionForm::TSolutionForm(QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                         Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
      ui_(std::make_unique<::Ui::TSolutionForm>()) {
    ui_->setupUi(this);
    ApplyFonts();
    int widestButton = 0;
    for (const QPushButton* button : Buttons()) {
        widestButton = std::max(widestButton, button->minimumWidth());
    }
    const QMargins margins = layout()->contentsMargins();
    setMinimumSize(
        kMinimumSize.expandedTo(QSize(widestButton + margins.left() + margins.right(), 0)));
    // The sheet's paper goes on past a small sheet's edge.
    ui_->ScrollSolution->setBackgroundRole(QPalette::Base);
    ui_->ScrollSolution->installEventFilter(this);
    ui_->SheetSolution->setFocus();
    connect(ui_->BtnCopy, &QPushButton::clicked, this, &TSolutionForm::CopyToClipboard);
    connect(ui_->BtnSave, &QPushButton::clicked, this, &TSolutionForm::BtnSaveClick);
    connect(ui_->BtnPrint, &QPushButton::clicked, this, &TSolutionForm::BtnPrintClick);
    connect(ui_->BtnVariants, &QPushButton::clicked, this, &TSolutionForm::OpenVariants);
    // The keys every program copies, saves and prints with; they press the buttons, so they do
    // nothing while the buttons are off.
    for (const auto& [button, key] :
         {std::pair(ui_->BtnCopy, QKeySequence::Copy), std::pair(ui_->BtnSave, QKeySequence::Save),
          std::pair(ui_->BtnPrint, QKeySequence::Print)}) {
        auto* shortcut = new QShortcut(key, this);
        connect(shortcut, &QShortcut::activated, button, &QPushButton::animateClick);
    }
    EnableButtons(false);
}

TSolutionForm::~TSolutionForm() = default;

std::array<QPushButton*, 4> TSolutionForm::Buttons() const {
    return {ui_->BtnCopy, ui_->BtnSave, ui_->BtnPrint, ui_->BtnVariants};
}

SheetWidget& TSolutionForm::Sheet() const {
    return *ui_->SheetSolution;
}

void TSolutionForm::ShowSheet(sheet::Sheet sheet, const QString& text, const QString& name) {
    name_ = name;
    ui_->LblVerdict->hide();
    ui_->LblVerdict->clear();
    ui_->SheetSolution->SetSheet(std::move(sheet), text);
    EnableButtons(true);
}

void TSolutionForm::Clear(const QString& hint) {
    ui_->LblVerdict->hide();
    ui_->LblVerdict->clear();
    ui_->SheetSolution->SetHint(hint);
    EnableButtons(false);
    variantKind_.reset();
}

void TSolutionForm::ShowVerdict(const QString& verdict, bool right) {
    QLabel& label = *ui_->LblVerdict;
    label.setText(verdict);
    QFont font = label.font();
    // A wrong answer stands out as the marked step does.
    font.setBold(!right);
    label.setFont(font);
    label.setAccessibleDescription(verdict);
    label.show();
}

QString TSolutionForm::Verdict() const {
    return ui_->LblVerdict->isHidden() ? QString() : ui_->LblVerdict->text();
}

void TSolutionForm::SetVariantKind(const std::optional<variants::KindRequest>& kind) {
    variantKind_ = kind;
}

void TSolutionForm::OpenVariants() {
    TVariantsForm dialog(this, variantKind_);
    dialog.exec();
}

void TSolutionForm::EnableButtons(bool enabled) {
    for (QPushButton* button : {ui_->BtnCopy, ui_->BtnSave, ui_->BtnPrint}) {
        button->setEnabled(enabled);
    }
}

void TSolutionForm::setVisible(bool visible) {
    // Placed each time it opens: the owner may have moved, and the sheet changed.
    const bool opening = visible && !isVisible();
    if (opening) {
        StandAlone();
        PlaceForSheet();
    }
    QWidget::setVisible(visible);
    if (opening) {
        WhenFramed(*this, [this] { PlaceInFrame(); });
    }
}

// A transient child is centred over its parent by some compositors (KWin) and keeps the
// keyboard from it on others (weston); on Wayland this window is a toplevel of its own, which
// its owner closes with itself.
void TSolutionForm::StandAlone() {
    if (!SystemPlacesWindows()) {
        return;
    }
    create();
    if (QWindow* handle = windowHandle()) {
        handle->setTransientParent(nullptr);
    }
}

// As wide as lines of prose read well, or as a wider block needs, and as tall as the sheet at
// that width; then beside the owner, narrower where the room there is, and as tall again as the
// sheet now needs.
void TSolutionForm::PlaceForSheet() {
    const int preferred = qRound(kPreferredWidth * ui_->SheetSolution->Scale());
    const QSize wanted = SizeForSheet(SizeForSheet(preferred).width());
    resize(wanted);
    PlaceBesideOwner(*this);
    if (width() != wanted.width()) {
        resize(SizeForSheet(width()));
        PlaceBesideOwner(*this);
    }
    ArrangeButtons();
}

QSize TSolutionForm::SizeForSheet(int width) {
    const QMargins margins = layout()->contentsMargins();
    const QScrollArea& scroll = *ui_->ScrollSolution;
    const int chromeWidth = margins.left() + margins.right() + 2 * scroll.frameWidth() +
                            scroll.verticalScrollBar()->sizeHint().width();
    const int lineWidth = std::max(width - chromeWidth, 1);
    ui_->SheetSolution->SetLineWidth(lineWidth);
    const QSize sheet = ui_->SheetSolution->sizeHint();
    // A block that does not break (a ladder, a long number) wants the width it has.
    const int wantedWidth = std::max(width, sheet.width() + chromeWidth);
    int buttonHeight = 0;
    for (const QPushButton* button : Buttons()) {
        buttonHeight =
            std::max({buttonHeight, button->minimumHeight(), button->sizeHint().height()});
    }
    const int spacing = ui_->LayoutButtons->spacing();
    const int count = static_cast<int>(Buttons().size());
    const int buttons =
        ButtonsFitInARow(width) ? buttonHeight : count * buttonHeight + (count - 1) * spacing;
    int height = margins.top() + margins.bottom() + 2 * scroll.frameWidth() + sheet.height() +
                 layout()->spacing() + buttons;
    if (!ui_->LblVerdict->isHidden()) {
        height += ui_->LblVerdict->heightForWidth(width - margins.left() - margins.right()) +
                  layout()->spacing();
    }
    if (sheet.width() > lineWidth) {
        height += scroll.horizontalScrollBar()->sizeHint().height();
    }
    return {wantedWidth, height};
}

bool TSolutionForm::ButtonsFitInARow(int width) const {
    const QMargins margins = layout()->contentsMargins();
    int row = margins.left() + margins.right() +
              static_cast<int>(Buttons().size() - 1) * ui_->LayoutButtons->spacing();
    for (const QPushButton* button : Buttons()) {
        row += std::max(button->minimumWidth(), button->sizeHint().width());
    }
    return width >= row;
}

// Too narrow for them all in a row, the buttons stand one under another.
void TSolutionForm::ArrangeButtons() {
    ui_->LayoutButtons->setDirection(ButtonsFitInARow(width()) ? QBoxLayout::LeftToRight
                                                               : QBoxLayout::TopToBottom);
}

void TSolutionForm::resizeEvent(QResizeEvent* event) {
    ArrangeButtons();
    QWidget::resizeEvent(event);
}

// The frame may be thicker than the owner's that the first placement took: placed again in its
// own once the window manager has drawn it.
void TSolutionForm::PlaceInFrame() {
    if (isVisible()) {
        PlaceBesideOwner(*this);
    }
}

// The buttons speak the main window's fonts.
void TSolutionForm::ApplyFonts() {
    setFont(PixelFont(Face::Form, kFormFontPixels));
    for (QPushButton* button : Buttons()) {
        button->setFont(PixelFont(Face::Control, kControlFontPixels));
        const int captionWidth = QFontMetrics(button->font()).horizontalAdvance(button->text());
        button->setMinimumSize(captionWidth + 2 * kButtonPadding, kButtonHeight);
    }
}

// Enter presses the focused button; no button is a default one, since Enter on the sheet would
// then overwrite the clipboard unasked. Esc closes, as in a dialog.
void TSolutionForm::keyPressEvent(QKeyEvent* event) {
    auto* focused = qobject_cast<QPushButton*>(focusWidget());
    if (IsEnterKey(*event) && focused != nullptr) {
        if (!event->isAutoRepeat() && focused->isEnabled()) {
            focused->click();
        }
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool TSolutionForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui_->ScrollSolution && event->type() == QEvent::Resize) {
        FitLinesToWindow();
    }
    return QWidget::eventFilter(watched, event);
}

// The prose under the grids is broken to the window's width; the room of a vertical scroll
// bar is kept whether it shows or not, so that breaking the lines cannot make it come and go.
void TSolutionForm::FitLinesToWindow() {
    const QScrollArea& scroll = *ui_->ScrollSolution;
    const int width =
        scroll.width() - 2 * scroll.frameWidth() - scroll.verticalScrollBar()->sizeHint().width();
    ui_->SheetSolution->SetLineWidth(std::max(width, 1));
}

// Text for a text editor, the picture for anything that takes images; both in one offer.
void TSolutionForm::CopyToClipboard() {
    if (!ui_->SheetSolution->HasSheet()) {
        return;
    }
    const SheetWidget& sheet = *ui_->SheetSolution;
    const QImage picture = sheetview::Picture(sheet.LayoutAt(sheet.Scale() * devicePixelRatioF()),
                                              sheetview::PaperPalette());
    auto offer = std::make_unique<QMimeData>();
    offer->setText(sheet.Text());
    // A sheet too large for a picture still gives its text.
    if (!picture.isNull()) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        offer->setData(QStringLiteral("image/png"), png);
        offer->setImageData(picture);
    }
    // The clipboard owns the data from here.
    QGuiApplication::clipboard()->setMimeData(offer.release());
}

bool TSolutionForm::SaveTo(const QString& path) {
    const SheetWidget& sheet = *ui_->SheetSolution;
    // A picture at the screen's sharpness; SVG and PDF are drawn at 96 dpi and scale freely.
    const bool picture = QFileInfo(path).suffix().compare(u"png", Qt::CaseInsensitive) == 0;
    const qreal scale = picture ? sheet.Scale() * devicePixelRatioF() : 1;
    if (const std::optional<QString> failure =
            sheetview::SaveFile(sheet.Shown(), sheet.LayoutAt(scale), path)) {
        ReportFailure(*failure);
        return false;
    }
    return true;
}

// Laid out anew for the printer's page, whatever the window's width.
bool TSolutionForm::PrintTo(QPagedPaintDevice& printer) {
    sheetview::PageWriter pages(printer);
    pages.Add(ui_->SheetSolution->Shown());
    if (!pages.Write()) {
        ReportFailure(QStringLiteral("Не удалось начать печать решения."));
        return false;
    }
    return true;
}

QString TSolutionForm::DocumentName() const {
    return name_.isEmpty() ? QStringLiteral("решение") : name_;
}

void TSolutionForm::NameOutputFile(QLineEdit& fileName) const {
    const QFileInfo shown(fileName.text());
    QString folder = shown.isDir() ? shown.filePath() : shown.path();
    if (fileName.text().isEmpty() || !QFileInfo(folder).isDir()) {
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    }
    fileName.setText(QDir(folder).filePath(DocumentName() + QStringLiteral(".pdf")));
}

void TSolutionForm::BtnSaveClick() {
    QStringList filters;
    for (const FileKind& kind : kFileKinds) {
        if (kind.suffix != u"svg" || sheetview::WritesSvg()) {
            filters << kind.filter;
        }
    }
    QString filter = filters.back(); // PDF, the name's extension
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QString path =
        QFileDialog::getSaveFileName(this, QStringLiteral("Сохранить решение"),
                                     QDir(folder).filePath(DocumentName() + QStringLiteral(".pdf")),
                                     filters.join(QStringLiteral(";;")), &filter);
    if (path.isEmpty()) {
        return;
    }
    if (QFileInfo(path).suffix().isEmpty()) {
        for (const FileKind& kind : kFileKinds) {
            if (kind.filter == filter) {
                path += u'.' + kind.suffix;
            }
        }
    }
    SaveTo(path);
}

// The pages are shown first, as they will print; the preview's own button prints them.
void TSolutionForm::BtnPrintClick() {
    const printing::Module* module = printing::Loaded();
    if (module == nullptr) {
        ReportFailure(printing::MissingMessage());
        return;
    }
    if (!module->hasPrinter()) {
        MessageBoxRequest request{this,
                                  {},
                                  QStringLiteral("Принтер не найден: в системе не настроен ни "
                                                 "один принтер. Решение можно сохранить в файл "
                                                 "PDF кнопкой «Сохранить…» и напечатать позже.")};
        if (MessageBoxForKind(TMsgKind::mkInformation, request)) {
            ShowMessageBox(request);
        }
        return;
    }
    PrintPreview()->exec();
}

std::unique_ptr<QDialog> TSolutionForm::PrintPreview() {
    const printing::Module* module = printing::Loaded();
    if (module == nullptr) {
        return nullptr;
    }
    return module->printPreview(
        this, DocumentName(), [this](QPagedPaintDevice& pages) { return PrintTo(pages); },
        [this](QLineEdit& fileName) { NameOutputFile(fileName); });
}

void TSolutionForm::ReportFailure(const QString& message) {
    MessageBoxRequest request{this, {}, message};
    if (MessageBoxForKind(TMsgKind::mkError, request)) {
        ShowMessageBox(request);
    }
}

} // namespace radixel
