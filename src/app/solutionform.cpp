#include "solutionform.h"

#include "ui_solutionform.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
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
    if (visible && !isVisible()) {
        CentreOverOwner();
    }
    QDialog::setVisible(visible);
}

// The buttons speak the main window's fonts; the steps use the system's fixed-width one.
void TSolutionForm::ApplyFonts() {
    setFont(PixelFont(QStringLiteral("Tahoma"), kFormFontPixels));
    ui_->BtnCopy->setFont(PixelFont(QStringLiteral("Verdana"), kButtonFontPixels));
    ui_->MemoSolution->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
}

// Centred on the owner's client area and kept on the owner's screen, shrunk to fit a small
// one: the owner is much smaller than this window, so plain centring could push it off an
// edge.
void TSolutionForm::CentreOverOwner() {
    const QWidget* owner = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
    if (owner == nullptr) {
        return;
    }
    QRect placed(QPoint(), size());
    placed.moveCenter(owner->mapToGlobal(owner->rect().center()));
    if (const QScreen* screen = owner->screen(); screen != nullptr) {
        // The frame is taken to be the owner's; this window's is not known before showing.
        const QRect outer = owner->frameGeometry();
        const QRect inner = owner->geometry();
        const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(),
                             outer.right() - inner.right(), outer.bottom() - inner.bottom());
        const QRect area = screen->availableGeometry().marginsRemoved(frame);
        placed.setSize(placed.size().boundedTo(area.size()).expandedTo(minimumSize()));
        placed.moveCenter(owner->mapToGlobal(owner->rect().center()));
        placed.moveLeft(std::clamp(placed.left(), area.left(),
                                   std::max(area.left(), area.right() - placed.width() + 1)));
        placed.moveTop(std::clamp(placed.top(), area.top(),
                                  std::max(area.top(), area.bottom() - placed.height() + 1)));
    }
    setGeometry(placed);
}

void TSolutionForm::BtnCopyClick() {
    QGuiApplication::clipboard()->setText(ui_->MemoSolution->toPlainText());
}

} // namespace radixel
