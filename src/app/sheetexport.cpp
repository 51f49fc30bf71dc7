/*
 * Turns a command line into a saved sheet or a set of variants, reporting the outcome as an exit
 * status. RunExport sets up a QGuiApplication first, then either hands the arguments to
 * ExportVariants or checks them itself and passes them through conversion, explanation and sheet
 * to the file. Both routes stop at the first problem and return what Fail gives back, so one
 * message goes to standard error and the matching status reaches the caller. Nothing is kept
 * between calls; each step works on the result of the one before.
 */
#include "app/sheetexport.h"

#include "app/common/appconstants.h"
#include "app/common/fonts.h"
#include "app/solution/sheetoutput.h"
#include "app/solution/solutionsheet.h"
#include "app/solution/variantpages.h"
#include "engine/convertcommand.h"
#include "engine/decimal.h"
#include "solution/explain.h"
#include "solution/variants/variantoutput.h"
#include "solution/variants/variantset.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QRandomGenerator>
#include <QStringList>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <variant>

namespace radixel {

namespace {

constexpr int kExitWritten = 0;
constexpr int kExitRejected = 1;
constexpr int kExitUsage = 2;
constexpr int kExitNotWritten = 3;
constexpr qsizetype kArguments = 6; // the program, --export and the four

// Hands the status straight back, so a caller can report and leave in one return statement.
int Fail(const QString& message, int status) {
    // One line, as a script's log keeps it: the window's two-line messages joined.
    QString line = message;
    line.replace(u'\r', u' ').replace(u'\n', u' ');
    const QByteArray bytes = (QStringLiteral("radixel: ") + line + u'\n').toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stderr);
    return status;
}

int Usage(const QString& problem) {
    return Fail(problem + QStringLiteral("; запуск: radixel --export ФАЙЛ ОСНОВАНИЕ "
                                         "НОВОЕ_ОСНОВАНИЕ ЧИСЛО (ФАЙЛ .png, .svg или .pdf)"),
                kExitUsage);
}

// As the number field takes a typed "." .
Text Typed(const QString& argument) {
    QString typed = argument;
    typed.replace(u'.', u',');
    return typed.toStdU16String();
}

int VariantsUsage(const QString& problem) {
    return Fail(problem + QStringLiteral("; запуск: radixel --export ФАЙЛ.pdf --variants=N "
                                         "--kind=ВИД… [--tasks=K] [--set=НОМЕР] [--solutions]"),
                kExitUsage);
}

// Reads a count that cannot be negative. toLongLong alone would take a sign or leading spaces, so
// the first character must be a digit: "12" gives 12, while "-3", "+3", an empty value and a
// number too big for 64 bits give nothing.
std::optional<std::int64_t> Count(const QString& value) {
    bool ok = false;
    const qlonglong count = value.toLongLong(&ok);
    if (!ok || value.isEmpty() || !value.front().isDigit()) {
        return std::nullopt;
    }
    return count;
}

// `radixel --export FILE.pdf --variants=N --kind=KIND… [--tasks=K] [--set=NUMBER]
// [--solutions]`: a class set of variants as the «Варианты» dialog saves it.
int ExportVariants(const QStringList& arguments) {
    const QString& path = arguments[2];
    if (QFileInfo(path).suffix().toLower() != u"pdf") {
        return VariantsUsage(
            QStringLiteral("имя файла вариантов «%1» не оканчивается на .pdf").arg(path));
    }
    variants::SetRequest request;
    bool numbered = false;
    bool solutions = false;
    // Options start at index 3, after the program, --export and the file. A repeated --kind adds
    // another kind, while a repeated --variants, --tasks or --set replaces the earlier value.
    for (qsizetype i = 3; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        const qsizetype equals = argument.indexOf(u'=');
        // Without an equals sign the index is -1, for which left() returns the whole argument;
        // "--set=42" splits into "--set" and "42".
        const QString name = argument.left(equals);
        const QString value = equals < 0 ? QString() : argument.mid(equals + 1);
        const std::optional<std::int64_t> count = Count(value);
        if (name == u"--kind" && equals >= 0) {
            auto kind = variants::ParseKind(value.toStdString());
            if (const auto* error = std::get_if<variants::VariantError>(&kind)) {
                return Fail(QString::fromStdString(error->message), kExitUsage);
            }
            request.kinds.push_back(std::get<variants::KindRequest>(kind));
        } else if (name == u"--variants" && count) {
            request.variants = *count;
        } else if (name == u"--tasks" && count) {
            request.tasks = *count;
        } else if (name == u"--set" && count) {
            request.number = static_cast<std::uint64_t>(*count);
            // A flag of its own, because --set=0 is also a number the user chose and must not be
            // replaced by a random one.
            numbered = true;
        } else if (argument == u"--solutions") {
            solutions = true;
        } else {
            // A known option with a bad value ends here too: "--tasks=abc" has no count, so no
            // branch above takes it.
            return VariantsUsage(QStringLiteral("непонятный параметр «%1»").arg(argument));
        }
    }
    if (!numbered) {
        // The upper bound is exclusive, so the number drawn lies between 1 and 999999.
        request.number = QRandomGenerator::global()->bounded(1U, 1'000'000U);
    }
    const auto made = variants::MakeVariantSet(request);
    if (const auto* error = std::get_if<variants::VariantError>(&made)) {
        return Fail(QString::fromStdString(error->message), kExitUsage);
    }
    const auto& set = std::get<variants::VariantSet>(made);
    if (const auto failure = variantpages::SavePdf(set, solutions, path)) {
        return Fail(*failure, kExitNotWritten);
    }
    // The number that gives the set again.
    const QByteArray said = (QString::fromStdString(variants::SetName(set)) + u'\n').toUtf8();
    std::fwrite(said.constData(), 1, static_cast<std::size_t>(said.size()), stdout);
    return kExitWritten;
}

} // namespace

