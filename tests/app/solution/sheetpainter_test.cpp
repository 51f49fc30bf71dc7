// The painter's layout of a sheet, checked by its geometry rather than by pixels: every text
// inside the sheet and none over another, the ladder stepping right and down, the scripts
// raised and lowered, lengths following the scale; the tones readable in light, dark and
// high-contrast palettes; and the monospace font judged by its glyphs.
#include "app/solution/sheetoutput.h"
#include "app/solution/sheetpainter.h"
#include "sheetfixture.h"
#include "solution/explanation/explanation.h"
#include "solution/sheet/sheetbuilder.h"
#include "solution/sheet/sheettext.h"
#include "testing/explained.h"
#include "windowfixture.h"

#include <QFile>
#include <QPalette>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <optional>
#include <random>
#include <string>

using namespace radixel;
using namespace radixel::sheetview;
using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(radixel::sheet::Sheet)

namespace {

QString Describe(const PlacedText& text) {
    QString described;
    for (const PlacedRun& run : text.runs) {
        described += run.text;
    }
    return QStringLiteral("«%1» at %2,%3 %4×%5")
        .arg(described)
        .arg(text.box.x())
        .arg(text.box.y())
        .arg(text.box.width())
        .arg(text.box.height());
}

Layout LayOutAt(const sheet::Sheet& sheet, qreal scale, qreal lineWidth = 0) {
    return LayOut(sheet, MonospaceFont(15), scale, lineWidth);
}

// Two boxes that only touch do not overlap.
bool Overlap(const QRectF& one, const QRectF& other) {
    constexpr qreal kTouch = 0.01;
    const QRectF common = one.intersected(other);
    return common.width() > kTouch && common.height() > kTouch;
}

bool Crosses(const QLineF& line, const QRectF& box) {
    if (box.contains(line.p1()) || box.contains(line.p2())) {
        return true;
    }
    const QLineF edges[] = {{box.topLeft(), box.topRight()},
                            {box.topRight(), box.bottomRight()},
                            {box.bottomRight(), box.bottomLeft()},
                            {box.bottomLeft(), box.topLeft()}};
    return std::any_of(std::begin(edges), std::end(edges), [&](const QLineF& edge) {
        return line.intersects(edge, nullptr) == QLineF::BoundedIntersection;
    });
}

// What a geometry check finds wrong with a layout, empty when nothing: a text outside the
// drawing or over another; a rule or an arrow (its strokes and its head) over a text, outside
// the drawing, or an arrow's stroke along a rule, where it would not be seen.
QString Clash(const Layout& layout) {
    const QRectF page(QPointF(), layout.size);
    // "near" and "far" are macros of the Windows headers.
    const qreal alongside = 3 * layout.scale;
    for (std::size_t i = 0; i < layout.texts.size(); ++i) {
        const PlacedText& text = layout.texts[i];
        if (!page.contains(text.box)) {
            return Describe(text) + QStringLiteral(" outside the drawing");
        }
        for (std::size_t j = i + 1; j < layout.texts.size(); ++j) {
            if (Overlap(text.box, layout.texts[j].box)) {
                return Describe(text) + QStringLiteral(" over ") + Describe(layout.texts[j]);
            }
        }
    }
    const auto crossed = [&](const QLineF& line) -> QString {
        if (!page.contains(line.p1()) || !page.contains(line.p2())) {
            return QStringLiteral("a line outside the drawing");
        }
        for (const PlacedText& text : layout.texts) {
            if (Crosses(line, text.box)) {
                return QStringLiteral("a line over ") + Describe(text);
            }
        }
        return {};
    };
    for (const QLineF& rule : layout.rules) {
        if (const QString found = crossed(rule); !found.isEmpty()) {
            return QStringLiteral("rule: ") + found;
        }
    }
    for (const PlacedArrow& arrow : layout.arrows) {
        if (arrow.path.size() < 2) {
            return QStringLiteral("an arrow without a stroke");
        }
        for (qsizetype i = 1; i < arrow.path.size(); ++i) {
            const QLineF stroke(arrow.path[i - 1], arrow.path[i]);
            if (const QString found = crossed(stroke); !found.isEmpty()) {
                return QStringLiteral("arrow: ") + found;
            }
            for (const QLineF& rule : layout.rules) {
                const bool upright =
                    rule.dx() == 0 && std::abs(stroke.dx()) < 1 &&
                    std::abs(stroke.x1() - rule.x1()) < alongside &&
                    std::max(stroke.y1(), stroke.y2()) > std::min(rule.y1(), rule.y2()) &&
                    std::min(stroke.y1(), stroke.y2()) < std::max(rule.y1(), rule.y2());
                const bool level =
                    rule.dy() == 0 && std::abs(stroke.dy()) < 1 &&
                    std::abs(stroke.y1() - rule.y1()) < alongside &&
                    std::max(stroke.x1(), stroke.x2()) > std::min(rule.x1(), rule.x2()) &&
                    std::min(stroke.x1(), stroke.x2()) < std::max(rule.x1(), rule.x2());
                if (upright || level) {
                    return QStringLiteral("an arrow along a rule");
                }
            }
        }
        const QRectF head = arrow.head.boundingRect();
        if (!page.contains(head)) {
            return QStringLiteral("an arrow's head outside the drawing");
        }
        for (const PlacedText& text : layout.texts) {
            if (Overlap(head, text.box)) {
                return QStringLiteral("an arrow's head over ") + Describe(text);
            }
        }
    }
    return {};
}

// The sheet the window shows for a conversion; none for a number the command rejects.
std::optional<sheet::Sheet> SheetOf(const QString& from, const QString& to, const QString& number) {
    const std::optional<testing_explained::Explained> explained =
        testing_explained::ExplainIfConverted(from.toStdU16String(), to.toStdU16String(),
                                              number.toStdU16String());
    if (!explained) {
        return std::nullopt;
    }
    return sheet::BuildSheet(explained->explanation);
}

QPalette Scheme(QColor base, QColor text, QColor link, QColor visited, QColor placeholder) {
    QPalette palette;
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Link, link);
    palette.setColor(QPalette::LinkVisited, visited);
    palette.setColor(QPalette::PlaceholderText, placeholder);
    return palette;
}

} // namespace

