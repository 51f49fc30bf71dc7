// The "Решение" window on the offscreen platform: its controls, the text it shows, Copy by
// click and by Enter, Esc, what a screen reader hears, and its place over the main window. It shows
// no message box; any would be a fault, and the watchdog fails a modal run that Esc does not end.
#include "app/solutionform.h"
#include "windowfixture.h"

#include <QAccessible>
#include <QClipboard>
#include <QFontInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <memory>

using namespace radixel;

namespace {

// Builds the solution window over a plain owner widget, gives it a text of steps, and checks it
// through key presses, clicks, the clipboard, geometry and the accessibility interfaces. Most
// tests share kSteps: 12 divided by 2 again and again leaves 0, 0, 1, 1, which read from the last
// gives 1100. The text is compared character by character, so its leading spaces and final line
// break count. init makes a fresh recorder and owner for each test function or data row, and
// cleanup fails if a message box was recorded. The forms are local to the tests and so are gone
// before their owner.
const QString kSteps = QStringLiteral(
    "Перевод числа 12 из системы счисления с основанием 10 в систему с основанием 2.\n"
    "1. Целая часть 12: делим на основание 2 и записываем остаток.\n"
    "   12 : 2 = 6, остаток 0\n"
    "    6 : 2 = 3, остаток 0\n"
    "    3 : 2 = 1, остаток 1\n"
    "    1 : 2 = 0, остаток 1\n"
    "Результат: 1100\n");

} // namespace

class SolutionFormTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void controls();
    void showsTheStepsAsGiven_data();
    void showsTheStepsAsGiven();
    void copyTakesTheWholeText();
    void selectionCopiesWithTheKeyboard();
    void escapeCloses_data();
    void escapeCloses();
    void execIsModalOverTheOwnerAndCentred();
    void staysOnTheScreenNearItsEdge();
    void copyButtonIsPaddedLikeTheMainWindowsButtons();
    void enterPressesOnlyTheFocusedButton_data();
    void enterPressesOnlyTheFocusedButton();
    void screenReaderHearsADialogAndItsControls();

private:
    // Finds the text field by its object name and gives null if there is none; controls() is the
    // test that checks for that.
    QPlainTextEdit* Memo(const TSolutionForm& form) const {
        return form.findChild<QPlainTextEdit*>(QStringLiteral("MemoSolution"));
    }
    QPushButton* CopyButton(const TSolutionForm& form) const {
        return form.findChild<QPushButton*>(QStringLiteral("BtnCopy"));
    }

    // Passed to each form as its Qt parent. A parent deletes its children, so a form on the stack
    // must be destroyed before cleanup resets this pointer, as happens when the test function
    // returns.
    std::unique_ptr<QWidget> owner_;
    std::unique_ptr<MessageBoxRecorder> recorder_;
};

void SolutionFormTest::init() {
    recorder_ = std::make_unique<MessageBoxRecorder>();
    // A stand-in for the main window, of its size.
    owner_ = std::make_unique<QWidget>();
    owner_->resize(353, 223);
    owner_->move(200, 150);
    owner_->show();
    // The forms are placed relative to this window, so it has to be on the screen before a test
    // starts.
    QVERIFY(QTest::qWaitForWindowExposed(owner_.get()));
}

void SolutionFormTest::cleanup() {
    // The owner goes while the recorder is still in place, so a box shown during its destruction
    // would be counted too.
    owner_.reset();
    // Moved out first, since the next line destroys the recorder that holds them.
    const std::vector<Box> boxes = std::move(recorder_->boxes);
    recorder_.reset();
    QCOMPARE(boxes.size(), 0U);
}

