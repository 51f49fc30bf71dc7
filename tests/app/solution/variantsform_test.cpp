// The «Варианты» dialog on its own and from the "Решение" window: its kinds with the conversion's
// own first and chosen, its bounds, the PDF of a class set read back (every variant's header,
// the key, the solutions), printing to a PDF file, and the choices it refuses with nothing
// written. Apart from the refusals asked for, it shows no message box.
#include "app/solution/solutionform.h"
#include "app/solution/variantsform.h"
#include "solution/variants/variantoutput.h"
#include "windowfixture.h"

#include <QCheckBox>
#include <QFile>
#include <QListWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <variant>

using namespace radixel;

namespace {

// Drives the dialog through its child widgets, found by object name, and checks what it writes.
// Choose sets the widgets, SaveTo or PrintTo then makes a PDF in a temporary folder, and PdfText
// turns that file back into text that is searched for headers, answers and their order. Qt Test
// runs init and cleanup around each test function and each data row: init installs a recorder for
// message boxes, and cleanup fails if it still holds one. A test that provokes a box therefore has
// to check it and empty the list itself.
QString PdfText(const QString& path) {
    QProcess reader;
    // The last argument "-" sends the text to standard output instead of a file, and "-enc UTF-8"
    // matches the fromUtf8 below, which the Cyrillic headers depend on.
    reader.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")),
                 {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    // Also true when the program could not be started or ran past 60 seconds. The failure comes
    // back as ordinary text holding none of the expected headers, so the caller's contains checks
    // fail.
    if (!reader.waitForFinished(60000) || reader.exitCode() != 0) {
        return QStringLiteral("(pdftotext failed: %1)").arg(reader.errorString());
    }
    return QString::fromUtf8(reader.readAllStandardOutput());
}

// Takes the name apart with ParseKind and expects success: std::get throws std::bad_variant_access
// if the result holds another alternative. "10-2:25,375" is the kind the dialog lists as "10 → 2,
// такие же, как 25,375".
variants::KindRequest Kind(const char* name) {
    return std::get<variants::KindRequest>(variants::ParseKind(name));
}

// An answer as pdftotext reads it back: the subscript's digits after the number's.
QString Answer(const variants::Task& task) {
    // With exact "1100" and to 2 this gives "11002".
    return QString::fromStdString(task.exact + std::to_string(task.to));
}

} // namespace

class VariantsFormTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void kindsAndBounds();
    void savesTheClassSetWithKeyAndSolutions();
    void printsToAPdfFile();
    void badChoicesWriteNothing_data();
    void badChoicesWriteNothing();
    void opensFromTheSolutionWindow();

private:
    // The dialog with these kinds chosen, in the list's order, and the counts and number.
    static void Choose(TVariantsForm& form, const QStringList& titles, int variants, int tasks,
                       int number, bool solutions = false) {
        // A title that is not in the list is passed over silently, so the titles must match the
        // items' text exactly. Rows not named are unchecked, including the one the dialog chose by
        // itself.
        auto* list = form.findChild<QListWidget*>(QStringLiteral("KindList"));
        for (int row = 0; row < list->count(); ++row) {
            list->item(row)->setCheckState(
                titles.contains(list->item(row)->text()) ? Qt::Checked : Qt::Unchecked);
        }
        // The counts are set after the kinds because checking more kinds than there are tasks
        // raises SpinTasks. A spin box clamps what it is given, so callers stay within 1 to 40
        // variants and 1 to 10 tasks.
        form.findChild<QSpinBox*>(QStringLiteral("SpinVariants"))->setValue(variants);
        form.findChild<QSpinBox*>(QStringLiteral("SpinTasks"))->setValue(tasks);
        form.findChild<QSpinBox*>(QStringLiteral("SpinSetNumber"))->setValue(number);
        form.findChild<QCheckBox*>(QStringLiteral("CheckSolutions"))->setChecked(solutions);
    }
    // Asked before PdfText is used, so that a missing program is reported by name and not as a
    // failed search.
    static bool PdfReader() {
        return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
    }

    // Lives for one test function or data row: made in init, destroyed in cleanup.
    std::unique_ptr<MessageBoxRecorder> recorder_;
    // Shared by all the tests of the run and removed with the test object, so the tests write
    // under different file names.
    QTemporaryDir folder_;
};

void VariantsFormTest::init() {
    recorder_ = std::make_unique<MessageBoxRecorder>();
}

void VariantsFormTest::cleanup() {
    // The boxes are moved out before the recorder goes, and compared last: a failing QCOMPARE
    // returns at once and would otherwise leave the recorder installed.
    const std::vector<Box> boxes = std::move(recorder_->boxes);
    recorder_.reset();
    QCOMPARE(boxes.size(), 0U);
}