// Works on the raw argv, so it can be asked before a Qt application object exists. The count is
// tested first because argv[1] is null when there are no arguments.
bool IsExportCommand(int argc, char* argv[]) {
    return argc > 1 && std::strcmp(argv[1], "--export") == 0;
}

int RunExport(int argc, char* argv[]) {
#ifndef Q_OS_WIN
    // No window is shown, so no display is needed: a script may run where there is none.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        // Must come before the application object, whose constructor picks the platform plugin. A
        // value the user has set is left alone.
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
#endif
    const QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(AppTitle.toString());
    RegisterFontSubstitutes();
    const QStringList arguments = QGuiApplication::arguments();
    // Tested before the argument count, since a variants command may also have exactly six:
    // --variants=4 --kind=… --solutions after the file would otherwise be read as two bases and a
    // number.
    if (arguments.size() > 3 && arguments[3].startsWith(QStringLiteral("--variants"))) {
        return ExportVariants(arguments);
    }
    if (arguments.size() != kArguments) {
        return Usage(arguments.size() < kArguments ? QStringLiteral("не хватает параметров")
                                                   : QStringLiteral("лишние параметры"));
    }
    const QString& path = arguments[2];
    // Only the part after the last dot counts, in either case: "a.b.PNG" gives "png". A bad name
    // is refused before the number is looked at.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix != u"png" && suffix != u"svg" && suffix != u"pdf") {
        return Usage(QStringLiteral("имя файла «%1» не оканчивается ни на .png, ни на .svg, "
                                    "ни на .pdf")
                         .arg(path));
    }
    const Text oldBase = Typed(arguments[3]);
    const Text newBase = Typed(arguments[4]);
    const Text number = Typed(arguments[5]);
    const ConvertRequest request{
        oldBase, newBase, number,
        DecimalSeparatorOf(QLocale::system().decimalPoint().toStdU16String())};
    const ConvertOutcome outcome = RunConvert(request);
    // The return here is what makes std::get<Conversion> below valid; on a rejection it would
    // throw.
    if (const auto* rejection = std::get_if<Rejection>(&outcome)) {
        return Fail(QString::fromStdU16String(ShownMessage(*rejection)), kExitRejected);
    }
    const Explanation explanation = ExplainConversion(request, std::get<Conversion>(outcome));
    const SolutionSheet solution = SolutionSheetOf(explanation);
    if (const auto failure =
            sheetview::SaveFile(solution.sheet, sheetview::PictureLayout(solution.sheet), path)) {
        return Fail(*failure, kExitNotWritten);
    }
    return kExitWritten;
}

} // namespace radixel
