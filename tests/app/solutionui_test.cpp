// The explanation of the result in the main window: the result field's tooltip, the entry in
// its context menu, F1, and the "Решение" window they open, kept until a field changes; while
// there is none, the tooltip and the entry say when it comes. Run
// under two locales: the decimal values in the steps use the locale's separator.
#include "mainformfixture.h"

#include <QClipboard>
#include <QLocale>
#include <QPlainTextEdit>

using namespace radixel;

// Checks that the explanation follows the last conversion in step with the result field. Each test
// converts through the fixture, then reaches the solution by tooltip, context menu or F1. The
// tests share one device: an answer given to the watchdog reads the text of a "Решение" window and
// closes it, so a list of noted texts doubles as a count of windows opened. That answer has to be
// in place before the step that may open a window, because the watchdog fails a test on a modal
// window it was not told to expect.
class SolutionUiTest : public QObject, protected MainFormFixture {
    Q_OBJECT

private slots:
    // Qt Test runs init() and cleanup() around each data row as well as each plain test, so no row
    // sees a solution left by the row before it.
    void init() { SetUp(); }
    void cleanup() { TearDown(); }

    void resultTooltip_data();
    void resultTooltip();
    void solutionEntryInTheResultMenu();
    void f1OpensTheSolution_data();
    void f1OpensTheSolution();
    void solutionWindowCopiesAndClosesOnEsc();
    void editForgetsTheExplanation_data();
    void editForgetsTheExplanation();
    void newConversionReplacesTheExplanation();

private:
    // Found by the start of its text, because the disabled entry carries a longer text than the
    // enabled one. Gives nullptr when the menu has no such entry, so callers check the result
    // before using it.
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
        // A failed check leaves only this helper, not the test that called it: the failure is
        // recorded and the caller goes on with its next line.
        QVERIFY(!entry.isEnabled());
        QCOMPARE(entry.text(), QStringLiteral("Показать решение… (появится после перевода)"));
        QCOMPARE(result.toolTip(), QStringLiteral("Решение появится после перевода"));
    }
    // Notes the steps of every "Решение" window opened from here on, and closes it.
    void ExpectSolutionWindow(QStringList& steps) {
        // The answer keeps a reference to the caller's list, so the list must live as long as
        // windows can still open. If a check in the answer fails, it returns before closing the
        // window; the watchdog then closes it and reports that too.
        watchdog_->Expect("radixel::TSolutionForm", [&steps](QWidget& window) {
            QCOMPARE(window.windowTitle(), QStringLiteral("Решение"));
            auto* memo = window.findChild<QPlainTextEdit*>(QStringLiteral("MemoSolution"));
            QVERIFY(memo != nullptr);
            steps << memo->toPlainText();
            ModalWatchdog::Close(window);
        });
    }
};

void SolutionUiTest::resultTooltip_data() {
    QTest::addColumn<QString>("oldBase");
    QTest::addColumn<QString>("newBase");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("tooltip");
    // FF is 255, eight ones in base 2. The result is exact, so the tooltip has neither a digit
    // count nor a period.
    QTest::newRow("FF") << "16"
                        << "2"
                        << "FF"
                        << "11111111 — точно";
    // Doubling 0,1 gives the digits 0, 0, 0, 1, 1, 0 and the fraction 0,2 comes back after the
    // fifth step. The field shows those six digits, while the tooltip writes the exact value with
    // its period.
    QTest::newRow("0,1 to base 2") << "10"
                                   << "2"
                                   << "0,1"
                                   << "0,0(0011) — обрезано после 6 знаков, период 0011";
    // 0,7 · 16 = 11,2 gives B, then 0,2 · 16 = 3,2 gives 3 and leaves 0,2 again, so 3 repeats for
    // ever.
    QTest::newRow("1,7 to base 16") << "10"
                                    << "16"
                                    << "1,7"
                                    << "1,B(3) — обрезано после 6 знаков, период 3";
    // 0,1 in base 3 is one third. A decimal result is rounded to 15 significant digits, where the
    // other bases are cut after 6 places.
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
    // Checked before the conversion, so that the later comparison shows a change and not a text
    // that was there from the start.
    QCOMPARE(result->toolTip(), QStringLiteral("Решение появится после перевода"));
    Convert(oldBase, newBase, number);
    VerifyBoxes(Expect::Nothing);
    QCOMPARE(result->toolTip(), tooltip);
}