class SheetPainterTest : public QObject {
    Q_OBJECT

private slots:
    void everyTextInsideAndApart_data();
    void everyTextInsideAndApart();
    void arrowsAndRulesClearOfEveryText_data();
    void arrowsAndRulesClearOfEveryText();
    void randomConversionsKeepClear();
    void ladderStepsRightAndDown_data();
    void ladderStepsRightAndDown();
    void scriptsAreRaisedAndLowered();
    void lengthsFollowTheScale();
    void proseIsBrokenToTheWidth_data();
    void proseIsBrokenToTheWidth();
    void headingsWrap();
    void proseInATextFaceFiguresInOneThatLinesUp();
    void answerInLineWithTheProse();
    void svgNamesAConcreteFamily();
    void cellsOutOfTheGridWidenIt();
    void bothViewsShareOneGrid();
    void tonesReadOnTheirBase_data();
    void tonesReadOnTheirBase();
    void desktopThemeIsApplied();
    void sheetFontIsMonospace();

private:
    static void Fixtures() {
        QTest::addColumn<sheet::Sheet>("sheet");
        QTest::addColumn<qreal>("scale");
        for (const qreal scale : {1.0, 2.0}) {
            const QString at = QStringLiteral(" ×%1").arg(scale);
            QTest::newRow(qPrintable(QStringLiteral("ladder and column") + at))
                << fixture::LadderAndColumn() << scale;
            QTest::newRow(qPrintable(QStringLiteral("expanded form") + at))
                << fixture::ExpandedForm() << scale;
            QTest::newRow(qPrintable(QStringLiteral("bit groups") + at))
                << fixture::BitGroups() << scale;
        }
    }
};

