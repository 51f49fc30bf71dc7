#pragma once

class QAccessibleInterface;
class QObject;
class QString;

namespace radixel {

// What a screen reader finds on the sheet: a read-only text of several lines, the sheet in
// words (sheetspoken.h), a step a line, with its caret (the line the arrow keys reached) and
// the whole text as the selection after Ctrl+A. Made by the factory Qt asks for every object it
// exposes.
QAccessibleInterface* SheetAccessibleFactory(const QString& className, QObject* object);

} // namespace radixel
