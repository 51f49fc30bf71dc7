// The input rule of each field of the main window, by every way text gets in: typed keys,
// keys read by their position, paste, the context menu, drop and input methods.
#include "mainformfixture.h"

#include <QClipboard>
#include <QMimeData>

using namespace radixel;

// Puts text into the input fields of the main window and compares what stays there with what the
// field admits. A base field keeps digits and the comma, the number and result fields also keep
// the hex letters in either case, and a point becomes a comma in all of them. Most tests are
// driven by a table of rows and share one path: focus a field, send it a key, paste, drop or input
// method event, and read its text back. Two tests go on through Convert to show that the admitted
// text reaches the conversion and that its result can be taken out again.
class FieldFilterTest : public QObject, protected MainFormFixture {
    Q_OBJECT

private slots:
    // Qt Test calls init() and cleanup() around each data row, not once for the class, so SetUp()
    // and TearDown() bracket every single row.
    void init() { SetUp(); }
    void cleanup() { TearDown(); }

    // Qt Test pairs the slots by name: the one ending in _data fills the table, then the other
    // runs once per row. Rename both together, or QFETCH finds no data.
    void typing_data();
    void typing();
    void everyWayInAdmitsTheSame_data();
    void everyWayInAdmitsTheSame();
    void backspaceAndEditingCommandsWork();
    void resultCanBeCopiedWithTheKeyboard();
    void modifiedKeysThatTypeAreFiltered_data();
    void modifiedKeysThatTypeAreFiltered();
    void paste_data();
    void paste();
    void hugePasteReachesTheEngine_data();
    void hugePasteReachesTheEngine();
    void doubleClickSelectsTheWholeNumber_data();
    void doubleClickSelectsTheWholeNumber();
    void lookAlikesPastedOrDroppedReadAsLatin_data();
    void lookAlikesPastedOrDroppedReadAsLatin();
    void contextMenuPasteIsFiltered();
    void dropIsFiltered();
    void inputMethodCommitIsFiltered();
    void keyPositions_data();
    void keyPositions();
};

void FieldFilterTest::typing_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::newRow("base digits") << "EditOldBase"
                                 << "016"
                                 << "016";
    // The point is replaced, not dropped: "15" here would mean that the separator was lost and the
    // value changed.
    QTest::newRow("base point becomes comma") << "EditNewBase"
                                              << "1.5"
                                              << "1,5";
    QTest::newRow("base comma") << "EditOldBase"
                                << "1,5"
                                << "1,5";
    QTest::newRow("base drops letters") << "EditOldBase"
                                        << "1aF"
                                        << "1";
    // None of these characters is admitted, so the field has to stay empty.
    QTest::newRow("base drops others") << "EditNewBase"
                                       << "g- Ф+"
                                       << "";
    // Both f and F stay as typed: the filter does not change the case of a hex letter.
    QTest::newRow("number hex letters") << "EditNum"
                                        << "fF1."
                                        << "fF1,";
    QTest::newRow("number drops g, minus, blank") << "EditNum"
                                                  << "ag -b"
                                                  << "ab";
    QTest::newRow("number drops Cyrillic") << "EditNum"
                                           << "фыва"
                                           << "";
    // Typed, a Cyrillic look-alike of a digit letter names its key, which here is unknown.
    QTest::newRow("number drops typed look-alikes") << "EditNum"
                                                    << "ВЕСас"
                                                    << "";
    // The four bytes after the 1 are one character that takes two UTF-16 units in a QString. Both
    // units have to go; half a pair left behind would make the text longer than "1".
    QTest::newRow("number drops astral")
        << "EditNum" << QString::fromUtf8("1\xF0\x9F\x98\x80") << "1";
    QTest::newRow("result uses number filter") << "EditResult"
                                               << "ab.g"
                                               << "ab,";
}

void FieldFilterTest::typing() {
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    // The temporary byte array lives until the end of this statement, so the pointer is valid for
    // the call; it must not be stored.
    QLineEdit* edit = Field(field.toLatin1().constData());
    Focus(edit);
    Type(edit, typed);
    QCOMPARE(edit->text(), expected);
}

