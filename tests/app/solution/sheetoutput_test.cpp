// The page writer, checked by its geometry: every piece on its page's body, every text of a
// sheet on a page whole (one wider than the page split into pieces that hold each character
// once), nothing shrunk, pages broken; and the name a copy is offered under.
#include "app/solution/pagewriter.h"
#include "app/solution/sheetoutput.h"
#include "app/solution/solutionsheet.h"
#include "sheetfixture.h"
#include "solution/explain.h"
#include "testing/explained.h"
#include "windowfixture.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPdfWriter>
#include <QTest>

using namespace radixel;
using namespace radixel::sheetview;

Q_DECLARE_METATYPE(radixel::sheet::Sheet)

namespace {

constexpr qreal kTouch = 0.5;

// Every input here converts; a rejected one throws.
Explanation ExplanationOf(const Text& from, const Text& to, const Text& number) {
    return testing_explained::ExplainIfConverted(from, to, number).value().explanation;
}

sheet::Sheet SheetOf(const Text& from, const Text& to, const Text& number) {
    return SolutionSheetOf(ExplanationOf(from, to, number)).sheet;
}

// The characters of a sheet other than spaces, which a layout keeps every one of.
qsizetype Characters(const sheet::Runs& runs) {
    qsizetype count = 0;
    for (const sheet::Run& run : runs) {
        count += QString::fromStdString(run.text).remove(u' ').size();
    }
    return count;
}

qsizetype Characters(const sheet::Sheet& sheet) {
    qsizetype count = 0;
    for (const sheet::Block& block : sheet.blocks) {
        count += Characters({{block.title, sheet::Script::Normal}});
        for (const sheet::Cell& cell : block.cells) {
            count += Characters(cell.runs);
        }
        for (const sheet::Runs& line : block.lines) {
            count += Characters(line);
        }
    }
    return count;
}

qsizetype Characters(const Layout& layout) {
    qsizetype count = 0;
    for (const PlacedText& text : layout.texts) {
        for (const PlacedRun& run : text.runs) {
            count += QString(run.text).remove(u' ').size();
        }
    }
    return count;
}

QString Describe(const PlacedText& text) {
    QString described;
    for (const PlacedRun& run : text.runs) {
        described += run.text;
    }
    return QStringLiteral("«%1» at %2,%3").arg(described).arg(text.box.x()).arg(text.box.y());
}

// A4 at the PDF writer's resolution, as the saved PDF is made.
struct Paper {
    QByteArray bytes;
    QBuffer buffer{&bytes};
    QPdfWriter pdf{&buffer};
    Paper() {
        buffer.open(QIODevice::WriteOnly);
        pdf.setPageSize(QPageSize(QPageSize::A4));
    }
};

} // namespace

class SheetOutputTest : public QObject {
    Q_OBJECT

private slots:
    void piecesHoldEveryText_data();
    void piecesHoldEveryText();
    void sheetsOnPagesOfTheirOwn();
    void suggestedNames_data();
    void suggestedNames();
};

void SheetOutputTest::piecesHoldEveryText_data() {
    QTest::addColumn<sheet::Sheet>("sheet");
    QTest::addColumn<bool>("onePage");
    QTest::newRow("ladder and column") << fixture::LadderAndColumn() << true;
    QTest::newRow("a grid of 80 columns over 300 lines") << fixture::Long(300) << false;
    QTest::newRow("a line of 20000 digits") << fixture::Wide(20000) << false;
    QTest::newRow("30 digits, 10 to 2")
        << SheetOf(u"10", u"2", u"123456789012345678901234567890") << false;
    const std::u16string hex(300, u'F');
    // With the task above and the check below they take a second page.
    QTest::newRow("300 hex digits to 10") << SheetOf(u"16", u"10", hex.c_str()) << false;
    QTest::newRow("0,1, 10 to 2") << SheetOf(u"10", u"2", u"0,1") << false;
    QTest::newRow("2^65, 10 to 2: its answer wider than the page")
        << SheetOf(u"10", u"2", u"36893488147419103232") << false;
}

