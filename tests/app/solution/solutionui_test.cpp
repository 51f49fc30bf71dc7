// The explanation of the result in the main window: the result field's tooltip, the entry in
// its context menu, F1, and the "Решение" window they open, which stays open beside the main
// window, follows each conversion and is cleared when a field changes; while there is no
// solution, the tooltip, the entry and the window say when it comes. Run
// under two locales: the decimal values in the steps use the locale's separator.
#include "app/solution/sheetwidget.h"
#include "app/solution/solutionform.h"
#include "mainformfixture.h"

#include <QClipboard>
#include <QLocale>
#include <QMimeData>
#include <QToolButton>

using namespace radixel;

class SolutionUiTest : public QObject, protected MainFormFixture {
    Q_OBJECT

private slots:
    void init() { SetUp(); }
    void cleanup() { TearDown(); }

    void resultTooltip_data();
    void resultTooltip();
    void solutionEntryInTheResultMenu();
    void f1OpensTheSolution_data();
    void f1OpensTheSolution();
    void buttonInTheResultFieldOpensTheSolution();
    void solutionWindowCopiesAndClosesOnEsc();
    void opensBesideTheMainWindowEveryTime();
    void mainWindowTakesInputWhileTheSolutionIsOpen();
    void longResultIsDrawnInLines();
    void editForgetsTheExplanation_data();
    void editForgetsTheExplanation();
    void newConversionReplacesTheExplanation();

private:
    static QAction* SolutionEntry(const QMenu& menu) {
        for (QAction* action : menu.actions()) {
            if (action->text().startsWith(u"Показать решение…")) {
                return action;
            }
        }
        return nullptr;
    }
    // The entry and the tooltip with no solution for the result shown.
    static void VerifySolutionLater(QAction& entry, const QLineEdit& result) {
        QVERIFY(!entry.isEnabled());
        QCOMPARE(entry.text(), QStringLiteral("Показать решение… (появится после перевода)"));
        QCOMPARE(result.toolTip(), QStringLiteral("Решение появится после перевода"));
    }
    // The "Решение" window once opened; it lives as long as the main window.
    TSolutionForm* SolutionWindow() const { return form_->findChild<TSolutionForm*>(); }
    bool SolutionShown() const {
        const TSolutionForm* window = SolutionWindow();
        return window != nullptr && window->isVisible();
    }
    QString ShownSteps() const { return SolutionWindow()->Sheet().Text(); }
    // The same with the no-break spaces the sheet keeps before its dashes and signs as spaces.
    QString SpacedSteps() const { return ShownSteps().replace(QChar(0xA0), u' '); }
    // The result's tooltip: the summary, then the key that opens the solution.
    static QString WithKeyHint(const QString& summary) {
        return summary + QStringLiteral("\nF1 — показать решение");
    }
    // The button inside the result field that opens the solution.
    QToolButton* SolutionButton() const {
        QLineEdit* result = Field("EditResult");
        const QList<QAction*> actions = result->actions();
        for (QToolButton* button : result->findChildren<QToolButton*>()) {
            if (actions.contains(button->defaultAction()) &&
                button->defaultAction()->text() == u"Показать решение…") {
                return button;
            }
        }
        return nullptr;
    }
};

void SolutionUiTest::resultTooltip_data() {
    QTest::addColumn<QString>("oldBase");
    QTest::addColumn<QString>("newBase");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("tooltip");
    QTest::newRow("FF") << "16"
                        << "2"
                        << "FF"
                        << "11111111 — точно";
    QTest::newRow("0,1 to base 2") << "10"
                                   << "2"
                                   << "0,1"
                                   << "0,0(0011) — обрезано после 6 цифр, период 0011";
    QTest::newRow("1,7 to base 16") << "10"
                                    << "16"
                                    << "1,7"
                                    << "1,B(3) — обрезано после 6 цифр, период 3";
    QTest::newRow("0,1 from base 3") << "3"
                                     << "10"
                                     << "0,1"
                                     << "0,(3) — округлено до 15 значащих цифр, период 3";
}

