/*
 * Checks the rules of a window's own title bar as pure calculations, without opening a window. The
 * chain under test runs from TitleButtonsFor, which picks buttons from window flags and size
 * limits, through PlaceTitleButtons, which turns a button list and a width into rectangles, to
 * TitleTextArea and HitFrame, which both work from those rectangles. The button choice and the hit
 * test are table-driven, while placement is checked by relations between rectangles. Button lists
 * run from the right edge inwards, close first, and the expectations depend on that order.
 */
#include "platform/wayland/titlebar.h"

#include <gtest/gtest.h>
#include <string>

namespace radixel::platform {
namespace {

// The flags the program's windows ask for.
constexpr Qt::WindowFlags FixedFormFlags =
    Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
    Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;
// Differs from FixedFormFlags in asking for maximise and in leaving out the fixed-size dialog
// hint.
constexpr Qt::WindowFlags SheetFlags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                       Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                                       Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint;
// What Qt gives a plain top-level widget: every button hint.
constexpr Qt::WindowFlags PlainWindowFlags =
    Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
    Qt::WindowCloseButtonHint;
// Qt's largest size, a widget's unless told otherwise.
constexpr int Largest = (1 << 24) - 1;
// As a maximum size this leaves both directions free; the case with {300, Largest} frees the
// height alone.
const QSize Unlimited(Largest, Largest);

// One window and the buttons it should get. The vectors are compared element by element, so the
// right buttons in another order fail too.
struct ButtonsCase {
    std::string name;
    Qt::WindowFlags flags;
    QSize minimumSize;
    QSize maximumSize;
    std::vector<TitleButton> buttons;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ButtonsCase; a failure then shows the case's name.
void PrintTo(const ButtonsCase& c, std::ostream* os) {
    *os << c.name;
}

class ButtonsOfAWindow : public testing::TestWithParam<ButtonsCase> {};

TEST_P(ButtonsOfAWindow, OfferMaximiseOnlyWhereTheWindowCanGrow) {
    const ButtonsCase& c = GetParam();
    EXPECT_EQ(TitleButtonsFor(c.flags, c.minimumSize, c.maximumSize), c.buttons);
}

using enum TitleButton;
// The generator at the end makes each name part of the test's name, so names must be unique within
// the table and use letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(
    Windows, ButtonsOfAWindow,
    testing::Values(
        ButtonsCase{"fixed_main_window", FixedFormFlags, {412, 263}, {412, 263}, {Close, Minimize}},
        ButtonsCase{
            "resizable_sheet", SheetFlags, {400, 300}, Unlimited, {Close, Maximize, Minimize}},
        // Qt's default hints ask for maximise; a fixed size still rules it out.
        ButtonsCase{"fixed_with_maximise_hint",
                    PlainWindowFlags,
                    {300, 200},
                    {300, 200},
                    {Close, Minimize}},
        ButtonsCase{"resizable_without_maximise_hint",
                    FixedFormFlags,
                    {300, 200},
                    Unlimited,
                    {Close, Minimize}},
        // What Qt gives a dialog (a message box, a file dialog): close alone.
        ButtonsCase{"dialog",
                    Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                        Qt::WindowCloseButtonHint,
                    {300, 200},
                    Unlimited,
                    {Close}},
        // A window made without any hints gets Qt's defaults for a window.
        ButtonsCase{"bare_window", Qt::Window, {0, 0}, Unlimited, {Close, Maximize, Minimize}},
        // A window fixed in one direction only still grows in the other.
        ButtonsCase{"fixed_width_only",
                    PlainWindowFlags,
                    {300, 200},
                    {300, Largest},
                    {Close, Maximize, Minimize}}),
    [](const testing::TestParamInfo<ButtonsCase>& param) { return param.param.name; });

TEST(TitleButtonPlaces, CloseIsRightmostAndTheTitleEndsAtTheButtons) {
    const std::vector<PlacedButton> placed = PlaceTitleButtons({Close, Maximize, Minimize}, 400);
    ASSERT_EQ(placed.size(), 3U);
    EXPECT_EQ(placed[0].button, Close);
    EXPECT_EQ(placed[0].rect,
              QRect(400 - FrameBorder - TitleBarHeight, 0, TitleBarHeight, TitleBarHeight));
    // QRect::right() is left + width - 1, so the + 1 gives the first column past the button:
    // neighbours touch with neither gap nor overlap.
    EXPECT_EQ(placed[1].rect.right() + 1, placed[0].rect.left());
    EXPECT_EQ(placed[2].rect.right() + 1, placed[1].rect.left());
    const QRect text = TitleTextArea(placed, 400);
    EXPECT_EQ(text.left(), FrameBorder);
    EXPECT_EQ(text.right() + 1, placed[2].rect.left());
}

// However narrow the window, the buttons shown stay inside the title bar, apart, and close goes
// last; a window too narrow for any leaves its title bar to the title.
TEST(TitleButtonPlaces, StayInsideTheTitleBarOfANarrowWindow) {
    const std::vector<TitleButton> all{Close, Maximize, Minimize};
    // Runs from no width at all to one button's width more than three need, so it covers zero to
    // three buttons and spare room beyond.
    for (int width = 0; width <= 2 * FrameBorder + 4 * TitleBarHeight; ++width) {
        SCOPED_TRACE(width);
        const QRect bar(FrameBorder, 0, std::max(0, width - 2 * FrameBorder), TitleBarHeight);
        const std::vector<PlacedButton> placed = PlaceTitleButtons(all, width);
        // Whole buttons only: a bar two and a half buttons wide has room for two, which must then
        // be close and maximise.
        const auto room = static_cast<std::size_t>(std::max(0, bar.width() / TitleBarHeight));
        // An assertion, not an expectation, because the loop below indexes all by the positions in
        // placed.
        ASSERT_EQ(placed.size(), std::min(all.size(), room));
        for (std::size_t i = 0; i < placed.size(); ++i) {
            EXPECT_EQ(placed[i].button, all[i]);
            EXPECT_TRUE(bar.contains(placed[i].rect)) << placed[i].rect.x();
            if (i > 0) {
                EXPECT_FALSE(placed[i].rect.intersects(placed[i - 1].rect));
            }
        }
        const QRect text = TitleTextArea(placed, width);
        for (const PlacedButton& each : placed) {
            EXPECT_FALSE(text.intersects(each.rect));
        }
    }
}

// The button field counts only when kind is Button; elsewhere Close is a filler. The edges are
// compared in every case, so they must be empty unless kind is Edge.
struct HitCase {
    std::string name;
    QPointF point;
    bool resizable;
    FrameHit::Kind kind;
    TitleButton button;
    Qt::Edges edges;
};

void PrintTo(const HitCase& c, std::ostream* os) {
    *os << c.name;
}

class PointOfTheFrame : public testing::TestWithParam<HitCase> {};

// CloseCentre repeats this width as 400, so the two must change together.
const QSize Surface(400, 300);

TEST_P(PointOfTheFrame, IsWhatAPressThereDoes) {
    const HitCase& c = GetParam();
    const FrameHit hit = HitFrame(c.point, Surface, c.resizable,
                                  PlaceTitleButtons({Close, Maximize, Minimize}, Surface.width()));
    EXPECT_EQ(hit.kind, c.kind);
    if (c.kind == FrameHit::Kind::Button) {
        EXPECT_EQ(hit.button, c.button);
    }
    EXPECT_EQ(hit.edges, c.edges);
}

// Half a button in from close's right side, which lies FrameBorder from the window's edge.
// Dividing by 2.0 keeps the half when the height is odd.
constexpr qreal CloseCentre = 400 - FrameBorder - TitleBarHeight / 2.0;
// Two button widths to the left of close, stepping over maximise.
constexpr qreal MinimiseCentre = CloseCentre - 2 * TitleBarHeight;

// The corner cases pin down that a corner reaches further along an edge than the border is thick:
// {399, 290} is 10 above the bottom yet gives right and bottom, and {10, 1} gives left as well as
// top, whereas {100, 1} gives top alone.
INSTANTIATE_TEST_SUITE_P(
    Points, PointOfTheFrame,
    testing::Values(
        HitCase{"close", {CloseCentre, 15}, false, FrameHit::Kind::Button, Close, {}},
        HitCase{"minimise", {MinimiseCentre, 15}, true, FrameHit::Kind::Button, Minimize, {}},
        HitCase{"title", {100, 15}, false, FrameHit::Kind::Title, Close, {}},
        HitCase{"content", {200, 150}, true, FrameHit::Kind::Content, Close, {}},
        HitCase{"outside", {-1, 150}, true, FrameHit::Kind::Content, Close, {}},
        // A fixed window's border and the top of its title bar only move it, if anything.
        HitCase{"fixed_left_border", {1, 150}, false, FrameHit::Kind::Border, Close, {}},
        HitCase{"fixed_top_edge", {100, 1}, false, FrameHit::Kind::Title, Close, {}},
        HitCase{"left_border", {1, 150}, true, FrameHit::Kind::Edge, Close, Qt::LeftEdge},
        HitCase{"top_edge", {100, 1}, true, FrameHit::Kind::Edge, Close, Qt::TopEdge},
        HitCase{"bottom_right_corner",
                {399, 290},
                true,
                FrameHit::Kind::Edge,
                Close,
                Qt::RightEdge | Qt::BottomEdge},
        HitCase{"top_left_corner",
                {10, 1},
                true,
                FrameHit::Kind::Edge,
                Close,
                Qt::LeftEdge | Qt::TopEdge}),
    [](const testing::TestParamInfo<HitCase>& param) { return param.param.name; });

} // namespace
} // namespace radixel::platform
