#include "app/application.h"

#include "app/common/appconstants.h"
#include "app/msgbox.h"
#include "engine/converterror.h"
#include "engine/text.h"
#include "radixel/appicon.h"

#include <QFontDatabase>
#include <QLibraryInfo>
#include <QTranslator>
#include <exception>
#include <memory>

namespace radixel {

RadixelApplication::RadixelApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(AppTitle.toString());
    // Every window of the program, message boxes included, carries the program's icon.
    setWindowIcon(AppIcon());
    setDesktopFileName(AppId());
}

bool RadixelApplication::notify(QObject* receiver, QEvent* event) {
    const std::size_t from = dispatched_.size();
    bool result = true;
    ++depth_;
    try {
        result = QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        // Only a fault of the program's own gets here; reported rather than ending it.
        ShowException(QString::fromUtf8(error.what()));
    }
    --depth_;
    RunDispatched(from);
    return result;
}

void RadixelApplication::Dispatch(std::function<void()> handler) {
    auto* app = qobject_cast<RadixelApplication*>(QCoreApplication::instance());
    if (app == nullptr || app->depth_ == 0) {
        RunReported(handler);
        return;
    }
    app->dispatched_.push_back(std::move(handler));
}

void RadixelApplication::RunDispatched(std::size_t from) {
    // A handler may open a message box, whose events dispatch handlers of their own; those run
    // at their own depth, so only the ones from this delivery are taken here.
    while (dispatched_.size() > from) {
        const std::function<void()> handler = std::move(dispatched_[from]);
        dispatched_.erase(dispatched_.begin() + static_cast<std::ptrdiff_t>(from));
        RunReported(handler);
    }
}

void RadixelApplication::RunReported(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        ShowException(QString::fromUtf8(error.what()));
    }
}

void RadixelApplication::ShowException(const QString& message) {
    const Text report = ReportText(message.toStdU16String());
    ShowMessageBox({activeWindow(), AppTitle.toString(),
                    ShownText(QString::fromStdU16String(report)), QMessageBox::Critical,
                    QMessageBox::Ok});
}

bool LoadRussianTranslation(QCoreApplication& app) {
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral("qtbase_ru"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        return false;
    }
    // The application owns it and keeps it installed for its whole life.
    translator->setParent(&app);
    return QCoreApplication::installTranslator(translator.release());
}

void RegisterFontSubstitutes() {
    const QStringList families = QFontDatabase::families();
    for (const QString& family : {QStringLiteral("Verdana"), QStringLiteral("Tahoma")}) {
        if (!families.contains(family, Qt::CaseInsensitive)) {
            QFont::insertSubstitution(family, QStringLiteral("DejaVu Sans"));
        }
    }
}

} // namespace radixel
