// A student's own answer typed into the result field and checked: the entry of the field's menu
// and its key, the field's button while it holds a typed answer, and the verdict above the sheet
// of the "Решение" window with the wrong step marked; no box, and the answer stays in the field.
#include "app/solution/sheetlayout.h"
#include "app/solution/sheetwidget.h"
#include "app/solution/solutionform.h"
#include "engine/convertcommand.h"
#include "mainformfixture.h"
#include "solution/check/answercheck.h"
#include "solution/sheet/sheetbuilder.h"

#include <QLabel>
#include <QToolButton>
#include <variant>

using namespace radixel;

// Types a task and an answer into the main window as a student would, starts the check from the
// menu, with F2 or with the field's button, and reads the verdict and the sheet from the
// TSolutionForm among the form's children. TypeAnswer() precedes each such check, because only a
// typed answer can be checked and a result written by Convert cannot. The lookup helpers never
// open the window themselves, so a test first triggers the check and then waits for
// SolutionShown(). The last test needs no solution window: it builds a marked sheet and examines
// its layout directly.
class AnswerCheckUiTest : public QObject, protected MainFormFixture {
    Q_OBJECT

private slots:
    void init() { SetUp(); }
    void cleanup() { TearDown(); }

    void entryWaitsForATypedAnswer();
    void checksFromTheMenu_data();
    void checksFromTheMenu();
    void keyAndButtonCheck();
    void resultOfConvertIsNotChecked();
    void editingTheAnswerClearsTheVerdict();
    void missingInputIsReportedAsConvertReportsIt();
    void paintedSheetFramesTheMarkedCells();

private:
    // Matches by prefix because the disabled entry carries a hint in brackets after the same
    // words. Returns null when the menu has no such entry.
    static QAction* CheckEntry(const QMenu& menu) {
        for (QAction* action : menu.actions()) {
            if (action->text().startsWith(u"Проверить ответ")) {
                return action;
            }
        }
        return nullptr;
    }
    // Null while the form has no such child, so it may be dereferenced only once SolutionShown()
    // has held.
    TSolutionForm* SolutionWindow() const { return form_->findChild<TSolutionForm*>(); }
    // A missing window and a hidden one both count as not shown, so the tests hold whether closing
    // hides the window or deletes it.
    bool SolutionShown() const {
        const TSolutionForm* window = SolutionWindow();
        return window != nullptr && window->isVisible();
    }
    // Empty has two meanings, no window shown or a window without a verdict. A test that wants the
    // second has to see the window shown first.
    QString Verdict() const { return SolutionShown() ? SolutionWindow()->Verdict() : QString(); }
    // The visible button inside the result field whose action has this text.
    QToolButton* FieldButton(const QString& text) const {
        QLineEdit* result = Field("EditResult");
        for (QToolButton* button : result->findChildren<QToolButton*>()) {
            // The action's visibility decides, because a line edit can keep the button of a hidden
            // action among its children. Buttons without a default action are passed over.
            if (button->defaultAction() != nullptr && button->defaultAction()->text() == text &&
                button->defaultAction()->isVisible()) {
                return button;
            }
        }
        return nullptr;
    }
    // The task in the input fields and the student's answer typed into the result field.
    void TypeAnswer(const QString& oldBase, const QString& newBase, const QString& number,
                    const QString& answer) {
        Field("EditOldBase")->setText(oldBase);
        Field("EditNewBase")->setText(newBase);
        Field("EditNum")->setText(number);
        QLineEdit* result = Field("EditResult");
        Focus(result);
        // Selecting everything lets the first key replace the old text. The answer goes in by key
        // events because QLineEdit emits textEdited for those and not for setText(), which is
        // enough for the task's fields above.
        result->selectAll();
        Type(result, answer);
        Settle();
    }
    void CheckFromTheMenu() {
        QMenu* menu = OpenResultMenu();
        QVERIFY(menu != nullptr);
        QAction* entry = CheckEntry(*menu);
        QVERIFY(entry != nullptr);
        QVERIFY(entry->isEnabled());
        // Clicks the middle of the entry's rectangle instead of calling trigger(), so the menu
        // itself has to accept the click.
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
        QTRY_VERIFY(SolutionShown());
    }
};

// Reads the same entry twice: over an empty field it is disabled and says what to do, over a typed
// answer it is enabled and the hint is gone.
void AnswerCheckUiTest::entryWaitsForATypedAnswer() {
    QMenu* menu = OpenResultMenu();
    QVERIFY(menu != nullptr);
    QAction* entry = CheckEntry(*menu);
    QVERIFY(entry != nullptr);
    QVERIFY(!entry->isEnabled());
    QCOMPARE(entry->text(), QStringLiteral("Проверить ответ (введите в поле свой ответ)"));
    QCOMPARE(entry->shortcut(), QKeySequence(Qt::Key_F2));
    QVERIFY(entry->isShortcutVisibleInContextMenu());
    menu->close();
    QVERIFY(FieldButton(QStringLiteral("Проверить ответ")) == nullptr);

    TypeAnswer(QStringLiteral("10"), QStringLiteral("2"), QStringLiteral("25"),
               QStringLiteral("11001"));
    // Opened afresh, so that the entry reflects the typed answer; the pointers from the closed
    // menu are not used again.
    menu = OpenResultMenu();
    QVERIFY(menu != nullptr);
    entry = CheckEntry(*menu);
    QVERIFY(entry != nullptr);
    QVERIFY(entry->isEnabled());
    QCOMPARE(entry->text(), QStringLiteral("Проверить ответ"));
    menu->close();
    // The field's one button is the check's now, not the solution's.
    QVERIFY(FieldButton(QStringLiteral("Проверить ответ")) != nullptr);
    QVERIFY(FieldButton(QStringLiteral("Показать решение…")) == nullptr);
}

