// The checks when a field of the main window is left: what each reports and empties, on every
// way the focus moves within the window and on none other, before the click that moved it,
// and with a real message box opened in the middle of the focus change.
#include "mainformfixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMessageBox>

using namespace radixel;

class ExitChecksTest : public QObject, protected MainFormFixture {
    Q_OBJECT

private slots:
    void init() { SetUp(); }
    void cleanup() { TearDown(); }

    void baseExit_data();
    void baseExit();
    void numberExit_data();
    void numberExit();
    void undoBringsBackTheEmptiedField_data();
    void undoBringsBackTheEmptiedField();
    void retypingTheEmptiedTextIsPlainTyping();
    void exitCheckRunsOnEveryMoveWithinTheWindow_data();
    void exitCheckRunsOnEveryMoveWithinTheWindow();
    void keyboardMoveOntoConvertChecksBeforeSpace_data();
    void keyboardMoveOntoConvertChecksBeforeSpace();
    void enterInAFieldChecksItBeforeConverting_data();
    void enterInAFieldChecksItBeforeConverting();
    void realBoxOpensInTheMiddleOfAFocusChange_data();
    void realBoxOpensInTheMiddleOfAFocusChange();
    void noExitCheckWhenTheWindowOnlyLosesActivation();
    void numberFieldSwitchesTheLayoutOnEntry();
};

void ExitChecksTest::baseExit_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<Expect>("expect");
    QTest::addColumn<QString>("report");
    for (const char* field : {"EditOldBase", "EditNewBase"}) {
        const QString f = QString::fromLatin1(field);
        auto row = [&](const char* text, Expect expect, const QString& report = {}) {
            QTest::addRow("%s %s", field, text) << f << QString::fromUtf8(text) << expect << report;
        };
        row("17", Expect::BaseError);
        row("258", Expect::BaseError);
        row("0", Expect::BaseError);
        row("1", Expect::BaseError);
        row("16", Expect::Nothing);
        row("016", Expect::Nothing);
        row("2", Expect::Nothing);
        row("", Expect::Nothing);
        row("1,5", Expect::Report, QStringLiteral("''1,5'' is not a valid integer value."));
        row("99999999999", Expect::Report,
            QStringLiteral("''99999999999'' is not a valid integer value."));
    }
}

void ExitChecksTest::baseExit() {
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(Expect, expect);
    QFETCH(QString, report);
    QLineEdit* edit = Field(field.toLatin1().constData());
    Focus(edit);
    edit->setText(text);
    Tab(edit);
    VerifyBoxes(expect, report);
    const bool emptied = expect == Expect::BaseError;
    QCOMPARE(edit->text(), emptied ? QString() : text);
}

void ExitChecksTest::numberExit_data() {
    QTest::addColumn<QString>("oldBase");
    QTest::addColumn<QString>("number");
    QTest::addColumn<Expect>("expect");
    QTest::addColumn<QString>("report");
    QTest::newRow("12 in base 2") << "2"
                                  << "12" << Expect::NumberError << QString();
    QTest::newRow("1A in base 10") << "10"
                                   << "1A" << Expect::NumberError << QString();
    QTest::newRow("1A in base 16") << "16"
                                   << "1A" << Expect::Nothing << QString();
    QTest::newRow("ff in base 16") << "16"
                                   << "ff" << Expect::Nothing << QString();
    QTest::newRow("1,0,1 in base 2") << "2"
                                     << "1,0,1" << Expect::Nothing << QString();
    QTest::newRow("empty number") << ""
                                  << "" << Expect::Nothing << QString();
    QTest::newRow("no source base")
        << ""
        << "12" << Expect::Report << QStringLiteral("'''' is not a valid integer value.");
    QTest::newRow("source base 1,5")
        << "1,5"
        << "12" << Expect::Report << QStringLiteral("''1,5'' is not a valid integer value.");
}

void ExitChecksTest::numberExit() {
    QFETCH(QString, oldBase);
    QFETCH(QString, number);
    QFETCH(Expect, expect);
    QFETCH(QString, report);
    Field("EditOldBase")->setText(oldBase);
    QLineEdit* edit = Field("EditNum");
    Focus(edit);
    edit->setText(number);
    Tab(edit);
    VerifyBoxes(expect, report);
    QCOMPARE(edit->text(), expect == Expect::NumberError ? QString() : number);
    QCOMPARE(Field("EditOldBase")->text(), oldBase);
}