void SheetPainterTest::everyTextInsideAndApart_data() {
    Fixtures();
}

void SheetPainterTest::everyTextInsideAndApart() {
    QFETCH(sheet::Sheet, sheet);
    QFETCH(qreal, scale);
    const Layout layout = LayOutAt(sheet, scale);
    QVERIFY(!layout.texts.empty());
    const QString clash = Clash(layout);
    QVERIFY2(clash.isEmpty(), qPrintable(clash));
}

void SheetPainterTest::arrowsAndRulesClearOfEveryText_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("number");
    const auto add = [](const char* name, const char* from, const char* to, QString number) {
        QTest::newRow(name) << QString::fromLatin1(from) << QString::fromLatin1(to) << number;
    };
    // Where the arrow used to strike through digits, or to run along the rules.
    add("5 to 2: the last quotient on the first remainder's row", "10", "2", u"5"_s);
    add("19 to 2", "10", "2", u"19"_s);
    add("25,375 to 2", "10", "2", u"25,375"_s);
    add("123,45 from 7 to 3", "7", "3", u"123,45"_s);
    add("two divisions, a three-digit answer", "10", "2", u"6"_s);
    add("one division", "10", "2", u"3"_s);
    add("a period read back beside the column", "10", "2", u"0,1"_s);
    add("a period from the first row", "10", "3", u"0,5"_s);
    add("300 digits: the rows left out", "16", "10", QString(300, u'F'));
    add("a long fraction", "10", "7", u"0,123456789"_s);
}

// Whatever the scale, no arrow or rule of a real sheet crosses a text, and everything lies
// inside the drawing.
void SheetPainterTest::arrowsAndRulesClearOfEveryText() {
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, number);
    const std::optional<sheet::Sheet> sheet = SheetOf(from, to, number);
    QVERIFY(sheet);
    for (const qreal scale : {1.0, 2.0}) {
        const QString clash = Clash(LayOutAt(*sheet, scale));
        QVERIFY2(clash.isEmpty(), qPrintable(QStringLiteral("×%1: ").arg(scale) + clash));
    }
}

// The same over random numbers in every pair of bases, with and without a fraction.
void SheetPainterTest::randomConversionsKeepClear() {
    std::mt19937 random(20250101);
    constexpr int kPerPair = 2;
    const QString digits = QStringLiteral("0123456789ABCDEF");
    int conversions = 0;
    for (int from = 2; from <= 16; ++from) {
        for (int to = 2; to <= 16; ++to) {
            if (from == to) {
                continue;
            }
            for (int n = 0; n < kPerPair; ++n) {
                const auto digit = [&] {
                    return digits[std::uniform_int_distribution<int>(0, from - 1)(random)];
                };
                QString number;
                const int whole = std::uniform_int_distribution<int>(1, 9)(random);
                for (int i = 0; i < whole; ++i) {
                    number += digit();
                }
                if (n % 2 == 1) {
                    number += u',';
                    const int fraction = std::uniform_int_distribution<int>(1, 4)(random);
                    for (int i = 0; i < fraction; ++i) {
                        number += digit();
                    }
                }
                const std::optional<sheet::Sheet> sheet =
                    SheetOf(QString::number(from), QString::number(to), number);
                QVERIFY2(sheet, qPrintable(number));
                for (const qreal scale : {1.0, 2.0}) {
                    const QString clash = Clash(LayOutAt(*sheet, scale));
                    QVERIFY2(clash.isEmpty(), qPrintable(QStringLiteral("%1 from %2 to %3 ×%4: %5")
                                                             .arg(number)
                                                             .arg(from)
                                                             .arg(to)
                                                             .arg(scale)
                                                             .arg(clash)));
                }
                ++conversions;
            }
        }
    }
    QCOMPARE(conversions, 15 * 14 * kPerPair);
}

