// The frame Radixel draws around its windows where the compositor leaves that to the program
// (weston, mutter): which buttons a window's title bar carries, where they sit and what a point
// of the frame does. Pure geometry, so that it is tested without a compositor.
#pragma once

#include <QMargins>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <Qt>
#include <vector>

namespace radixel::platform {

enum class TitleButton { Close, Maximize, Minimize };

// In device-independent pixels. Every button is a square as tall as the title bar.
inline constexpr int TitleBarHeight = 30;
inline constexpr int FrameBorder = 4;
// How far from a corner a press on the border resizes both ways.
inline constexpr int ResizeCorner = 16;

// The frame's widths: the title bar on top, a thin border elsewhere, the same on three sides.
QMargins FrameMargins();

// A window grows and shrinks unless its least and largest sizes are the same.
bool CanResize(QSize minimumSize, QSize maximumSize);
// Qt asks for a maximise button with the hint (a plain window without CustomizeWindowHint has
// it by default); a window that cannot change its size has none whatever the hint says.
bool CanMaximize(Qt::WindowFlags flags, QSize minimumSize, QSize maximumSize);

// From the right: close always, then maximise where the window can be maximised, then minimise
// where asked for. Dialogs ask for no minimise: one minimised where no task bar brings it back
// (weston) would leave its modal owner blocked.
std::vector<TitleButton> TitleButtonsFor(Qt::WindowFlags flags, QSize minimumSize,
                                         QSize maximumSize);

struct PlacedButton {
    TitleButton button;
    QRect rect;
};

// The buttons' places in the frame's coordinates for a frame SURFACEWIDTH wide. A button that
// would reach past the left border is left out, the leftmost first, so close stays longest.
std::vector<PlacedButton> PlaceTitleButtons(const std::vector<TitleButton>& buttons,
                                            int surfaceWidth);

// Where the title's text may go: the title bar between the left border and the buttons.
QRect TitleTextArea(const std::vector<PlacedButton>& placed, int surfaceWidth);

struct FrameHit {
    enum class Kind { Content, Title, Button, Edge, Border };
    Kind kind = Kind::Content;
    TitleButton button = TitleButton::Close;
    Qt::Edges edges;
};

// What a point of the surface (frame included) is: a button, the title bar, a border to resize
// by (resizable windows only), a border that does nothing (a fixed window's), or the window's
// own content (outside the surface too).
FrameHit HitFrame(QPointF point, QSize surfaceSize, bool resizable,
                  const std::vector<PlacedButton>& placed);

} // namespace radixel::platform
