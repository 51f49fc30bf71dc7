// 32,767-character numbers (the number field's former limit) the way the user gives them to the
// window: pasted into the number field with Ctrl+V, then Convert clicked, until the result field
// has been painted. Every pair
// of bases, on the offscreen platform. Any message box, a cut paste or a result other than the
// engine's stops the run, so the times are those of real conversions.

#include "app/application.h"
#include "app/mainform.h"
#include "app/msgbox.h"
#include "engine/convertcommand.h"
#include "engine/radix.h"
#include "platform/keyboardlayout.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <variant>

namespace {

using radixel::Base;

// Halved, this is 16383, the index at which LongNumber puts the comma, leaving 16383 digits on
// each side.
constexpr qsizetype kFieldLimit = 32767;

// Handed to the form as its keyboard layout: a request for US English changes nothing and gets
// false.
class NoLayoutSwitch final : public radixel::platform::KeyboardLayout {
public:
    bool ActivateUsEnglish() override { return false; }
};

// Seeding with the base makes repeated runs of one build use the same digits. The first digit is
// never zero: in base 16 a draw of 15 gives 1 + 15 % 15 = 1, and in base 2 the remainder is always
// 0, so it is 1. The base must be at least 2, since base - 1 is a divisor.
QString LongNumber(Base base, bool fraction) {
    std::mt19937 random(base);
    std::uniform_int_distribution<int> digit(0, base - 1);
    QString text(1, QLatin1Char(radixel::DigitChar(1 + digit(random) % (base - 1))));
    while (text.size() < kFieldLimit) {
        text.append(fraction && text.size() == kFieldLimit / 2
                        ? QChar(u',')
                        : QChar(QLatin1Char(radixel::DigitChar(digit(random)))));
    }
    return text;
}

// Ends the whole process with status 1, so callers need no path for going on after a failure.
[[noreturn]] void Stop(const QString& why) {
    std::fprintf(stderr, "window_long_numbers_bench: %s\n", qPrintable(why));
    std::exit(1);
}

class Window {
public:
    Window() : form_(std::make_unique<NoLayoutSwitch>()) {
        // With nobody there to dismiss it, a message box ends the run instead of waiting. The
        // return is never reached; it only gives the lambda its result type.
        radixel::SetMessageBoxHandler([](const radixel::MessageBoxRequest& request) {
            Stop(QStringLiteral("message box: ") + request.text);
            return QMessageBox::Ok;
        });
        form_.show();
        QCoreApplication::processEvents();
    }

    QLineEdit* Field(const char16_t* name) {
        auto* field = form_.findChild<QLineEdit*>(QString::fromUtf16(name));
        if (field == nullptr) {
            Stop(QStringLiteral("no field ") + QString::fromUtf16(name));
        }
        return field;
    }

