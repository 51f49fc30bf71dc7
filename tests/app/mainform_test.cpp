// The main window as a whole on the offscreen platform: its form, labels, focus order, Enter
// on the buttons, the About button, what a screen reader hears, its colours under any colour
// scheme and the answer to a second start.
#include "common/colourschemes.h"
#include "mainformfixture.h"

#include <QAccessible>
#include <QLabel>
#include <QPalette>

using namespace radixel;
using namespace radixel::test;

// Drives a real main window with simulated keys, clicks and palette changes and checks what a user
// sees, hears or reaches. init() builds a new form with its box recorder and watchdog before each
// test and cleanup() destroys them, so text, focus and noted boxes do not carry over. The
// application's palette outlives a window, so it is saved once at the start and put back after
// each test. In the table-driven layout and screen reader tests the row's tag doubles as the
// control's object name, so a tag must match a real control or the fixture aborts the run.
class MainFormTest : public QObject, protected MainFormFixture {
    Q_OBJECT

private slots:
    // Qt Test calls this once, ahead of the first init(), so the copy is taken before a test can
    // have set a scheme.
    void initTestCase() { startScheme_ = QApplication::palette(); }
    void init() { SetUp(); }
    // Runs after a failed check too, so a scheme set by a test cannot leak into the next. The
    // window goes first, so the restored palette has no form left to update.
    void cleanup() {
        TearDown();
        QApplication::setPalette(startScheme_);
    }

    void windowLayout();
    void desktopFontStaysTheDefaultForOtherWindows();
    void controlsLayout_data();
    void controlsLayout();
    void labelsNameTheirFields();
    void focusStartsOnConvertAndTabVisitsInOrder();
    void spaceOnConvertReportsMissingInput();
    void enterOnAButtonPressesIt_data();
    void enterOnAButtonPressesIt();
    void heldEnterPressesOnce();
    void aboutButtonShowsAFreshModalAboutWindow();
    void screenReaderHearsTheWindowAndWhatEachControlShows_data();
    void screenReaderHearsTheWindowAndWhatEachControlShows();
    void textReadsWhateverTheScheme_data();
    void textReadsWhateverTheScheme();
    void restoreFromMinimized();
    void restoreActivatesTheWindow();

private:
    QPalette startScheme_;
};

void MainFormTest::windowLayout() {
    QCOMPARE(form_->windowTitle(), QStringLiteral("Radixel"));
    // The program's icon, at the sizes a window's frame and the switchers show, and drawn at
    // the larger ones it comes in.
    const QIcon icon = form_->windowIcon();
    const QList<QSize> iconSizes = icon.availableSizes();
    for (const int side : {16, 32, 48, 64}) {
        QVERIFY2(iconSizes.contains(QSize(side, side)), qPrintable(QString::number(side)));
    }
    // An icon made of pixmaps is scaled down but not up: without a picture this large, pixmap()
    // would return a smaller one and the sizes would differ.
    for (const int side : {128, 256}) {
        QCOMPARE(icon.pixmap(QSize(side, side)).size(), QSize(side, side));
    }
    QCOMPARE(form_->size(), QSize(353, 223));
    // Minimum and maximum equal to the size itself are what keep the user from resizing the form.
    QCOMPARE(form_->minimumSize(), QSize(353, 223));
    QCOMPARE(form_->maximumSize(), QSize(353, 223));
    const Qt::WindowFlags flags = form_->windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QCOMPARE(form_->palette().color(QPalette::Window), QColor(Qt::white));
    QVERIFY(form_->autoFillBackground());
    VerifyFace(form_->font(), QStringLiteral("Tahoma"));
    QCOMPARE(form_->font().pixelSize(), 11);
    // Centred as a whole, frame included, within the rounding of an odd size.
    QTRY_VERIFY((form_->frameGeometry().center() - form_->screen()->geometry().center())
                    .manhattanLength() <= 2);
    // manhattanLength() adds both axes: one pixel off in x and in y gives 2 and passes, while 2
    // and 1 give 3 and fail.
    const QPoint offset = form_->frameGeometry().center() - form_->screen()->geometry().center();
    QVERIFY2(offset.manhattanLength() <= 2,
             qPrintable(QStringLiteral("off by %1,%2").arg(offset.x()).arg(offset.y())));
}

