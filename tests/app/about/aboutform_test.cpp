/*
 * Tests the About window through its public face: looks, texts, placement over its owner, link,
 * keyboard, accessibility and colours. Most tests build a TOwner and a TAboutForm and find the two
 * controls by object name. Input that depends on focus, modality or hovering goes through the
 * window system, not straight to a widget. Modal runs go through ExecWith, and the address the
 * link opens ends up in a TUrlRecorder in place of the desktop. The URL handler, the palette and
 * the override cursor are global to the application, so cleanup resets or checks them after each
 * test.
 */
#include "../common/colourschemes.h"
#include "../windowfixture.h"
#include "app/about/aboutform.h"

#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QDesktopServices>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <functional>
#include <memory>

using radixel::TAboutForm;
using namespace radixel::test;

namespace {

// Stands in for the main window, fixed in size like it: an owner with a field that must work
// again afterwards.
struct TOwner {
    // Declared before the edit because the edit takes its address as parent; the window also
    // deletes the edit, so nothing else may.
    QWidget window;
    QLineEdit* edit = new QLineEdit(&window);

    // The position is a parameter so that a test can hang the owner off the screen.
    explicit TOwner(QPoint topLeft = {120, 80}) {
        window.move(topLeft);
        window.setFixedSize(353, 223);
        edit->setGeometry(10, 10, 200, 24);
        window.show();
    }
};

// Found by object name, so renaming the control makes this return null. formDescription checks for
// that; the other tests use the result directly.
QLabel* Link(const TAboutForm& form) {
    return form.findChild<QLabel*>(QStringLiteral("LblProgSite"));
}

QPlainTextEdit* Memo(const TAboutForm& form) {
    return form.findChild<QPlainTextEdit*>(QStringLiteral("MemoLicense"));
}

// WindowText is the palette role a label paints its text with, so this reads the colour without
// grabbing pixels.
QColor LinkColor(const TAboutForm& form) {
    return Link(form)->palette().color(QPalette::WindowText);
}

// Moves the pointer through the window system, so enter and leave reach the widgets as
// they would from a real mouse.
void PointAt(QWidget* widget) {
    // The centre goes through global coordinates because the event is sent to the top-level
    // window, not to the widget, and needs a point in that window's own system.
    QWindow* window = widget->window()->windowHandle();
    QTest::mouseMove(window, window->mapFromGlobal(widget->mapToGlobal(widget->rect().center())));
}

// The first move into a window only enters the window itself, as the platform's enter
// event would; the moves after it reach the controls under the pointer.
void EnterWindow(QWidget& window) {
    // The point (1, 1) lies in the margin, outside the memo that starts at (8, 8), so this move
    // does not hover over a control by itself.
    QTest::mouseMove(window.windowHandle(), QPoint(1, 1));
}

// Types through the window system, where a modal window blocks the keys for its owner.
void TypeInto(QWidget* widget, char key) {
    // The key goes to the window handle on purpose: sent to the widget itself, it would get past
    // the modal block that the Esc test wants to see.
    widget->setFocus();
    QTest::keyClick(widget->window()->windowHandle(), key);
}

// Presses a key on the focused control through the window system, as the keyboard does.
void PressOn(QWidget* focused, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // The window hands the key to whichever control has the focus, so Tab moves the focus as it
    // would for a user. The window should be active first; see ShowActive.
    focused->setFocus();
    QTest::keyClick(focused->window()->windowHandle(), key, modifiers);
}

// Focus is settled only once the window is active, so tests that press keys must check the result
// before going on.
[[nodiscard]] bool ShowActive(TAboutForm& form) {
    form.show();
    return QTest::qWaitForWindowActive(&form);
}

bool DrawnOnWhite(const QImage& image, int x, int y) {
    // The threshold leaves out the faint edge pixels of smoothed text, which would otherwise blur
    // the bounds.
    constexpr double kVisible = 3.0;
    return ContrastRatio(image.pixelColor(x, y), Qt::white) >= kVisible;
}

// The bounds of what is drawn on the window's white in `image`.
QRect DrawnBounds(const QImage& image) {
    // Starts as a null rectangle, which the union ignores, so the first drawn pixel sets the
    // bounds. If nothing is drawn the result stays empty, and the caller checks for that.
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (DrawnOnWhite(image, x, y)) {
                bounds |= QRect(x, y, 1, 1);
            }
        }
    }
    return bounds;
}