// The Cyrillic letters here are ones that resemble no hex digit. A look-alike would break the
// test's claim, because "ВЕС" leaves nothing when typed but "BEC" when pasted or dropped.
void FieldFilterTest::everyWayInAdmitsTheSame_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // The 1 stays, a is no base digit, the point becomes a comma, g, the minus and Ф are dropped,
    // and the 2 stays: "1,2".
    QTest::newRow("base") << "EditOldBase"
                          << "1a.g-Ф2"
                          << "1,2";
    // G, Ж and the minus are dropped and the point becomes a comma, which leaves f, 1, the comma
    // and b.
    QTest::newRow("number") << "EditNum"
                            << "fG1.Ж-b"
                            << "f1,b";
    QTest::newRow("result") << "EditResult"
                            << "A.z 9"
                            << "A,9";
}

// One rule per field: typed key by key, pasted, dropped or committed by an input method, the
// same text leaves the same admitted characters.
void FieldFilterTest::everyWayInAdmitsTheSame() {
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QLineEdit* edit = Field(field);
    // Each way in has to start from an empty field, or the text left by the one before would be
    // mixed into its result.
    const auto fresh = [&] {
        edit->clear();
        Focus(edit);
    };
    fresh();
    Type(edit, text);
    QCOMPARE(edit->text(), expected);

    fresh();
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit->text(), expected);

    fresh();
    // The drag events keep only a pointer to the mime data, so it is declared before them and
    // outlives both.
    QMimeData data;
    data.setText(text);
    // A drag enters a widget before it is dropped there, so the enter event goes first. Both are
    // sent directly, without a real drag by the mouse.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &drop);
    QCOMPARE(edit->text(), expected);

    fresh();
    // With a commit string and no preedit text, the whole string arrives in one event and no key
    // press is involved.
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(edit, &commit);
    QCOMPARE(edit->text(), expected);
}

// The filter looks at keys, so it must let through those that edit and type nothing. The text goes
// "123", "12", "a12", "a2", "a2f", "a2" and ends empty.
void FieldFilterTest::backspaceAndEditingCommandsWork() {
    QLineEdit* edit = Field("EditNum");
    Focus(edit);
    Type(edit, QStringLiteral("123"));
    QTest::keyClick(edit, Qt::Key_Backspace);
    QCOMPARE(edit->text(), QStringLiteral("12"));
    QTest::keyClick(edit, Qt::Key_Home);
    Type(edit, QStringLiteral("a"));
    QCOMPARE(edit->text(), QStringLiteral("a12"));
    QTest::keyClick(edit, Qt::Key_Delete);
    QCOMPARE(edit->text(), QStringLiteral("a2"));
    // Delete left the cursor between a and 2. Left takes it to the start, so only a working End
    // can put the f last; without it the text would be "fa2".
    QTest::keyClick(edit, Qt::Key_Left);
    QTest::keyClick(edit, Qt::Key_End);
    Type(edit, QStringLiteral("f"));
    QCOMPARE(edit->text(), QStringLiteral("a2f"));
    // Undo takes back the f alone, not the deletion made before the cursor moved.
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(edit->text(), QStringLiteral("a2"));
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(edit->text(), QString());
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("a2"));
}

// ff in base 16 is 255, which is eight ones in base 2. The last comparison shows that neither
// shortcut changed the field.
void FieldFilterTest::resultCanBeCopiedWithTheKeyboard() {
    Field("EditOldBase")->setText(QStringLiteral("16"));
    Field("EditNewBase")->setText(QStringLiteral("2"));
    Field("EditNum")->setText(QStringLiteral("ff"));
    QTest::mouseClick(Button("BtnConvert"), Qt::LeftButton);
    Settle();
    QLineEdit* result = Field("EditResult");
    Focus(result);
    QTest::keyClick(result, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(result, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("11111111"));
    QCOMPARE(result->text(), QStringLiteral("11111111"));
}

// The modifiers travel as int and are turned back into flags in the test. The type given to
// addColumn and the one in QFETCH must be the same, or the row fails.
void FieldFilterTest::modifiedKeysThatTypeAreFiltered_data() {
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    const int altGr = int(Qt::ControlModifier | Qt::AltModifier); // as Windows reports it
    // Control and Alt together can type a character, so such a key is no shortcut to wave through:
    // ą is refused, while the 5 in the next row stays.
    QTest::newRow("AltGr letter outside the rule") << altGr << "ą"
                                                   << "";
    QTest::newRow("AltGr digit") << altGr << "5"
                                 << "5";
    QTest::newRow("Alt letter outside the rule") << int(Qt::AltModifier) << "g"
                                                 << "";
    QTest::newRow("Alt point") << int(Qt::AltModifier) << "."
                               << ",";
}

void FieldFilterTest::modifiedKeysThatTypeAreFiltered() {
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QLineEdit* edit = Field("EditNum");
    Focus(edit);
    // The key code is unknown, so the field can judge the press only by its modifiers and its
    // text.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::KeyboardModifiers(modifiers), text);
    QApplication::sendEvent(edit, &press);
    QCOMPARE(edit->text(), expected);
}

void FieldFilterTest::paste_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("expected");
    // The line break at the end is dropped like g, the minus and Ф.
    QTest::newRow("number") << "EditNum"
                            << "1a.g-Ф2\n"
                            << "1a,2";
    QTest::newRow("base") << "EditOldBase"
                          << "1a.g-Ф2"
                          << "1,2";
    QTest::newRow("result") << "EditResult"
                            << "FF,8"
                            << "FF,8";
    QTest::newRow("nothing admitted") << "EditNum"
                                      << "xyz"
                                      << "";
}