void SolutionUiTest::resultTooltip() {
    QFETCH(QString, oldBase);
    QFETCH(QString, newBase);
    QFETCH(QString, number);
    QFETCH(QString, tooltip);
    if (newBase == u"10") {
        // The number's separator is the decimal writer's; the wording keeps its comma.
        tooltip.replace(tooltip.indexOf(u','), 1, QLocale::system().decimalPoint());
    }
    QLineEdit* result = Field("EditResult");
    QCOMPARE(result->toolTip(), QStringLiteral("Решение появится после перевода"));
    Convert(oldBase, newBase, number);
    VerifyBoxes(Expect::Nothing);
    QCOMPARE(result->toolTip(), WithKeyHint(tooltip));
}

void SolutionUiTest::solutionEntryInTheResultMenu() {
    const int standardEntries = [] {
        QLineEdit plain;
        const std::unique_ptr<QMenu> menu(plain.createStandardContextMenu());
        return int(menu->actions().size());
    }();

    // Before the first conversion the entry is there, but off.
    QMenu* menu = OpenResultMenu();
    QVERIFY(menu != nullptr);
    // A separator, the entry and the one that checks a typed answer.
    QCOMPARE(int(menu->actions().size()), standardEntries + 3);
    QAction* entry = SolutionEntry(*menu);
    QVERIFY(entry != nullptr);
    VerifySolutionLater(*entry, *Field("EditResult"));
    QCOMPARE(entry->shortcut(), QKeySequence(Qt::Key_F1));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
    Settle();
    menu->close();
    QVERIFY(!SolutionShown());

    Convert(QStringLiteral("16"), QStringLiteral("2"), QStringLiteral("FF"));
    menu = OpenResultMenu();
    QVERIFY(menu != nullptr);
    entry = SolutionEntry(*menu);
    QVERIFY(entry != nullptr);
    QVERIFY(entry->isEnabled());
    QCOMPARE(entry->text(), QStringLiteral("Показать решение…"));
    // Clicked as a person would: the menu closes, then the window opens beside the main one.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
    QTRY_VERIFY(SolutionShown());
    QCOMPARE(SolutionWindow()->parentWidget(), form_.get());
    QCOMPARE(SolutionWindow()->windowTitle(), QStringLiteral("Решение"));
    const QString steps = SpacedSteps();
    QVERIFY2(steps.contains(QStringLiteral("1. Из 16 в 2: каждая цифра — 4 двоичные цифры")),
             qPrintable(steps));
    QVERIFY(steps.contains(QStringLiteral("\n  FF₁₆ = 11111111₂\n")));
    QVERIFY(steps.contains(QStringLiteral("\n  Точная запись: 11111111₂.\n  Ответ точный.\n")));
    QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);
    QCOMPARE(Field("EditResult")->text(), QStringLiteral("11111111"));
    VerifyBoxes(Expect::Nothing);
}

void SolutionUiTest::f1OpensTheSolution_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("converted");
    QTest::addColumn<bool>("opens");
    // F1 belongs to the whole window: every field, and the buttons too.
    QTest::newRow("result field") << "EditResult" << true << true;
    QTest::newRow("number field") << "EditNum" << true << true;
    QTest::newRow("source base") << "EditOldBase" << true << true;
    QTest::newRow("target base") << "EditNewBase" << true << true;
    QTest::newRow("Convert") << "BtnConvert" << true << true;
    QTest::newRow("result field before a conversion") << "EditResult" << false << false;
    QTest::newRow("number field before a conversion") << "EditNum" << false << false;
}