// Both the area and the scan are in image pixels, so the area must come from an image of the same
// widget at the same size and scale.
int DrawnPixelsOutside(const QImage& image, const QRect& area) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (!area.contains(x, y) && DrawnOnWhite(image, x, y)) {
                ++count;
            }
        }
    }
    return count;
}

// A null cursor means that no override is set, which is a plain "no" here and not an error.
bool HandCursorShown() {
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor != nullptr && cursor->shape() == Qt::PointingHandCursor;
}

// Runs `inside` while the form is modal; the watchdog fails the test when `inside` leaves it
// open, and closes it, so a broken close cannot hang the test.
int ExecWith(TAboutForm& form, const std::function<void()>& inside) {
    radixel::ModalWatchdog watchdog;
    // Must be set up before exec, which does not return until the form closes. Capturing by
    // reference is fine because `inside` outlives that call.
    watchdog.Expect("radixel::TAboutForm", [&inside](QWidget& /*shown*/) { inside(); });
    return form.exec();
}

} // namespace

// Records the pages the window asks the desktop to open, so no browser starts.
class TUrlRecorder : public QObject {
    Q_OBJECT

public:
    QList<QUrl> opened;

public slots:
    // The handler is registered under the name "open" and takes one QUrl; renaming the slot would
    // break the registration without a compile error.
    void open(const QUrl& url) { opened.append(url); }
};

// Qt Test runs the private slots as tests, and a slot named with "_data" supplies the rows for its
// namesake. initTestCase and cleanupTestCase run once around the whole run, cleanup after each
// test and each row.
class TAboutFormTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void formDescription();
    void textsToTheLetter();
    void siteNameFitsOnTheLink();
    void memoShowsEveryLine();
    void escClosesAndOwnerWorksAgain_data();
    void escClosesAndOwnerWorksAgain();
    void freshWindowCentredOverOwnerEachOpening();
    void staysOnScreenWhenOwnerHangsOff();
    void linkHoverTurnsBlueWithHandCursor();
    void closingWhileHoveringRestoresCursor();
    void clickOpensConfiguredAddress();
    void clickElsewhereOpensNothing();
    void tabReachesLinkAfterText_data();
    void tabReachesLinkAfterText();
    void keysOnLinkOpenAddress_data();
    void keysOnLinkOpenAddress();
    void heldKeyOpensOnce();
    void focusedLinkIsFramed();
    void screenReaderHearsTextsRolesAndActions();
    void textReadsWhateverTheScheme_data();
    void textReadsWhateverTheScheme();

private:
    // A member, so that it lives as long as the handler registered on it from initTestCase to
    // cleanupTestCase.
    TUrlRecorder recorder;
    // The palette the application started with, put back after each test since
    // textReadsWhateverTheScheme replaces it.
    QPalette startScheme;
};

void TAboutFormTest::initTestCase() {
    // Only https addresses are caught, so the expected site address has to use that scheme for the
    // recorder to see it.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &recorder, "open");
    startScheme = QApplication::palette();
}

void TAboutFormTest::cleanupTestCase() {
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
}

