#include "platform/programmodule.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

namespace radixel::platform {

QFunctionPointer ProgramModuleEntry(const char* name, const char* entry) {
    // Installed, in the libraries' folder beside the programs'; built, beside the program.
    const QDir programs(QCoreApplication::applicationDirPath());
    const QString file = QString::fromLatin1(name);
    for (const QString& folder :
         {programs.filePath(QStringLiteral(RADIXEL_MODULE_DIR_FROM_BIN)), programs.path()}) {
        if (const QFunctionPointer found = QLibrary::resolve(QDir(folder).filePath(file), entry)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace radixel::platform
