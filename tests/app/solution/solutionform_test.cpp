// The "Решение" window on its own, beside a stand-in for the main window: its controls, a sheet
// too large scrolling, what a screen reader hears, its place beside the owner, Copy (text and
// picture), Save as PNG, SVG and PDF read back, printing to a PDF file, the failures it reports,
// Enter on the focused button and Esc. Apart from the failures asked for, it shows no message
// box; any would be a fault.
#include "app/solution/sheetoutput.h"
#include "app/solution/sheetwidget.h"
#include "app/solution/solutionform.h"
#include "sheetfixture.h"
#include "solution/explanation/explanation.h"
#include "solution/sheet/sheetbuilder.h"
#include "testing/explained.h"
#include "windowfixture.h"

#include <QAccessible>
#include <QClipboard>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <memory>

using namespace radixel;
using namespace Qt::StringLiterals;

namespace {

const QString kText = QStringLiteral("25,375₁₀ = 11001,011₂\nОтвет: 11001,011₂\n");
const QString kAnswer = QStringLiteral("11001,011");

// The text of a PDF, as poppler reads it.
QString PdfText(const QString& path) {
    QProcess reader;
    reader.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")),
                 {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    if (!reader.waitForFinished(30000) || reader.exitCode() != 0) {
        return QStringLiteral("(pdftotext failed: %1)").arg(reader.errorString());
    }
    return QString::fromUtf8(reader.readAllStandardOutput());
}

// The words of a PDF with their boxes, in points from the top left of their page.
struct PdfWord {
    int page = 0;
    QString text;
    QRectF box;
};
struct PdfLayout {
    QSizeF page;
    int pages = 0;
    std::vector<PdfWord> words;
};

PdfLayout PdfWords(const QString& path) {
    QProcess reader;
    reader.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")),
                 {QStringLiteral("-bbox"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), path,
                  QStringLiteral("-")});
    PdfLayout layout;
    if (!reader.waitForFinished(30000) || reader.exitCode() != 0) {
        return layout;
    }
    const QString html = QString::fromUtf8(reader.readAllStandardOutput());
    static const QRegularExpression tag(
        QStringLiteral(R"re(<page width="([\d.]+)" height="([\d.]+)">|<word xMin="([\d.]+)" )re"
                       R"re(yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    for (const QRegularExpressionMatch& match : tag.globalMatch(html)) {
        if (match.capturedLength(1) > 0) {
            layout.page = QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble());
            ++layout.pages;
            continue;
        }
        layout.words.push_back(
            {layout.pages - 1, match.captured(7),
             QRectF(QPointF(match.captured(3).toDouble(), match.captured(4).toDouble()),
                    QPointF(match.captured(5).toDouble(), match.captured(6).toDouble()))});
    }
    return layout;
}

// Every word inside the margins of 15 mm, none under 9 pt, and each page numbered.
void VerifyPages(const PdfLayout& pdf) {
    QVERIFY(pdf.pages > 0 && !pdf.words.empty());
    constexpr qreal kMargin = 15 / 25.4 * 72 - 0.5;
    const QRectF body(QPointF(kMargin, kMargin),
                      QPointF(pdf.page.width() - kMargin, pdf.page.height() - kMargin));
    for (const PdfWord& word : pdf.words) {
        QVERIFY2(body.contains(word.box), qPrintable(word.text));
        QVERIFY2(word.box.height() >= 9, qPrintable(word.text));
    }
    QString numbers;
    for (std::size_t index = 0; index + 3 < pdf.words.size(); ++index) {
        if (pdf.words[index].text == u"Страница") {
            numbers += QStringLiteral("%1:%2 %3 %4;")
                           .arg(pdf.words[index].page)
                           .arg(pdf.words[index + 1].text, pdf.words[index + 2].text,
                                pdf.words[index + 3].text);
        }
    }
    QString expected;
    for (int page = 0; page < pdf.pages; ++page) {
        expected += QStringLiteral("%1:%2 из %3;").arg(page).arg(page + 1).arg(pdf.pages);
    }
    QCOMPARE(numbers, expected);
}

// The ladder and column with prose long enough to be broken differently in every window.
sheet::Sheet SheetWithProse() {
    sheet::Sheet sheet = fixture::LadderAndColumn();
    for (int line = 0; line < 40; ++line) {
        // Longer than the widest window is wide, in the prose's proportional face too.
        sheet.blocks.back().lines.push_back(fixture::Plain(
            "Делим двоичную запись на группы по 4 цифры от запятой влево и вправо, дополняя "
            "крайние группы нулями; каждая группа — одна шестнадцатеричная цифра, и так для "
            "каждой группы по порядку, от первой до последней, пока группы не кончатся " +
            std::to_string(line)));
    }
    return sheet;
}

} // namespace

class SolutionFormTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void controls();
    void largeSheetScrolls();
    void proseFollowsTheWindowsWidth();
    void screenReaderHearsTheSteps();
    void sheetFollowsTheScreensScale();
    void opensBesideTheOwner_data();
    void opensBesideTheOwner();
    void opensAsTallAsTheSheet();
    void staysOnASmallScreen();
    void copyOffersTextAndPicture();
    void sheetTooWideForAPicture();
    void savesByExtension_data();
    void savesByExtension();
    void saveFailuresAreReported_data();
    void saveFailuresAreReported();
    void printsToAPdfFile();
    void pagesDoNotFollowTheWindow();
    void printDialogNamesItsFile();
    void noPrinterIsSaid();
    void noSidewaysScrollUnlessABlockIsWider_data();
    void noSidewaysScrollUnlessABlockIsWider();
    void keysMoveAndCopyTheSheet();
    void tabKeepsTheView();
    void focusIsFramed();
    void enterPressesOnlyTheFocusedButton_data();
    void enterPressesOnlyTheFocusedButton();
    void escapeCloses();

private:
    QPushButton* Button(const TSolutionForm& form, const char* name) const {
        return form.findChild<QPushButton*>(QString::fromLatin1(name));
    }
    // A form with the ladder and column of 25,375, shown.
    std::unique_ptr<TSolutionForm> ShownForm() const {
        auto form = std::make_unique<TSolutionForm>(owner_.get());
        form->ShowSheet(fixture::LadderAndColumn(), kText);
        form->show();
        if (!QTest::qWaitForWindowExposed(form.get())) {
            return nullptr;
        }
        return form;
    }
    void VerifyBesideOwner(const TSolutionForm& form, const QString& side) const;
    static bool PdfReader() {
        return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
    }

    std::unique_ptr<QWidget> owner_;
    std::unique_ptr<MessageBoxRecorder> recorder_;
    QTemporaryDir folder_;
};

void SolutionFormTest::init() {
    recorder_ = std::make_unique<MessageBoxRecorder>();
    // A stand-in for the main window, of its size.
    owner_ = std::make_unique<QWidget>();
    owner_->resize(353, 223);
    owner_->move(200, 150);
    owner_->show();
    QVERIFY(QTest::qWaitForWindowExposed(owner_.get()));
}

void SolutionFormTest::cleanup() {
    owner_.reset();
    const std::vector<Box> boxes = std::move(recorder_->boxes);
    recorder_.reset();
    QCOMPARE(boxes.size(), 0U);
}

void SolutionFormTest::controls() {
    TSolutionForm form(owner_.get());
    form.Clear(QStringLiteral("Решение появится после перевода"));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.windowTitle(), QStringLiteral("Решение"));
    QVERIFY(!form.isModal());
    QVERIFY(form.isWindow());
    QCOMPARE(form.parentWidget(), owner_.get());
    QVERIFY(form.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    const char* const buttons[] = {"BtnCopy", "BtnSave", "BtnPrint"};
    const QStringList captions = {QStringLiteral("Копировать"), QStringLiteral("Сохранить…"),
                                  QStringLiteral("Печать…")};
    for (int i = 0; i < 3; ++i) {
        QPushButton* button = Button(form, buttons[i]);
        QVERIFY(button != nullptr);
        QCOMPARE(button->text(), captions[i]);
        // Nothing to copy, save or print yet.
        QVERIFY(!button->isEnabled());
        // As on the main window: 24 px either side of the caption, 31 px high.
        const int caption = QFontMetrics(button->font()).horizontalAdvance(button->text());
        QVERIFY(button->width() - caption >= 2 * 24 && button->height() >= 31);
    }
    auto* scroll = form.findChild<QScrollArea*>(QStringLiteral("ScrollSolution"));
    QVERIFY(scroll != nullptr);
    QCOMPARE(scroll->widget(), &form.Sheet());
    QCOMPARE(form.Sheet().objectName(), QStringLiteral("SheetSolution"));
    QVERIFY(!form.Sheet().HasSheet());

    form.ShowSheet(fixture::BitGroups(), kText);
    for (const char* name : buttons) {
        QVERIFY(Button(form, name)->isEnabled());
    }
    QVERIFY(form.width() <= 800 && form.height() <= 600);
    QVERIFY(form.minimumWidth() > 0 && form.minimumWidth() < form.width());
}

void SolutionFormTest::largeSheetScrolls() {
    TSolutionForm form(owner_.get());
    form.ShowSheet(fixture::Long(300), kText);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto* scroll = form.findChild<QScrollArea*>(QStringLiteral("ScrollSolution"));
    QCOMPARE(form.Sheet().size(), form.Sheet().ScreenLayout().size.toSize());
    QVERIFY(scroll->verticalScrollBar()->maximum() > 0);
    QVERIFY(scroll->horizontalScrollBar()->maximum() > 0);
    QCOMPARE(scroll->verticalScrollBar()->value(), 0);
    // Showing a small sheet after it brings the size down again.
    form.ShowSheet(fixture::BitGroups(), kText);
    QTRY_COMPARE(scroll->verticalScrollBar()->maximum(), 0);
}