void SheetPainterTest::ladderStepsRightAndDown_data() {
    QTest::addColumn<qreal>("scale");
    QTest::newRow("×1") << 1.0;
    QTest::newRow("×2") << 2.0;
}

void SheetPainterTest::ladderStepsRightAndDown() {
    QFETCH(qreal, scale);
    const Layout layout = LayOutAt(fixture::LadderAndColumn(), scale);
    std::vector<const PlacedText*> dividends;
    for (const PlacedText& text : layout.texts) {
        if (text.block == 0 && text.kind == PlacedText::Kind::Cell && text.row == text.column) {
            dividends.push_back(&text);
        }
    }
    QCOMPARE(dividends.size(), 5U);
    for (std::size_t step = 1; step < dividends.size(); ++step) {
        const QRectF& before = dividends[step - 1]->box;
        const QRectF& box = dividends[step]->box;
        QVERIFY2(box.left() >= before.right() && box.top() >= before.bottom(),
                 qPrintable(Describe(*dividends[step]) + QStringLiteral(" after ") +
                            Describe(*dividends[step - 1])));
    }
    // Each divisor stands in the corner of its two rules (one along its left, one under it),
    // each product over a third: none is lost.
    QCOMPARE(LayOutAt(sheet::Sheet{{fixture::Ladder()}}, scale).rules.size(), 12U);
    const Layout ladder = LayOutAt(sheet::Sheet{{fixture::Ladder()}}, scale);
    QCOMPARE(ladder.arrows.size(), 1U);
    // The arrow reads the remainders back: from the last, low on the right, up to the first.
    const QPolygonF& path = ladder.arrows.front().path;
    QVERIFY(path.front().y() > path.back().y() && path.front().x() > path.back().x());
}

void SheetPainterTest::scriptsAreRaisedAndLowered() {
    const Layout layout = LayOutAt(fixture::ExpandedForm(), 1);
    const PlacedText& line = layout.texts[1];
    QCOMPARE(line.kind, PlacedText::Kind::Line);
    const qreal baseline = line.runs.front().origin.y();
    int raised = 0;
    int lowered = 0;
    for (std::size_t i = 0; i < line.runs.size(); ++i) {
        const PlacedRun& run = line.runs[i];
        if (i > 0) {
            QVERIFY(run.origin.x() > line.runs[i - 1].origin.x());
        }
        switch (run.script) {
        case sheet::Script::Super:
            QVERIFY(run.origin.y() < baseline);
            ++raised;
            break;
        case sheet::Script::Sub:
            QVERIFY(run.origin.y() > baseline);
            ++lowered;
            break;
        case sheet::Script::Normal:
            QCOMPARE(run.origin.y(), baseline);
            break;
        }
    }
    QCOMPARE(raised, 3);
    QCOMPARE(lowered, 2);
    QVERIFY(layout.script.pixelSize() < layout.body.pixelSize());
}

void SheetPainterTest::lengthsFollowTheScale() {
    const Layout single = LayOutAt(fixture::LadderAndColumn(), 1);
    const Layout twice = LayOutAt(fixture::LadderAndColumn(), 2);
    // Font sizes round to whole pixels, so the ratio is near 2, not exactly.
    for (const auto& [one, two] : {std::pair(single.size.width(), twice.size.width()),
                                   std::pair(single.size.height(), twice.size.height())}) {
        QVERIFY2(two > 1.8 * one && two < 2.2 * one,
                 qPrintable(QStringLiteral("%1 → %2").arg(one).arg(two)));
    }
    QCOMPARE(twice.body.pixelSize(), 2 * single.body.pixelSize());
}

