// The page writer, checked by its geometry: every piece on its page's body, every text of a
// sheet on a page whole (or, wider than the page, in pieces that together hold it), nothing
// shrunk, pages broken and numbered; and the name a copy is offered under.
#include "app/solution/sheetoutput.h"
#include "app/solution/solutionsheet.h"
#include "engine/convertcommand.h"
#include "sheetfixture.h"
#include "solution/explain.h"
#include "windowfixture.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPdfWriter>
#include <QTest>
#include <variant>

using namespace radixel;
using namespace radixel::sheetview;

Q_DECLARE_METATYPE(radixel::sheet::Sheet)

namespace {

constexpr qreal kTouch = 0.5;

Explanation ExplanationOf(const char16_t* from, const char16_t* to, const char16_t* number) {
    const ConvertRequest request{from, to, number, u','};
    const ConvertOutcome outcome = RunConvert(request);
    return ExplainConversion(request, std::get<Conversion>(outcome));
}

sheet::Sheet SheetOf(const char16_t* from, const char16_t* to, const char16_t* number) {
    return SolutionSheetOf(ExplanationOf(from, to, number)).sheet;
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
    QTest::newRow("300 hex digits to 10") << SheetOf(u"16", u"10", hex.c_str()) << true;
    QTest::newRow("0,1, 10 to 2") << SheetOf(u"10", u"2", u"0,1") << true;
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
    int lastPage = 0;
    for (const PageWriter::Piece& piece : writer.Pieces()) {
        QVERIFY(body.contains(piece.target));
        QCOMPARE(piece.target.size(), piece.source.size()); // nothing shrunk
        QVERIFY(piece.page >= lastPage && piece.page < pages);
        lastPage = piece.page;
    }
    for (const PlacedText& text : layout.texts) {
        if (text.box.width() <= body.width()) {
            const bool whole =
                std::any_of(writer.Pieces().begin(), writer.Pieces().end(),
                            [&](const auto& piece) { return piece.source.contains(text.box); });
            QVERIFY2(whole, qPrintable(Describe(text)));
            continue;
        }
        // Wider than the page: pieces of its row side by side cover it from end to end.
        qreal covered = text.box.left();
        for (const PageWriter::Piece& piece : writer.Pieces()) {
            if (piece.source.top() <= text.box.top() &&
                piece.source.bottom() >= text.box.bottom() &&
                piece.source.left() <= covered + kTouch) {
                covered = std::max(covered, piece.source.right());
            }
        }
        QVERIFY2(covered >= text.box.right() - space, qPrintable(Describe(text)));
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
    const std::u16string oldBase = from.toStdU16String();
    const std::u16string newBase = to.toStdU16String();
    const std::u16string digits = number.toStdU16String();
    QCOMPARE(SuggestedName(ExplanationOf(oldBase.c_str(), newBase.c_str(), digits.c_str())), name);
}

int main(int argc, char* argv[]) {
    return RunWindowTest<SheetOutputTest>(argc, argv);
}

#include "sheetoutput_test.moc"