// Prose follows the window's width: broken to fit, it needs no sideways scrolling, and a wider
// window takes fewer lines.
void SolutionFormTest::proseFollowsTheWindowsWidth() {
    sheet::Sheet sheet = fixture::BitGroups();
    sheet.blocks.front().lines.push_back(fixture::Plain(
        "Делим двоичную запись на группы по 4 цифры от запятой влево и вправо, дополняя "
        "крайние группы нулями; каждая группа — одна шестнадцатеричная цифра"));
    TSolutionForm form(owner_.get());
    form.ShowSheet(sheet, kText);
    form.resize(400, 400);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto* scroll = form.findChild<QScrollArea*>(QStringLiteral("ScrollSolution"));
    QTRY_COMPARE(scroll->horizontalScrollBar()->maximum(), 0);
    const int narrowHeight = form.Sheet().height();
    // Wider by half a line or more, whatever the narrowest width its buttons leave it.
    form.resize(form.width() + 500, 400);
    QTRY_VERIFY(form.Sheet().height() < narrowHeight);
    QCOMPARE(scroll->horizontalScrollBar()->maximum(), 0);
}

void SolutionFormTest::screenReaderHearsTheSteps() {
    const std::unique_ptr<TSolutionForm> form = ShownForm();
    QVERIFY(form != nullptr);
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(form.get());
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Решение"));
    QAccessibleInterface* sheet = QAccessible::queryAccessibleInterface(&form->Sheet());
    QCOMPARE(sheet->text(QAccessible::Name), QStringLiteral("Решение"));
    // A read-only text of lines in words, not the drawing's box-drawing picture.
    QVERIFY(sheet->state().readOnly && sheet->state().multiLine);
    QAccessibleTextInterface* text = sheet->textInterface();
    QVERIFY(text != nullptr);
    const QString spoken = text->text(0, text->characterCount());
    QCOMPARE(spoken, form->Sheet().Spoken());
    QVERIFY2(spoken.contains(QStringLiteral("25 делим на 2: частное 12, остаток 1\n")),
             qPrintable(spoken));
    static const QRegularExpression drawn(QStringLiteral("[\\x{2500}-\\x{257F}←→]"));
    QVERIFY2(!spoken.contains(drawn), qPrintable(spoken));
    int start = -1;
    int end = -1;
    const QString second =
        text->textAtOffset(int(spoken.indexOf(u'\n')) + 1, QAccessible::LineBoundary, &start, &end);
    QVERIFY2(second.startsWith(QStringLiteral("25 делим")) || second.startsWith(u'1'),
             qPrintable(second));
    // Down and Up take the reader's caret a line on and back, Ctrl+End and Ctrl+Home to the
    // last line and the first.
    form->Sheet().setFocus();
    QTRY_VERIFY(form->Sheet().hasFocus());
    QCOMPARE(text->cursorPosition(), 0);
    QTest::keyClick(&form->Sheet(), Qt::Key_Down);
    QCOMPARE(text->cursorPosition(), int(spoken.indexOf(u'\n')) + 1);
    QTest::keyClick(&form->Sheet(), Qt::Key_Down);
    QTest::keyClick(&form->Sheet(), Qt::Key_Up);
    QCOMPARE(text->cursorPosition(), int(spoken.indexOf(u'\n')) + 1);
    QTest::keyClick(&form->Sheet(), Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(text->cursorPosition(), int(spoken.lastIndexOf(u'\n', spoken.size() - 2)) + 1);
    QTest::keyClick(&form->Sheet(), Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(text->cursorPosition(), 0);
    // Ctrl+A selects it whole, as the reader hears.
    QCOMPARE(text->selectionCount(), 0);
    form->Sheet().setFocus();
    QTest::keySequence(&form->Sheet(), QKeySequence::SelectAll);
    QCOMPARE(text->selectionCount(), 1);
    text->selection(0, &start, &end);
    QCOMPARE(end - start, text->characterCount());
    QVERIFY(form->Sheet().focusPolicy() & Qt::TabFocus);
    QAccessibleInterface* save = QAccessible::queryAccessibleInterface(Button(*form, "BtnSave"));
    QCOMPARE(save->role(), QAccessible::Button);
    QCOMPARE(save->text(QAccessible::Name), QStringLiteral("Сохранить…"));
}

// The drawing follows the screen: its lengths by the logical resolution (96 dpi a scale of 1),
// its pictures by the device pixels per logical pixel (savesByExtension, run at both densities).
void SolutionFormTest::sheetFollowsTheScreensScale() {
    const std::unique_ptr<TSolutionForm> form = ShownForm();
    QVERIFY(form != nullptr);
    const qreal scale = form->Sheet().logicalDpiY() / 96.0;
    const sheetview::Layout& layout = form->Sheet().ScreenLayout();
    QCOMPARE(layout.scale, scale);
    QCOMPARE(layout.body.pixelSize(), qRound(15 * scale));
    QCOMPARE(form->Sheet().size(), layout.size.toSize());
}

void SolutionFormTest::opensBesideTheOwner_data() {
    // On the offscreen platform's screen of 800 × 800 the window (640 × 480, at least as wide
    // as its three buttons) keeps most of its size on the far side of an owner near an edge.
    QTest::addColumn<QRect>("owner");
    QTest::addColumn<QString>("side");
    // Narrow owners at the sides: the window's least width (its buttons') is larger where the
    // fonts are wider, as under wine.
    QTest::newRow("owner on the left") << QRect(10, 300, 120, 223) << QStringLiteral("right");
    QTest::newRow("owner on the right") << QRect(670, 300, 120, 223) << QStringLiteral("left");
    QTest::newRow("owner at the top") << QRect(223, 0, 353, 223) << QStringLiteral("below");
    QTest::newRow("owner at the bottom") << QRect(223, 573, 353, 223) << QStringLiteral("above");
}

void SolutionFormTest::opensBesideTheOwner() {
    QFETCH(QRect, owner);
    QFETCH(QString, side);
    if (owner_->screen()->availableGeometry().width() < 800) {
        QSKIP("a screen of this density has no room beside the owner (staysOnASmallScreen)");
    }
    owner_->setGeometry(owner);
    const std::unique_ptr<TSolutionForm> form = ShownForm();
    QVERIFY(form != nullptr);
    VerifyBesideOwner(*form, side);
    // Moved by the user, hidden, the owner moved, and shown again: beside the owner again,
    // where it is now.
    form->move(form->pos() + QPoint(5, 5));
    form->hide();
    const bool across = side == u"right" || side == u"left";
    owner_->move(owner.topLeft() + (across ? QPoint(0, owner.top() > 300 ? -150 : 150)
                                           : QPoint(owner.left() > 300 ? -150 : 150, 0)));
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    VerifyBesideOwner(*form, side);
}

void SolutionFormTest::VerifyBesideOwner(const TSolutionForm& form, const QString& side) const {
    const QRect area = owner_->screen()->availableGeometry();
    const QRect placed = form.frameGeometry();
    const QRect by = owner_->frameGeometry();
    const QString where = QStringLiteral("%1,%2 %3×%4 beside %5,%6 %7×%8")
                              .arg(placed.x())
                              .arg(placed.y())
                              .arg(placed.width())
                              .arg(placed.height())
                              .arg(by.x())
                              .arg(by.y())
                              .arg(by.width())
                              .arg(by.height());
    QVERIFY2(area.contains(placed), qPrintable(where));
    QVERIFY2(!placed.intersects(by), qPrintable(where));
    const QString found = placed.left() > by.right()   ? QStringLiteral("right")
                          : placed.right() < by.left() ? QStringLiteral("left")
                          : placed.top() > by.bottom() ? QStringLiteral("below")
                                                       : QStringLiteral("above");
    QVERIFY2(found == side, qPrintable(found + u' ' + where +
                                       QStringLiteral(" on %1×%2, least %3")
                                           .arg(area.width())
                                           .arg(area.height())
                                           .arg(form.minimumWidth())));
    QVERIFY(form.width() >= form.minimumWidth() && form.height() >= form.minimumHeight());
}

// As tall as the sheet: a short one whole without scrolling, a long one up to the screen's
// height; a narrow window puts the buttons one under another, all inside it.
void SolutionFormTest::opensAsTallAsTheSheet() {
    const QRect area = owner_->screen()->availableGeometry();
    owner_->setGeometry(10, 10, 120, 100);
    TSolutionForm form(owner_.get());
    auto* scroll = form.findChild<QScrollArea*>(QStringLiteral("ScrollSolution"));
    form.ShowSheet(fixture::LadderAndColumn(), kText);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Whole, or as tall as the room beside the owner: to the screen's edge.
    const auto wholeOrToTheEdge = [&] {
        const QRect placed = form.frameGeometry();
        return scroll->verticalScrollBar()->maximum() == 0 || placed.top() == area.top() ||
               placed.bottom() == area.bottom();
    };
    QTRY_VERIFY(wholeOrToTheEdge());
    QCOMPARE(scroll->horizontalScrollBar()->maximum(), 0);
    form.hide();

    // Taller than any screen, and narrow.
    sheet::Block lines;
    for (int line = 0; line < 200; ++line) {
        lines.lines.push_back(fixture::Plain("Строка " + std::to_string(line)));
    }
    form.ShowSheet(sheet::Sheet{{std::move(lines)}}, kText);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Beside the owner or under it, down to the screen's bottom edge.
    QVERIFY2(form.frameGeometry().bottom() == area.bottom(),
             qPrintable(QString::number(form.frameGeometry().bottom())));
    QVERIFY(area.contains(form.frameGeometry()));
    QVERIFY(scroll->verticalScrollBar()->maximum() > 0);
    form.hide();

    // An owner leaving room only on its right, narrower than the three buttons in a row.
    owner_->setGeometry(
        QRect(area.topLeft() + QPoint(10, 10), QSize(area.width() - 280, area.height() - 50)));
    form.ShowSheet(fixture::BitGroups(), kText);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTRY_VERIFY(!form.frameGeometry().intersects(owner_->frameGeometry()));
    QVERIFY(area.contains(form.frameGeometry()));
    QVERIFY2(form.width() < 280, qPrintable(QString::number(form.width())));
    QTRY_VERIFY(Button(form, "BtnSave")->y() > Button(form, "BtnCopy")->y());
    for (const char* name : {"BtnCopy", "BtnSave", "BtnPrint"}) {
        const QPushButton* button = Button(form, name);
        QVERIFY2(form.rect().contains(QRect(button->mapTo(&form, QPoint()), button->size())), name);
        QVERIFY(button->width() >= QFontMetrics(button->font()).horizontalAdvance(button->text()));
    }
}

// An owner filling most of the screen leaves no room beside it: the window still fits the
// screen, at its minimum size or more.
void SolutionFormTest::staysOnASmallScreen() {
    const QRect area = owner_->screen()->availableGeometry();
    owner_->setGeometry(area.adjusted(60, 60, -60, -60));
    const std::unique_ptr<TSolutionForm> form = ShownForm();
    QVERIFY(form != nullptr);
    const QRect placed = form->frameGeometry();
    const QSize least = form->minimumSize().expandedTo(form->minimumSizeHint());
    QVERIFY(form->width() >= least.width() && form->height() >= least.height());
    // A window that cannot be smaller than the screen starts at its top left edge.
    if (least.width() < area.width() && least.height() < area.height()) {
        QVERIFY(area.contains(placed));
    } else {
        QVERIFY(area.contains(placed.topLeft()));
    }
}

void SolutionFormTest::copyOffersTextAndPicture() {
    const std::unique_ptr<TSolutionForm> form = ShownForm();
    QVERIFY(form != nullptr);
    QGuiApplication::clipboard()->setText(QStringLiteral("старое"));
    QTest::mouseClick(Button(*form, "BtnCopy"), Qt::LeftButton);
    const QMimeData* offer = QGuiApplication::clipboard()->mimeData();
    QVERIFY(offer != nullptr);
    QCOMPARE(offer->text(), kText);
    QVERIFY(offer->hasFormat(QStringLiteral("image/png")));
    const QImage picture = QImage::fromData(offer->data(QStringLiteral("image/png")), "PNG");
    QVERIFY(!picture.isNull());
    QVERIFY(picture.width() >= form->Sheet().ScreenLayout().size.width() - 1);
    QVERIFY(form->isVisible());
}

// The digits of a huge number on one line: broken to the window's width and scrolled, copied
// and saved as text and drawing; only the picture is refused, with a reason.
void SolutionFormTest::sheetTooWideForAPicture() {
    TSolutionForm form(owner_.get());
    form.ShowSheet(fixture::Wide(131068), kText);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto* scroll = form.findChild<QScrollArea*>(QStringLiteral("ScrollSolution"));
    // Broken to the window's width, and far too long for a picture.
    QTRY_COMPARE(scroll->horizontalScrollBar()->maximum(), 0);
    QVERIFY(scroll->verticalScrollBar()->maximum() > 32767);
    form.CopyToClipboard();
    QCOMPARE(QGuiApplication::clipboard()->text(), kText);
    QVERIFY(!QGuiApplication::clipboard()->mimeData()->hasFormat(QStringLiteral("image/png")));
    QVERIFY(form.SaveTo(folder_.filePath(QStringLiteral("wide.pdf"))));
    QVERIFY(!form.SaveTo(folder_.filePath(QStringLiteral("wide.png"))));
    QCOMPARE(recorder_->boxes.size(), 1U);
    QVERIFY(recorder_->boxes.front().text.contains(QStringLiteral("SVG или PDF")));
    recorder_->boxes.clear();
}

void SolutionFormTest::savesByExtension_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("PNG") << QStringLiteral("решение.png");
    QTest::newRow("SVG") << QStringLiteral("решение.svg");
    QTest::newRow("PDF") << QStringLiteral("решение.pdf");
    QTest::newRow("PDF, capitals") << QStringLiteral("РЕШЕНИЕ.PDF");
}

void SolutionFormTest::savesByExtension() {
    QFETCH(QString, name);
    const std::unique_ptr<TSolutionForm> form = ShownForm();
    QVERIFY(form != nullptr);
    const QString path = folder_.filePath(name);
    if (name.endsWith(u".svg") && !sheetview::WritesSvg()) {
        QVERIFY(!form->SaveTo(path));
        QCOMPARE(recorder_->boxes.size(), 1U);
        recorder_->boxes.clear();
        QSKIP("this build has no Qt SVG: it says so instead of saving");
    }
    QVERIFY(form->SaveTo(path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"png") {
        const QImage picture = QImage::fromData(bytes, "PNG");
        QVERIFY(!picture.isNull());
        // As sharp as the screen: a pixel of the picture for each of the device's (font
        // sizes round to whole pixels, so within a few per cent).
        const QSizeF expected = form->Sheet().ScreenLayout().size * form->devicePixelRatioF();
        QVERIFY2(std::abs(picture.width() / expected.width() - 1) < 0.05 &&
                     std::abs(picture.height() / expected.height() - 1) < 0.05,
                 qPrintable(QStringLiteral("%1×%2 for %3×%4")
                                .arg(picture.width())
                                .arg(picture.height())
                                .arg(expected.width())
                                .arg(expected.height())));
        // Paper colours, whatever the screen's scheme.
        QCOMPARE(picture.pixelColor(0, 0), QColor(Qt::white));
    } else if (suffix == u"svg") {
        QVERIFY(bytes.startsWith("<?xml"));
        QVERIFY(QString::fromUtf8(bytes).contains(kAnswer));
    } else {
        QVERIFY(bytes.startsWith("%PDF"));
        if (RunsUnderWine()) {
            return; // no poppler there
        }
        QVERIFY2(PdfReader(), "pdftotext (poppler-utils) is missing");
        QVERIFY2(PdfText(path).contains(kAnswer), qPrintable(PdfText(path)));
    }
}

void SolutionFormTest::saveFailuresAreReported_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("says");
    QTest::newRow("no such folder") << QStringLiteral("нет/решение.png")
                                    << QStringLiteral("Не удалось сохранить решение в файл");
    QTest::newRow("unknown extension")
        << QStringLiteral("решение.txt") << QStringLiteral("PNG, SVG или PDF");
}

void SolutionFormTest::saveFailuresAreReported() {
    QFETCH(QString, name);
    QFETCH(QString, says);
    const std::unique_ptr<TSolutionForm> form = ShownForm();
    QVERIFY(form != nullptr);
    QVERIFY(!form->SaveTo(folder_.filePath(name)));
    QVERIFY(!QFile::exists(folder_.filePath(name)));
    QCOMPARE(recorder_->boxes.size(), 1U);
    const Box box = recorder_->boxes.front();
    recorder_->boxes.clear();
    QVERIFY2(box.text.contains(says), qPrintable(box.text));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.owner, form.get());
}

