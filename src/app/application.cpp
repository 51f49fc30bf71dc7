#include "app/application.h"

#include "app/common/appconstants.h"
#include "app/msgbox.h"
#include "radixel/appicon.h"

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
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ShowErrorReport(QString::fromUtf8(error.what()));
        return true;
    }
}

bool LoadRussianTranslation(QCoreApplication& app) {
    auto translator = std::make_unique<QTranslator>();
    // The Windows program carries the file (a static Qt has no translations directory).
    if (!translator->load(QStringLiteral("qtbase_ru"), QStringLiteral(":/i18n")) &&
        !translator->load(QStringLiteral("qtbase_ru"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        return false;
    }
    // The application owns it and keeps it installed for its whole life.
    translator->setParent(&app);
    return QCoreApplication::installTranslator(translator.release());
}

} // namespace radixel