// The form makes its fields in their own font as the application's default for a moment; the
// desktop's default must be back afterwards, for the windows that take it (boxes, dialogs).
void MainFormTest::desktopFontStaysTheDefaultForOtherWindows() {
    const QFont desktop = QApplication::font();
    // Unlike both the form's Tahoma at 11 pixels and the fields' Verdana at 16, so a default left
    // behind by the form cannot be mistaken for this one.
    QFont distinct(QStringLiteral("DejaVu Serif"));
    distinct.setPixelSize(23);
    QApplication::setFont(distinct);
    const TMainForm another(std::make_unique<FakeLayout>());
    const QFont after = QApplication::font();
    const QWidget plain;
    const QFont plainFont = plain.font();
    // Put back before the first check, because a failing QCOMPARE returns from the function at
    // once and cleanup() restores only the palette.
    QApplication::setFont(desktop);

    QCOMPARE(after, distinct);
    QCOMPARE(plainFont, distinct);
    // By now the default has changed once more, with the restore above, so the fields' own font
    // must also hold against later changes of the default.
    for (const QLineEdit* field : another.findChildren<QLineEdit*>()) {
        VerifyFace(field->font(), QStringLiteral("Verdana"));
        QCOMPARE(field->font().pixelSize(), 16);
    }
}

// Rectangles are in the form's coordinates. The fields and the About button share a right edge:
// 277 + 70, 176 + 171 and 203 + 144 all give 347, which leaves 6 pixels of the form's 353. Fields
// carry an empty caption because they have to start empty.
void MainFormTest::controlsLayout_data() {
    QTest::addColumn<QString>("className");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption");
    QTest::newRow("LblOldBase") << "QLabel" << QRect(13, 8, 237, 36)
                                << "В какой системе счисления число";
    QTest::newRow("LblNewBase") << "QLabel" << QRect(13, 55, 247, 36)
                                << "В какую систему счисления необходимо перевести число";
    QTest::newRow("LblNum") << "QLabel" << QRect(13, 106, 50, 18) << "Число";
    QTest::newRow("LblResult") << "QLabel" << QRect(13, 147, 81, 18) << "Результат";
    QTest::newRow("BtnConvert") << "QPushButton" << QRect(13, 184, 129, 31) << "Перевести";
    QTest::newRow("EditOldBase") << "QLineEdit" << QRect(277, 16, 70, 26) << "";
    QTest::newRow("EditNewBase") << "QLineEdit" << QRect(277, 66, 70, 26) << "";
    QTest::newRow("EditNum") << "QLineEdit" << QRect(176, 103, 171, 26) << "";
    QTest::newRow("EditResult") << "QLineEdit" << QRect(176, 144, 171, 26) << "";
    QTest::newRow("BtnAbout") << "QPushButton" << QRect(203, 184, 144, 31) << "О программе";
}