void SolutionFormTest::printsToAPdfFile() {
    const std::unique_ptr<TSolutionForm> form = ShownForm();
    QVERIFY(form != nullptr);
    const QString path = folder_.filePath(QStringLiteral("печать.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    QVERIFY(form->PrintTo(printer));
    QVERIFY(QFileInfo(path).size() > 0);
    if (RunsUnderWine()) {
        return;
    }
    QVERIFY2(PdfReader(), "pdftotext (poppler-utils) is missing");
    const QString text = PdfText(path);
    QVERIFY2(text.contains(kAnswer) && text.contains(QStringLiteral("Целая часть")),
             qPrintable(text));
}

// Saved from a narrow and from a maximised window, and printed, the pages are the same: laid
// out for the page, not for the window.
void SolutionFormTest::pagesDoNotFollowTheWindow() {
    if (RunsUnderWine()) {
        QSKIP("no poppler under wine");
    }
    QVERIFY2(PdfReader(), "pdftotext (poppler-utils) is missing");
    TSolutionForm form(owner_.get());
    form.ShowSheet(SheetWithProse(), kText);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    std::vector<PdfLayout> saved;
    for (const int width : {360, 1800}) {
        // What a window of about this width gives its sheet.
        form.Sheet().SetLineWidth(width);
        QVERIFY(std::abs(form.Sheet().ScreenLayout().size.width() - width) < width / 4.0);
        const QString path = folder_.filePath(QStringLiteral("%1.pdf").arg(width));
        QVERIFY(form.SaveTo(path));
        saved.push_back(PdfWords(path));
        VerifyPages(saved.back());
        if (QTest::currentTestFailed()) {
            return;
        }
    }
    QVERIFY(saved.front().pages > 1);
    QCOMPARE(saved.front().words.size(), saved.back().words.size());
    for (std::size_t index = 0; index < saved.front().words.size(); ++index) {
        const PdfWord& narrow = saved.front().words[index];
        const PdfWord& wide = saved.back().words[index];
        QCOMPARE(narrow.text, wide.text);
        QCOMPARE(narrow.page, wide.page);
        QVERIFY2(std::abs(narrow.box.top() - wide.box.top()) < 0.01 &&
                     std::abs(narrow.box.height() - wide.box.height()) < 0.01,
                 qPrintable(narrow.text));
    }

    // Printed, on the printer's page: A4 as saved, and A5, on which the same text takes more
    // pages at the same size.
    for (const QPageSize::PageSizeId size : {QPageSize::A4, QPageSize::A5}) {
        const QString printed = folder_.filePath(QStringLiteral("печать %1.pdf").arg(size));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(size));
        printer.setOutputFileName(printed);
        QVERIFY(form.PrintTo(printer));
        const PdfLayout print = PdfWords(printed);
        VerifyPages(print);
        if (QTest::currentTestFailed()) {
            return;
        }
        // The same words, less each page's «Страница N из M».
        const auto text = [](const PdfLayout& pdf) { return pdf.words.size() - 4 * pdf.pages; };
        QCOMPARE(text(print), text(saved.front()));
        QCOMPARE(print.pages > saved.front().pages, size == QPageSize::A5);
        QVERIFY(std::abs(print.words.front().box.height() -
                         saved.front().words.front().box.height()) < 0.05);
    }
}

// «Печать…» shows the pages in Qt's preview; its print dialog's «Вывод в файл» offers the
// task's name in the folder Qt chose, on every platform (Qt itself fills the name in only on
// X11).
void SolutionFormTest::printDialogNamesItsFile() {
    TSolutionForm form(owner_.get());
    form.ShowSheet(SheetWithProse(), kText, QStringLiteral("25,375 из 10 в 2"));
    const std::unique_ptr<QDialog> dialogShown = form.PrintPreview();
    auto* preview = qobject_cast<QPrintPreviewDialog*>(dialogShown.get());
    QVERIFY(preview != nullptr);
    QPrinter& printer = *preview->printer();
    QCOMPARE(printer.docName(), QStringLiteral("25,375 из 10 в 2"));
    QCOMPARE(printer.resolution(), QPrinter(QPrinter::HighResolution).resolution());
    // The preview draws the pages as they will print.
    auto* pages = preview->findChild<QPrintPreviewWidget*>();
    QVERIFY(pages != nullptr);
    pages->updatePreview();
    QVERIFY(pages->pageCount() > 1);
#ifdef Q_OS_WIN
    QSKIP("the native print dialog takes the document's name, and shows only modally");
#endif
    // As the preview makes it when its print button is pressed.
    auto* dialog = new QPrintDialog(&printer, preview);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
    if (field == nullptr) {
        dialog->close();
        QSKIP("a native print dialog, which takes the document's name");
    }
    QCOMPARE(QFileInfo(field->text()).fileName(), QStringLiteral("25,375 из 10 в 2.pdf"));
    QVERIFY(QFileInfo(QFileInfo(field->text()).path()).isDir());
    dialog->close();
}

void SolutionFormTest::noPrinterIsSaid() {
    if (!QPrinterInfo::availablePrinterNames().isEmpty()) {
        QSKIP("this machine has a printer");
    }
    const std::unique_ptr<TSolutionForm> form = ShownForm();
    QVERIFY(form != nullptr);
    Button(*form, "BtnPrint")->click();
    QCOMPARE(recorder_->boxes.size(), 1U);
    const Box box = recorder_->boxes.front();
    recorder_->boxes.clear();
    QVERIFY2(box.text.contains(QStringLiteral("Принтер не найден")), qPrintable(box.text));
    QCOMPARE(box.owner, form.get());
}

void SolutionFormTest::noSidewaysScrollUnlessABlockIsWider_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("number");
    QTest::newRow("25,375 to 2") << u"10"_s << u"2"_s << u"25,375"_s;
    QTest::newRow("0,1 to 2") << u"10"_s << u"2"_s << u"0,1"_s;
    QTest::newRow("300 digits from 16 to 10") << u"16"_s << u"10"_s << QString(300, u'F');
}

