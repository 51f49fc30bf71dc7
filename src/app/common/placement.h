#pragma once

class QWidget;

namespace radixel {

// Places a window about to be shown over its owner (its parent's top-level window): its client
// area centred on the owner's, kept on the owner's screen, and shrunk to fit a small screen,
// though never below its minimum size. Does nothing for a window without an owner.
void CentreOverOwner(QWidget& window);

// Places a window about to be shown beside its owner without covering it: on the side of the
// owner (right, left, below, above) where it keeps most of its size, shrunk to the room there
// (never below its minimum size, which a window that rearranges itself when narrow sets to its
// narrowest). Its frame is taken to be the owner's until it has one. Where no side has room for
// the minimum, it takes the side with the most and covers as little of the owner as it can.
// Where the system places windows itself (Wayland) only the size counts: one that fits beside
// the owner wherever it is, so that a compositor looking for free room finds some.
void PlaceBesideOwner(QWidget& window);

// The system decides where windows go and ignores the program's positions (Wayland).
bool SystemPlacesWindows();

} // namespace radixel