// Follows one menu entry through both of its states: off before a conversion, and on after it,
// when a click opens the window with the steps.
void SolutionUiTest::solutionEntryInTheResultMenu() {
    QStringList steps;
    // Set up before the first click, so that a window wrongly opened by the disabled entry would
    // be counted in steps and fail the size check below.
    ExpectSolutionWindow(steps);
    // Counts the entries Qt gives a plain line edit, so the check holds whatever number this Qt
    // version has. The caller owns the menu that createStandardContextMenu() returns, hence the
    // unique_ptr.
    const int standardEntries = [] {
        QLineEdit plain;
        const std::unique_ptr<QMenu> menu(plain.createStandardContextMenu());
        return int(menu->actions().size());
    }();

    // Before the first conversion the entry is there, but off.
    QMenu* menu = OpenResultMenu();
    QVERIFY(menu != nullptr);
    QCOMPARE(int(menu->actions().size()), standardEntries + 2); // a separator and the entry
    QAction* entry = SolutionEntry(*menu);
    QVERIFY(entry != nullptr);
    VerifySolutionLater(*entry, *Field("EditResult"));
    // F1 must stand beside the entry, since the menu is where a user would learn of the key.
    QCOMPARE(entry->shortcut(), QKeySequence(Qt::Key_F1));
    // A click on the disabled entry must open nothing; the count of steps is compared with 0 after
    // the menu is closed.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
    Settle();
    menu->close();
    QCOMPARE(steps.size(), 0);

    Convert(QStringLiteral("16"), QStringLiteral("2"), QStringLiteral("FF"));
    // The menu is opened anew and the entry looked up again, since both pointers belong to the
    // menu closed above.
    menu = OpenResultMenu();
    QVERIFY(menu != nullptr);
    entry = SolutionEntry(*menu);
    QVERIFY(entry != nullptr);
    QVERIFY(entry->isEnabled());
    QCOMPARE(entry->text(), QStringLiteral("Показать решение…"));
    // Clicked as a person would: the menu closes, then the window opens over the main one.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
    // The watchdog looks for modal windows on a 20 ms timer, so the text arrives some time after
    // the click and the check has to wait for it.
    QTRY_COMPARE(steps.size(), 1);
    // The window's parent must be the main form, which keeps it above that form and blocks input
    // to it.
    QCOMPARE(watchdog_->seenOwners.back(), form_.get());
    QVERIFY(steps.front().startsWith(QStringLiteral(
        "Перевод числа FF из системы счисления с основанием 16 в систему с основанием 2.\n")));
    // FF is 255, and the ladder's first step is 255 = 2 · 127 + 1. The line breaks on both sides
    // make sure a whole line matches.
    QVERIFY(steps.front().contains(QStringLiteral("\n   255 : 2 = 127, остаток 1\n")));
    QVERIFY(steps.front().endsWith(QStringLiteral("\nРезультат: 11111111\n"
                                                  "Точная запись: 11111111\n"
                                                  "Результат точный.\n")));
    QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);
    QCOMPARE(Field("EditResult")->text(), QStringLiteral("11111111"));
    VerifyBoxes(Expect::Nothing);
}

void SolutionUiTest::f1OpensTheSolution_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("converted");
    QTest::addColumn<bool>("opens");
    // Three rows separate the two conditions F1 depends on: the focus in the result field, and a
    // solution to show. Only the row with both opens the window.
    QTest::newRow("result field") << "EditResult" << true << true;
    QTest::newRow("result field before a conversion") << "EditResult" << false << false;
    QTest::newRow("number field") << "EditNum" << true << false;
}