// The window as it opens for real sheets: the prose, headings included, broken to the view,
// so a sideways scroll bar shows only for a grid wider than the view.
void SolutionFormTest::noSidewaysScrollUnlessABlockIsWider() {
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, number);
    const std::optional<testing_explained::Explained> explained =
        testing_explained::ExplainIfConverted(from.toStdU16String(), to.toStdU16String(),
                                              number.toStdU16String());
    QVERIFY(explained);
    TSolutionForm form(owner_.get());
    form.ShowSheet(sheet::BuildSheet(explained->explanation), kText);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto* scroll = form.findChild<QScrollArea*>(QStringLiteral("ScrollSolution"));
    const sheetview::Layout& layout = form.Sheet().ScreenLayout();
    qreal widestGrid = 0;
    for (const sheetview::PlacedText& text : layout.texts) {
        if (text.kind == sheetview::PlacedText::Kind::Cell) {
            widestGrid = std::max(widestGrid, text.box.right());
        }
    }
    const bool wider = widestGrid + 24 * form.Sheet().Scale() > scroll->viewport()->width();
    QTRY_COMPARE(scroll->horizontalScrollBar()->maximum() > 0, wider);
}

// Home and End show the sheet's left and right edge, Ctrl+Home and Ctrl+End its top and
// bottom; Ctrl+C copies as «Копировать» does.
void SolutionFormTest::keysMoveAndCopyTheSheet() {
    TSolutionForm form(owner_.get());
    form.ShowSheet(fixture::Long(300), kText);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto* scroll = form.findChild<QScrollArea*>(QStringLiteral("ScrollSolution"));
    QScrollBar* across = scroll->horizontalScrollBar();
    QScrollBar* down = scroll->verticalScrollBar();
    QVERIFY(across->maximum() > 0 && down->maximum() > 0);
    form.Sheet().setFocus();
    QTRY_VERIFY(form.Sheet().hasFocus());
    struct Press {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int across; // -1 the start, 1 the end, 0 as it was
        int down;
    };
    const Press presses[] = {{Qt::Key_End, Qt::NoModifier, 1, -1},
                             {Qt::Key_End, Qt::ControlModifier, 1, 1},
                             {Qt::Key_Home, Qt::NoModifier, -1, 1},
                             {Qt::Key_Home, Qt::ControlModifier, -1, -1}};
    for (const Press& press : presses) {
        QTest::keyClick(&form.Sheet(), press.key, press.modifiers);
        const auto at = [](const QScrollBar* bar, int end) {
            return end < 0 ? bar->value() == bar->minimum() : bar->value() == bar->maximum();
        };
        QVERIFY2(at(across, press.across) && at(down, press.down),
                 qPrintable(QStringLiteral("%1: %2, %3")
                                .arg(QKeySequence(press.key | press.modifiers).toString())
                                .arg(across->value())
                                .arg(down->value())));
    }
    QGuiApplication::clipboard()->setText(QStringLiteral("старое"));
    QTest::keySequence(&form, QKeySequence::Copy);
    QTRY_COMPARE(QGuiApplication::clipboard()->text(), kText);
}