void SheetPainterTest::proseIsBrokenToTheWidth_data() {
    QTest::addColumn<qreal>("width");
    QTest::addColumn<qreal>("scale");
    QTest::newRow("no limit") << 0.0 << 1.0;
    QTest::newRow("wide enough") << 5000.0 << 1.0;
    QTest::newRow("narrow") << 300.0 << 1.0;
    QTest::newRow("narrow ×2") << 600.0 << 2.0;
    QTest::newRow("narrower than a word") << 40.0 << 1.0;
}

// The lines under a grid are broken after their spaces to fit, a word too long for the width
// where it reaches it, in order and with nothing lost.
void SheetPainterTest::proseIsBrokenToTheWidth() {
    QFETCH(qreal, width);
    QFETCH(qreal, scale);
    sheet::Sheet sheet = fixture::ExpandedForm();
    const std::string prose = "Над каждой цифрой — номер её разряда: 0 у последней цифры целой "
                              "части, −1 у первой после запятой";
    sheet::Block note;
    note.lines.push_back(fixture::Plain(prose));
    sheet.blocks.push_back(note);
    const Layout layout = LayOutAt(sheet, scale, width);
    QString joined;
    std::vector<const PlacedText*> pieces;
    QString raised;
    for (const PlacedText& text : layout.texts) {
        if (text.block == 2) {
            pieces.push_back(&text);
        }
        for (const PlacedRun& run : text.runs) {
            if (run.script == sheet::Script::Super) {
                raised += run.text;
            }
        }
    }
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        for (const PlacedRun& run : pieces[i]->runs) {
            joined += run.text;
        }
        if (i > 0) {
            QVERIFY(pieces[i]->box.top() > pieces[i - 1]->box.top());
        }
    }
    // Nothing lost but the spaces lines are broken after, which are not drawn: every piece
    // within the width.
    const auto unspaced = [](QString text) { return text.remove(u' '); };
    QCOMPARE(unspaced(joined), unspaced(QString::fromStdString(prose)));
    for (const PlacedText* piece : pieces) {
        QVERIFY2(width == 0 || piece->box.right() <= width, qPrintable(Describe(*piece)));
        QVERIFY2(!piece->runs.back().text.endsWith(u' '), qPrintable(Describe(*piece)));
    }
    const bool broken = width > 0 && width < 1000 * scale;
    QCOMPARE(pieces.size() > 1, broken);
    // A formula broken keeps its scripts raised, however narrow the pieces.
    QCOMPARE(raised, QStringLiteral("10−1"));
}

// A heading too long for the width is broken as prose is, nothing lost, each piece within it.
void SheetPainterTest::headingsWrap() {
    sheet::Sheet sheet = fixture::LadderAndColumn();
    const std::string title = "Целая часть: деление на 2 уголком, пока частное не станет меньше "
                              "основания новой системы счисления";
    sheet.blocks.front().title = title;
    constexpr qreal kWidth = 300;
    const Layout layout = LayOutAt(sheet, 1, kWidth);
    QString joined;
    int pieces = 0;
    for (const PlacedText& text : layout.texts) {
        if (text.kind == PlacedText::Kind::Title && text.block == 0) {
            joined += (pieces++ > 0 ? QStringLiteral(" ") : QString()) + text.runs.front().text;
            QVERIFY2(text.box.right() <= kWidth, qPrintable(Describe(text)));
        }
    }
    QVERIFY(pieces > 1);
    QCOMPARE(joined, QString::fromStdString(title));
    QCOMPARE(Clash(layout), QString());
}

// Titles and lines in a proportional text face, the grids in one whose digits line up; both of
// a concrete family, the one a picture or a file names.
void SheetPainterTest::proseInATextFaceFiguresInOneThatLinesUp() {
    if (RunsUnderWine()) {
        QSKIP("wine has no monospace font that the offscreen platform can find");
    }
    const Layout layout = LayOutAt(fixture::LadderAndColumn(), 1);
    for (const PlacedText& text : layout.texts) {
        QCOMPARE(text.prose, text.kind != PlacedText::Kind::Cell);
    }
    QVERIFY2(HasEvenAdvances(layout.body), qPrintable(layout.body.family()));
    QVERIFY2(!HasEvenAdvances(layout.prose), qPrintable(layout.prose.family()));
    for (const QFont& font : {layout.body, layout.script, layout.prose, layout.proseScript}) {
        QCOMPARE(font.family(), QFontInfo(font).family());
    }
    QCOMPARE(layout.prose.pixelSize(), layout.body.pixelSize());
}