void MainFormTest::controlsLayout() {
    QFETCH(QString, className);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);
    auto* control = Control<QWidget>(QTest::currentDataTag());
    // Compares the exact class: a subclass with its own Q_OBJECT would fail here, although the
    // casts below would accept it.
    QCOMPARE(QString::fromLatin1(control->metaObject()->className()), className);
    QCOMPARE(control->geometry(), geometry);
    VerifyFace(control->font(), QStringLiteral("Verdana"));
    QCOMPARE(control->font().pixelSize(), 16);
    if (auto* label = qobject_cast<QLabel*>(control)) {
        QCOMPARE(label->text(), caption);
        // The QByteArray makes != compare characters; two bare char pointers would be compared by
        // address.
        QCOMPARE(label->wordWrap(), QByteArray(QTest::currentDataTag()) != "LblResult");
        // The caption fits the size the form gives it, in whatever font stands in for Verdana.
        const QRect needed = label->fontMetrics().boundingRect(
            label->contentsRect(), label->alignment() | Qt::TextWordWrap, label->text());
        if (!RunsUnderWine()) {
            QVERIFY2(needed.width() <= geometry.width(), qPrintable(caption));
        }
    } else if (auto* button = qobject_cast<QPushButton*>(control)) {
        QCOMPARE(button->text(), caption);
    } else {
        auto* field = qobject_cast<QLineEdit*>(control);
        // This branch takes whatever is neither label nor button, so the cast has to be proved
        // before the field is used.
        QVERIFY(field != nullptr);
        QVERIFY(field->text().isEmpty());
        QCOMPARE(field->alignment(), Qt::AlignCenter);
        // Holds for EditResult too: the user can type an answer of their own there.
        QVERIFY(!field->isReadOnly());
    }
}

void MainFormTest::labelsNameTheirFields() {
    const std::pair<const char*, const char*> pairs[] = {{"LblOldBase", "EditOldBase"},
                                                         {"LblNewBase", "EditNewBase"},
                                                         {"LblNum", "EditNum"},
                                                         {"LblResult", "EditResult"}};
    for (const auto& [labelName, fieldName] : pairs) {
        auto* label = Control<QLabel>(labelName);
        // Qt gives a line edit without an accessible name of its own the text of the label it is
        // buddy to. The link is checked here and its effect on the name below.
        QCOMPARE(label->buddy(), Field(fieldName));
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(Field(fieldName));
        QVERIFY(accessible != nullptr);
        QCOMPARE(accessible->text(QAccessible::Name), label->text());
    }
}

void MainFormTest::focusStartsOnConvertAndTabVisitsInOrder() {
    QCOMPARE(QApplication::focusWidget(), Button("BtnConvert"));
    const char* order[] = {"EditOldBase", "EditNewBase", "EditNum",
                           "EditResult",  "BtnAbout",    "BtnConvert"};
    // Six Tabs make one full round, from BtnConvert through the four fields and BtnAbout back to
    // BtnConvert. A control added to the chain or dropped from it shifts the names and fails.
    for (const char* name : order) {
        Tab(QApplication::focusWidget());
        QCOMPARE(QApplication::focusWidget()->objectName(), QString::fromLatin1(name));
    }
    // The round has left each field while it was empty, and that must not bring up an error box.
    VerifyBoxes(Expect::Nothing);
}

void MainFormTest::spaceOnConvertReportsMissingInput() {
    // A new window's fields are all empty, so one press must give exactly one warning.
    QTest::keyClick(Button("BtnConvert"), Qt::Key_Space);
    Settle();
    VerifyBoxes(Expect::Missing);
}

// Five rows for each of two buttons, ten in all. Both Enter keys press, with or without the keypad
// flag, while Return held with Ctrl or Shift must do nothing.
void MainFormTest::enterOnAButtonPressesIt_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("presses");
    // Typed constants, because each value must have its column's type: a bare Qt::NoModifier is an
    // enumerator of another type, which Qt Test rejects.
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const Qt::KeyboardModifiers keypad = Qt::KeypadModifier;
    for (const char* button : {"BtnConvert", "BtnAbout"}) {
        const QString name = QString::fromLatin1(button);
        QTest::addRow("Return on %s", button) << name << int(Qt::Key_Return) << none << true;
        QTest::addRow("keypad Enter on %s", button) << name << int(Qt::Key_Enter) << keypad << true;
        QTest::addRow("Enter without the keypad flag on %s", button)
            << name << int(Qt::Key_Enter) << none << true;
        QTest::addRow("Ctrl+Return on %s", button)
            << name << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ControlModifier) << false;
        QTest::addRow("Shift+Return on %s", button)
            << name << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ShiftModifier) << false;
    }
}