void VariantsFormTest::kindsAndBounds() {
    TVariantsForm form(nullptr, Kind("10-2:25,375"));
    QCOMPARE(form.windowTitle(), QStringLiteral("Варианты"));
    auto* list = form.findChild<QListWidget*>(QStringLiteral("KindList"));
    QVERIFY(list != nullptr);
    QCOMPARE(list->item(0)->text(), QStringLiteral("10 → 2, такие же, как 25,375"));
    QCOMPARE(list->item(0)->checkState(), Qt::Checked);
    // One more than the standard kinds, for the conversion's own in row 0.
    QCOMPARE(list->count(), static_cast<int>(variants::StandardKinds().size()) + 1);
    for (int row = 1; row < list->count(); ++row) {
        QCOMPARE(list->item(row)->checkState(), Qt::Unchecked);
    }
    const auto* count = form.findChild<QSpinBox*>(QStringLiteral("SpinVariants"));
    const auto* tasks = form.findChild<QSpinBox*>(QStringLiteral("SpinTasks"));
    const auto* number = form.findChild<QSpinBox*>(QStringLiteral("SpinSetNumber"));
    QCOMPARE(count->minimum(), 1);
    QCOMPARE(count->maximum(), 40);
    QCOMPARE(tasks->minimum(), 1);
    QCOMPARE(tasks->maximum(), 10);
    // The number is not fixed in advance, so only its range is checked: 1 to 999999.
    QVERIFY(number->value() >= 1 && number->value() < 1'000'000);
    QVERIFY(form.findChild<QPushButton*>(QStringLiteral("BtnNewNumber")) != nullptr);

    // Choosing more kinds than tasks makes room for one of each.
    form.findChild<QSpinBox*>(QStringLiteral("SpinTasks"))->setValue(1);
    // Row 0 is still checked, so rows 1 and 2 make three kinds against one task, and the task
    // count has to rise from 1 to 3.
    list->item(1)->setCheckState(Qt::Checked);
    list->item(2)->setCheckState(Qt::Checked);
    QCOMPARE(tasks->value(), 3);

    // Without a conversion the list is the standard kinds, the first chosen.
    const TVariantsForm plain(nullptr, std::nullopt);
    const auto* standard = plain.findChild<QListWidget*>(QStringLiteral("KindList"));
    QCOMPARE(standard->count(), static_cast<int>(variants::StandardKinds().size()));
    QCOMPARE(standard->item(0)->checkState(), Qt::Checked);
}

// The teacher's set: 30 variants of four tasks, with the solutions.
void VariantsFormTest::savesTheClassSetWithKeyAndSolutions() {
    if (RunsUnderWine()) {
        QSKIP("the PDF is read back with poppler, which the Linux runs have");
    }
    // Outside wine a missing reader is a failure and not a skip, so the check cannot drop out
    // unnoticed.
    QVERIFY2(PdfReader(), "pdftotext (poppler-utils) is missing");
    TVariantsForm form(nullptr, std::nullopt);
    Choose(form,
           {QStringLiteral("10 → 2, целое число"), QStringLiteral("2 → 10, целое число"),
            QStringLiteral("10 → 2, конечная дробь"),
            QStringLiteral("2 → 16, целое число группами разрядов")},
           30, 4, 2027, true);
    QCOMPARE(form.SuggestedFileName(), QStringLiteral("Перевод чисел, набор 2027.pdf"));
    const QString path = folder_.filePath(form.SuggestedFileName());
    QVERIFY(form.SaveTo(path));

    // Kept in a variable because set refers into it; a reference taken from a temporary would
    // dangle.
    const auto made = form.MakeSet();
    const auto& set = std::get<variants::VariantSet>(made);
    // The same choices and set number must give the same set again. Only then can the set made
    // here stand for the one SaveTo has already put in the file.
    QCOMPARE(variants::SetText(std::get<variants::VariantSet>(form.MakeSet())),
             variants::SetText(set));
    const QString text = PdfText(path);
    QVERIFY2(text.contains(QStringLiteral("Ответы · Набор 2027")), qPrintable(text.left(2000)));
    for (std::size_t v = 0; v < set.variants.size(); ++v) {
        // The line break matters: without it "Вариант 1" would also be found in "Вариант 10" and
        // in the solution heading "Вариант 1, задача 1".
        const QString header = QStringLiteral("Вариант %1\n").arg(v + 1);
        QVERIFY2(text.contains(header), qPrintable(header));
        for (std::size_t t = 0; t < set.positions.size(); ++t) {
            const variants::Task& task = set.variants[v].tasks[t];
            QVERIFY2(text.contains(Answer(task)), qPrintable(Answer(task)));
            const QString solution = QStringLiteral("Вариант %1, задача %2").arg(v + 1).arg(t + 1);
            QVERIFY2(text.contains(solution), qPrintable(solution));
        }
    }
    // The key comes after the last variant's page, the solutions after the key.
    QVERIFY(text.indexOf(QStringLiteral("Вариант 30\n")) < text.indexOf(QStringLiteral("Ответы")));
    // indexOf gives -1 for a missing string, which would pass as "earlier"; the searches above
    // have already shown that these strings are there.
    QVERIFY(text.indexOf(QStringLiteral("Ответы")) <
            text.indexOf(QStringLiteral("Вариант 1, задача 1")));
}