// The answer stands where the prose begins, not a cell's padding further in.
void SheetPainterTest::answerInLineWithTheProse() {
    const Layout layout = LayOutAt(fixture::LadderAndColumn(), 1);
    const auto answer = std::find_if(layout.texts.begin(), layout.texts.end(),
                                     [](const PlacedText& text) { return text.block == 2; });
    const auto line =
        std::find_if(layout.texts.begin(), layout.texts.end(),
                     [](const PlacedText& text) { return text.kind == PlacedText::Kind::Line; });
    QVERIFY(answer != layout.texts.end() && line != layout.texts.end());
    QCOMPARE(answer->box.left(), line->box.left());
}

void SheetPainterTest::svgNamesAConcreteFamily() {
    if (!WritesSvg()) {
        QSKIP("this build writes no SVG");
    }
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("решение.svg"));
    const Layout layout = LayOutAt(fixture::LadderAndColumn(), 1);
    QCOMPARE(SaveFile(fixture::LadderAndColumn(), layout, path), std::nullopt);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString svg = QString::fromUtf8(file.readAll());
    QRegularExpression family(QStringLiteral("font-family=\"([^\"]*)\""));
    QSet<QString> named;
    for (auto match = family.globalMatch(svg); match.hasNext();) {
        named.insert(match.next().captured(1));
    }
    QVERIFY(!named.isEmpty());
    for (const QString& name : named) {
        QVERIFY2(name != u"monospace" && name != u"sans-serif" && name != u"serif" &&
                     !name.isEmpty(),
                 qPrintable(name));
    }
    QVERIFY2(named.contains(layout.prose.family()) && named.contains(layout.body.family()),
             qPrintable(QStringList(named.values()).join(u", ")));
}

// A builder's slip must not lose a number or crash: a cell past the stated grid, rules and
// arrows that point outside it.
void SheetPainterTest::cellsOutOfTheGridWidenIt() {
    sheet::Block block;
    block.rows = 1;
    block.columns = 1;
    block.cells = {fixture::At(0, 0, "1"), fixture::At(3, 2, "42"), fixture::At(-1, 0, "x")};
    block.rules = {{sheet::Rule::Direction::Horizontal, 9, 0, 9},
                   {sheet::Rule::Direction::Vertical, -1, 0, 0}};
    block.arrows = {{0, 0, 7, 7}};
    const Layout layout = LayOutAt(sheet::Sheet{{block}}, 1);
    QCOMPARE(layout.texts.size(), 2U);
    QVERIFY(layout.texts[1].box.top() > layout.texts[0].box.bottom());
    QVERIFY(layout.texts[1].box.left() > layout.texts[0].box.right());
    QVERIFY(QRectF(QPointF(), layout.size).contains(layout.texts[1].box));
    QVERIFY(layout.rules.empty());
    QVERIFY(layout.arrows.empty());
    QVERIFY(LayOutAt(sheet::Sheet{}, 1).texts.empty());
}

