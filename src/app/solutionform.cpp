#include "app/solutionform.h"

#include "app/common/placement.h"
#include "ui_solutionform.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPushButton>
#include <QSize>
#include <QStringView>
#include <algorithm>

namespace radixel {

namespace {

constexpr int kFormFontPixels = 11;
constexpr int kButtonFontPixels = 16;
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
    ui_->MemoSolution->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
}

void TSolutionForm::BtnCopyClick() {
    QGuiApplication::clipboard()->setText(ui_->MemoSolution->toPlainText());
}

} // namespace radixel