void SolutionFormTest::controls() {
    TSolutionForm form(owner_.get(), kSteps);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.windowTitle(), QStringLiteral("Решение"));
    // show() is used here and not exec(), so the modality must be set on the form itself.
    QVERIFY(form.isModal());
    QCOMPARE(form.parentWidget(), owner_.get());
    QVERIFY(form.windowFlags().testFlag(Qt::WindowCloseButtonHint));

    QPlainTextEdit* memo = Memo(form);
    QVERIFY(memo != nullptr);
    QVERIFY(memo->isReadOnly());
    QVERIFY(memo->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));
    QVERIFY(memo->textInteractionFlags().testFlag(Qt::TextSelectableByKeyboard));
    // The step tables line up only in a fixed-width font (which the offscreen platform under
    // wine cannot name: wine has no Courier New).
    const QFontMetrics metrics(memo->font());
    if (!RunsUnderWine()) {
        QVERIFY2(QFontInfo(memo->font()).fixedPitch(),
                 qPrintable(QFontInfo(memo->font()).family()));
        // Both strings have four characters. Equal widths show that digits, spaces, the colon and
        // the equals sign take the same room, which is what keeps the columns of a step table
        // straight.
        QCOMPARE(metrics.horizontalAdvance(QStringLiteral("1111")),
                 metrics.horizontalAdvance(QStringLiteral(" : =")));
    }

    QPushButton* copy = CopyButton(form);
    QVERIFY(copy != nullptr);
    QCOMPARE(copy->text(), QStringLiteral("Копировать"));

    // Large enough for a step line of 70 characters, small enough for an 800 × 600 screen.
    if (!RunsUnderWine()) {
        // Seventy zeros in the memo's own font give the width needed, so the bound follows the
        // font and not a fixed number of pixels.
        QVERIFY(memo->width() >= metrics.horizontalAdvance(QString(70, u'0')));
    }
    QVERIFY(form.width() <= 800 && form.height() <= 600);
    // A minimum below the opening width leaves room to make the window narrower.
    QVERIFY(form.minimumWidth() > 0 && form.minimumWidth() < form.width());
}

void SolutionFormTest::showsTheStepsAsGiven_data() {
    QTest::addColumn<QString>("steps");
    // True where the text must switch the memo to breaking lines at any character. The 500-digit
    // row expects false and the 131068-digit row true, so the switch lies somewhere between; the
    // rows do not fix the exact length.
    QTest::addColumn<bool>("wrapsAnywhere");
    QTest::newRow("table") << kSteps << false;
    QTest::newRow("one line") << QStringLiteral("Результат: 0\n") << false;
    // Lines far wider than the window are wrapped on screen, not cut; prose at its spaces.
    QTest::newRow("long period") << QStringLiteral("Точная запись: 0,(") + QString(500, u'7') +
                                        QStringLiteral(")\n")
                                 << false;
    // The result of a huge number: a run of digits this long would take seconds to wrap at
    // word boundaries.
    QTest::newRow("huge result") << kSteps + QStringLiteral("Результат: ") + QString(131068, u'1') +
                                        u'\n'
                                 << true;
}

void SolutionFormTest::showsTheStepsAsGiven() {
    QFETCH(QString, steps);
    QFETCH(bool, wrapsAnywhere);
    TSolutionForm form(owner_.get(), steps);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QPlainTextEdit* memo = Memo(form);
    // Wrapping is only a matter of display: the text must come back with no line breaks added,
    // even from the row of 131068 digits.
    QCOMPARE(memo->toPlainText(), steps);
    // A maximum of 0 leaves nothing to scroll to sideways, so no line reaches beyond the view.
    QCOMPARE(memo->horizontalScrollBar()->maximum(), 0);
    QCOMPARE(memo->wordWrapMode(),
             wrapsAnywhere ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere);
    // The first line is in view at the start.
    QCOMPARE(memo->verticalScrollBar()->value(), 0);
}

void SolutionFormTest::copyTakesTheWholeText() {
    TSolutionForm form(owner_.get(), kSteps);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Known old text, so that a clipboard already holding the steps from another test cannot make
    // this one pass.
    QGuiApplication::clipboard()->setText(QStringLiteral("старое"));
    // A part selected does not narrow what the button copies.
    QPlainTextEdit* memo = Memo(form);
    QTextCursor cursor = memo->textCursor();
    // Moving down with the anchor kept selects from the start into the next line: some of the
    // text, but not all of it.
    cursor.movePosition(QTextCursor::Down, QTextCursor::KeepAnchor);
    memo->setTextCursor(cursor);
    QTest::mouseClick(CopyButton(form), Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), kSteps);
    // Copying must not close the dialog, as a button wired to accept it would.
    QVERIFY(form.isVisible());
}