// The picture and the text view of one sheet agree on its grid: the same cells, each on its
// row, and any two cells' left and right ends in the same order (equal where they line up),
// with a spanning cell wider than its columns and a cell outside its block's stated grid.
void SheetPainterTest::bothViewsShareOneGrid() {
    sheet::Block block;
    block.rows = 3;
    block.columns = 2;
    block.cells = {fixture::At(0, 0, "19"),
                   fixture::At(0, 1, "2"),
                   fixture::At(1, 0, "−18"),
                   fixture::At(1, 1, "9"),
                   fixture::At(2, 0, "… ещё 12 делений …"),
                   fixture::At(3, 2, "42"),
                   fixture::At(4, 1, "7")};
    block.cells[4].columnSpan = 2;
    block.cells[4].align = sheet::Align::Center;
    block.cells[6].align = sheet::Align::Left;
    block.rules = {{sheet::Rule::Direction::Vertical, 1, 0, 1},
                   {sheet::Rule::Direction::Horizontal, 0, 1, 1}};
    const sheet::Sheet sheet{{block}};

    struct Ends {
        qreal row = -1; // a line of text or a box's top
        qreal left = 0;
        qreal right = 0;
    };
    const QStringList lines = QString::fromStdString(sheet::RenderText(sheet)).split(u'\n');
    const Layout layout = LayOutAt(sheet, 1);
    std::vector<Ends> inText;
    std::vector<Ends> inPicture;
    for (const sheet::Cell& cell : block.cells) {
        const QString text = QString::fromStdString(cell.runs.front().text);
        // The number itself, not its digits inside another.
        const QRegularExpression alone(
            QStringLiteral("(?<![0-9−])%1(?![0-9])").arg(QRegularExpression::escape(text)));
        Ends ends;
        for (qsizetype line = 0; line < lines.size(); ++line) {
            if (const auto match = alone.match(lines[line]); match.hasMatch()) {
                ends = {qreal(line), qreal(match.capturedStart()), qreal(match.capturedEnd())};
            }
        }
        QVERIFY2(ends.row >= 0, qPrintable(text + QStringLiteral(" missing in the text view")));
        inText.push_back(ends);
        const auto placed =
            std::find_if(layout.texts.begin(), layout.texts.end(), [&](const PlacedText& p) {
                return p.kind == PlacedText::Kind::Cell && p.runs.front().text == text;
            });
        QVERIFY2(placed != layout.texts.end(), qPrintable(text + QStringLiteral(" not drawn")));
        inPicture.push_back({placed->box.top(), placed->box.left(), placed->box.right()});
    }
    const auto order = [](qreal one, qreal other) {
        return std::abs(one - other) < 0.5 ? 0 : one < other ? -1 : 1;
    };
    for (std::size_t i = 0; i < inText.size(); ++i) {
        for (std::size_t j = 0; j < inText.size(); ++j) {
            const QString pair = QStringLiteral("cells %1 and %2").arg(i).arg(j);
            QCOMPARE(order(inPicture[i].row, inPicture[j].row),
                     order(inText[i].row, inText[j].row));
            QVERIFY2(order(inPicture[i].left, inPicture[j].left) ==
                         order(inText[i].left, inText[j].left),
                     qPrintable(pair + QStringLiteral(": left ends")));
            QVERIFY2(order(inPicture[i].right, inPicture[j].right) ==
                         order(inText[i].right, inText[j].right),
                     qPrintable(pair + QStringLiteral(": right ends")));
        }
    }
}