void SolutionUiTest::f1OpensTheSolution() {
    QFETCH(QString, field);
    QFETCH(bool, converted);
    QFETCH(bool, opens);
    QStringList steps;
    ExpectSolutionWindow(steps);
    if (converted) {
        Convert(QStringLiteral("10"), QStringLiteral("2"), QStringLiteral("12,25"));
    }
    // The Latin-1 copy is a temporary that lives to the end of this statement, long enough for the
    // lookup by name.
    QLineEdit* edit = Field(field.toLatin1().constData());
    Focus(edit);
    QTest::keyClick(edit, Qt::Key_F1);
    Settle();
    // A press of F1 that has nothing to show must be silent: no window and no message box either.
    if (!opens) {
        QCOMPARE(steps.size(), 0);
        VerifyBoxes(Expect::Nothing);
        return;
    }
    QTRY_COMPARE(steps.size(), 1);
    // The steps of the very conversion shown; the decimal reader's values with the locale's
    // separator (§ below), the base-2 digits with the ",".
    QString expected = QStringLiteral(
        "Перевод числа 12,25 из системы счисления с основанием 10 в систему с основанием 2.\n"
        "1. Число записано в десятичной системе, его значение 12§25.\n"
        "2. Целая часть 12: делим на основание 2, пока частное не станет равным 0. Остатки — "
        "цифры целой части.\n"
        "   12 : 2 = 6, остаток 0\n"
        "   6 : 2 = 3, остаток 0\n"
        "   3 : 2 = 1, остаток 1\n"
        "   1 : 2 = 0, остаток 1\n"
        "   Остатки читаем от последнего к первому: 1100\n"
        "3. Дробная часть 0§25: умножаем дробную часть на основание 2. Целая часть произведения — "
        "очередная цифра после запятой, дробная часть идёт в следующий шаг.\n"
        "   0§25 · 2 = 0§5 → цифра 0\n"
        "   0§5 · 2 = 1 → цифра 1\n"
        "   Дробная часть стала равна 0: перевод закончен.\n"
        "   Цифры после запятой по порядку: 01\n"
        "Результат: 1100,01\n"
        "Точная запись: 1100,01\n"
        "   Дробь конечная: 2 знака после запятой.\n"
        "Результат точный.\n");
    // Only the § marks take the locale's separator. The commas written out in the text, as in
    // 12,25 and 1100,01, stay commas under both locales.
    expected.replace(u'§', QLocale::system().decimalPoint());
    QCOMPARE(steps.front(), expected);
    // Closed, the window gives the focus back to the field.
    QCOMPARE(form_->focusWidget(), edit);
    VerifyBoxes(Expect::Nothing);
}

void SolutionUiTest::solutionWindowCopiesAndClosesOnEsc() {
    Convert(QStringLiteral("10"), QStringLiteral("2"), QStringLiteral("0,1"));
    QString shown;
    bool closedByEsc = false;
    // This test gives an answer of its own in place of ExpectSolutionWindow(), because it has to
    // press the window's buttons and keys while the window is still open.
    watchdog_->Expect("radixel::TSolutionForm", [&](QWidget& window) {
        shown = window.findChild<QPlainTextEdit*>(QStringLiteral("MemoSolution"))->toPlainText();
        QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("BtnCopy")),
                          Qt::LeftButton);
        // Esc goes to whichever widget has the focus after the copy, so a button or memo that
        // swallowed the key would show here.
        QTest::keyClick(window.focusWidget(), Qt::Key_Escape);
        // Noted inside the answer, because afterwards the watchdog closes a window that stayed
        // open and the difference could no longer be seen.
        closedByEsc = !window.isVisible();
    });
    // Emptied before the window opens, so that the text compared below can only come from the copy
    // button.
    QGuiApplication::clipboard()->clear();
    QLineEdit* result = Field("EditResult");
    Focus(result);
    QTest::keyClick(result, Qt::Key_F1);
    // The watchdog notes the window just before it calls the answer, in the same timer call. Once
    // this wait ends, shown and closedByEsc have their values.
    QTRY_COMPARE(watchdog_->seen.size(), qsizetype(1));
    QVERIFY(closedByEsc);
    QVERIFY(shown.contains(QStringLiteral("Точная запись: 0,0(0011)\n")));
    QCOMPARE(QGuiApplication::clipboard()->text(), shown);
    // Closed, it is gone, and the window is as it was.
    QTRY_VERIFY(form_->findChildren<QDialog*>().isEmpty());
    QCOMPARE(result->text(), QStringLiteral("0,000110"));
    VerifyBoxes(Expect::Nothing);
}