void ExitChecksTest::undoBringsBackTheEmptiedField_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("oldBase");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("wrong");
    QTest::addColumn<UndoBy>("way");
    struct Case {
        const char* name;
        const char* field;
        const char* oldBase;
        const char* text;
        int wrong;
    };
    const Case cases[] = {{"base 17", "EditOldBase", "", "17", -1},
                          {"target base 1", "EditNewBase", "10", "1", -1},
                          {"12 in base 2", "EditNum", "2", "12", 1},
                          {"1,0A1 in base 10", "EditNum", "10", "1,0A1", 3},
                          {"19 in base 08", "EditNum", "08", "19", 1}};
    for (const Case& c : cases) {
        for (const auto& [way, wayName] :
             {std::pair{UndoBy::CtrlZ, "Ctrl+Z"}, std::pair{UndoBy::Menu, "menu"}}) {
            QTest::addRow("%s, %s", c.name, wayName)
                << QString::fromLatin1(c.field) << QString::fromLatin1(c.oldBase)
                << QString::fromLatin1(c.text) << c.wrong << way;
        }
    }
}

void ExitChecksTest::undoBringsBackTheEmptiedField() {
    QFETCH(QString, field);
    QFETCH(QString, oldBase);
    QFETCH(QString, text);
    QFETCH(int, wrong);
    QFETCH(UndoBy, way);
    if (field != QStringLiteral("EditOldBase")) {
        Field("EditOldBase")->setText(oldBase);
    }
    QLineEdit* edit = Field(field);
    Focus(edit);
    edit->setText(text);
    Tab(edit);
    QCOMPARE(Boxes().size(), 1U);
    VerifyUndoneEmptying(edit, text, wrong, way);
}

// Only Undo selects: the refused "1" pasted again is the start of "10", not a selection that the
// next key replaces.
void ExitChecksTest::retypingTheEmptiedTextIsPlainTyping() {
    QLineEdit* edit = Field("EditNewBase");
    Focus(edit);
    edit->setText(QStringLiteral("1"));
    Tab(edit);
    QCOMPARE(Boxes().size(), 1U);
    Focus(edit);
    QGuiApplication::clipboard()->setText(QStringLiteral("1"));
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    Type(edit, QStringLiteral("0"));
    QCOMPARE(edit->text(), QStringLiteral("10"));
}

void ExitChecksTest::exitCheckRunsOnEveryMoveWithinTheWindow_data() {
    QTest::addColumn<QString>("move");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Expect>("expect");
    for (const char* move :
         {"Tab", "Shift+Tab", "click on a field", "click on Convert", "click on About"}) {
        QTest::addRow("%s, base 17", move)
            << QString::fromLatin1(move) << "17" << Expect::BaseError;
        QTest::addRow("%s, base 1,5", move) << QString::fromLatin1(move) << "1,5" << Expect::Report;
    }
}

void ExitChecksTest::exitCheckRunsOnEveryMoveWithinTheWindow() {
    QFETCH(QString, move);
    QFETCH(QString, typed);
    QFETCH(Expect, expect);
    QLineEdit* edit = Field("EditNewBase");
    Focus(edit);
    Type(edit, typed);
    if (move == u"Tab") {
        QTest::keyClick(edit, Qt::Key_Tab);
    } else if (move == u"Shift+Tab") {
        QTest::keyClick(edit, Qt::Key_Backtab, Qt::ShiftModifier);
    } else if (move == u"click on a field") {
        QTest::mouseClick(Field("EditNum"), Qt::LeftButton);
    } else if (move == u"click on Convert") {
        QTest::mouseClick(Button("BtnConvert"), Qt::LeftButton);
    } else {
        QTest::mouseClick(Button("BtnAbout"), Qt::LeftButton);
    }
    Settle();
    // Exactly the field's own box, or the report of its error: a click whose exit check
    // reports is not carried out, so neither the Convert warning nor the About window follows.
    VerifyBoxes(expect, QStringLiteral("''1,5'' is not a valid integer value."));
    QCOMPARE(edit->text(), expect == Expect::BaseError ? QString() : typed);
    QVERIFY(!Button("BtnConvert")->isDown());
    QVERIFY(!Button("BtnAbout")->isDown());
}