void SheetPainterTest::tonesReadOnTheirBase_data() {
    QTest::addColumn<QPalette>("palette");
    QTest::newRow("light") << Scheme(Qt::white, Qt::black, QColor(0, 0, 255), QColor(160, 0, 100),
                                     QColor(0x70, 0x70, 0x70));
    QTest::newRow("dark") << Scheme(QColor(0x20, 0x20, 0x20), QColor(0xee, 0xee, 0xee),
                                    QColor(0x8a, 0xb4, 0xf8), QColor(0xc5, 0x8a, 0xf9),
                                    QColor(0x90, 0x90, 0x90));
    // qt6ct's «darker»: a link of contrast 2.8 on its base, a dark red visited link, the
    // placeholder half of white.
    QTest::newRow("qt6ct darker") << Scheme(QColor(0x3d, 0x3d, 0x3d), Qt::white,
                                            QColor(0x09, 0x86, 0xd3), QColor(0xa7, 0x0b, 0x06),
                                            QColor(0xff, 0xff, 0xff, 0x80));
    // Whatever the platform theme gives; under qt6ct (tests/app/qt6ct) its dark scheme.
    QTest::newRow("the desktop's") << QGuiApplication::palette();
    // Schemes whose link colours are the base's own.
    QTest::newRow("high contrast, links unreadable") << Scheme(
        Qt::black, Qt::white, Qt::black, QColor(0x10, 0x10, 0x10), QColor(0x20, 0x20, 0x20));
    QTest::newRow("high contrast white, links unreadable") << Scheme(
        Qt::white, Qt::black, Qt::white, QColor(0xf8, 0xf8, 0xf8), QColor(0xf0, 0xf0, 0xf0));
}

// Every tone contrasts with the base at least 3 to 1, and the colour coding keeps its meaning:
// the digits read off and the period each in a colour of their own, not the text's, the digits
// read off in the hue of the scheme's link colour where it has one.
void SheetPainterTest::tonesReadOnTheirBase() {
    QFETCH(QPalette, palette);
    const QColor base = palette.color(QPalette::Base);
    for (const sheet::Tone tone : {sheet::Tone::Normal, sheet::Tone::Read, sheet::Tone::Period,
                                   sheet::Tone::Answer, sheet::Tone::Muted}) {
        const QColor colour = ToneColour(tone, palette);
        QVERIFY2(Contrast(colour, base) >= 3.0, qPrintable(QStringLiteral("tone %1: %2 on %3")
                                                               .arg(int(tone))
                                                               .arg(colour.name(), base.name())));
    }
    const QColor text = palette.color(QPalette::Text);
    const QColor read = ToneColour(sheet::Tone::Read, palette);
    const QColor period = ToneColour(sheet::Tone::Period, palette);
    QVERIFY2(read != text && period != text && read != period,
             qPrintable(read.name() + u' ' + period.name() + u' ' + text.name()));
    const QColor link = palette.color(QPalette::Link).toHsl();
    if (link.hslSaturationF() >= 0.15) {
        const int apart = std::abs(read.toHsl().hslHue() - link.hslHue());
        QVERIFY2(std::min(apart, 360 - apart) <= 10, qPrintable(read.name() + u' ' + link.name()));
    }
}

// The run under qt6ct really has its colour scheme, not Qt's default one.
void SheetPainterTest::desktopThemeIsApplied() {
    if (qEnvironmentVariable("QT_QPA_PLATFORMTHEME") != u"qt6ct") {
        QSKIP("run without the qt6ct platform theme");
    }
    QVERIFY2(QGuiApplication::palette().color(QPalette::Base).lightness() < 128,
             qPrintable(QGuiApplication::palette().color(QPalette::Base).name()));
}

// Whatever the font set (Noto Sans Mono has no fixed-pitch flag) and the platform theme
// (qt6ct names its own fixed font): digits, spaces and signs all of one width.
void SheetPainterTest::sheetFontIsMonospace() {
    if (RunsUnderWine()) {
        QSKIP("wine has no monospace font that the offscreen platform can find");
    }
    const QFont font = MonospaceFont(15);
    QVERIFY2(HasEvenAdvances(font), qPrintable(QFontInfo(font).family()));
    const QFontMetricsF metrics(font);
    QCOMPARE(metrics.horizontalAdvance(QStringLiteral("1111")),
             metrics.horizontalAdvance(QStringLiteral(" : =")));
    QCOMPARE(metrics.horizontalAdvance(QStringLiteral("iiii")),
             metrics.horizontalAdvance(QStringLiteral("WWWW")));
}

int main(int argc, char* argv[]) {
    return radixel::RunWindowTest<SheetPainterTest>(argc, argv);
}

#include "sheetpainter_test.moc"