void SolutionUiTest::f1OpensTheSolution() {
    QFETCH(QString, field);
    QFETCH(bool, converted);
    QFETCH(bool, opens);
    if (converted) {
        Convert(QStringLiteral("10"), QStringLiteral("2"), QStringLiteral("12,25"));
    }
    QWidget* edit = Control<QWidget>(field.toLatin1().constData());
    Focus(edit);
    QTest::keyClick(edit, Qt::Key_F1);
    Settle();
    if (!opens) {
        QVERIFY(!SolutionShown());
        VerifyBoxes(Expect::Nothing);
        return;
    }
    QTRY_VERIFY(SolutionShown());
    // The steps of the very conversion shown: the ladder of divisions, the column of products
    // and the answer, the decimal number as typed, with its comma whatever the locale's point.
    const QString answer = QStringLiteral("\n  12,25₁₀ = 1100,01₂\n");
    const QString steps = SpacedSteps();
    QVERIFY2(steps.contains(QStringLiteral("1. Целая часть: деление на 2 уголком\n")),
             qPrintable(steps));
    QVERIFY(steps.contains(QStringLiteral("\n2. Дробная часть: умножение на 2 столбиком\n")));
    QVERIFY2(steps.contains(answer), qPrintable(steps));
    QVERIFY(steps.contains(QStringLiteral("\n  Точная запись: 1100,01₂.\n  Ответ точный.\n")));
    // Drawn, not just written: the ladder's rules and the arrow that reads the remainders.
    const sheetview::Layout& drawn = SolutionWindow()->Sheet().ScreenLayout();
    QVERIFY(!drawn.rules.empty());
    QVERIFY(!drawn.arrows.empty());
    // The main window keeps its focus where it was.
    QCOMPARE(form_->focusWidget(), edit);
    VerifyBoxes(Expect::Nothing);
}

// Inside the field, at its end, and only while there is a solution; the field keeps its place.
void SolutionUiTest::buttonInTheResultFieldOpensTheSolution() {
    QLineEdit* result = Field("EditResult");
    const QRect fieldPlace = result->geometry();
    QToolButton* button = SolutionButton();
    QVERIFY(button != nullptr);
    QVERIFY(!button->isVisible());
    Convert(QStringLiteral("10"), QStringLiteral("2"), QStringLiteral("25,375"));
    QTRY_VERIFY(button->isVisible());
    QCOMPARE(result->geometry(), fieldPlace);
    QVERIFY(result->rect().contains(button->geometry()));
    QVERIFY(button->geometry().left() > result->width() / 2);
    QVERIFY(!button->icon().isNull());
    QVERIFY2(button->toolTip().contains(u"F1"), qPrintable(button->toolTip()));
    QVERIFY(result->toolTip().contains(u"F1"));
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_VERIFY(SolutionShown());
    QVERIFY(ShownSteps().contains(QStringLiteral("11001,011")));
    // An edit leaves the result without its solution, and the button goes with it.
    result->setFocus();
    result->end(false);
    QTest::keyClick(result, Qt::Key_Backspace);
    QVERIFY(!button->isVisible());
    QCOMPARE(result->geometry(), fieldPlace);
    VerifyBoxes(Expect::Nothing);
}

void SolutionUiTest::solutionWindowCopiesAndClosesOnEsc() {
    Convert(QStringLiteral("10"), QStringLiteral("2"), QStringLiteral("0,1"));
    QGuiApplication::clipboard()->clear();
    QLineEdit* result = Field("EditResult");
    Focus(result);
    QTest::keyClick(result, Qt::Key_F1);
    QTRY_VERIFY(SolutionShown());
    TSolutionForm* window = SolutionWindow();
    const QString shown = ShownSteps();
    QVERIFY2(SpacedSteps().contains(QStringLiteral("Точная запись: 0,0(0011)₂.\n")),
             qPrintable(shown));
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("BtnCopy")), Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), shown);
    QVERIFY(QGuiApplication::clipboard()->mimeData()->hasFormat(QStringLiteral("image/png")));
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    QTest::keyClick(window->focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!window->isVisible());
    // F1 brings the same window back, with the same steps.
    QTest::keyClick(result, Qt::Key_F1);
    QTRY_VERIFY(SolutionShown());
    QCOMPARE(SolutionWindow(), window);
    QCOMPARE(ShownSteps(), shown);
    QCOMPARE(result->text(), QStringLiteral("0,000110"));
    VerifyBoxes(Expect::Nothing);
}