void SolutionFormTest::selectionCopiesWithTheKeyboard() {
    if (RunsUnderWine()) {
        QSKIP("where the first line wraps depends on the glyph widths of the real fonts");
    }
    TSolutionForm form(owner_.get(), kSteps);
    form.show();
    // Key events need an active window, so this test waits for activation where others wait only
    // for exposure.
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QPlainTextEdit* memo = Memo(form);
    // Nothing has set the focus, so this also shows that the window opens with the text focused,
    // ready for the keyboard.
    QCOMPARE(form.focusWidget(), memo);
    QGuiApplication::clipboard()->clear();
    // Shift+End selects to the end of the line as displayed. That equals the first line of kSteps
    // only if it is not wrapped, hence the skip above.
    QTest::keyClick(memo, Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClick(memo, Qt::Key_C, Qt::ControlModifier);
    // section(…, 0, 0) is the part before the first line break, without the break itself.
    QCOMPARE(QGuiApplication::clipboard()->text(), kSteps.section(u'\n', 0, 0));
    // Read-only: typing changes nothing.
    QTest::keyClicks(memo, QStringLiteral("12"));
    // The first line is still selected, so typing that took effect would have replaced it.
    QCOMPARE(memo->toPlainText(), kSteps);
}

void SolutionFormTest::escapeCloses_data() {
    // Holds an object name, which the test uses to find the widget. Esc is tried from both
    // controls because the focused one gets the key first and has to let it through to the dialog.
    QTest::addColumn<QString>("focus");
    QTest::newRow("MemoSolution") << QStringLiteral("MemoSolution");
    QTest::newRow("BtnCopy") << QStringLiteral("BtnCopy");
}

void SolutionFormTest::escapeCloses() {
    QFETCH(QString, focus);
    TSolutionForm form(owner_.get(), kSteps);
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    auto* widget = form.findChild<QWidget*>(focus);
    widget->setFocus();
    QTest::keyClick(widget, Qt::Key_Escape);
    QVERIFY(!form.isVisible());
    // Closing by Esc has to count as rejecting, the same result that exec() gives in the modal
    // test.
    QCOMPARE(form.result(), int(QDialog::Rejected));
}

void SolutionFormTest::execIsModalOverTheOwnerAndCentred() {
    TSolutionForm form(owner_.get(), kSteps);
    // A start value that cannot pass: if the callback never ran, the length would be 2000 against
    // the 2 allowed.
    QPoint offset(-1000, -1000);
    ModalWatchdog watchdog;
    // exec() does not return until the dialog is closed, so the measuring and the Esc that ends
    // the run both have to happen in this callback, set up beforehand.
    watchdog.Expect("radixel::TSolutionForm", [&](QWidget& shown) {
        QCOMPARE(&shown, &form);
        offset = shown.geometry().center() - owner_->geometry().center();
        // Falls back to the dialog itself when none of its controls has the focus, so that Esc
        // always has a receiver.
        QWidget* focus = shown.focusWidget() != nullptr ? shown.focusWidget() : &shown;
        QTest::keyClick(focus, Qt::Key_Escape);
    });
    QCOMPARE(form.exec(), int(QDialog::Rejected));
    // One modal window in all: the form opened nothing further during its run.
    QCOMPARE(watchdog.seen.size(), qsizetype(1));
    // The two axes together may be off by 2 px, because QRect::center works in whole pixels and
    // rounds when a side has an even length.
    QVERIFY2(offset.manhattanLength() <= 2,
             qPrintable(QStringLiteral("off by %1,%2").arg(offset.x()).arg(offset.y())));
}

void SolutionFormTest::staysOnTheScreenNearItsEdge() {
    const QRect area = owner_->screen()->availableGeometry();
    // In the corner, centring alone would push a larger form off the screen: one 600 px wide over
    // the 353 px owner would start about 123 px to the left of it.
    owner_->move(area.topLeft());
    TSolutionForm form(owner_.get(), kSteps);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // frameGeometry takes in the title bar and borders, so these have to be on the screen as well.
    QVERIFY2(area.contains(form.frameGeometry()), qPrintable(QStringLiteral("%1,%2 %3×%4")
                                                                 .arg(form.x())
                                                                 .arg(form.y())
                                                                 .arg(form.width())
                                                                 .arg(form.height())));
    // The form may be shifted to fit, but it must still overlap its owner.
    QVERIFY(form.geometry().intersects(owner_->geometry()));
}

void SolutionFormTest::copyButtonIsPaddedLikeTheMainWindowsButtons() {
    TSolutionForm form(owner_.get(), kSteps);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QPushButton* copy = CopyButton(form);
    // Measured in the button's own font, so that what is left of its width is the padding on both
    // sides together, at least 48 px.
    const int caption = QFontMetrics(copy->font()).horizontalAdvance(copy->text());
    // "Перевести" leaves 24 px either side of its caption and is 31 px high.
    QVERIFY2(
        copy->width() - caption >= 2 * 24,
        qPrintable(QStringLiteral("%1 px around %2").arg(copy->width() - caption).arg(caption)));
    QVERIFY(copy->height() >= 31);
    // A child's geometry is relative to its parent and a window's is in screen coordinates, so the
    // button's is shifted by the form's position before the two are compared.
    QVERIFY(form.geometry().contains(copy->geometry().translated(form.pos())));
}

void SolutionFormTest::enterPressesOnlyTheFocusedButton_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    // The values streamed into a row must have exactly the column's type. That is why single
    // modifiers are wrapped in Qt::KeyboardModifiers and the keys are cast to int.
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("copies");
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const QString copy = QStringLiteral("BtnCopy");
    const QString memo = QStringLiteral("MemoSolution");
    QTest::newRow("Return on Копировать") << copy << int(Qt::Key_Return) << none << true;
    // The keypad's Enter is a separate key code from Return and carries KeypadModifier, so a
    // handler for plain Return alone would miss it.
    QTest::newRow("keypad Enter on Копировать")
        << copy << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier) << true;
    QTest::newRow("Space on Копировать") << copy << int(Qt::Key_Space) << none << true;
    // With Ctrl held the key must not press the button, although the button has the focus.
    QTest::newRow("Ctrl+Return on Копировать")
        << copy << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ControlModifier) << false;
    // The button is no default one: Enter in the text overwrites no clipboard.
    QTest::newRow("Return in the text") << memo << int(Qt::Key_Return) << none << false;
    QTest::newRow("keypad Enter in the text")
        << memo << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier) << false;
}

