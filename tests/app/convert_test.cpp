// The Convert command of the main window: results, refusals with their boxes, and the fields
// each leaves as they were. Run under two locales: the decimal conversions use the locale's
// separator.
#include "mainformfixture.h"

#include <QLocale>

using namespace radixel;

// Drives the main window the way a user would: each test fills the fields by object name, presses
// BtnConvert, then compares the field texts and the message boxes with what is expected. The table
// tests take their cases from the matching data functions, and the rest are single scenarios about
// focus, repeated use, length, locale and clicks made from code. Finding widgets, typing,
// recording boxes and checking undo come from MainFormFixture, so the object names used here must
// match those of the window.
class ConvertTest : public QObject, protected MainFormFixture {
    Q_OBJECT

private slots:
    // Qt Test calls init before and cleanup after each data row as well as each plain test, so
    // SetUp and TearDown run once per row.
    void init() { SetUp(); }
    void cleanup() { TearDown(); }

    // Qt Test finds a table by name: the slot called like the test plus _data. Renaming one
    // without the other leaves QFETCH with no row to read.
    void convert_data();
    void convert();
    void convertRefusals_data();
    void convertRefusals();
    void undoBringsBackWhatConvertEmptied_data();
    void undoBringsBackWhatConvertEmptied();
    void convertAfterAPassingExitCheck();
    void secondConvertReplacesTheResult();
    void resultLongerThanTheNumberFieldIsShownWhole();
    void decimalResultUsesTheLocaleSeparator();
    void programmaticClickReportsToo();
};

// Numbers and expected results are written with a comma in either locale. In the second row 12 is
// 1*8 + 4 and 0.75*8 is 6, which gives 14,6; in the fifth, one half is 8 sixteenths, which gives
// A,8.
void ConvertTest::convert_data() {
    QTest::addColumn<QString>("oldBase");
    QTest::addColumn<QString>("newBase");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("result");
    QTest::newRow("ff from 16 to 2") << "16"
                                     << "2"
                                     << "ff"
                                     << "11111111";
    QTest::newRow("12,75 from 10 to 8") << "10"
                                        << "8"
                                        << "12,75"
                                        << "14,6";
    QTest::newRow("FF from 16 to 10") << "16"
                                      << "10"
                                      << "FF"
                                      << "255";
    // One tenth has no finite binary form, so this row fails if rounding digits show up in the
    // result.
    QTest::newRow("0,1 from 10 to 10") << "10"
                                       << "10"
                                       << "0,1"
                                       << "0,1";
    QTest::newRow("1010,1 from 2 to 16") << "2"
                                         << "16"
                                         << "1010,1"
                                         << "A,8";
    QTest::newRow("base with leading zero") << "016"
                                            << "02"
                                            << "F"
                                            << "1111";
}

void ConvertTest::convert() {
    QFETCH(QString, oldBase);
    QFETCH(QString, newBase);
    QFETCH(QString, number);
    QFETCH(QString, result);
    // Only results in base 10 carry the locale's separator; 14,6 and A,8 keep their comma
    // everywhere. The base is compared as text, so a row with the target written "010" would skip
    // this replacement.
    if (newBase == u"10") {
        result.replace(u',', QLocale::system().decimalPoint()); // the decimal writer's
    }
    Field("EditOldBase")->setText(oldBase);
    Field("EditNewBase")->setText(newBase);
    Field("EditNum")->setText(number);
    QTest::mouseClick(Button("BtnConvert"), Qt::LeftButton);
    Settle();
    VerifyBoxes(Expect::Nothing);
    QCOMPARE(Field("EditResult")->text(), result);
}