// Each time it opens, wherever the main window is now, and whatever the screen's scale: the
// whole main window stays in sight.
void SolutionUiTest::opensBesideTheMainWindowEveryTime() {
    Convert(QStringLiteral("10"), QStringLiteral("2"), QStringLiteral("25,375"));
    const QRect area = form_->screen()->availableGeometry();
    const auto verifyBeside = [&](const char* where) {
        QTRY_VERIFY(SolutionShown());
        const QRect solution = SolutionWindow()->frameGeometry();
        const QRect main = form_->frameGeometry();
        const QString shown = QStringLiteral("%1: %2,%3 %4×%5 and the main window %6,%7 %8×%9")
                                  .arg(QLatin1StringView(where))
                                  .arg(solution.x())
                                  .arg(solution.y())
                                  .arg(solution.width())
                                  .arg(solution.height())
                                  .arg(main.x())
                                  .arg(main.y())
                                  .arg(main.width())
                                  .arg(main.height());
        QVERIFY2(!solution.intersects(main), qPrintable(shown));
        QVERIFY2(area.contains(solution), qPrintable(shown));
    };
    QTest::keyClick(Field("EditNum"), Qt::Key_F1);
    verifyBeside("first");
    SolutionWindow()->close();
    QTRY_VERIFY(!SolutionShown());
    // The main window moved to the screen's left edge, then to its top: opened again each
    // time, the solution follows it.
    for (const QPoint to : {QPoint(area.left(), form_->y()), QPoint(form_->x(), area.top())}) {
        form_->move(to);
        QTRY_COMPARE(form_->pos(), to);
        QTest::keyClick(Field("EditNum"), Qt::Key_F1);
        verifyBeside("moved");
        SolutionWindow()->close();
        QTRY_VERIFY(!SolutionShown());
    }
    VerifyBoxes(Expect::Nothing);
}

// Not modal: with the window open, the main window converts as ever and the window follows.
void SolutionUiTest::mainWindowTakesInputWhileTheSolutionIsOpen() {
    Convert(QStringLiteral("10"), QStringLiteral("2"), QStringLiteral("5"));
    QLineEdit* result = Field("EditResult");
    Focus(result);
    QTest::keyClick(result, Qt::Key_F1);
    QTRY_VERIFY(SolutionShown());
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QLineEdit* number = Field("EditNum");
    Focus(number);
    number->selectAll();
    QTest::keyClicks(number, QStringLiteral("6"));
    QCOMPARE(number->text(), QStringLiteral("6"));
    QVERIFY(!SolutionWindow()->Sheet().HasSheet());
    QTest::mouseClick(Button("BtnConvert"), Qt::LeftButton);
    QCOMPARE(result->text(), QStringLiteral("110"));
    QVERIFY(SolutionShown());
    QVERIFY(SolutionWindow()->Sheet().HasSheet());
    QVERIFY(SpacedSteps().contains(QStringLiteral("6₁₀ = 110₂\n")));
    VerifyBoxes(Expect::Nothing);
    // Closing the main window takes it along: no window is left to keep the program running.
    form_->close();
    QVERIFY(!SolutionShown());
}

// The digits of a long result are drawn in lines of a readable width; the text keeps them whole.
void SolutionUiTest::longResultIsDrawnInLines() {
    const QString digits(5000, u'1');
    Convert(QStringLiteral("2"), QStringLiteral("2"), digits);
    QLineEdit* result = Field("EditResult");
    Focus(result);
    QTest::keyClick(result, Qt::Key_F1);
    QTRY_VERIFY(SolutionShown());
    QVERIFY(ShownSteps().contains(digits));
    const sheetview::Layout& layout = SolutionWindow()->Sheet().ScreenLayout();
    const qreal digitWidth = QFontMetricsF(layout.body).horizontalAdvance(u'1');
    QVERIFY2(layout.size.width() < 200 * digitWidth,
             qPrintable(QString::number(layout.size.width())));
    VerifyBoxes(Expect::Nothing);
}