void TAboutFormTest::cleanup() {
    // The resets come before the check because a failing QCOMPARE returns at once and would
    // otherwise leave the next test a changed palette or old addresses. The check itself catches a
    // form that left its hand cursor behind.
    recorder.opened.clear();
    QApplication::setPalette(startScheme);
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

void TAboutFormTest::formDescription() {
    TOwner owner;
    TAboutForm form(&owner.window);
    QCOMPARE(form.windowTitle(), QStringLiteral("О программе"));
    // The form's width; its height is what the memo's lines need (memoShowsEveryLine).
    QCOMPARE(form.width(), 437);
    // Equal minimum and maximum sizes mean the user cannot resize the window.
    QCOMPARE(form.minimumSize(), form.maximumSize());
    QCOMPARE(form.palette().color(QPalette::Window), QColor(Qt::white));

    const Qt::WindowFlags flags = form.windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowContextHelpButtonHint));

    QList<int> iconSizes;
    for (const QSize size : form.windowIcon().availableSizes()) {
        iconSizes.append(size.width());
    }
    // Sorted so that the test depends on which sizes the icon has and not on the order they are
    // listed in.
    std::sort(iconSizes.begin(), iconSizes.end());
    QCOMPARE(iconSizes, (QList<int>{16, 32, 48, 64}));

    radixel::VerifyFace(form.font(), QStringLiteral("Tahoma"));
    QCOMPARE(form.font().pixelSize(), 11);

    const QPlainTextEdit* memo = Memo(form);
    QVERIFY(memo != nullptr);
    QCOMPARE(memo->pos(), QPoint(8, 8));
    QCOMPARE(memo->width(), 417);
    QVERIFY(memo->height() >= 49);
    QVERIFY(memo->isReadOnly());
    QCOMPARE(memo->frameShape(), QFrame::NoFrame);
    radixel::VerifyFace(memo->font(), QStringLiteral("Verdana"));
    QCOMPARE(memo->font().pixelSize(), 19);
    QVERIFY(!memo->font().bold());

    const QLabel* link = Link(form);
    QVERIFY(link != nullptr);
    // Below the memo, with the form's gaps: 19 pixels above the link, 13 below it.
    QCOMPARE(link->geometry(), QRect(8, memo->geometry().bottom() + 1 + 19, 348, 23));
    // QRect::bottom() is the last row inside the rectangle, hence the + 1 here and above. A memo
    // 49 high at y = 8 ends at row 56, the link then starts at 57 + 19 = 76, and the form is 76 +
    // 23 + 13 = 112 high.
    QCOMPARE(form.height() - (link->geometry().bottom() + 1), 13);
    radixel::VerifyFace(link->font(), QStringLiteral("Verdana"));
    QCOMPARE(link->font().pixelSize(), 19);
    QVERIFY(link->font().bold());
    QCOMPARE(LinkColor(form), QColor(Qt::black));
}

void TAboutFormTest::textsToTheLetter() {
    TOwner owner;
    TAboutForm form(&owner.window);
    // Split on the line break alone, so the spaces at the ends of the first two lines stay and are
    // part of what is compared.
    const QStringList lines = Memo(form)->toPlainText().split(u'\n');
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines.at(0), QStringLiteral("Radixel версия от "));
    QCOMPARE(lines.at(1), QStringLiteral("18.01.2017  "));
    QCOMPARE(lines.at(2), QStringLiteral("Разработка: " RADIXEL_EXPECTED_PUBLISHER));
    QCOMPARE(Link(form)->text(),
             QStringLiteral("Сайт разработчика ") + QStringLiteral(RADIXEL_EXPECTED_SITE_NAME));
}

void TAboutFormTest::siteNameFitsOnTheLink() {
    if (radixel::RunsUnderWine()) {
        QSKIP("wine has no Verdana; the widths are checked where it or its Linux stand-in is");
    }
    TOwner owner;
    TAboutForm form(&owner.window);
    const QLabel* link = Link(form);
    // Measured with the link's own bold font; a regular face would give a smaller width and let a
    // clipped name through.
    const int width = QFontMetrics(link->font()).horizontalAdvance(link->text());
    QVERIFY2(width <= link->width(), qPrintable(QStringLiteral("%1 px wide").arg(width)));
}

// Run at the scale the environment sets: once as it comes and once more at 2 (CMakeLists.txt),
// where the font's metrics round otherwise.
void TAboutFormTest::memoShowsEveryLine() {
    // Without the variable the screen is expected to have a ratio of 1. The comparison after
    // showing the form proves the scale took effect; otherwise the run at 2 would just repeat the
    // first.
    const double scale = qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
                             ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()
                             : 1.0;
    TOwner owner;
    TAboutForm form(&owner.window);
    QVERIFY(ShowActive(form));
    QCOMPARE(form.devicePixelRatio(), scale);
    QPlainTextEdit* memo = Memo(form);
    const QTextDocument* document = memo->document();
    QCOMPARE(document->blockCount(), 3);

    // The lines as the memo lays them out, against the part of it that shows.
    qreal textHeight = 0;
    // Summed block by block, because a plain text layout gives its document's height in lines and
    // not in pixels.
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        textHeight += document->documentLayout()->blockBoundingRect(block).height();
    }
    const int visible = memo->viewport()->height();
    QVERIFY2(textHeight <= visible,
             qPrintable(QStringLiteral("%1 px of text, %2 px shown").arg(textHeight).arg(visible)));
    // A second check from the other end: the cursor after the last character must lie within the
    // viewport. The scroll bar at 0 shows that the last line is visible without the first having
    // been scrolled away.
    QTextCursor end(memo->document());
    end.movePosition(QTextCursor::End);
    QVERIFY(memo->cursorRect(end).bottom() < visible);
    QCOMPARE(memo->verticalScrollBar()->value(), 0);
}