    // Paste, Convert, paint: what the user waits for.
    void Convert(const QString& number) {
        QLineEdit* edit = Field(u"EditNum");
        // A paste inserts at the cursor, so without clearing, the second iteration would add to
        // the first number.
        edit->clear();
        edit->setFocus();
        QGuiApplication::clipboard()->setText(number);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        auto* convert = form_.findChild<QPushButton*>(QStringLiteral("BtnConvert"));
        QTest::mouseClick(convert, Qt::LeftButton);
        // Handles what the click left in the event queue; the direct repaint then puts the
        // painting inside the timed iteration.
        QCoreApplication::processEvents();
        form_.repaint();
    }

private:
    radixel::TMainForm form_;
};

// Points at the Window local to main, which sets it before the benchmarks run. A static Window
// would be built before the application object that widgets need.
Window* window = nullptr;

// The bases are entered before the timed loop and the checks come after it, so only paste,
// conversion and paint are measured. The checks see the result of the last iteration.
void BM_PasteAndConvert(benchmark::State& state) {
    const auto oldBase = static_cast<Base>(state.range(0));
    const auto newBase = static_cast<Base>(state.range(1));
    const QString number = LongNumber(oldBase, state.range(2) != 0);
    window->Field(u"EditOldBase")->setText(QString::number(oldBase));
    window->Field(u"EditNewBase")->setText(QString::number(newBase));
    for (auto _ : state) {
        window->Convert(number);
    }
    if (window->Field(u"EditNum")->text() != number) {
        Stop(QStringLiteral("the paste did not arrive whole"));
    }
    const std::u16string digits = number.toStdU16String();
    const std::u16string oldText = QString::number(oldBase).toStdU16String();
    const std::u16string newText = QString::number(newBase).toStdU16String();
    // Decimal results use the locale's separator, which the window chooses.
    const QString shown = window->Field(u"EditResult")->text();
    // Either separator may match, but an empty result field never does. After the loop, expected
    // holds the result for '.', which the failure message and result_chars use. A rejected request
    // makes std::get throw.
    bool matches = false;
    QString expected;
    for (const char16_t separator : {u',', u'.'}) {
        const auto outcome = radixel::RunConvert({oldText, newText, digits, separator});
        expected = QString::fromStdU16String(std::get<radixel::Conversion>(outcome).result);
        matches = matches || (!shown.isEmpty() && shown == expected);
    }
    if (!matches) {
        Stop(QStringLiteral("result field differs from the engine: %1 characters shown, %2 "
                            "expected, shown starts %3")
                 .arg(shown.size())
                 .arg(expected.size())
                 .arg(shown.left(40)));
    }
    state.counters["shown_chars"] = static_cast<double>(shown.size());
    state.counters["result_chars"] = static_cast<double>(expected.size());
}

// 15 old bases by 15 new bases by 2 shapes gives 450 cases, each run twice.
BENCHMARK(BM_PasteAndConvert)
    ->ArgNames({"from", "to", "fraction"})
    ->ArgsProduct({benchmark::CreateDenseRange(2, 16, 1),
                   benchmark::CreateDenseRange(2, 16, 1),
                   {0, 1}})
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

// A number far past the former limit in the number field: pasted whole into the empty field,
// and a digit typed at its end and taken back again, each with the field's repaint.
void BM_PasteIntoNumberField(benchmark::State& state) {
    const QString number(static_cast<qsizetype>(state.range(0)), u'1');
    QLineEdit* edit = window->Field(u"EditNum");
    edit->setFocus();
    // Clearing the field and filling the clipboard are part of the measured time.
    for (auto _ : state) {
        edit->clear();
        QGuiApplication::clipboard()->setText(number);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        edit->repaint();
    }
    if (edit->text() != number) {
        Stop(QStringLiteral("the paste did not arrive whole"));
    }
}

void BM_TypeIntoNumberField(benchmark::State& state) {
    QLineEdit* edit = window->Field(u"EditNum");
    edit->setText(QString(static_cast<qsizetype>(state.range(0)), u'1'));
    edit->setFocus();
    // Moves the cursor without selecting; a selection would be replaced by the typed digit.
    edit->end(false);
    for (auto _ : state) {
        QTest::keyClick(edit, Qt::Key_1);
        edit->repaint();
        QTest::keyClick(edit, Qt::Key_Backspace);
        edit->repaint();
    }
    // Each iteration must restore the length: if the digit were refused, the backspace would still
    // remove one, leaving 99999 of 100000 after the first pass.
    if (edit->text().size() != state.range(0)) {
        Stop(QStringLiteral("typing changed the number's length"));
    }
    // Two keystrokes per iteration, so the rate is per key.
    state.SetItemsProcessed(2 * state.iterations());
}

BENCHMARK(BM_PasteIntoNumberField)
    ->ArgName("digits")
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypeIntoNumberField)
    ->ArgName("digits")
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Qt picks its platform when the application object is built, so this has to come first. A
    // value already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    radixel::RadixelApplication app(argc, argv);
    // Declared after the application, so it is also destroyed before it.
    Window shown;
    window = &shown;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