// Tab from the sheet to the buttons and back leaves the sheet where it was scrolled to.
void SolutionFormTest::tabKeepsTheView() {
    TSolutionForm form(owner_.get());
    form.ShowSheet(fixture::Long(300), kText);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QScrollBar* down =
        form.findChild<QScrollArea*>(QStringLiteral("ScrollSolution"))->verticalScrollBar();
    form.Sheet().setFocus();
    QTRY_VERIFY(form.Sheet().hasFocus());
    QCOMPARE(down->value(), 0);
    QTest::keyClick(&form.Sheet(), Qt::Key_Tab);
    QTRY_VERIFY(!form.Sheet().hasFocus());
    QVERIFY(qobject_cast<QPushButton*>(QApplication::focusWidget()) != nullptr);
    QCOMPARE(down->value(), 0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QTRY_VERIFY(form.Sheet().hasFocus());
    QCOMPARE(down->value(), 0);
}

// With the focus, the part of the sheet in view wears a frame in the highlight colour.
void SolutionFormTest::focusIsFramed() {
    const std::unique_ptr<TSolutionForm> form = ShownForm();
    QVERIFY(form != nullptr);
    SheetWidget& sheet = form->Sheet();
    const QColor highlight = sheet.palette().color(QPalette::Highlight);
    // The window as it shows, at the top left corner of the sheet's part in view.
    const auto corner = [&] {
        const QImage shot = form->grab().toImage();
        const QPoint at = sheet.mapTo(form.get(), sheet.visibleRegion().boundingRect().topLeft());
        return shot.pixelColor(at * shot.devicePixelRatio());
    };
    Button(*form, "BtnCopy")->setFocus();
    QTRY_VERIFY(!sheet.hasFocus());
    QVERIFY(corner() != highlight);
    sheet.setFocus();
    QTRY_VERIFY(sheet.hasFocus());
    QCOMPARE(corner(), highlight);
}

void SolutionFormTest::enterPressesOnlyTheFocusedButton_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("copies");
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const QString copy = QStringLiteral("BtnCopy");
    const QString sheet = QStringLiteral("SheetSolution");
    QTest::newRow("Return on Копировать") << copy << int(Qt::Key_Return) << none << true;
    QTest::newRow("keypad Enter on Копировать")
        << copy << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier) << true;
    QTest::newRow("Space on Копировать") << copy << int(Qt::Key_Space) << none << true;
    QTest::newRow("Ctrl+Return on Копировать")
        << copy << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ControlModifier) << false;
    // No button is a default one: Enter on the sheet overwrites no clipboard.
    QTest::newRow("Return on the sheet") << sheet << int(Qt::Key_Return) << none << false;
}

