#include "app/sheetexport.h"

#include "app/common/appconstants.h"
#include "app/common/fonts.h"
#include "app/solution/sheetoutput.h"
#include "app/solution/solutionsheet.h"
#include "engine/convertcommand.h"
#include "engine/decimal.h"
#include "solution/explain.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <variant>

namespace radixel {

namespace {

constexpr int kExitWritten = 0;
constexpr int kExitRejected = 1;
constexpr int kExitUsage = 2;
constexpr int kExitNotWritten = 3;
constexpr qsizetype kArguments = 6; // the program, --export and the four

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

} // namespace

bool IsExportCommand(int argc, char* argv[]) {
    return argc > 1 && std::strcmp(argv[1], "--export") == 0;
}

int RunExport(int argc, char* argv[]) {
#ifndef Q_OS_WIN
    // No window is shown, so no display is needed: a script may run where there is none.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
#endif
    const QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(AppTitle.toString());
    RegisterFontSubstitutes();
    const QStringList arguments = QGuiApplication::arguments();
    if (arguments.size() != kArguments) {
        return Usage(arguments.size() < kArguments ? QStringLiteral("не хватает параметров")
                                                   : QStringLiteral("лишние параметры"));
    }
    const QString& path = arguments[2];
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