void SolutionUiTest::editForgetsTheExplanation_data() {
    QTest::addColumn<QString>("field");
    QTest::newRow("EditOldBase") << "EditOldBase";
    QTest::newRow("EditNewBase") << "EditNewBase";
    QTest::newRow("EditNum") << "EditNum";
    QTest::newRow("EditResult") << "EditResult";
}

void SolutionUiTest::editForgetsTheExplanation() {
    QFETCH(QString, field);
    // One-digit bases: a field emptied by the edit passes its exit check.
    Convert(QStringLiteral("8"), QStringLiteral("2"), QStringLiteral("17"));
    QLineEdit* result = Field("EditResult");
    QCOMPARE(result->toolTip(), WithKeyHint(QStringLiteral("1111 — точно")));
    Focus(result);
    QTest::keyClick(result, Qt::Key_F1);
    QTRY_VERIFY(SolutionShown());
    QVERIFY(SolutionWindow()->Sheet().HasSheet());

    QLineEdit* edit = Field(field.toLatin1().constData());
    Focus(edit);
    edit->end(false);
    QTest::keyClick(edit, Qt::Key_Backspace);
    // Still open, now with the hint, and nothing to copy, save or print.
    QVERIFY(SolutionShown());
    QVERIFY(!SolutionWindow()->Sheet().HasSheet());
    QCOMPARE(ShownSteps(), QStringLiteral("Решение появится после перевода"));
    QVERIFY(!SolutionWindow()->findChild<QPushButton*>(QStringLiteral("BtnSave"))->isEnabled());
    Focus(result);
    QTest::keyClick(result, Qt::Key_F1);
    Settle();
    QVERIFY(!SolutionWindow()->Sheet().HasSheet());
    QMenu* menu = OpenResultMenu();
    QVERIFY(menu != nullptr);
    QVERIFY(SolutionEntry(*menu) != nullptr);
    VerifySolutionLater(*SolutionEntry(*menu), *result);
    menu->close();
    VerifyBoxes(Expect::Nothing);
}

void SolutionUiTest::newConversionReplacesTheExplanation() {
    QLineEdit* result = Field("EditResult");
    Convert(QStringLiteral("16"), QStringLiteral("2"), QStringLiteral("FF"));
    Focus(result);
    QTest::keyClick(result, Qt::Key_F1);
    QTRY_VERIFY(SolutionShown());
    QVERIFY(ShownSteps().contains(QStringLiteral("11111111")));
    // Saved and printed copies are offered under the task's name.
    QCOMPARE(SolutionWindow()->DocumentName(), QStringLiteral("FF из 16 в 2"));
    // The open window is redrawn by the next conversion.
    Convert(QStringLiteral("16"), QStringLiteral("2"), QStringLiteral("3"));
    QCOMPARE(SolutionWindow()->DocumentName(), QStringLiteral("3 из 16 в 2"));
    QCOMPARE(result->toolTip(), WithKeyHint(QStringLiteral("11 — точно")));
    QVERIFY2(SpacedSteps().contains(QStringLiteral("3₁₆ = 11₂\n")), qPrintable(ShownSteps()));
    QVERIFY(!ShownSteps().contains(QStringLiteral("11111111")));

    // A refused conversion leaves none behind.
    Field("EditNum")->clear();
    QTest::mouseClick(Button("BtnConvert"), Qt::LeftButton);
    Settle();
    VerifyBoxes(Expect::Missing);
    QCOMPARE(result->text(), QStringLiteral("11"));
    QCOMPARE(result->toolTip(), QStringLiteral("Решение появится после перевода"));
    QVERIFY(!SolutionWindow()->Sheet().HasSheet());
}

int main(int argc, char* argv[]) {
    return radixel::RunWindowTest<SolutionUiTest>(argc, argv);
}

#include "solutionui_test.moc"