void ExitChecksTest::keyboardMoveOntoConvertChecksBeforeSpace_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Expect>("expect");
    QTest::newRow("base 17") << "17" << Expect::BaseError;
    QTest::newRow("base 1,5") << "1,5" << Expect::Report;
}

// Space can press Convert only once the focus is on it, so the check of the field left has
// run by then: its box comes at the move, and the Space is a Convert of its own.
void ExitChecksTest::keyboardMoveOntoConvertChecksBeforeSpace() {
    QFETCH(QString, typed);
    QFETCH(Expect, expect);
    QLineEdit* edit = Field("EditNewBase");
    Focus(edit);
    Type(edit, typed);
    QTest::keyClick(edit, Qt::Key_Backtab, Qt::ShiftModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), Button("BtnConvert"));
    VerifyBoxes(expect, QStringLiteral("''1,5'' is not a valid integer value."));
    QTest::keyClick(Button("BtnConvert"), Qt::Key_Space);
    QCOMPARE(Boxes().size(), 2U);
    QCOMPARE(Boxes().back().text, kMissing);
}

void ExitChecksTest::enterInAFieldChecksItBeforeConverting_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("oldBase");
    QTest::addColumn<QString>("newBase");
    QTest::addColumn<QString>("number");
    QTest::addColumn<Expect>("expect");
    QTest::addColumn<QString>("report");
    QTest::addColumn<bool>("emptied");
    const QString noBase = QStringLiteral("'''' is not a valid integer value.");
    const QString badBase = QStringLiteral("''1,5'' is not a valid integer value.");
    for (const char* key : {"Return", "keypad Enter"}) {
        const auto row = [key](const char* what, const char* field, const char* oldBase,
                               const char* newBase, const char* number, Expect expect,
                               const QString& report, bool emptied) {
            QTest::addRow("%s, %s", key, what)
                << QString::fromLatin1(field) << QString::fromLatin1(oldBase)
                << QString::fromLatin1(newBase) << QString::fromLatin1(number) << expect << report
                << emptied;
        };
        // Each would convert, or be refused by Convert with a box of its own, were the check
        // not first; the check's box is the only one.
        row("source base 17", "EditOldBase", "17", "2", "1", Expect::BaseError, {}, true);
        row("target base 1", "EditNewBase", "10", "1", "1", Expect::BaseError, {}, true);
        row("12 in base 2", "EditNum", "2", "10", "12", Expect::NumberError, {}, true);
        row("source base 1,5", "EditOldBase", "1,5", "2", "1", Expect::Report, badBase, false);
        row("number without a source base", "EditNum", "", "2", "1", Expect::Report, noBase, false);
        // A check that passes lets Convert run, which finds a value missing.
        row("source base 16, no number", "EditOldBase", "16", "2", "", Expect::Missing, {}, false);
    }
}

// Enter in a field is a click on Convert: the field's check runs first, a failing one stops the
// conversion, and the focus stays in the field for the correction.
void ExitChecksTest::enterInAFieldChecksItBeforeConverting() {
    QFETCH(QString, field);
    QFETCH(QString, oldBase);
    QFETCH(QString, newBase);
    QFETCH(QString, number);
    QFETCH(Expect, expect);
    QFETCH(QString, report);
    QFETCH(bool, emptied);
    const bool keypad = QByteArray(QTest::currentDataTag()).startsWith("keypad");
    Field("EditOldBase")->setText(oldBase);
    Field("EditNewBase")->setText(newBase);
    Field("EditNum")->setText(number);
    Field("EditResult")->setText(QStringLiteral("earlier"));
    QLineEdit* edit = Field(field);
    const QString typed = edit->text();
    Focus(edit);
    QTest::keyClick(form_->windowHandle(), keypad ? Qt::Key_Enter : Qt::Key_Return,
                    keypad ? Qt::KeypadModifier : Qt::NoModifier);
    Settle();
    VerifyBoxes(expect, report);
    QCOMPARE(Field("EditResult")->text(), QStringLiteral("earlier"));
    QCOMPARE(edit->text(), emptied ? QString() : typed);
    QCOMPARE(QApplication::focusWidget(), edit);
}