void VariantsFormTest::printsToAPdfFile() {
    if (RunsUnderWine()) {
        QSKIP("the PDF is read back with poppler, which the Linux runs have");
    }
    QVERIFY2(PdfReader(), "pdftotext (poppler-utils) is missing");
    TVariantsForm form(nullptr, Kind("2-16:101101,1"));
    // One kind fills both tasks of each variant. The solutions are left off by default, which the
    // last check relies on.
    Choose(form, {QStringLiteral("2 → 16, такие же, как 101101,1")}, 3, 2, 41);
    QPrinter printer(QPrinter::HighResolution);
    // With PDF output the printing path runs without a real printer, and the result can be read
    // back like a saved file.
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString path = folder_.filePath(QStringLiteral("printed.pdf"));
    printer.setOutputFileName(path);
    QVERIFY(form.PrintTo(printer));
    const QString text = PdfText(path);
    for (const QString& header : {QStringLiteral("Вариант 1\n"), QStringLiteral("Вариант 3\n"),
                                  QStringLiteral("Ответы · Набор 41")}) {
        QVERIFY2(text.contains(header), qPrintable(header));
    }
    // Solution headings have the form "Вариант 1, задача 1", so this text would show that
    // solutions were printed unasked.
    QVERIFY(!text.contains(QStringLiteral("задача 1")));
}

void VariantsFormTest::badChoicesWriteNothing_data() {
    QTest::addColumn<QStringList>("kinds");
    QTest::addColumn<int>("variants");
    QTest::addColumn<QString>("message");
    QTest::newRow("no kind") << QStringList() << 3
                             << QStringLiteral("Не выбран ни один вид задач.");
    // The test asks for one task per variant, so 3 variants need 3 different numbers where the
    // kind has 2.
    QTest::newRow("too few numbers")
        << QStringList{QStringLiteral("10 → 2, такие же, как 5")} << 3
        << QStringLiteral("Вид задач «10-2:5» даёт только 2 разных числа, а нужно 3: уменьшите "
                          "число вариантов или задач этого вида.");
}

void VariantsFormTest::badChoicesWriteNothing() {
    QFETCH(QStringList, kinds);
    QFETCH(int, variants);
    QFETCH(QString, message);
    // The form offers the kind "10-2:5" so that the title in the second row is there to be
    // checked.
    TVariantsForm form(nullptr, Kind("10-2:5"));
    Choose(form, kinds, variants, 1, 9);
    // This call must stay silent: the single box counted below is the total for it and SaveTo
    // together.
    QVERIFY(form.SuggestedFileName().isEmpty());
    // An older file of the name is left as it was.
    const QString path = folder_.filePath(QStringLiteral("old.pdf"));
    {
        // The inner block closes the file, so "old" is on disk before SaveTo runs.
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    QVERIFY(!form.SaveTo(path));
    QFile kept(path);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("old"));
    QCOMPARE(recorder_->boxes.size(), 1U);
    QCOMPARE(recorder_->boxes.front().text, message);
    QCOMPARE(recorder_->boxes.front().icon, QMessageBox::Critical);
    // The expected box is taken away, or cleanup would count it as a fault.
    recorder_->boxes.clear();
}

void VariantsFormTest::opensFromTheSolutionWindow() {
    TSolutionForm solution(nullptr);
    solution.SetVariantKind(Kind("10-8:71,5"));
    auto* button = solution.findChild<QPushButton*>(QStringLiteral("BtnVariants"));
    QVERIFY(button != nullptr);
    QCOMPARE(button->text(), QStringLiteral("Варианты…"));
    solution.show();
    QVERIFY(QTest::qWaitForWindowExposed(&solution));
    ModalWatchdog watchdog;
    QString first;
    // The list is read while the dialog is open, and the dialog is then closed so that its modal
    // run can end.
    watchdog.Expect("radixel::TVariantsForm", [&](QWidget& window) {
        first = window.findChild<QListWidget*>(QStringLiteral("KindList"))->item(0)->text();
        ModalWatchdog::Close(window);
    });
    // Queued, so that the click arrives while the next line runs the event loop. Called directly,
    // it would hold the test here for as long as the dialog is open.
    QTimer::singleShot(0, button, &QPushButton::click);
    QTRY_COMPARE_WITH_TIMEOUT(watchdog.seen.size(), 1, 20000);
    QCOMPARE(first, QStringLiteral("10 → 8, такие же, как 71,5"));
    // The dialog must belong to the solution window it was opened from.
    QCOMPARE(watchdog.seenOwners.front(), &solution);
}

int main(int argc, char* argv[]) {
    return radixel::RunWindowTest<VariantsFormTest>(argc, argv);
}

#include "variantsform_test.moc"
