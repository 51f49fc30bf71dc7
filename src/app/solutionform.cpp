#include "app/solutionform.h"

#include "app/common/enterkey.h"
#include "app/common/placement.h"
#include "ui_solutionform.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QSize>
#include <QStringView>
#include <algorithm>

namespace radixel {

namespace {

constexpr int kFormFontPixels = 11;
constexpr int kButtonFontPixels = 16;
// As on the main window's buttons: about 24 px either side of the caption, 31 px high.
constexpr int kButtonPadding = 24;
constexpr int kButtonHeight = 31;
constexpr QSize kMinimumSize(320, 200);
// Lines longer than this are digit runs of a huge number.
constexpr qsizetype kLongLine = 1000;

qsizetype LongestLine(const QString& text) {
    qsizetype longest = 0;
    for (const QStringView line : QStringView(text).split(u'\n')) {
        longest = std::max(longest, line.size());
    }
    return longest;
}

QFont PixelFont(const QString& family, int pixels) {
    QFont font(family);
    font.setPixelSize(pixels);
    return font;
}

} // namespace

TSolutionForm::TSolutionForm(QWidget* owner, const QString& steps)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                         Qt::WindowCloseButtonHint),
      ui_(std::make_unique<::Ui::TSolutionForm>()) {
    ui_->setupUi(this);
    setMinimumSize(kMinimumSize);
    ApplyFonts();
    // A digit run has no word to break at, and looking for one along a line of a hundred
    // thousand digits takes over a second; such a text wraps anywhere.
    if (LongestLine(steps) > kLongLine) {
        ui_->MemoSolution->setWordWrapMode(QTextOption::WrapAnywhere);
    }
    ui_->MemoSolution->setPlainText(steps);
    ui_->MemoSolution->setFocus();
    connect(ui_->BtnCopy, &QPushButton::clicked, this, &TSolutionForm::BtnCopyClick);
}

TSolutionForm::~TSolutionForm() = default;

void TSolutionForm::setVisible(bool visible) {
    // The owner is much smaller than this window, so plain centring could push it off an
    // edge; the placement keeps it on the owner's screen, shrunk to fit a small one.
    if (visible && !isVisible()) {
        CentreOverOwner(*this);
    }
    QDialog::setVisible(visible);
}

// The buttons speak the main window's fonts; the steps use the system's fixed-width one.
void TSolutionForm::ApplyFonts() {
    setFont(PixelFont(QStringLiteral("Tahoma"), kFormFontPixels));
    ui_->BtnCopy->setFont(PixelFont(QStringLiteral("Verdana"), kButtonFontPixels));
    const int captionWidth =
        QFontMetrics(ui_->BtnCopy->font()).horizontalAdvance(ui_->BtnCopy->text());
    ui_->BtnCopy->setMinimumSize(captionWidth + 2 * kButtonPadding, kButtonHeight);
    ui_->MemoSolution->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
}

// Enter presses the focused button. The button is no default one: Enter in the text would
// then copy it, overwriting the clipboard unasked.
void TSolutionForm::keyPressEvent(QKeyEvent* event) {
    if (IsEnterKey(*event) && focusWidget() == ui_->BtnCopy) {
        if (!event->isAutoRepeat()) {
            ui_->BtnCopy->click();
        }
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TSolutionForm::BtnCopyClick() {
    QGuiApplication::clipboard()->setText(ui_->MemoSolution->toPlainText());
}

} // namespace radixel