void TAboutFormTest::escClosesAndOwnerWorksAgain_data() {
    QTest::addColumn<QString>("focused");
    QTest::newRow("memo has the focus") << QStringLiteral("MemoLicense");
    QTest::newRow("link has the focus") << QStringLiteral("LblProgSite");
    // The empty name stands for the form itself, which findChild could not return.
    QTest::newRow("window has the focus") << QString();
}

void TAboutFormTest::escClosesAndOwnerWorksAgain() {
    QFETCH(QString, focused);
    TOwner owner;
    TAboutForm form(&owner.window);
    // The findings are stored and compared after exec, because a failing QCOMPARE inside the
    // lambda would leave just the lambda and the form would stay open.
    bool typedWhileModal = false;
    QWidget* focusedAtOpening = nullptr;
    QWidget* focusedAtEsc = nullptr;
    const int result = ExecWith(form, [&] {
        if (QTest::qWaitForWindowActive(&form)) {
            focusedAtOpening = QApplication::focusWidget();
        }
        // Tries the owner while the form is modal; the edit must stay empty.
        TypeInto(owner.edit, '7');
        typedWhileModal = !owner.edit->text().isEmpty();
        QWidget* target = focused.isEmpty() ? &form : form.findChild<QWidget*>(focused);
        target->setFocus();
        focusedAtEsc = QApplication::focusWidget();
        QTest::keyClick(target, Qt::Key_Escape);
    });
    QCOMPARE(result, int(QDialog::Rejected));
    QCOMPARE(focusedAtOpening, Memo(form)); // first in the tab order
    // The form's own row skips this check, as a window given the focus need not be the widget that
    // ends up with it.
    if (!focused.isEmpty()) {
        QCOMPARE(focusedAtEsc, form.findChild<QWidget*>(focused));
    }
    QVERIFY(!typedWhileModal);
    QVERIFY(!form.isVisible());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    // Comparing with a single "7" shows two things: the owner takes keys again, and the key typed
    // during the modal run was dropped rather than delivered late.
    TypeInto(owner.edit, '7');
    QCOMPARE(owner.edit->text(), QStringLiteral("7"));
}

void TAboutFormTest::freshWindowCentredOverOwnerEachOpening() {
    TOwner owner;
    // Turns null by itself when the form is destroyed, so the second pass proves that the first
    // window is gone. On the first pass it is null from the start.
    QPointer<TAboutForm> previous;
    // Two places, so a form that kept its first position would fail on the second.
    for (const QPoint ownerAt : {QPoint(100, 100), QPoint(400, 250)}) {
        // As the About button does it: a new window each time, freed after it closes.
        auto form = std::make_unique<TAboutForm>(&owner.window);
        QVERIFY(previous.isNull());
        // The place is taken when the window opens, not when it is made.
        owner.window.move(ownerAt);
        QPoint formCentre;
        ExecWith(*form, [&] {
            // A window manager reports the frame a little after the window maps.
            QTRY_VERIFY_WITH_TIMEOUT(form->frameGeometry() != form->geometry(), 2000);
            formCentre = form->frameGeometry().center();
            form->close();
        });
        const QPoint ownerCentre = owner.window.frameGeometry().center();
        // One pixel is allowed in total because centres are whole numbers and an odd difference in
        // size cannot be halved exactly.
        QVERIFY2((formCentre - ownerCentre).manhattanLength() <= 1,
                 qPrintable(QStringLiteral("form centre %1,%2, owner centre %3,%4")
                                .arg(formCentre.x())
                                .arg(formCentre.y())
                                .arg(ownerCentre.x())
                                .arg(ownerCentre.y())));
        previous = form.get();
    }
}

