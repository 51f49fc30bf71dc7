#pragma once

#include <QString>
#include <optional>

class QLineEdit;

namespace radixel {

// Empties `field` as a failed check does, in a way Undo (Ctrl+Z, the context menu's entry) takes
// back: the text returns with the character at `wrong` selected, the one the check found, or
// the whole text where the check names none.
void EmptyField(QLineEdit& field, std::optional<qsizetype> wrong);

// The first character of `number` that the base written in `baseText` does not admit; none
// where that text is no accepted base.
std::optional<qsizetype> FirstWrongDigit(const QString& number, const QString& baseText);

} // namespace radixel
