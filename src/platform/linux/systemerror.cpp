#include "platform/linux/systemerror.h"

#include "platform/singleinstance.h"

#include <QtDebug>
#include <cstring>
#include <locale.h>
#include <memory>
#include <type_traits>

namespace radixel::platform {

namespace {

struct LocaleDeleter {
    void operator()(locale_t locale) const noexcept { ::freelocale(locale); }
};
using UniqueLocale = std::unique_ptr<std::remove_pointer_t<locale_t>, LocaleDeleter>;

} // namespace

QString SystemErrorText(int code) {
    // The user's locale as the environment gives it, not the program's, which is still "C"
    // until the application object sets it.
    if (const UniqueLocale user(::newlocale(LC_MESSAGES_MASK | LC_CTYPE_MASK, "", nullptr)); user) {
        return QString::fromLocal8Bit(::strerror_l(code, user.get()));
    }
    return QString::fromLocal8Bit(std::strerror(code));
}

void ReportMarkerFault(const QString& text) {
    qWarning().noquote() << QStringLiteral("Radixel: ") + text;
}

} // namespace radixel::platform
