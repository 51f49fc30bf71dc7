#pragma once

class QWidget;

namespace radixel {

// Places a window about to be shown over its owner (its parent's top-level window): its client
// area centred on the owner's, kept on the owner's screen, and shrunk to fit a small screen,
// though never below its minimum size. Does nothing for a window without an owner.
void CentreOverOwner(QWidget& window);

} // namespace radixel