void TAboutFormTest::staysOnScreenWhenOwnerHangsOff() {
    // The owner is 353 wide, so its centre is near x = -124, and a form 437 wide centred there
    // would start near -342. Both axes go off the top left, so the form has to be pushed to that
    // corner of the available area.
    TOwner owner(QPoint(-300, -180));
    TAboutForm form(&owner.window);
    QRect placed;
    ExecWith(form, [&] {
        // Read while the form is still shown, then checked once exec has returned.
        placed = form.frameGeometry();
        form.close();
    });
    const QRect area = owner.window.screen()->availableGeometry();
    QVERIFY(area.contains(placed));
    QCOMPARE(placed.topLeft(), area.topLeft());
}

void TAboutFormTest::linkHoverTurnsBlueWithHandCursor() {
    TOwner owner;
    TAboutForm form(&owner.window);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));

    // Needed before the first PointAt: that move would otherwise be used up on entering the
    // window, and the link would get no enter event.
    EnterWindow(form);
    PointAt(Link(form));
    // Retried because the events reach the label through the event loop, not within the call. Once
    // the cursor has changed, the colour is compared directly.
    QTRY_VERIFY(HandCursorShown());
    QCOMPARE(LinkColor(form), QColor(Qt::blue));

    PointAt(Memo(form));
    QTRY_COMPARE(QGuiApplication::overrideCursor(), nullptr);
    QCOMPARE(LinkColor(form), QColor(Qt::black));

    // A second visit pushes the hand once again, not on top of a stale one.
    PointAt(Link(form));
    QTRY_VERIFY(HandCursorShown());
    PointAt(Memo(form));
    QTRY_COMPARE(QGuiApplication::overrideCursor(), nullptr);
}

void TAboutFormTest::closingWhileHoveringRestoresCursor() {
    TOwner owner;
    // A cursor the application set before must come back, not be popped as well.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    {
        TAboutForm form(&owner.window);
        ExecWith(form, [&] {
            EnterWindow(form);
            PointAt(Link(form));
            QVERIFY(HandCursorShown());
            // Esc comes while the pointer is still over the link, so no leave event has had a
            // chance to take the hand cursor off.
            QTest::keyClick(&form, Qt::Key_Escape);
        });
        QVERIFY(!form.isVisible());
        // Checked once after closing and again after the scope ends: a form that restored the
        // cursor both on closing and in its destructor would remove the wait cursor the second
        // time.
        QVERIFY(QGuiApplication::overrideCursor() != nullptr);
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // Takes off the test's own cursor, or the check in cleanup would fail.
    QGuiApplication::restoreOverrideCursor();
}

void TAboutFormTest::clickOpensConfiguredAddress() {
    TOwner owner;
    TAboutForm form(&owner.window);
    form.show();
    // Exposed is enough here, since the click is sent to the label itself and does not depend on
    // the window being active.
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTest::mouseClick(Link(form), Qt::LeftButton);
    // Comparing the whole list also catches an address opened twice by one click.
    QCOMPARE(recorder.opened, QList<QUrl>{QUrl(QStringLiteral(RADIXEL_EXPECTED_SITE_URL))});
    form.close();
}

void TAboutFormTest::clickElsewhereOpensNothing() {
    TOwner owner;
    TAboutForm form(&owner.window);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The viewport is the widget that receives the mouse over a text edit's contents.
    QTest::mouseClick(Memo(form)->viewport(), Qt::LeftButton);
    // x = 400 lies past the link, which starts at 8 and is 348 wide, so a form that treated the
    // whole row as the link would fail.
    QTest::mouseClick(&form, Qt::LeftButton, {}, QPoint(400, 100));
    QTest::mouseClick(Link(form), Qt::RightButton);
    QVERIFY(recorder.opened.isEmpty());
    form.close();
}

void TAboutFormTest::tabReachesLinkAfterText_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("to");
    const QString memo = QStringLiteral("MemoLicense");
    const QString link = QStringLiteral("LblProgSite");
    QTest::newRow("Tab from the text") << memo << int(Qt::Key_Tab) << link;
    QTest::newRow("Tab from the link wraps") << link << int(Qt::Key_Tab) << memo;
    // Shift+Tab reaches Qt as its own key, Backtab, so no modifier is passed. The four rows cover
    // both directions from both stops, wrapping included.
    QTest::newRow("Shift+Tab from the link") << link << int(Qt::Key_Backtab) << memo;
    QTest::newRow("Shift+Tab from the text wraps") << memo << int(Qt::Key_Backtab) << link;
}