// The emptied column names the one field the refusal must clear, or is empty when all three keep
// their text. The report column is filled only for the Expect::Report rows.
void ConvertTest::convertRefusals_data() {
    QTest::addColumn<QString>("oldBase");
    QTest::addColumn<QString>("newBase");
    QTest::addColumn<QString>("number");
    QTest::addColumn<Expect>("expect");
    QTest::addColumn<QString>("emptied");
    QTest::addColumn<QString>("report");
    QTest::newRow("all empty") << ""
                               << ""
                               << "" << Expect::Missing << ""
                               << "";
    QTest::newRow("no number") << "16"
                               << "2"
                               << "" << Expect::Missing << ""
                               << "";
    QTest::newRow("no target base") << "16"
                                    << ""
                                    << "1" << Expect::Missing << ""
                                    << "";
    QTest::newRow("no source base") << ""
                                    << "2"
                                    << "1" << Expect::Missing << ""
                                    << "";
    QTest::newRow("FF in base 2") << "2"
                                  << "10"
                                  << "FF" << Expect::NumberError << "EditNum"
                                  << "";
    // This row and the next lie just outside the bases accepted in convert_data, where 16 and 2
    // both work. Only the offending base field is cleared.
    QTest::newRow("source base 17") << "17"
                                    << "2"
                                    << "1" << Expect::BaseError << "EditOldBase"
                                    << "";
    QTest::newRow("target base 1") << "10"
                                   << "1"
                                   << "1" << Expect::BaseError << "EditNewBase"
                                   << "";
    // Every digit is valid here but the second comma makes it no number, so the outcome is a
    // report that leaves the field filled, unlike FF in base 2.
    QTest::newRow("decimal 1,2,3") << "10"
                                   << "2"
                                   << "1,2,3" << Expect::Report << ""
                                   << "'1,2,3' is not a valid floating point value.";
    QTest::newRow("hex 1,2,3") << "16"
                               << "2"
                               << "1,2,3" << Expect::Report << ""
                               << "'1,2,3' is not a valid floating point value.";
    // A base that is not an integer gets a report, not the base error of 17 or 1. The expected
    // text has two quotes on each side of the value, where the number rows have one.
    QTest::newRow("source base 1,5") << "1,5"
                                     << "2"
                                     << "1" << Expect::Report << ""
                                     << "''1,5'' is not a valid integer value.";
}

void ConvertTest::convertRefusals() {
    QFETCH(QString, oldBase);
    QFETCH(QString, newBase);
    QFETCH(QString, number);
    QFETCH(Expect, expect);
    QFETCH(QString, emptied);
    QFETCH(QString, report);
    Field("EditOldBase")->setText(oldBase);
    Field("EditNewBase")->setText(newBase);
    Field("EditNum")->setText(number);
    // A known text in the result field shows that a refusal leaves the previous result alone;
    // starting from an empty field, a wrongly cleared result would go unnoticed.
    Field("EditResult")->setText(QStringLiteral("earlier"));
    QTest::mouseClick(Button("BtnConvert"), Qt::LeftButton);
    Settle();
    VerifyBoxes(expect, report);
    QCOMPARE(Field("EditResult")->text(), QStringLiteral("earlier"));
    for (const char* name : {"EditOldBase", "EditNewBase", "EditNum"}) {
        // The name is wrapped in QByteArray so that == compares characters; on two plain char
        // pointers it would compare addresses.
        const QString original = QByteArray(name) == "EditOldBase"   ? oldBase
                                 : QByteArray(name) == "EditNewBase" ? newBase
                                                                     : number;
        QCOMPARE(Field(name)->text(), emptied == QLatin1String(name) ? QString() : original);
    }
}

void ConvertTest::undoBringsBackWhatConvertEmptied_data() {
    QTest::addColumn<QString>("oldBase");
    QTest::addColumn<QString>("newBase");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("emptied");
    QTest::addColumn<int>("wrong");
    QTest::addColumn<UndoBy>("way");
    // Three refusals times two ways of undoing make six rows. std::pair deduces const char* for
    // both names, which gives the list a single element type and suits the %s in addRow.
    for (const auto& [way, wayName] :
         {std::pair{UndoBy::CtrlZ, "Ctrl+Z"}, std::pair{UndoBy::Menu, "menu"}}) {
        // The 1 matches the zero-based position of F in 1F, the character that is no binary digit.
        // The base rows pass -1, as there the value as a whole is refused.
        QTest::addRow("1F in base 2, %s", wayName) << "2"
                                                   << "10"
                                                   << "1F"
                                                   << "EditNum" << 1 << way;
        QTest::addRow("source base 17, %s", wayName) << "17"
                                                     << "2"
                                                     << "1"
                                                     << "EditOldBase" << -1 << way;
        QTest::addRow("target base 0, %s", wayName) << "10"
                                                    << "0"
                                                    << "1"
                                                    << "EditNewBase" << -1 << way;
    }
}

