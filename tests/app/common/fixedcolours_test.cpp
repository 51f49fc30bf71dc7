/*
 * Checks that FixSurfaceColour() gives a window and a memo a background that no colour scheme
 * changes, with text that stays readable on it, while a field it is not applied to follows the
 * scheme. The tests build a small TWindow, set the application palette before or after showing it,
 * and measure contrast in a picture of the window. That palette is shared by the whole program, so
 * cleanup() puts back the one that initTestCase() saved.
 */
#include "app/common/fixedcolours.h"
#include "colourschemes.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

using radixel::FixSurfaceColour;
using radixel::Surface;
using namespace radixel::test;

namespace {

// A window as the forms build theirs: labels on the window's own colour, a frameless memo on
// a colour of its own, and a field that is left to the scheme.
struct TWindow {
    QWidget window;
    QLabel* label = new QLabel(QStringLiteral("Число"), &window);
    QPlainTextEdit* memo = new QPlainTextEdit(QStringLiteral("Radixel версия"), &window);
    QLineEdit* field = new QLineEdit(QStringLiteral("12"), &window);

    explicit TWindow(const QColor& background) {
        window.setFixedSize(240, 120);
        label->setGeometry(8, 8, 120, 24);
        memo->setGeometry(8, 40, 220, 30);
        memo->setFrameShape(QFrame::NoFrame);
        memo->setReadOnly(true);
        field->setGeometry(8, 80, 120, 26);
        // The label gets no call of its own and has to read on the window's colour. The memo needs
        // a second call because it paints its own background, and `field` is left out on purpose,
        // as the control that must follow the scheme.
        FixSurfaceColour(window, Surface::Window, background);
        FixSurfaceColour(*memo, Surface::TextArea, background);
    }

    // Measures against the colour in the window's palette; the test of the corner pixel shows that
    // this is also the colour painted.
    double LabelContrast(const QImage& shot) const {
        return TextContrast(shot, label->geometry(), window.palette().color(QPalette::Window));
    }
};

} // namespace

class TFixedColoursTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void textReadsWhateverTheScheme_data();
    void textReadsWhateverTheScheme();
    void fieldsFollowTheScheme();
    void disabledTextGreyedButReadable();

private:
    QPalette light;
};

void TFixedColoursTest::initTestCase() {
    light = QApplication::palette();
}

void TFixedColoursTest::cleanup() {
    QApplication::setPalette(light);
}

void TFixedColoursTest::textReadsWhateverTheScheme_data() {
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QPalette>("scheme");
    QTest::addColumn<bool>("changedWhileShown");
    const QColor white(Qt::white);
    // The reverse case, where dark text would vanish: on this navy black has a contrast of about
    // 1.2, white about 18.
    const QColor navy(0x00, 0x00, 0x60);
    QTest::newRow("white, dark scheme at start") << white << DarkScheme() << false;
    QTest::newRow("white, dark scheme while shown") << white << DarkScheme() << true;
    QTest::newRow("white, high contrast") << white << HighContrastScheme() << false;
    QTest::newRow("white, high contrast while shown") << white << HighContrastScheme() << true;
    QTest::newRow("white, yellow high contrast") << white << HighContrastYellowScheme() << false;
    QTest::newRow("dark background, light scheme") << navy << QApplication::palette() << false;
}

void TFixedColoursTest::textReadsWhateverTheScheme() {
    QFETCH(QColor, background);
    QFETCH(QPalette, scheme);
    QFETCH(bool, changedWhileShown);
    if (!changedWhileShown) {
        QApplication::setPalette(scheme);
    }
    TWindow window(background);
    window.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window.window));
    if (changedWhileShown) {
        QApplication::setPalette(scheme);
    }
    // The change reaches a shown window through its event queue.
    QTRY_COMPARE(window.field->palette().color(QPalette::Base), scheme.color(QPalette::Base));

    const QImage shot = window.window.grab().toImage();
    // The top right corner, clear of the label, which ends at x 127, and of the memo, which starts
    // at y 40.
    QCOMPARE(shot.pixelColor(shot.width() - 2, 2), background);
    QVERIFY2(window.LabelContrast(shot) >= kReadableContrast,
             qPrintable(QString::number(window.LabelContrast(shot))));
    // The memo's own background is the window's, and its text reads on it too.
    const QRect memo = window.memo->geometry();
    QCOMPARE(shot.pixelColor(memo.right() - 2, memo.top() + 2), background);
    const double memoContrast = TextContrast(shot, memo, background);
    QVERIFY2(memoContrast >= kReadableContrast, qPrintable(QString::number(memoContrast)));
}

void TFixedColoursTest::fieldsFollowTheScheme() {
    TWindow window(Qt::white);
    window.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window.window));
    QApplication::setPalette(DarkScheme());
    QTRY_COMPARE(window.field->palette().color(QPalette::Base), DarkScheme().color(QPalette::Base));
    // Copied only after the wait above, when the new scheme has arrived, so the other roles can be
    // compared at once.
    const QPalette field = window.field->palette();
    for (const QPalette::ColorRole role : {QPalette::Text, QPalette::Button, QPalette::ButtonText,
                                           QPalette::Highlight, QPalette::HighlightedText}) {
        QCOMPARE(field.color(role), DarkScheme().color(role));
    }
    // The memo's selection keeps the scheme's pair, which reads on itself.
    QCOMPARE(window.memo->palette().color(QPalette::Highlight),
             DarkScheme().color(QPalette::Highlight));
}

void TFixedColoursTest::disabledTextGreyedButReadable() {
    QApplication::setPalette(DarkScheme());
    TWindow window(Qt::white);
    window.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window.window));
    const double enabled = window.LabelContrast(window.window.grab().toImage());
    window.label->setEnabled(false);
    const double disabled = window.LabelContrast(window.window.grab().toImage());
    // Disabled text has to look weaker and still be visible. With black on white at 21, it has to
    // lie from 3 up to just under 10.5; the dark scheme's own disabled grey would have about 3.9
    // on white.
    QVERIFY2(disabled >= 3.0 && disabled < enabled / 2,
             qPrintable(QStringLiteral("%1 against %2").arg(disabled).arg(enabled)));
}

QTEST_MAIN(TFixedColoursTest)
#include "fixedcolours_test.moc"