void TAboutFormTest::tabReachesLinkAfterText() {
    QFETCH(QString, from);
    QFETCH(int, key);
    QFETCH(QString, to);
    TOwner owner;
    TAboutForm form(&owner.window);
    QVERIFY(ShowActive(form));
    PressOn(form.findChild<QWidget*>(from), Qt::Key(key));
    QCOMPARE(QApplication::focusWidget(), form.findChild<QWidget*>(to));
    // Moving the focus onto the link must not follow it.
    QVERIFY(recorder.opened.isEmpty());
}

void TAboutFormTest::keysOnLinkOpenAddress_data() {
    QTest::addColumn<QString>("focused");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("opened");
    const QString memo = QStringLiteral("MemoLicense");
    const QString link = QStringLiteral("LblProgSite");
    // A variable of the column's exact type: the bare enumerator has another type, and Qt Test
    // rejects a value that does not match its column.
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    QTest::newRow("Return on the link") << link << int(Qt::Key_Return) << none << 1;
    QTest::newRow("keypad Enter on the link")
        << link << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier) << 1;
    QTest::newRow("Space on the link") << link << int(Qt::Key_Space) << none << 1;
    QTest::newRow("a letter on the link") << link << int(Qt::Key_A) << none << 0;
    // Return with Ctrl and a plain letter expect 0, so the link must look at both the key and its
    // modifiers. The keypad modifier is let through, since keypad Enter carries it.
    QTest::newRow("Ctrl+Return on the link")
        << link << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ControlModifier) << 0;
    QTest::newRow("Return on the text") << memo << int(Qt::Key_Return) << none << 0;
    QTest::newRow("Space on the text") << memo << int(Qt::Key_Space) << none << 0;
}

void TAboutFormTest::keysOnLinkOpenAddress() {
    QFETCH(QString, focused);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, opened);
    TOwner owner;
    TAboutForm form(&owner.window);
    QVERIFY(ShowActive(form));
    PressOn(form.findChild<QWidget*>(focused), Qt::Key(key), modifiers);
    const QUrl site(QStringLiteral(RADIXEL_EXPECTED_SITE_URL));
    // The list holds the address `opened` times; a row with 0 makes an empty list, so one
    // comparison serves both outcomes.
    QCOMPARE(recorder.opened, QList<QUrl>(opened, site));
    // Opening the page leaves the window as it was; only Esc or the close button closes it.
    QVERIFY(form.isVisible());
    QCOMPARE(QApplication::focusWidget(), form.findChild<QWidget*>(focused));
}

