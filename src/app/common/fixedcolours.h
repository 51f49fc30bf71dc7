#pragma once

class QColor;
class QWidget;

namespace radixel {

// A surface a form paints in a colour of its own: the window's background, on which labels
// draw, or the background of a text area such as a frameless memo.
enum class Surface { Window, TextArea };

// Paints `surface` of `widget` (and of the controls inside it that draw on that surface) in
// `background`, and fixes the text drawn on it with it: black or white, whichever reads on that
// background, in every colour group. A form that fixes only the background leaves the text to
// the colour scheme, and a dark scheme's light text then vanishes on white. Every other colour
// keeps following the scheme, so fields and buttons look as the desktop draws them.
void FixSurfaceColour(QWidget& widget, Surface surface, const QColor& background);

} // namespace radixel
