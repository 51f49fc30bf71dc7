#include "app/about/aboutform.h"

#include "aboutinfo.h"
#include "app/about/linklabel.h"
#include "app/about/webpage.h"
#include "app/common/appconstants.h"
#include "app/common/fixedcolours.h"
#include "app/common/fonts.h"
#include "app/common/placement.h"
#include "radixel/appicon.h"
#include "ui_aboutform.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QFont>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPalette>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>
#include <QtMath>
#include <algorithm>

namespace radixel {

namespace {

constexpr int kClientWidth = 437;
constexpr int kClientHeight = 112;
// The About window's controls speak larger than the main window's.
constexpr int kAboutControlPixels = 19;

QString FromUtf16(const char16_t* text) {
    return QString::fromUtf16(text);
}

QString LicenseText() {
    return AppTitle.toString() + FromUtf16(u" версия от ") + u'\n' + FromUtf16(u"18.01.2017  ") +
           u'\n' + FromUtf16(u"Разработка: ") + FromUtf16(about::kPublisher);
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

    // The memo has no frame and sits on the window's white as part of it.
    FixSurfaceColour(*this, Surface::Window, Qt::white);
    FixSurfaceColour(*ui->MemoLicense, Surface::TextArea, Qt::white);

    ApplyFonts();
    ui->MemoLicense->setPlainText(LicenseText());
    ui->MemoLicense->document()->setDocumentMargin(0);
    // A text area has no name of its own; a screen reader announces this one by its text.
    ui->MemoLicense->setAccessibleName(LicenseText().simplified());
    ui->LblProgSite->setText(FromUtf16(u"Сайт разработчика ") + FromUtf16(about::kSiteName));
    SetLinkColor(Qt::black);
    connect(ui->LblProgSite, &TLinkLabel::clicked, this, &TAboutForm::LblProgSiteClick);

    FormCreate();
}

TAboutForm::~TAboutForm() = default;

void TAboutForm::setVisible(bool visible) {
    if (visible) {
        // Sized before it is placed, so that it is placed once: a window manager can put a
        // window that is moved again as it maps a frame's height away from where it was put.
        FitMemoToText();
        CentreOverOwner(*this);
    }
    QDialog::setVisible(visible);
}

// Pixel heights cannot be written in the form description, so the fonts are set here.
void TAboutForm::ApplyFonts() {
    setFont(PixelFont(Face::Form, kFormFontPixels));
    ui->MemoLicense->setFont(PixelFont(Face::Control, kAboutControlPixels));
    ui->LblProgSite->setFont(PixelFont(Face::Control, kAboutControlPixels, true));
}

// The form's 49 pixels hold two of the memo's three lines in its font; the memo, and the window
// with the link below it, grow by what the text needs, so that all of it shows. The height is
// the memo's own layout at its width (a wider stand-in font may wrap a line); a memo not shown
// yet lays its text out once it has had the resize that showing would send it. True when the
// window grew.
bool TAboutForm::FitMemoToText() {
    QPlainTextEdit* memo = ui->MemoLicense;
    ensurePolished();
    if (memo->testAttribute(Qt::WA_PendingResizeEvent)) {
        QResizeEvent resized(memo->size(), QSize());
        QCoreApplication::sendEvent(memo, &resized);
        memo->setAttribute(Qt::WA_PendingResizeEvent, false);
    }
    const QTextDocument* document = memo->document();
    qreal textHeight = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        textHeight += document->documentLayout()->blockBoundingRect(block).height();
    }
    const int growth = std::max(0, qCeil(textHeight) - memo->viewport()->height());
    if (growth == 0) {
        return false;
    }
    memo->resize(memo->width(), memo->height() + growth);
    ui->LblProgSite->move(ui->LblProgSite->pos() + QPoint(0, growth));
    setFixedSize(width(), height() + growth);
    return true;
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
        if (event->type() == QEvent::Enter) {
            LblProgSiteMouseEnter();
        } else if (event->type() == QEvent::Leave) {
            LblProgSiteMouseLeave();
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Where the shown memo's text takes more lines than it did before (wine's stand-in font wraps
// one there), the window grows once more and is placed again, still before it maps.
void TAboutForm::showEvent(QShowEvent* event) {
    if (FitMemoToText()) {
        CentreOverOwner(*this);
    }
    QDialog::showEvent(event);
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
