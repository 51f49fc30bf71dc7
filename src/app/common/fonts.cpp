#include "app/common/fonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QString>
#include <QStringList>
#include <utility>

namespace radixel {

namespace {

struct FamilyChoice {
    QString family;
    bool missing = false; // the face's own family is not installed
};

// Looks one family up by name; unlike QFontDatabase::families() or hasFamily() it lists
// nothing, and unlike a QFont of a missing family it starts no fallback search.
bool IsInstalled(const QString& family) {
    return !QFontDatabase::styles(family).isEmpty();
}

FamilyChoice Choose(const QString& family, const QString& standIn) {
    if (IsInstalled(family)) {
        return {family, false};
    }
    return {IsInstalled(standIn) ? standIn : family, true};
}

const FamilyChoice& ChoiceFor(Face face) {
    // Resolved once: the installed fonts do not change while the program runs.
    static const FamilyChoice form =
        Choose(QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans"));
    static const FamilyChoice control =
        Choose(QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans"));
    return face == Face::Form ? form : control;
}

} // namespace

QString FamilyOf(Face face) {
    return ChoiceFor(face).family;
}

bool IsStandIn(Face face) {
    return ChoiceFor(face).missing;
}

QFont PixelFont(Face face, int pixels, bool bold) {
    QFont font(FamilyOf(face));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

ScopedDefaultFont::ScopedDefaultFont(const QFont& font) : found_(QApplication::font()) {
    QApplication::setFont(font);
}

ScopedDefaultFont::~ScopedDefaultFont() {
    QApplication::setFont(found_);
}

void RegisterFontSubstitutes() {
    const std::pair<QString, QString> substitutes[] = {
        {QStringLiteral("Tahoma"), FamilyOf(Face::Form)},
        {QStringLiteral("Verdana"), FamilyOf(Face::Control)},
        {QStringLiteral("Courier New"), QStringLiteral("DejaVu Sans Mono")}};
    for (const auto& [family, substitute] : substitutes) {
        if (family != substitute && !IsInstalled(family)) {
            QFont::insertSubstitution(family, substitute);
        }
    }
}

} // namespace radixel