// One row for each of the four fields, the result field included: editing the result by hand also
// parts it from its explanation.
void SolutionUiTest::editForgetsTheExplanation_data() {
    QTest::addColumn<QString>("field");
    QTest::newRow("EditOldBase") << "EditOldBase";
    QTest::newRow("EditNewBase") << "EditNewBase";
    QTest::newRow("EditNum") << "EditNum";
    QTest::newRow("EditResult") << "EditResult";
}

void SolutionUiTest::editForgetsTheExplanation() {
    QFETCH(QString, field);
    QStringList steps;
    ExpectSolutionWindow(steps);
    // One-digit bases: a field emptied by the edit passes its exit check.
    Convert(QStringLiteral("8"), QStringLiteral("2"), QStringLiteral("17"));
    // 17 in base 8 is 15, which is 1111 in base 2.
    QLineEdit* result = Field("EditResult");
    QCOMPARE(result->toolTip(), QStringLiteral("1111 — точно"));

    QLineEdit* edit = Field(field.toLatin1().constData());
    Focus(edit);
    // Moves the cursor to the end without selecting, so that Backspace takes just the last
    // character: 17 becomes 1, and a one-digit base becomes empty.
    edit->end(false);
    QTest::keyClick(edit, Qt::Key_Backspace);
    Focus(result);
    QTest::keyClick(result, Qt::Key_F1);
    Settle();
    QCOMPARE(steps.size(), 0);
    QMenu* menu = OpenResultMenu();
    QVERIFY(menu != nullptr);
    QVERIFY(SolutionEntry(*menu) != nullptr);
    VerifySolutionLater(*SolutionEntry(*menu), *result);
    menu->close();
    VerifyBoxes(Expect::Nothing);
}

void SolutionUiTest::newConversionReplacesTheExplanation() {
    QStringList steps;
    ExpectSolutionWindow(steps);
    QLineEdit* result = Field("EditResult");
    Convert(QStringLiteral("16"), QStringLiteral("2"), QStringLiteral("FF"));
    Convert(QStringLiteral("16"), QStringLiteral("2"), QStringLiteral("3"));
    // The second conversion turns 3 into 11, a result that the first one's 11111111 also contains.
    // The check for the absent longer text below is what tells the two apart.
    QCOMPARE(result->toolTip(), QStringLiteral("11 — точно"));
    Focus(result);
    QTest::keyClick(result, Qt::Key_F1);
    QTRY_COMPARE(steps.size(), 1);
    QVERIFY(steps.back().contains(QStringLiteral("Результат: 11\n")));
    QVERIFY(!steps.back().contains(QStringLiteral("11111111")));

    // A refused conversion leaves none behind.
    Field("EditNum")->clear();
    QTest::mouseClick(Button("BtnConvert"), Qt::LeftButton);
    Settle();
    VerifyBoxes(Expect::Missing);
    // The refused conversion leaves the old result in its field but not its explanation, so the
    // two part here.
    QCOMPARE(result->text(), QStringLiteral("11"));
    QCOMPARE(result->toolTip(), QStringLiteral("Решение появится после перевода"));
    Focus(result);
    QTest::keyClick(result, Qt::Key_F1);
    Settle();
    // Still the one window from before: F1 after the refused conversion opened none.
    QCOMPARE(steps.size(), 1);
}

int main(int argc, char* argv[]) {
    // Sets up the application with its texts and fonts, then runs the class; the exit status comes
    // from Qt Test.
    return radixel::RunWindowTest<SolutionUiTest>(argc, argv);
}

#include "solutionui_test.moc"