void ConvertTest::undoBringsBackWhatConvertEmptied() {
    QFETCH(QString, oldBase);
    QFETCH(QString, newBase);
    QFETCH(QString, number);
    QFETCH(QString, emptied);
    QFETCH(int, wrong);
    QFETCH(UndoBy, way);
    Convert(oldBase, newBase, number);
    // QCOMPARE leaves the test on a mismatch, so undo is tried only after exactly one box was
    // recorded.
    QCOMPARE(Boxes().size(), 1U);
    // The text undo must restore is the one the row put into the emptied field.
    const QString text = emptied == QStringLiteral("EditOldBase")   ? oldBase
                         : emptied == QStringLiteral("EditNewBase") ? newBase
                                                                    : number;
    VerifyUndoneEmptying(Field(emptied), text, wrong, way);
}

// The number is typed into a focused field instead of set from code, so the button is pressed
// right after real editing. Both digits of ff are valid in base 16, so no box may appear.
void ConvertTest::convertAfterAPassingExitCheck() {
    Field("EditOldBase")->setText(QStringLiteral("16"));
    Field("EditNewBase")->setText(QStringLiteral("2"));
    QLineEdit* number = Field("EditNum");
    Focus(number);
    Type(number, QStringLiteral("ff"));
    QTest::mouseClick(Button("BtnConvert"), Qt::LeftButton);
    Settle();
    VerifyBoxes(Expect::Nothing);
    QCOMPARE(Field("EditResult")->text(), QStringLiteral("11111111"));
}

void ConvertTest::secondConvertReplacesTheResult() {
    Field("EditOldBase")->setText(QStringLiteral("16"));
    Field("EditNewBase")->setText(QStringLiteral("2"));
    Field("EditNum")->setText(QStringLiteral("ff"));
    QLineEdit* result = Field("EditResult");
    Focus(result);
    // Text already in the result field must be replaced, not added to. The second result, 11, is
    // shorter than the first, so leftover digits would show.
    Type(result, QStringLiteral("abc"));
    QTest::mouseClick(Button("BtnConvert"), Qt::LeftButton);
    Settle();
    QCOMPARE(result->text(), QStringLiteral("11111111"));
    Field("EditNum")->setText(QStringLiteral("3"));
    QTest::mouseClick(Button("BtnConvert"), Qt::LeftButton);
    Settle();
    QCOMPARE(result->text(), QStringLiteral("11"));
    VerifyBoxes(Expect::Nothing);
}

void ConvertTest::resultLongerThanTheNumberFieldIsShownWhole() {
    // Four binary digits for each hex digit, far past a line edit's usual 32,767 characters.
    constexpr int kDigits = 50000;
    Field("EditOldBase")->setText(QStringLiteral("16"));
    Field("EditNewBase")->setText(QStringLiteral("2"));
    // The input itself is past the usual limit too. Cut to 32,767 digits, it would give 131,068
    // ones instead of 200,000, and the comparison below would fail.
    Field("EditNum")->setText(QString(kDigits, u'F'));
    QTest::mouseClick(Button("BtnConvert"), Qt::LeftButton);
    Settle();
    QCOMPARE(Field("EditResult")->text(), QString(4 * kDigits, u'1'));
    VerifyBoxes(Expect::Nothing);
}

void ConvertTest::decimalResultUsesTheLocaleSeparator() {
    // Run under two locales by CTest: the decimal conversions use the locale's separator.
    const QString point = QLocale::system().decimalPoint();
    Field("EditOldBase")->setText(QStringLiteral("2"));
    Field("EditNewBase")->setText(QStringLiteral("10"));
    // The input keeps its comma in both locales; only the result follows the system's separator.
    // Binary 10,1 is 2 plus one half.
    Field("EditNum")->setText(QStringLiteral("10,1"));
    QTest::mouseClick(Button("BtnConvert"), Qt::LeftButton);
    Settle();
    QCOMPARE(Field("EditResult")->text(), QStringLiteral("2") + point + QStringLiteral("5"));
}

void ConvertTest::programmaticClickReportsToo() {
    Field("EditOldBase")->setText(QStringLiteral("10"));
    Field("EditNewBase")->setText(QStringLiteral("2"));
    Field("EditNum")->setText(QStringLiteral("1,2,3"));
    // click() triggers the button with no mouse event and no move of focus, so the report has to
    // come from the command itself and not from leaving a field.
    Button("BtnConvert")->click();
    VerifyBoxes(Expect::Report, QStringLiteral("'1,2,3' is not a valid floating point value."));
}

// The value returned becomes the exit code, by which CTest tells a pass from a failure.
int main(int argc, char* argv[]) {
    return radixel::RunWindowTest<ConvertTest>(argc, argv);
}

#include "convert_test.moc"