void FieldFilterTest::paste() {
    QFETCH(QString, field);
    QFETCH(QString, clipboard);
    QFETCH(QString, expected);
    QLineEdit* edit = Field(field.toLatin1().constData());
    Focus(edit);
    QGuiApplication::clipboard()->setText(clipboard);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit->text(), expected);
    // Shift+Insert pastes as well, replacing the selection.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Insert, Qt::ShiftModifier);
    // Had the second paste been added to the first, the number row would read "1a,21a,2" here.
    QCOMPARE(edit->text(), expected);
}

void FieldFilterTest::hugePasteReachesTheEngine_data() {
    QTest::addColumn<QString>("field");
    QTest::newRow("number") << "EditNum";
    QTest::newRow("result") << "EditResult";
}

// Far past QLineEdit's own limit of 32,767 characters: every digit pasted is kept, and a number
// converts whole. 2^100000 − 1 is 25,000 hex digits F; a number cut short ends otherwise.
void FieldFilterTest::hugePasteReachesTheEngine() {
    QFETCH(QString, field);
    const QString ones(100000, u'1');
    QLineEdit* edit = Field(field);
    Focus(edit);
    QGuiApplication::clipboard()->setText(ones);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    // The sizes go first, so a paste cut short fails with two plain numbers before the long
    // strings are compared.
    QCOMPARE(edit->text().size(), ones.size());
    QCOMPARE(edit->text(), ones);
    // The result row ends here: Convert writes that field, so the pasted text would not survive
    // the rest.
    if (field != u"EditNum") {
        return;
    }
    Field("EditOldBase")->setText(QStringLiteral("2"));
    Field("EditNewBase")->setText(QStringLiteral("16"));
    QTest::mouseClick(Button("BtnConvert"), Qt::LeftButton);
    Settle();
    VerifyBoxes(Expect::Nothing);
    // Four binary ones make one F, so 100,000 of them make 25,000. Cut at 32,767, which is 4 ×
    // 8,191 + 3, the number would give a 7 and 8,191 digits F instead.
    QCOMPARE(Field("EditResult")->text(), QString(25000, u'F'));
}

void FieldFilterTest::doubleClickSelectsTheWholeNumber_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("clickAt"); // a character the click lands on
    QTest::newRow("number, integer part") << "EditNum"
                                          << "1A,8F" << 0;
    // Index 4 is the F behind the comma, so selecting by word would give "8F" and not the whole
    // "1A,8F".
    QTest::newRow("number, fraction") << "EditNum"
                                      << "1A,8F" << 4;
    QTest::newRow("result, fraction") << "EditResult"
                                      << "11001,011" << 7;
    QTest::newRow("result, integer part") << "EditResult"
                                          << "11001,011" << 1;
    QTest::newRow("base") << "EditOldBase"
                          << "16" << 0;
}