void TAboutFormTest::heldKeyOpensOnce() {
    TOwner owner;
    TAboutForm form(&owner.window);
    QVERIFY(ShowActive(form));
    Link(form)->setFocus();
    // Events are built by hand because a key click would add a release after each press, and a
    // held key is one press followed by repeats. The last argument of the later events marks them
    // as auto-repeat.
    QKeyEvent first(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(Link(form), &first);
    for (int repeat = 0; repeat < 3; ++repeat) {
        QKeyEvent again(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"),
                        true);
        QApplication::sendEvent(Link(form), &again);
    }
    QCOMPARE(recorder.opened.size(), 1);
}

void TAboutFormTest::focusedLinkIsFramed() {
    TOwner owner;
    TAboutForm form(&owner.window);
    QVERIFY(ShowActive(form));
    // Taken while the memo has the focus, so the drawn bounds are those of the text alone.
    const QImage unfocused = Link(form)->grab().toImage();
    const QRect text = DrawnBounds(unfocused);
    QVERIFY(!text.isEmpty());

    PressOn(Memo(form), Qt::Key_Tab);
    QVERIFY(Link(form)->hasFocus());
    const QImage focused = Link(form)->grab().toImage();
    const int frame = DrawnPixelsOutside(focused, text);
    // The frame is counted outside the text's bounds, so the letters cannot pass for it. A quarter
    // of the text's width leaves room for a dotted line: text 320 pixels wide needs 80.
    QVERIFY2(frame >= text.width() / 4, qPrintable(QStringLiteral("%1 pixels").arg(frame)));

    PressOn(Link(form), Qt::Key_Tab);
    // Tab has wrapped to the memo, and the picture must match the first one pixel for pixel, so no
    // trace of the frame may stay.
    QCOMPARE(Link(form)->grab().toImage(), unfocused);
}

void TAboutFormTest::screenReaderHearsTextsRolesAndActions() {
    TOwner owner;
    TAboutForm form(&owner.window);
    QVERIFY(ShowActive(form));

    // Qt owns the interfaces returned here, so the test does not delete them.
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&form);
    QVERIFY(window != nullptr);
    QCOMPARE(window->role(), QAccessible::Dialog);
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("О программе"));

    QAccessibleInterface* memo = QAccessible::queryAccessibleInterface(Memo(form));
    // The three lines are read as one with single spaces between them: the line breaks and the
    // spaces at the line ends must not reach the name.
    QCOMPARE(
        memo->text(QAccessible::Name),
        QStringLiteral("Radixel версия от 18.01.2017 Разработка: " RADIXEL_EXPECTED_PUBLISHER));
    // Together with the link's index of 1 below, this fixes the reading order: the text first,
    // then the link, as with Tab.
    QCOMPARE(window->indexOfChild(memo), 0);

    QAccessibleInterface* link = QAccessible::queryAccessibleInterface(Link(form));
    QCOMPARE(link->role(), QAccessible::Link);
    QCOMPARE(link->text(QAccessible::Name), Link(form)->text());
    QVERIFY(link->state().focusable);
    QVERIFY(link->state().linked);
    QCOMPARE(window->indexOfChild(link), 1);

    QAccessibleActionInterface* actions = link->actionInterface();
    QVERIFY(actions != nullptr);
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    // Pressing through accessibility must do what a click does: open the address once and leave
    // the window open.
    actions->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(recorder.opened, QList<QUrl>{QUrl(QStringLiteral(RADIXEL_EXPECTED_SITE_URL))});
    QVERIFY(form.isVisible());
}

void TAboutFormTest::textReadsWhateverTheScheme_data() {
    AddSchemeRows();
}

void TAboutFormTest::textReadsWhateverTheScheme() {
    QFETCH(QPalette, scheme);
    QFETCH(bool, changedWhileShown);
    TOwner owner;
    // The rows cover both moments: a palette set before the form is built, and one that changes
    // under a visible form, which has to be handled as a change.
    if (!changedWhileShown) {
        QApplication::setPalette(scheme);
    }
    TAboutForm form(&owner.window);
    QVERIFY(ShowActive(form));
    if (changedWhileShown) {
        QApplication::setPalette(scheme);
    }
    // The selection follows the scheme, and shows that the scheme has reached the window.
    QTRY_COMPARE(Memo(form)->palette().color(QPalette::Highlight),
                 scheme.color(QPalette::Highlight));

    // As it opens: the text has the focus and shows its cursor.
    const QImage shot = form.grab().toImage();
    // Two empty spots, one near the form's bottom right corner and one just inside the memo's top
    // right. Both must stay white, because the contrasts below are measured against white.
    QCOMPARE(shot.pixelColor(form.width() - 4, form.height() - 4), QColor(Qt::white));
    QCOMPARE(shot.pixelColor(Memo(form)->geometry().topRight() + QPoint(-2, 2)), QColor(Qt::white));
    // Measured from the pixels in the grab and not from the palette, so it covers what is really
    // drawn in both controls.
    const double text = TextContrast(shot, Memo(form)->geometry(), Qt::white);
    const double link = TextContrast(shot, Link(form)->geometry(), Qt::white);
    QVERIFY2(text >= kReadableContrast && link >= kReadableContrast,
             qPrintable(QStringLiteral("text %1, link %2").arg(text).arg(link)));
}

// Supplies main with a QApplication, which widgets need. The .moc is included after it because
// classes with Q_OBJECT are defined in this .cpp, and their generated code has to see those
// definitions.
QTEST_MAIN(TAboutFormTest)
#include "aboutform_test.moc"