// Convert shows that nothing was given; About opens its window.
void MainFormTest::enterOnAButtonPressesIt() {
    QFETCH(QString, button);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, presses);
    const bool about = button == u"BtnAbout";
    // Announced in every row, also where no About window should come; the count below tells
    // whether one did.
    watchdog_->Expect("radixel::TAboutForm");
    QPushButton* pressed = Button(button.toLatin1().constData());
    Focus(pressed);
    // The key goes to the native window rather than to the button, so Qt routes it by focus as it
    // does a real key press. That is why the button is focused first.
    QTest::keyClick(form_->windowHandle(), Qt::Key(key), modifiers);
    Settle();
    // Return on BtnAbout gives one window and no box, Return on BtnConvert no window and the
    // warning, Ctrl+Return on either neither of them.
    QCOMPARE(watchdog_->seen.size(), qsizetype(presses && about ? 1 : 0));
    VerifyBoxes(presses && !about ? Expect::Missing : Expect::Nothing);
    // Asks the form for its own focus child, an answer that does not depend on the window being
    // active.
    QCOMPARE(form_->focusWidget(), pressed);
}

void MainFormTest::heldEnterPressesOnce() {
    QPushButton* convert = Button("BtnConvert");
    Focus(convert);
    QTest::keyClick(convert, Qt::Key_Return);
    for (int repeat = 0; repeat < 3; ++repeat) {
        // The final true marks the press as auto-repeat, as a held key sends it. Were each one to
        // press the button, there would be 1 + 3 = 4 boxes instead of one.
        QKeyEvent again(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"),
                        true);
        QApplication::sendEvent(convert, &again);
    }
    VerifyBoxes(Expect::Missing);
}

void MainFormTest::aboutButtonShowsAFreshModalAboutWindow() {
    watchdog_->Expect("radixel::TAboutForm");
    // The second round proves that the button works again after the first window has closed. The
    // list of seen windows grows across rounds, so its size is compared with the round's number.
    for (int time = 1; time <= 2; ++time) {
        QTest::mouseClick(Button("BtnAbout"), Qt::LeftButton);
        QTRY_COMPARE(watchdog_->seen.size(), qsizetype(time));
        QCOMPARE(watchdog_->seenOwners.back(), form_.get());
        // Freed once closed: no About window is left behind.
        QTRY_VERIFY(form_->findChildren<QDialog*>().isEmpty());
    }
    VerifyBoxes(Expect::Nothing);
}

void MainFormTest::screenReaderHearsTheWindowAndWhatEachControlShows_data() {
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("name");
    // Roles travel as plain int, and the check casts the live role the same way.
    const int label = QAccessible::StaticText;
    const int button = QAccessible::Button;
    const int field = QAccessible::EditableText;
    QTest::newRow("LblOldBase") << label << "В какой системе счисления число";
    QTest::newRow("LblNewBase") << label << "В какую систему счисления необходимо перевести число";
    QTest::newRow("LblNum") << label << "Число";
    QTest::newRow("LblResult") << label << "Результат";
    QTest::newRow("BtnConvert") << button << "Перевести";
    // Each field by the label in front of it.
    QTest::newRow("EditOldBase") << field << "В какой системе счисления число";
    QTest::newRow("EditNewBase") << field << "В какую систему счисления необходимо перевести число";
    QTest::newRow("EditNum") << field << "Число";
    QTest::newRow("EditResult") << field << "Результат";
    QTest::newRow("BtnAbout") << button << "О программе";
}

void MainFormTest::screenReaderHearsTheWindowAndWhatEachControlShows() {
    QFETCH(int, role);
    QFETCH(QString, name);
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(form_.get());
    QVERIFY(window != nullptr);
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Radixel"));
    QAccessibleInterface* control =
        QAccessible::queryAccessibleInterface(Control<QWidget>(QTest::currentDataTag()));
    QVERIFY(control != nullptr);
    QCOMPARE(int(control->role()), role);
    QCOMPARE(control->text(QAccessible::Name), name);
    // Checks the tree both ways, since a reader may walk up from a control or down from the
    // window. indexOfChild() returns -1 for an interface that is not a child.
    QCOMPARE(control->parent(), window);
    QVERIFY(window->indexOfChild(control) >= 0);
}