// Word by word, a double-click would stop at the comma.
void FieldFilterTest::doubleClickSelectsTheWholeNumber() {
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(int, clickAt);
    QLineEdit* edit = Field(field);
    edit->setText(text);
    Focus(edit);
    // The first point past the character's start: the click lands on it.
    QPoint at(0, edit->height() / 2);
    // cursorPositionAt() gives the gap between characters that is nearest to the point, and gap n
    // lies before character n. The walk stops once it reads more than clickAt, a little over half
    // way across that character: for index 4 of "1A,8F", at the first x that reads 5.
    while (at.x() < edit->width() && edit->cursorPositionAt(at) <= clickAt) {
        at.rx() += 1;
    }
    // If the walk reaches the edge of the field, the character was not found, and the row fails
    // here instead of clicking somewhere else.
    QVERIFY(at.x() < edit->width());
    QTest::mouseDClick(edit, Qt::LeftButton, {}, at);
    QCOMPARE(edit->selectedText(), text);
    QCOMPARE(edit->text(), text);
}

void FieldFilterTest::lookAlikesPastedOrDroppedReadAsLatin_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("dropped");
    struct Case {
        const char* name;
        const char* field;
        const char* text; // Cyrillic: А В С Е а с е, and Д, в, б that look like no digit
        const char* expected;
    };
    // In the mixed row F, 1 and the Latin e stay, the Cyrillic а, В, Е and с become a, B, E and c,
    // and the point becomes a comma. In the base field А stands for a letter, which is no base
    // digit, so "1А6" leaves "16".
    const Case cases[] = {{"digit and capital А", "EditNum", "1А", "1A"},
                          {"capitals В Е С", "EditNum", "ВЕС", "BEC"},
                          {"small а с", "EditNum", "ас", "ac"},
                          {"mixed with Latin", "EditNum", "Fа1.Вe,Ес", "Fa1,Be,Ec"},
                          {"no look-alikes", "EditNum", "Двб1", "1"},
                          {"result field", "EditResult", "ВЕС,е", "BEC,e"},
                          {"base field admits digits only", "EditOldBase", "1А6", "16"}};
    for (const Case& c : cases) {
        // Each case gives two rows. Its text is read as UTF-8 because it holds Cyrillic; the
        // expected value is read as Latin-1, so a Cyrillic letter put there by mistake would never
        // match.
        for (const bool dropped : {false, true}) {
            QTest::addRow("%s, %s", c.name, dropped ? "dropped" : "pasted")
                << QString::fromLatin1(c.field) << QString::fromUtf8(c.text)
                << QString::fromLatin1(c.expected) << dropped;
        }
    }
}

void FieldFilterTest::lookAlikesPastedOrDroppedReadAsLatin() {
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QFETCH(bool, dropped);
    QLineEdit* edit = Field(field);
    Focus(edit);
    if (dropped) {
        QMimeData data;
        data.setText(text);
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit, &enter);
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit, &drop);
        // The text alone would not show this for a row that expects little: the field has to take
        // the drop itself.
        QVERIFY(drop.isAccepted());
    } else {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    }
    QCOMPARE(edit->text(), expected);
}

void FieldFilterTest::contextMenuPasteIsFiltered() {
    QLineEdit* edit = Field("EditNum");
    Focus(edit);
    QGuiApplication::clipboard()->setText(QStringLiteral("b.Щ7"));
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(5, 5),
                                edit->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(edit, &menuEvent);
    // The menu does not block the call that opens it, so the test waits with the event loop
    // running until a popup that really is a menu is up.
    QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QAction* pasteAction = nullptr;
    // The label is translated, so the action is looked up by the shortcut shown in its text.
    for (QAction* action : menu->actions()) {
        if (action->text().contains(QStringLiteral("Ctrl+V"))) {
            pasteAction = action;
        }
    }
    // Without this check a missing action would crash the test at the lines below instead of
    // failing it.
    QVERIFY(pasteAction != nullptr);
    // The translation is loaded: the menu speaks Russian.
    QVERIFY2(pasteAction->text().remove(u'&').startsWith(QStringLiteral("Вставить")),
             qPrintable(pasteAction->text()));
    // trigger() runs the action but leaves the menu open, so it is closed by hand before the field
    // is read.
    pasteAction->trigger();
    menu->close();
    QCOMPARE(edit->text(), QStringLiteral("b,7"));
    // The menu takes the focus as a popup, which must not count as leaving the field: an exit
    // check that reported something would show up as a box.
    VerifyBoxes(Expect::Nothing);
}