// The sheet's text puts marked cells in square brackets, so an empty last column means that no
// bracket may occur at all.
void AnswerCheckUiTest::checksFromTheMenu_data() {
    QTest::addColumn<QString>("oldBase");
    QTest::addColumn<QString>("newBase");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("verdict"); // how the verdict begins
    QTest::addColumn<QString>("marked");  // a line of the sheet's text with the marked step
    QTest::newRow("right") << "10"
                           << "2"
                           << "25,375"
                           << "11001,011"
                           << "Верно."
                           << "";
    // Doubling 0,375 gives 0,75, 1,5 and 1,0, so the digits are 0, 1, 1. The answer stops after
    // two, and the mark falls on the third product, 1 and 0.
    QTest::newRow("third fraction digit missing")
        << "10"
        << "2"
        << "25,375"
        << "11001,01"
        << "Неверно: нет 3-й цифры после запятой: должна быть 1.\nЭта цифра — целая часть "
           "произведения в строке 3 столбца."
        << "[1]│[0]";
    // Dividing 25 by 2 leaves 1, 0, 0, 1 and the last quotient 1, to be read backwards as 11001.
    // Written down in the order they arise they give 10011.
    QTest::newRow("reversed") << "10"
                              << "2"
                              << "25"
                              << "10011"
                              << "Неверно: цифры целой части записаны в обратном порядке"
                              << "[1] −12";
    // 0,7 in binary begins 0,1011001. Cut to six places it is 0,101100; the seventh digit, 1,
    // tempts one to round up to 0,101101. The mark is on the sixth digit, 0.
    QTest::newRow("rounded up") << "10"
                                << "2"
                                << "0,7"
                                << "0,101101"
                                << "Неверно: последняя цифра после запятой округлена вверх"
                                << "[0]│";
    // 101101 splits into 10 and 1101, which are 2 and D. The answer's small c is read as C in the
    // verdict, yet must stay as typed in the field.
    QTest::newRow("bit group") << "2"
                               << "16"
                               << "101101"
                               << "2c"
                               << "Неверно: группа 1101 заменена цифрой C, а это цифра D"
                               << "[1101]";
    // Text that is no number still gets a verdict in the window instead of an error box, and no
    // step is marked.
    QTest::newRow("not a number") << "10"
                                  << "2"
                                  << "2,5"
                                  << "10,1,0"
                                  << "Это не число: в ответе две запятые"
                                  << "";
}

void AnswerCheckUiTest::checksFromTheMenu() {
    QFETCH(QString, oldBase);
    QFETCH(QString, newBase);
    QFETCH(QString, number);
    QFETCH(QString, answer);
    QFETCH(QString, verdict);
    QFETCH(QString, marked);
    TypeAnswer(oldBase, newBase, number, answer);
    CheckFromTheMenu();
    QVERIFY2(Verdict().startsWith(verdict), qPrintable(Verdict()));
    const QString steps = SolutionWindow()->Sheet().Text();
    if (marked.isEmpty()) {
        QVERIFY2(!steps.contains(u'['), qPrintable(steps));
    } else {
        QVERIFY2(steps.contains(marked), qPrintable(steps));
    }
    // The right answer below, as every solution ends.
    QVERIFY2(steps.contains(u"\n3. Ответ\n") || steps.contains(u"2. Ответ\n") ||
                 steps.contains(u"\n1. Ответ\n"),
             qPrintable(steps));
    // The verdict must be on display in its label, not merely returned by Verdict().
    QVERIFY(SolutionWindow()->findChild<QLabel*>(QStringLiteral("LblVerdict"))->isVisible());
    // The answer stays, and nothing asks to be clicked away.
    QCOMPARE(Field("EditResult")->text(), answer);
    VerifyBoxes(Expect::Nothing);
}