void SolutionFormTest::enterPressesOnlyTheFocusedButton() {
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, copies);
    const std::unique_ptr<TSolutionForm> form = ShownForm();
    QVERIFY(form != nullptr);
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QGuiApplication::clipboard()->setText(QStringLiteral("старое"));
    auto* focused = form->findChild<QWidget*>(focus);
    focused->setFocus();
    QTest::keyClick(form->windowHandle(), Qt::Key(key), modifiers);
    QCOMPARE(QGuiApplication::clipboard()->text(), copies ? kText : QStringLiteral("старое"));
    QVERIFY(form->isVisible());
    QCOMPARE(form->focusWidget(), focused);
}

void SolutionFormTest::escapeCloses() {
    const std::unique_ptr<TSolutionForm> form = ShownForm();
    QVERIFY(form != nullptr);
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    for (const char* name : {"SheetSolution", "BtnPrint"}) {
        form->show();
        auto* widget = form->findChild<QWidget*>(QString::fromLatin1(name));
        widget->setFocus();
        QTest::keyClick(widget, Qt::Key_Escape);
        QVERIFY(!form->isVisible());
    }
}

int main(int argc, char* argv[]) {
    return radixel::RunWindowTest<SolutionFormTest>(argc, argv);
}

#include "solutionform_test.moc"