// The field is not focused first, so the filter has to work on a drop into a field the user is not
// in. The f is dropped and the point becomes a comma, yet the drop as a whole is accepted.
void FieldFilterTest::dropIsFiltered() {
    QLineEdit* edit = Field("EditOldBase");
    QMimeData data;
    data.setText(QStringLiteral("1f.6"));
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &drop);
    QVERIFY(drop.isAccepted());
    QCOMPARE(edit->text(), QStringLiteral("1,6"));
}

void FieldFilterTest::inputMethodCommitIsFiltered() {
    QLineEdit* edit = Field("EditNum");
    Focus(edit);
    QInputMethodEvent commit;
    // z and Ж are dropped from the middle of the string and the characters around them close up.
    commit.setCommitString(QStringLiteral("1.zЖc"));
    QApplication::sendEvent(edit, &commit);
    QCOMPARE(edit->text(), QStringLiteral("1,c"));
}

void FieldFilterTest::keyPositions_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<quint32>("scanCode");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<QString>("expected");
#ifdef _WIN32
    // Set 1 scan codes of the US positions, as Windows reports them.
    constexpr quint32 kA = 0x1E, kF = 0x21, kG = 0x22, kComma = 0x33, kStop = 0x34;
#else
    // XKB key codes of the US positions.
    constexpr quint32 kA = 38, kF = 41, kG = 42, kComma = 59, kStop = 60;
#endif
    // The fixture's layout has a US group to switch to: a Cyrillic letter means the user
    // switched back, and it is read by position all the same.
    QTest::newRow("number, Cyrillic, key A") << "EditNum" << kA << "ф" << false << "a";
    // The letter typed looks like a Latin A, but the position decides: the key is F, so an F is
    // expected.
    QTest::newRow("number, Cyrillic, Shift+F") << "EditNum" << kF << "А" << true << "F";
    // Shift is not held, so the capital can be told only from the letter itself.
    QTest::newRow("number, Cyrillic, Caps Lock on key A") << "EditNum" << kA << "Ф" << false << "A";
    QTest::newRow("result, Cyrillic, key A") << "EditResult" << kA << "ф" << false << "a";
    // The position reads as g, which then meets the same filter as a typed g and is dropped.
    QTest::newRow("number, Cyrillic, key G") << "EditNum" << kG << "п" << false << "";
    QTest::newRow("number, Cyrillic, comma key") << "EditNum" << kComma << "б" << false << ",";
    // The position reads as a point, which becomes a comma like a typed one.
    QTest::newRow("number, Cyrillic, full stop key") << "EditNum" << kStop << "ю" << false << ",";
    QTest::newRow("number, Greek, key A") << "EditNum" << kA << "α" << false << "a";
    // The letter has no case of its own, so Shift decides between A and a.
    QTest::newRow("number, Hebrew (no capitals), Shift+A") << "EditNum" << kA << "ש" << true << "A";
    QTest::newRow("number, Hebrew (no capitals), key A") << "EditNum" << kA << "ש" << false << "a";
    // A Latin layout's own letter is what was typed: AZERTY has "q" on the key of the US "A".
    QTest::newRow("number, AZERTY q on key A") << "EditNum" << kA << "q" << false << "";
    // Reading by position does not get round the rule of the field: the key gives an a, and a base
    // admits no letters.
    QTest::newRow("base, Cyrillic, key A") << "EditOldBase" << kA << "ф" << false << "";
    QTest::newRow("typed text wins over position") << "EditNum" << kA << "5" << false << "5";
}

void FieldFilterTest::keyPositions() {
    QFETCH(QString, field);
    QFETCH(quint32, scanCode);
    QFETCH(QString, text);
    QFETCH(bool, shift);
    QFETCH(QString, expected);
    QLineEdit* edit = Field(field.toLatin1().constData());
    Focus(edit);
    const Qt::KeyboardModifiers modifiers = shift ? Qt::ShiftModifier : Qt::NoModifier;
    // This constructor carries the native scan code, which QTest::keyClick() has no parameter for.
    // The two zeros are the native virtual key and native modifiers, so only the scan code tells
    // the position.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, modifiers, scanCode, 0, 0, text);
    QApplication::sendEvent(edit, &press);
    QCOMPARE(edit->text(), expected);
}

// The value returned becomes the exit status of the program, by which a test runner tells a failed
// run.
int main(int argc, char* argv[]) {
    return radixel::RunWindowTest<FieldFilterTest>(argc, argv);
}

#include "fieldfilter_test.moc"