void AnswerCheckUiTest::keyAndButtonCheck() {
    // 1001 is what the remainders of 25 give when read backwards without the last quotient, 1,
    // which should stand in front: 11001.
    TypeAnswer(QStringLiteral("10"), QStringLiteral("2"), QStringLiteral("25"),
               QStringLiteral("1001"));
    QTest::keyClick(Field("EditResult"), Qt::Key_F2);
    QTRY_VERIFY(SolutionShown());
    QVERIFY2(Verdict().startsWith(u"Неверно: пропущено последнее частное"), qPrintable(Verdict()));
    // The window must be gone before the button is tried; otherwise SolutionShown() would hold
    // already and prove nothing about the click.
    SolutionWindow()->close();
    QTRY_VERIFY(!SolutionShown());

    QToolButton* button = FieldButton(QStringLiteral("Проверить ответ"));
    QVERIFY(button != nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_VERIFY(SolutionShown());
    QVERIFY(Verdict().startsWith(u"Неверно: пропущено последнее частное"));
    VerifyBoxes(Expect::Nothing);
}

void AnswerCheckUiTest::resultOfConvertIsNotChecked() {
    // Convert fills the result field by program, so the field's button offers the solution and F2
    // has nothing to check.
    Convert(QStringLiteral("10"), QStringLiteral("2"), QStringLiteral("25"));
    QVERIFY(FieldButton(QStringLiteral("Проверить ответ")) == nullptr);
    QVERIFY(FieldButton(QStringLiteral("Показать решение…")) != nullptr);
    QTest::keyClick(Field("EditResult"), Qt::Key_F2);
    // There is no event to wait for when nothing should happen, so pending events are run before
    // concluding that no window opened.
    Settle();
    QVERIFY(!SolutionShown());
    // F1 still opens the solution, with no verdict over it.
    QTest::keyClick(Field("EditResult"), Qt::Key_F1);
    QTRY_VERIFY(SolutionShown());
    QVERIFY(Verdict().isEmpty());
}

void AnswerCheckUiTest::editingTheAnswerClearsTheVerdict() {
    // 11011 differs from the right 11001 in the fourth digit.
    TypeAnswer(QStringLiteral("10"), QStringLiteral("2"), QStringLiteral("25"),
               QStringLiteral("11011"));
    QTest::keyClick(Field("EditResult"), Qt::Key_F2);
    QTRY_VERIFY(SolutionShown());
    QVERIFY(!Verdict().isEmpty());
    // Back to the main window, as the student goes back to the answer.
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    QLineEdit* result = Field("EditResult");
    // This focus reason does not select the text, so the cursor stays at the end and Backspace
    // removes only the last digit, leaving 1101.
    Focus(result);
    QTest::keyClick(result, Qt::Key_Backspace);
    Settle();
    QVERIFY(Verdict().isEmpty());
    // The sheet goes along with the verdict, so its marks cannot stand beside an answer they no
    // longer describe.
    QVERIFY(!SolutionWindow()->Sheet().HasSheet());
    // And the next check gives the next verdict.
    Type(result, QStringLiteral("0"));
    // The field now holds 11010, wrong in the fourth and the fifth digit against 11001; the
    // verdict names the first of them.
    QTest::keyClick(result, Qt::Key_F2);
    QTRY_VERIFY2(Verdict().startsWith(u"Неверно: неверна 4-я цифра целой части: 1 вместо 0"),
                 qPrintable(Verdict()));
}

void AnswerCheckUiTest::missingInputIsReportedAsConvertReportsIt() {
    // Only the old base is missing: a typed answer does not make up for an incomplete task, and
    // the warning is the one Convert gives.
    TypeAnswer(QString(), QStringLiteral("2"), QStringLiteral("25"), QStringLiteral("11001"));
    QTest::keyClick(Field("EditResult"), Qt::Key_F2);
    Settle();
    VerifyBoxes(Expect::Missing);
    QVERIFY(!SolutionShown());
}

// The painted view frames each marked cell: one frame a cell, round its text.
void AnswerCheckUiTest::paintedSheetFramesTheMarkedCells() {
    const ConvertRequest request{u"10", u"2", u"25,375"};
    const auto checked = CheckAnswer(request, u"11001,01");
    // CheckAnswer() returns a variant, and std::get would throw if it held another alternative.
    QVERIFY(std::holds_alternative<CheckedAnswer>(checked));
    const CheckedAnswer& done = std::get<CheckedAnswer>(checked);
    QVERIFY(done.verdict.mark.has_value());
    const sheet::Sheet marked = sheet::BuildSheet(done.explanation, done.verdict.mark);
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setPixelSize(14);
    const sheetview::Layout layout = sheetview::LayOut(marked, font, 1);
    QCOMPARE(int(layout.marks.size()), 2); // the digit and the fraction left of it
    // Counts pairs of a cell's text and a frame that wholly contains it. With two frames the total
    // must be 2: a frame drawn beside its text lowers it, one reaching over a neighbouring cell
    // raises it.
    int framed = 0;
    for (const sheetview::PlacedText& text : layout.texts) {
        for (const QRectF& mark : layout.marks) {
            if (text.kind == sheetview::PlacedText::Kind::Cell && mark.contains(text.box)) {
                ++framed;
            }
        }
    }
    QCOMPARE(framed, 2);
    // The same explanation built without a mark must give no frames, so the two above come from
    // the mark alone.
    QVERIFY(sheetview::LayOut(sheet::BuildSheet(done.explanation), font, 1).marks.empty());
}

QTEST_MAIN(AnswerCheckUiTest)
#include "answercheckui_test.moc"