void SolutionFormTest::enterPressesOnlyTheFocusedButton() {
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, copies);
    TSolutionForm form(owner_.get(), kSteps);
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // Stays in the clipboard when nothing is copied, which is how the rows expecting no copy are
    // told from the others.
    QGuiApplication::clipboard()->setText(QStringLiteral("старое"));
    auto* focused = form.findChild<QWidget*>(focus);
    focused->setFocus();
    // Sent to the window and not to the widget, so Qt finds the receiver by focus as it does for a
    // real key press, and a default button would get its chance to react.
    QTest::keyClick(form.windowHandle(), Qt::Key(key), modifiers);
    QCOMPARE(QGuiApplication::clipboard()->text(), copies ? kSteps : QStringLiteral("старое"));
    // Copying keeps the window open, as the click does.
    QVERIFY(form.isVisible());
    // The key must not move the focus either, so a second press would act on the same control.
    QCOMPARE(form.focusWidget(), focused);
}

void SolutionFormTest::screenReaderHearsADialogAndItsControls() {
    TSolutionForm form(owner_.get(), kSteps);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // QAccessible keeps ownership of the interfaces it returns, so none of them is deleted here.
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&form);
    QCOMPARE(window->role(), QAccessible::Dialog);
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Решение"));
    QAccessibleInterface* copy = QAccessible::queryAccessibleInterface(CopyButton(form));
    QCOMPARE(copy->role(), QAccessible::Button);
    QCOMPARE(copy->text(QAccessible::Name), QStringLiteral("Копировать"));
    QAccessibleInterface* memo = QAccessible::queryAccessibleInterface(Memo(form));
    // The text field has no caption of its own on the screen; it is announced under the window's
    // title.
    QCOMPARE(memo->text(QAccessible::Name), QStringLiteral("Решение"));
    QVERIFY(memo->textInterface() != nullptr);
    // Reads the whole range from 0 to characterCount, so a screen reader gets the same text as the
    // memo holds, final line break included.
    QCOMPARE(memo->textInterface()->text(0, memo->textInterface()->characterCount()), kSteps);
}

int main(int argc, char* argv[]) {
    return radixel::RunWindowTest<SolutionFormTest>(argc, argv);
}

#include "solutionform_test.moc"
