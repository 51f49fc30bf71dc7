#include "app/about/aboutform.h"

#include "aboutinfo.h"
#include "app/about/webpage.h"
#include "app/common/appconstants.h"
#include "app/common/placement.h"
#include "radixel/appicon.h"
#include "ui_aboutform.h"

#include <QEnterEvent>
#include <QFont>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QUrl>

namespace radixel {

namespace {

constexpr int kClientWidth = 437;
constexpr int kClientHeight = 112;
constexpr int kFormFontPixels = 11;
constexpr int kControlFontPixels = 19;

QString FromUtf16(const char16_t* text) {
    return QString::fromUtf16(text);
}

QString LicenseText() {
    return AppTitle.toString() + FromUtf16(u" версия от ") + u'\n' + FromUtf16(u"18.01.2017  ") +
           u'\n' + FromUtf16(u"Разработка: команда Radixel");
}

QFont PixelFont(const QString& family, int pixels, bool bold = false) {
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

} // namespace

TOverrideCursor::TOverrideCursor(const QCursor& cursor) {
    QGuiApplication::setOverrideCursor(cursor);
}

TOverrideCursor::~TOverrideCursor() {
    QGuiApplication::restoreOverrideCursor();
}

TAboutForm::TAboutForm(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                         Qt::MSWindowsFixedSizeDialogHint),
      ui(std::make_unique<Ui::TAboutForm>()) {
    ui->setupUi(this);
    setFixedSize(kClientWidth, kClientHeight);
    setWindowIcon(AppIcon());

    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::Base, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);

    ApplyFonts();
    ui->MemoLicense->setPlainText(LicenseText());
    ui->MemoLicense->document()->setDocumentMargin(0);
    ui->LblProgSite->setText(FromUtf16(u"Сайт разработчика ") + FromUtf16(about::kSiteName));
    SetLinkColor(Qt::black);
    ui->LblProgSite->installEventFilter(this);

    FormCreate();
}

TAboutForm::~TAboutForm() = default;

void TAboutForm::setVisible(bool visible) {
    if (visible) {
        CentreOverOwner(*this);
    }
    QDialog::setVisible(visible);
}

// Pixel heights cannot be written in the form description, so the fonts are set here.
void TAboutForm::ApplyFonts() {
    setFont(PixelFont(QStringLiteral("Tahoma"), kFormFontPixels));
    ui->MemoLicense->setFont(PixelFont(QStringLiteral("Verdana"), kControlFontPixels));
    ui->LblProgSite->setFont(PixelFont(QStringLiteral("Verdana"), kControlFontPixels, true));
}

// The window sees key presses before its controls do, as with a key preview.
void TAboutForm::FormCreate() {
    for (QWidget* child : findChildren<QWidget*>()) {
        child->installEventFilter(this);
    }
}

bool TAboutForm::FormKeyPress(const QKeyEvent& event) {
    if (event.key() != Qt::Key_Escape) {
        return false;
    }
    close();
    return true;
}

void TAboutForm::keyPressEvent(QKeyEvent* event) {
    if (FormKeyPress(*event)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TAboutForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        return FormKeyPress(*static_cast<QKeyEvent*>(event));
    }
    if (watched == ui->LblProgSite) {
        switch (event->type()) {
        case QEvent::Enter:
            LblProgSiteMouseEnter();
            break;
        case QEvent::Leave:
            LblProgSiteMouseLeave();
            break;
        case QEvent::MouseButtonRelease: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton &&
                ui->LblProgSite->rect().contains(mouse->position().toPoint())) {
                LblProgSiteClick();
                return true;
            }
            break;
        }
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TAboutForm::hideEvent(QHideEvent* event) {
    // Closing while the pointer is over the link sends no leave to the label, and the
    // hand would otherwise stay over the main window.
    HandCursor.reset();
    QDialog::hideEvent(event);
}

void TAboutForm::LblProgSiteMouseEnter() {
    if (!HandCursor) {
        HandCursor.emplace(QCursor(Qt::PointingHandCursor));
    }
    SetLinkColor(Qt::blue);
}

void TAboutForm::LblProgSiteMouseLeave() {
    HandCursor.reset();
    SetLinkColor(Qt::black);
}

void TAboutForm::LblProgSiteClick() {
    OpenWebPage(this, QUrl(FromUtf16(about::kSiteUrl)));
}

void TAboutForm::SetLinkColor(const QColor& color) {
    QPalette link = ui->LblProgSite->palette();
    link.setColor(QPalette::WindowText, color);
    ui->LblProgSite->setPalette(link);
}

} // namespace radixel
