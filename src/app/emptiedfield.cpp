#include "app/emptiedfield.h"

#include "engine/decimal.h"
#include "engine/inputrules.h"
#include "engine/radix.h"

#include <QLineEdit>
#include <cstdint>

namespace radixel {

namespace {

// Kept by the field: the text last emptied and what to select when it comes back. Undo puts
// the whole text back in one change on an empty field and leaves a redo behind; typing or
// pasting the same text again leaves none, and the selection alone.
class EmptiedText : public QObject {
    Q_OBJECT

public:
    explicit EmptiedText(QLineEdit& field) : QObject(&field), field_(field) {
        connect(&field_, &QLineEdit::textChanged, this, &EmptiedText::TextChanged);
    }

    void Keep(const QString& text, std::optional<qsizetype> wrong) {
        text_ = text;
        wrong_ = wrong;
    }

private:
    void TextChanged(const QString& text) {
        const bool undone =
            previous_.isEmpty() && !text_.isEmpty() && text == text_ && field_.isRedoAvailable();
        previous_ = text;
        if (!undone) {
            return;
        }
        if (wrong_ && *wrong_ < text.size()) {
            field_.setSelection(int(*wrong_), 1);
        } else {
            field_.selectAll();
        }
    }

    QLineEdit& field_;
    QString text_;
    std::optional<qsizetype> wrong_;
    QString previous_;
};

EmptiedText& EmptiedTextOf(QLineEdit& field) {
    if (auto* kept = field.findChild<EmptiedText*>(QString(), Qt::FindDirectChildrenOnly)) {
        return *kept;
    }
    return *new EmptiedText(field); // owned by the field
}

} // namespace

void EmptyField(QLineEdit& field, std::optional<qsizetype> wrong) {
    EmptiedText& kept = EmptiedTextOf(field);
    kept.Keep(field.text(), wrong);
    // Recorded in the field's undo history as one removal; setText would clear the history.
    field.clear();
}

std::optional<qsizetype> FirstWrongDigit(const QString& number, const QString& baseText) {
    // Read as the Convert command reads the base field.
    const std::optional<std::int32_t> base = StrToInt(baseText.toStdU16String());
    if (!base || !IsBaseAccepted(*base)) {
        return std::nullopt;
    }
    for (qsizetype i = 0; i < number.size(); ++i) {
        const char16_t unit = number[i].unicode();
        if (!CheckNumber(TextView(&unit, 1), static_cast<Base>(*base))) {
            return i;
        }
    }
    return std::nullopt;
}

} // namespace radixel

#include "emptiedfield.moc"