// AddSchemeRows() has to supply both columns the test fetches, scheme and changedWhileShown.
void MainFormTest::textReadsWhateverTheScheme_data() {
    AddSchemeRows();
}

// The labels stay dark on the window's white; the fields and buttons follow the scheme, and
// their text reads on their own backgrounds.
void MainFormTest::textReadsWhateverTheScheme() {
    QFETCH(QPalette, scheme);
    QFETCH(bool, changedWhileShown);
    QApplication::setPalette(scheme);
    // Either the window from init() lives through the change, or a new one starts under the
    // scheme. TearDown() comes first so that the old form is gone before its recorder and watchdog
    // are replaced.
    if (!changedWhileShown) {
        TearDown();
        SetUp();
    }
    QLineEdit* field = Field("EditOldBase");
    // A palette change reaches widgets through events, so the shot has to wait until the field has
    // taken the new colour.
    QTRY_COMPARE(field->palette().color(QPalette::Base), scheme.color(QPalette::Base));
    field->setText(QStringLiteral("16"));
    // Takes the focus away from the field and the button measured below, so no cursor or focus
    // frame is drawn in them.
    Focus(Button("BtnAbout"));
    const QImage shot = form_->grab().toImage();
    // The point (351, 2) is bare window: the controls end at x 347 and the topmost starts at y 8.
    QCOMPARE(shot.pixelColor(form_->width() - 2, 2), QColor(Qt::white));
    for (const char* name : {"LblOldBase", "LblNewBase", "LblNum", "LblResult"}) {
        const double contrast = TextContrast(shot, Control<QLabel>(name)->geometry(), Qt::white);
        QVERIFY2(contrast >= kReadableContrast,
                 qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(name)).arg(contrast)));
    }
    // Inside the frames, where the text is.
    const QRect fieldText = field->geometry().adjusted(4, 4, -4, -4);
    const double fieldContrast = TextContrast(shot, fieldText, scheme.color(QPalette::Base));
    QVERIFY2(fieldContrast >= kReadableContrast, qPrintable(QString::number(fieldContrast)));
    QPushButton* convert = Button("BtnConvert");
    const QRect caption = convert->geometry().adjusted(6, 6, -6, -6);
    // Sampled from the shot, since a style may shade a button differently from the palette. The
    // point, (19, 190), has to stay clear of the centred caption, as its colour serves as the
    // background.
    const QColor buttonColour = shot.pixelColor(caption.topLeft());
    const double buttonContrast = TextContrast(shot, caption, buttonColour);
    QVERIFY2(buttonContrast >= kReadableContrast, qPrintable(QString::number(buttonContrast)));
}

void MainFormTest::restoreFromMinimized() {
    form_->showMinimized();
    QTRY_VERIFY(form_->isMinimized());
    form_->WMRestoreApp();
    QTRY_VERIFY(!form_->isMinimized());
    QVERIFY(form_->isVisible());
    // Minimizing and restoring must not disturb the fixed size.
    QCOMPARE(form_->size(), QSize(353, 223));
}

void MainFormTest::restoreActivatesTheWindow() {
    QWidget other;
    other.show();
    other.activateWindow();
    // Without this wait the form might still be active, and the last activation check would pass
    // even if WMRestoreApp() did nothing.
    QVERIFY(QTest::qWaitForWindowActive(&other));
    form_->WMRestoreApp();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    // A stay-on-top hint left set after the window is brought forward would keep it above other
    // windows for good.
    QVERIFY(!form_->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

int main(int argc, char* argv[]) {
    return radixel::RunWindowTest<MainFormTest>(argc, argv);
}

#include "mainform_test.moc"