void ExitChecksTest::realBoxOpensInTheMiddleOfAFocusChange_data() {
    QTest::addColumn<QString>("move");
    QTest::addColumn<QString>("target");
    QTest::newRow("Tab") << "Tab"
                         << "EditNewBase";
    QTest::newRow("click on Convert") << "click on Convert"
                                      << "BtnConvert";
    QTest::newRow("click on a field") << "click on a field"
                                      << "EditNum";
    // No focus change here: the box opens from the key, and the focus stays in the field.
    QTest::newRow("Enter in the field") << "Enter"
                                        << "EditOldBase";
}

// The box opens while the focus moves, or from Enter in the field: the field is emptied, the
// focus stays where it went, the click or the conversion is not carried out and the window
// works on after it.
void ExitChecksTest::realBoxOpensInTheMiddleOfAFocusChange() {
    QFETCH(QString, move);
    QFETCH(QString, target);
    recorder_->ShowRealBoxes();
    QStringList texts;
    watchdog_->Expect("QMessageBox", [&texts](QWidget& box) {
        texts << static_cast<QMessageBox&>(box).text();
        ModalWatchdog::Close(box);
    });
    QLineEdit* edit = Field("EditOldBase");
    Focus(edit);
    Type(edit, QStringLiteral("17"));
    if (move == u"Tab") {
        QTest::keyClick(edit, Qt::Key_Tab);
    } else if (move == u"Enter") {
        QTest::keyClick(form_->windowHandle(), Qt::Key_Return);
    } else if (move == u"click on Convert") {
        QTest::mouseClick(Button("BtnConvert"), Qt::LeftButton);
    } else {
        QTest::mouseClick(Field("EditNum"), Qt::LeftButton);
    }
    Settle();
    QCOMPARE(texts, QStringList{kBaseError});
    QCOMPARE(edit->text(), QString());
    QCOMPARE(form_->focusWidget()->objectName(), target);
    QVERIFY(!Button("BtnConvert")->isDown());

    QTest::mouseClick(Button("BtnConvert"), Qt::LeftButton);
    QTRY_COMPARE(texts.size(), qsizetype(2));
    QCOMPARE(texts.back(), kMissing);
}

void ExitChecksTest::noExitCheckWhenTheWindowOnlyLosesActivation() {
    QLineEdit* edit = Field("EditOldBase");
    Focus(edit);
    Type(edit, QStringLiteral("17"));

    QWidget other;
    other.setGeometry(10, 10, 100, 50);
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    Settle();
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    Settle();
    QCOMPARE(QApplication::focusWidget(), edit);

    // The field's own context menu takes the focus away as a popup.
    QContextMenuEvent menuEvent(QContextMenuEvent::Keyboard, QPoint(5, 5),
                                edit->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(edit, &menuEvent);
    QTRY_VERIFY(QApplication::activePopupWidget() != nullptr);
    QApplication::activePopupWidget()->close();
    Settle();
    VerifyBoxes(Expect::Nothing);
    QCOMPARE(edit->text(), QStringLiteral("17"));

    // The offscreen platform may leave no focus after the popup; the check still runs once
    // the focus really moves on.
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    edit->setFocus();
    Tab(edit);
    VerifyBoxes(Expect::BaseError);
}

void ExitChecksTest::numberFieldSwitchesTheLayoutOnEntry() {
    Focus(Field("EditNewBase"));
    QCOMPARE(layout_->activations, 0);
    Tab(Field("EditNewBase"));
    QCOMPARE(QApplication::focusWidget(), Field("EditNum"));
    QCOMPARE(layout_->activations, 1);
    // Leaving it restores nothing; the other fields switch nothing.
    Tab(Field("EditNum"));
    Tab(Field("EditResult"));
    QCOMPARE(layout_->activations, 1);
    QTest::mouseClick(Field("EditNum"), Qt::LeftButton);
    QCOMPARE(layout_->activations, 2);
    // Coming back to the window is no entry into the field.
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    QCOMPARE(QApplication::focusWidget(), Field("EditNum"));
    QCOMPARE(layout_->activations, 2);
}

int main(int argc, char* argv[]) {
    return radixel::RunWindowTest<ExitChecksTest>(argc, argv);
}

#include "exitchecks_test.moc"