void SheetOutputTest::piecesHoldEveryText() {
    QFETCH(sheet::Sheet, sheet);
    QFETCH(bool, onePage);
    Paper paper;
    PageWriter writer(paper.pdf);
    writer.Add(sheet);
    const int pages = writer.PageCount();
    QCOMPARE(pages == 1, onePage);
    const QRectF body = writer.BodyArea().adjusted(-kTouch, -kTouch, kTouch, kTouch);
    const Layout& layout = writer.Layouts().front();
    // A line's box takes in its closing space, which may stand past the page's edge.
    const qreal space = QFontMetricsF(layout.body).horizontalAdvance(u' ') + 1;
    // The body at 11 pt and the scripts at 9 pt or more, at the writer's 1200 dpi.
    const qreal point = paper.pdf.resolution() / 72.0;
    QVERIFY(layout.body.pixelSize() >= 10 * point && layout.body.pixelSize() <= 12 * point);
    QVERIFY(layout.script.pixelSize() >= 9 * point);
    // A text wider than the page is split into pieces that together hold every character once.
    QCOMPARE(Characters(layout), Characters(sheet));
    int lastPage = 0;
    for (const PageWriter::Piece& piece : writer.Pieces()) {
        // Down the page within its body; across, an arrow may stand in the margin.
        QVERIFY(piece.target.top() >= body.top() && piece.target.bottom() <= body.bottom());
        QCOMPARE(piece.target.size(), piece.source.size()); // nothing shrunk
        QVERIFY(piece.page >= lastPage && piece.page < pages);
        lastPage = piece.page;
    }
    for (const PlacedText& text : layout.texts) {
        QVERIFY2(text.box.width() <= body.width() + space, qPrintable(Describe(text)));
        // On a page whole, inside its body.
        const auto holder =
            std::find_if(writer.Pieces().begin(), writer.Pieces().end(), [&](const auto& piece) {
                return piece.source.adjusted(-kTouch, -kTouch, space, kTouch).contains(text.box);
            });
        QVERIFY2(holder != writer.Pieces().end(), qPrintable(Describe(text)));
        const QRectF placed =
            text.box.translated(holder->target.topLeft() - holder->source.topLeft());
        QVERIFY2(body.adjusted(0, 0, space, 0).contains(placed), qPrintable(Describe(text)));
    }
    QVERIFY(writer.Write());
    QVERIFY(paper.bytes.startsWith("%PDF"));
}

void SheetOutputTest::sheetsOnPagesOfTheirOwn() {
    Paper paper;
    PageWriter writer(paper.pdf);
    writer.Add(fixture::LadderAndColumn());
    writer.Add(fixture::BitGroups());
    QCOMPARE(writer.PageCount(), 1);
    writer.Add(fixture::ExpandedForm(), true);
    QCOMPARE(writer.PageCount(), 2);
    for (const PageWriter::Piece& piece : writer.Pieces()) {
        QCOMPARE(piece.page, piece.sheet == 2 ? 1 : 0);
    }
    QVERIFY(writer.Write());
}

void SheetOutputTest::suggestedNames_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("name");
    QTest::newRow("25,375") << "10"
                            << "2"
                            << "25,375" << QStringLiteral("25,375 из 10 в 2");
    QTest::newRow("lower-case hex") << "16"
                                    << "8"
                                    << "1a,8" << QStringLiteral("1A,8 из 16 в 8");
    QTest::newRow("300 digits") << "16"
                                << "10" << QString(300, u'F')
                                << QString(14, u'F') + u'…' + QString(14, u'F') +
                                       QStringLiteral(" из 16 в 10");
}

void SheetOutputTest::suggestedNames() {
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, number);
    QFETCH(QString, name);
    QCOMPARE(SuggestedName(ExplanationOf(from.toStdU16String(), to.toStdU16String(),
                                         number.toStdU16String())),
             name);
}

int main(int argc, char* argv[]) {
    return RunWindowTest<SheetOutputTest>(argc, argv);
}

#include "sheetoutput_test.moc"
