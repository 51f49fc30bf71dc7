/*
 * Tests generated sets of number-conversion tasks by working each task again with the engine and
 * comparing the result with what the set claims. Kind and Make turn kind names and a request into
 * a set, Convert reruns a task, and StepsOf reduces its worked solution to a comparable record.
 * ExpectSound joins these, holding the tasks at one position of the set to the same work as the
 * first variant's. Other tests pin the random stream and one set's numbers, check refusals, and
 * read the plain text, the GIFT text and the printable sheets back against the tasks they came
 * from.
 */
#include "engine/convertcommand.h"
#include "engine/radix.h"
#include "solution/explanation/explaintext.h"
#include "solution/explanation/explanation.h"
#include "solution/sheet/sheetbuilder.h"
#include "solution/sheet/sheettext.h"
#include "solution/variants/setrandom.h"
#include "solution/variants/taskkind.h"
#include "solution/variants/variantoutput.h"
#include "solution/variants/variantset.h"
#include "solution/variants/variantsheets.h"

#include <algorithm>
#include <cstddef>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace radixel::variants {
namespace {

// ASSERT macros need a function returning void, so a name that does not parse is recorded with
// ADD_FAILURE and the test goes on with a default request. Only names expected to parse belong
// here; tests of bad names call ParseKind directly.
KindRequest Kind(const std::string& name) {
    auto parsed = ParseKind(name);
    if (auto* error = std::get_if<VariantError>(&parsed)) {
        ADD_FAILURE() << name << ": " << error->message;
        return {};
    }
    return std::get<KindRequest>(parsed);
}

// As with Kind, a refusal is recorded without ending the test, and the caller gets an empty set.
// Callers that index into variants therefore assert the size first, or go through ExpectSound,
// whose outer loop does not run when there are no positions.
VariantSet Make(const SetRequest& request) {
    auto made = MakeVariantSet(request);
    if (auto* error = std::get_if<VariantError>(&made)) {
        ADD_FAILURE() << error->message;
        return {};
    }
    return std::get<VariantSet>(made);
}

struct Converted {
    Conversion conversion;
    Explanation explanation;
};

// Works the task from its own number and bases, leaving its stored answers unread here, so that
// the result can be held against them. The same texts go to the conversion and to its explanation,
// so both speak of one request. A rejected task is recorded as a failure and yields empty results.
Converted Convert(const Task& task) {
    const TaskTexts texts = TextsOf(task);
    const ConvertOutcome outcome = RunConvert(texts.Request());
    const auto* done = std::get_if<Conversion>(&outcome);
    if (done == nullptr) {
        ADD_FAILURE() << task.number << " was rejected";
        return {};
    }
    return {*done, ExplainConversion(texts.Request(), *done)};
}

// What makes two tasks equally hard to work: the digits on each side of ",", and every step of
// the worked solution, block by block (divisions, rows of the column, groups, terms of the sum).
struct Steps {
    std::size_t integerDigits = 0;
    std::size_t fractionDigits = 0;
    std::string answerShape; // the exact answer with every digit as "d"
    // One entry a block, in sheet order, so a step that is missing, added or moved makes two
    // records unequal.
    std::vector<std::string> blocks;

    bool operator==(const Steps&) const = default;
};

// Takes a copy to overwrite. What is not a digit stays, so the place of the comma and the extent
// of a period still count: "0,0(0011)" becomes "d,d(dddd)". The function shares its name with the
// enum, but Shape::Integer still finds the enum, since lookup before "::" passes over functions.
std::string Shape(std::string text) {
    for (char& c : text) {
        if (DigitValue(CodeUnit(c)) >= 0) {
            c = 'd';
        }
    }
    return text;
}

// Reads task.exact for the answer's shape, so that field has to be filled before the call; the
// steps come from a fresh conversion. For "29,6875" the comma is at 2, giving 2 integer digits and
// 7 - 2 - 1 = 4 fraction digits.
Steps StepsOf(const Task& task) {
    const Converted converted = Convert(task);
    const std::size_t comma = task.number.find(',');
    Steps steps{comma == std::string::npos ? task.number.size() : comma,
                comma == std::string::npos ? 0 : task.number.size() - comma - 1,
                Shape(task.exact),
                {}};
    // The sheet is a temporary, but binding the loop to its blocks member keeps the whole sheet
    // alive until the loop ends. Sizes and counts go into the entry rather than cell contents, as
    // the digits are bound to differ between equally hard tasks.
    for (const sheet::Block& block : sheet::BuildSheet(converted.explanation).blocks) {
        steps.blocks.push_back(block.title + " " + std::to_string(block.rows) + "x" +
                               std::to_string(block.columns) + " lines " +
                               std::to_string(block.lines.size()) + " arrows " +
                               std::to_string(block.arrows.size()));
    }
    return steps;
}

std::string Describe(const Steps& steps) {
    std::string text = std::to_string(steps.integerDigits) + "," +
                       std::to_string(steps.fractionDigits) + " " + steps.answerShape;
    for (const std::string& block : steps.blocks) {
        text += " | " + block;
    }
    return text;
}

// The comma is dropped first, so "7,7" counts as equal digits. A single digit does not count, or
// every one-digit number would be refused; the size test also keeps front() from being called on
// an empty string.
bool AllDigitsEqual(std::string digits) {
    std::erase(digits, ',');
    return digits.size() > 1 && digits.find_first_not_of(digits.front()) == std::string::npos;
}

// The checks every set must pass, whatever its kinds.
void ExpectSound(const VariantSet& set) {
    // Shared by all positions and variants, so a number may not come back even in another variant
    // or at another position of the same kind.
    std::set<std::string> seen;
    for (std::size_t t = 0; t < set.positions.size(); ++t) {
        // The first variant's task is the yardstick for its position. Different positions are not
        // compared with each other, since they may hold different kinds.
        const Steps first = StepsOf(set.variants.front().tasks[t]);
        for (std::size_t v = 0; v < set.variants.size(); ++v) {
            const Task& task = set.variants[v].tasks[t];
            SCOPED_TRACE("variant " + std::to_string(v + 1) + ", task " + std::to_string(t + 1) +
                         ": " + task.number);
            const Converted converted = Convert(task);
            EXPECT_EQ(task.answer, ToUtf8(converted.conversion.result));
            EXPECT_EQ(task.exact, ToUtf8(ExactText(converted.explanation)));
            EXPECT_EQ(task.answerExact, converted.explanation.accuracy == Accuracy::Exact);
            EXPECT_EQ(task.kind, set.positions[t]);

            const Steps steps = StepsOf(task);
            EXPECT_EQ(steps, first) << Describe(steps) << "\nagainst\n" << Describe(first);

            const mpq_class& value = converted.explanation.value;
            EXPECT_NE(value, 0);
            EXPECT_NE(value, 1);
            // A power of either base is written as a 1 among zeros in that base, which makes the
            // task trivial: 8 in base 2 is 1000, and 0,5 is 0,1. Exponents run from 1 to 63 and
            // cover the reciprocals too; the zeroth power is the check against 1 above.
            for (const Base base : {task.from, task.to}) {
                for (unsigned exponent = 1; exponent < 64; ++exponent) {
                    mpz_class power;
                    mpz_ui_pow_ui(power.get_mpz_t(), base, exponent);
                    EXPECT_NE(value, mpq_class(power)) << "a power of " << int(base);
                    EXPECT_NE(value, mpq_class(1, power)) << "a power of " << int(base);
                }
            }
            EXPECT_FALSE(AllDigitsEqual(task.number));
            EXPECT_FALSE(AllDigitsEqual(task.answer));

            // The pair of bases is part of the key, as in "10>2:160", so the same digits may
            // appear again under another pair, where they make another task.
            const std::string key =
                std::to_string(task.from) + ">" + std::to_string(task.to) + ":" + task.number;
            EXPECT_TRUE(seen.insert(key).second) << "repeated";
        }
    }
}

// ---- Every kind: answers, equal steps, nothing trivial, no repeats ------------------------

class KindTest : public ::testing::TestWithParam<std::string> {};

// One kind fills all three positions, so the set needs 30 × 3 = 90 different numbers of that kind.
// The sizes are asserted first because ExpectSound indexes every variant by position.
TEST_P(KindTest, ThirtyVariantsOfThreeTasksAreSound) {
    const VariantSet set = Make({{Kind(GetParam())}, 30, 3, 4711});
    ASSERT_EQ(set.variants.size(), 30U);
    for (const Variant& variant : set.variants) {
        ASSERT_EQ(variant.tasks.size(), 3U);
    }
    ExpectSound(set);
}

INSTANTIATE_TEST_SUITE_P(Standard, KindTest,
                         ::testing::Values("10-2", "10-8", "10-16", "2-10", "8-10", "16-10",
                                           "10-2:fraction", "10-8:fraction", "10-16:fraction",
                                           "10-2:period", "10-8:period", "10-16:period", "2-8",
                                           "2-16", "8-2", "16-2", "8-16", "16-8", "7-3", "3-7",
                                           "3-10:period", "2-16:fraction"),
                         [](const auto& row) {
                             // GoogleTest takes only letters, digits and underscores in the name
                             // of a parameterized case, so "10-2:fraction" becomes
                             // "10_2_fraction".
                             std::string name = row.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             std::replace(name.begin(), name.end(), ':', '_');
                             return name;
                         });

TEST(VariantSetTest, TheStandardKindsResolveToTheirShapes) {
    for (const KindRequest& kind : StandardKinds()) {
        SCOPED_TRACE(KindName(kind));
        // The name of a kind has to parse back to an equal kind, shape included; the other tests
        // and the refusal messages refer to kinds by these names.
        EXPECT_EQ(Kind(KindName(kind)), kind);
        const VariantSet set = Make({{kind}, 1, 1, 1});
        ASSERT_EQ(set.variants.size(), 1U);
        const Task& task = set.variants[0].tasks[0];
        const Converted converted = Convert(task);
        // The shape is checked on the converted value and not only on the written number: an
        // ending fraction must end in the target base as well, while a periodic one must show its
        // period in brackets in the exact answer.
        switch (kind.shape) {
        case Shape::Integer:
            EXPECT_EQ(task.number.find(','), std::string::npos);
            EXPECT_TRUE(task.answerExact);
            break;
        case Shape::Ending:
            EXPECT_NE(task.number.find(','), std::string::npos);
            EXPECT_FALSE(converted.explanation.exact.Periodic());
            EXPECT_TRUE(task.answerExact);
            break;
        case Shape::Periodic:
            EXPECT_TRUE(converted.explanation.exact.Periodic());
            EXPECT_NE(task.exact.find('('), std::string::npos);
            break;
        case Shape::Like:
            break;
        }
    }
}

// ---- A set of the school's four kinds, and the kinds of one conversion -------------------

TEST(VariantSetTest, TheClassTestOfFourKinds) {
    // The task count is left out, and the set then has one task for each kind, here four.
    const VariantSet set =
        Make({{Kind("10-2"), Kind("2-10"), Kind("10-2:fraction"), Kind("2-16")}, 30, {}, 20270101});
    ASSERT_EQ(set.positions.size(), 4U);
    ExpectSound(set);
}

TEST(VariantSetTest, KindsRepeatInTheirOrderUpToTheTasks) {
    // Five tasks over two kinds go round in turn: 10-2, 2-10, 10-2, 2-10, 10-2. Three positions
    // then draw on the same kind, which is where a repeated number would show.
    const VariantSet set = Make({{Kind("10-2"), Kind("2-10")}, 5, 5, 8});
    ASSERT_EQ(set.positions.size(), 5U);
    EXPECT_EQ(set.positions[2], Kind("10-2"));
    EXPECT_EQ(set.positions[3], Kind("2-10"));
    ExpectSound(set);
}

// Tasks like a conversion keep its pair, its digit counts and its fraction's form, so every one
// is worked in the same steps as the conversion itself.
class LikeTest : public ::testing::TestWithParam<std::string> {};

TEST_P(LikeTest, TasksTakeTheStepsOfTheExample) {
    const KindRequest kind = Kind(GetParam());
    ASSERT_EQ(kind.shape, Shape::Like);
    // The example is put in the form of a task so that StepsOf can measure it. Its answers start
    // out empty, and the exact one is filled in from a conversion before StepsOf reads its shape.
    const Task example{kind, kind.from, kind.to, kind.example, {}, {}, true};
    Task exampleWithAnswer = example;
    exampleWithAnswer.exact = ToUtf8(ExactText(Convert(example).explanation));
    const Steps expected = StepsOf(exampleWithAnswer);
    const VariantSet set = Make({{kind}, 3, 1, 99});
    ExpectSound(set);
    for (const Variant& variant : set.variants) {
        for (const Task& task : variant.tasks) {
            // ExpectSound only compares the variants with one another; this ties them to the
            // example, so a set that is uniform but easier or harder than the example fails.
            EXPECT_EQ(StepsOf(task), expected) << task.number;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Examples, LikeTest,
                         ::testing::Values("10-2:25,375", "10-2:0,1", "10-16:3054,7",
                                           "2-16:101101,1", "16-2:1A,8", "7-3:246,35",
                                           "10-2:123456789012345678901234567890",
                                           "10-8:71,123456789"),
                         [](const auto& row) {
                             // Each character that may not stand in a test name becomes an
                             // underscore: "10-2:0,1" gives "10_2_0_1". The cast is needed because
                             // isalnum is undefined for negative char values.
                             std::string name;
                             for (const char c : row.param) {
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             }
                             return name;
                         });

// ---- Reproducible from the set's number -------------------------------------------------

TEST(VariantSetTest, OneNumberGivesOneSetAndTwoNumbersTwo) {
    const std::vector<KindRequest> kinds{Kind("10-2"), Kind("2-10"), Kind("10-2:fraction"),
                                         Kind("2-16"), Kind("10-2:period")};
    std::set<std::string> texts;
    for (const std::uint64_t number : {0U, 1U, 2U, 4711U, 999999999U}) {
        // The set is made twice from scratch, so state left over from one call to the next would
        // show as a difference between the texts.
        const std::string text = SetText(Make({kinds, 20, {}, number}));
        EXPECT_EQ(SetText(Make({kinds, 20, {}, number})), text) << number;
        // The heading names the set's number and would make any two texts differ, so the
        // comparison starts at the first variant and sees the tasks themselves.
        EXPECT_TRUE(texts.insert(text.substr(text.find("Вариант 1"))).second) << number;
    }
}

// The generator is written out rather than taken from the standard library so that a set comes
// out the same everywhere; these pin its stream, so a change that would alter the sets teachers
// already hold fails here.
TEST(VariantSetTest, TheStreamIsSplitmix64) {
    // Each call moves the generator on, so the three values hold only in this order and from a
    // fresh start at 0.
    SetRandom random(0);
    EXPECT_EQ(random.Next(), 0xE220A8397B1DCDAFULL);
    EXPECT_EQ(random.Next(), 0x6E789E6AA1B965F4ULL);
    EXPECT_EQ(random.Next(), 0x06C45D188009454FULL);
}

// A set teachers hold, pinned: the same number must give it after any change, on Linux and under
// wine alike (this test runs in both builds).
TEST(VariantSetTest, ASetHandedOutStaysTheSame) {
    const VariantSet set =
        Make({{Kind("10-2"), Kind("2-10"), Kind("10-2:fraction"), Kind("2-16")}, 30, {}, 2027});
    ASSERT_EQ(set.variants.size(), 30U);
    // Three variants of four tasks give the 12 numbers below, variant by variant in task order. A
    // change in how many draws a task takes shifts the numbers after it, so this list guards the
    // order of drawing as well as the generator.
    std::vector<std::string> first;
    for (std::size_t v = 0; v < 3; ++v) {
        for (const Task& task : set.variants[v].tasks) {
            first.push_back(task.number);
        }
    }
    EXPECT_EQ(first, (std::vector<std::string>{"160", "11111101", "29,6875", "11001110", "213",
                                               "10101000", "30,4375", "10110100", "207", "10111100",
                                               "31,1875", "10101001"}));
}

TEST(VariantSetTest, DrawsStayWithinTheirBounds) {
    // The fixed start makes the outcome the same on every run. With 2000 draws each of the ten
    // values is due about 200 times, so one that is missing points to a wrong range and not to
    // chance.
    SetRandom random(7);
    std::set<std::uint64_t> seen;
    for (int i = 0; i < 2000; ++i) {
        const std::uint64_t drawn = random.Below(10);
        ASSERT_LT(drawn, 10U);
        seen.insert(drawn);
    }
    EXPECT_EQ(seen.size(), 10U);
    // Far above 2^64, so a single 64-bit output of the generator cannot cover the range; this
    // exercises the overload for big integers.
    const mpz_class bound("100000000000000000000000000000000000000007");
    for (int i = 0; i < 200; ++i) {
        const mpz_class drawn = random.Below(bound);
        ASSERT_GE(drawn, 0);
        ASSERT_LT(drawn, bound);
    }
}

// ---- Bad choices --------------------------------------------------------------------------

struct BadChoice {
    const char* name;
    std::vector<std::string> kinds;
    // Wide enough to carry 5000000000 and -1 to the check unchanged, so that the message can quote
    // the count as it was asked for.
    std::int64_t variants;
    std::int64_t tasks;
    const char* message; // a part of the message
};

class BadChoiceTest : public ::testing::TestWithParam<BadChoice> {};

// The kinds themselves must parse, as Kind reports a failure otherwise; the refusal has to come
// from MakeVariantSet, which sees the kinds and the counts together.
TEST_P(BadChoiceTest, IsRefusedWithItsReason) {
    const BadChoice& choice = GetParam();
    std::vector<KindRequest> kinds;
    for (const std::string& name : choice.kinds) {
        kinds.push_back(Kind(name));
    }
    const auto made = MakeVariantSet({kinds, choice.variants, choice.tasks, 5});
    const auto* error = std::get_if<VariantError>(&made);
    ASSERT_NE(error, nullptr);
    EXPECT_NE(error->message.find(choice.message), std::string::npos) << error->message;
}

// Some refusals follow from arithmetic. For "10-2:5" the one-digit numbers with three binary
// digits are 4 to 7; 4 is a power of 2 and 7 is 111, which leaves 5 and 6. For "10-2:0,5" no other
// one-digit fraction ends in base 2, and 0,5 is itself a power of 2. A fraction cannot end in both
// 7 and 3, which share no factor, while one that ends in base 16 or 5 also ends in base 10, so it
// has no period there.
INSTANTIATE_TEST_SUITE_P(
    Choices, BadChoiceTest,
    ::testing::Values(
        BadChoice{"NoVariants", {"10-2"}, 0, 1, "число вариантов должно быть от 1 до 40, а не 0"},
        BadChoice{"TooManyVariants", {"10-2"}, 41, 1, "от 1 до 40, а не 41"},
        BadChoice{"TooManyTasks", {"10-2"}, 2, 11, "задач в варианте должно быть от 1 до 10"},
        BadChoice{"NoTasks", {"10-2"}, 2, 0, "от 1 до 10, а не 0"},
        BadChoice{"NegativeTasks", {"10-2"}, 2, -1, "от 1 до 10, а не -1"},
        BadChoice{"VariantsBeyondAnyInt", {"10-2"}, 5'000'000'000, 1, "а не 5000000000"},
        BadChoice{"NoKinds", {}, 2, 1, "не выбран ни один вид задач"},
        BadChoice{"FewerTasksThanKinds",
                  {"10-2", "2-10", "2-16"},
                  2,
                  2,
                  "видов задач выбрано 3, а задач в варианте только 2"},
        BadChoice{"PoolTooSmall", {"10-2"}, 40, 10, "«10-2» даёт только"},
        BadChoice{"ExampleTooSmall", {"10-2:5"}, 3, 1, "даёт только 2 разных числа, а нужно 3"},
        BadChoice{"OnlyTrivial", {"10-2:0,5"}, 1, 1, "не даёт ни одного числа"},
        BadChoice{"ExampleTooLong",
                  {"10-2:12345678901234567890123456789012345678901"},
                  1,
                  1,
                  "не бывает чисел длиннее 40 цифр, а в этом их 41"},
        BadChoice{"NoEndingFraction",
                  {"7-3:fraction"},
                  1,
                  1,
                  "дробь не может конечной остаться в обеих системах"},
        BadChoice{"NoPeriod", {"16-10:period"}, 1, 1, "дробь не может стать периодической"},
        BadChoice{"NoPeriodIntoTen", {"5-10:period"}, 1, 1, "не может стать периодической"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(VariantSetTest, BadKindNamesAreRefused) {
    struct Row {
        const char* name;
        const char* message;
    };
    // These fail in ParseKind, before any set is asked for: an unknown word, bases outside 2 to
    // 16, no hyphen, nothing after the colon, equal bases, a digit the source base lacks, and a
    // second comma.
    for (const Row& row : {Row{"10-2:bogus", "неизвестный вид задач «10-2:bogus»"},
                           Row{"1-2", "неизвестный вид задач"}, Row{"10-17", "неизвестный"},
                           Row{"102", "неизвестный"}, Row{"10-2:", "неизвестный"},
                           Row{"10-10", "основания должны быть разными"},
                           Row{"2-10:102", "«102» — не число в системе с основанием 2"},
                           Row{"10-2:1,2,3", "не число"}}) {
        const auto parsed = ParseKind(row.name);
        const auto* error = std::get_if<VariantError>(&parsed);
        ASSERT_NE(error, nullptr) << row.name;
        EXPECT_NE(error->message.find(row.message), std::string::npos) << error->message;
    }
}

// ---- Text and GIFT ------------------------------------------------------------------------

TEST(VariantOutputTest, TheTextHoldsEveryVariantAndTheKeyWithSubscripts) {
    const VariantSet set = Make({{Kind("10-2"), Kind("10-2:period")}, 3, {}, 12});
    const std::string text = SetText(set);
    EXPECT_NE(text.find("Набор 12: 3 варианта по 2 задачи"), std::string::npos) << text;
    for (std::size_t v = 0; v < 3; ++v) {
        const std::string header = "Вариант " + std::to_string(v + 1);
        // The line breaks on both sides pick out the variant's own heading; in the key the same
        // words are followed by a colon. The task is then looked for from that place on.
        const std::size_t at = text.find("\n" + header + "\n");
        ASSERT_NE(at, std::string::npos) << header;
        const Task& task = set.variants[v].tasks[1];
        EXPECT_NE(text.find("2. " + task.number + "₁₀ = …₂", at), std::string::npos);
        // The first task is an integer and has its exact answer alone in the key. The second is
        // periodic, so its exact form is followed by the cut result after "≈".
        EXPECT_NE(text.find(header + ": 1) " + set.variants[v].tasks[0].exact + "₂; 2) " +
                            task.exact + "₂ ≈ " + task.answer + "₂\n"),
                  std::string::npos)
            << text;
    }
}

// A reader of the GIFT text the question bank uses: questions "::name::text{ =answer … }",
// separated by blank lines, with "//" comments and "$CATEGORY:" lines between them; inside a
// name, a text or an answer every special character stands escaped by "\".
struct GiftQuestion {
    std::string category;
    std::string name;
    std::string text;
    std::vector<std::string> answers;
};

constexpr std::string_view kSpecial = "~=#{}:\\";

// Reads an escaped piece up to an unescaped `end`; fails on an unescaped special character.
bool ReadEscaped(std::string_view& in, std::string_view end, std::string& out) {
    // On success the input stands just past the end mark and out holds the piece without its
    // escapes. The end mark is tested before the special characters because it may begin with one,
    // as "::" does. An escaped pair is taken whole, so "a\:::" gives "a:" and stops at the last
    // two colons.
    out.clear();
    while (!in.empty()) {
        if (in.substr(0, end.size()) == end) {
            in.remove_prefix(end.size());
            return true;
        }
        if (in.front() == '\\') {
            // A backslash has to be followed by a special character; one at the very end, or
            // before an ordinary letter, is an error.
            if (in.size() < 2 || kSpecial.find(in[1]) == std::string_view::npos) {
                return false;
            }
            out += in[1];
            in.remove_prefix(2);
            continue;
        }
        if (kSpecial.find(in.front()) != std::string_view::npos) {
            return false;
        }
        out += in.front();
        in.remove_prefix(1);
    }
    // The input ran out before the end mark, so the piece is unfinished.
    return false;
}

// Expects each question on a single line. A category line applies to all questions after it until
// the next one. Faults are recorded without stopping, since the function returns a value.
std::vector<GiftQuestion> ParseGift(std::string_view gift) {
    std::vector<GiftQuestion> questions;
    std::string category;
    while (!gift.empty()) {
        const std::size_t end = gift.find('\n');
        EXPECT_NE(end, std::string_view::npos) << "an unended line";
        std::string_view line = gift.substr(0, end);
        // An unended last line takes all that is left, so the loop still comes to its end.
        gift.remove_prefix(end == std::string_view::npos ? gift.size() : end + 1);
        if (line.empty() || line.starts_with("//")) {
            continue;
        }
        if (line.starts_with("$CATEGORY: ")) {
            category = std::string(line.substr(11));
            // The category's own line break is already consumed, so a break at the front here
            // means an empty line follows.
            EXPECT_TRUE(gift.starts_with("\n")) << "no blank line after " << category;
            continue;
        }
        GiftQuestion question{category, {}, {}, {}};
        EXPECT_TRUE(line.starts_with("::")) << line;
        line.remove_prefix(2);
        EXPECT_TRUE(ReadEscaped(line, "::", question.name)) << line;
        EXPECT_TRUE(ReadEscaped(line, " {", question.text)) << line;
        EXPECT_TRUE(line.ends_with(" }")) << line;
        // Takes off the closing " }". What remains is the run of " =answer" pieces, the opening "
        // {" having been read as the end of the text.
        line.remove_suffix(std::min<std::size_t>(2, line.size()));
        // The answers: " =answer" each, none holding a blank.
        while (line.starts_with(" =")) {
            line.remove_prefix(2);
            const std::string token(line.substr(0, line.find(' ')));
            line.remove_prefix(token.size());
            // ReadEscaped needs an end mark, and a line break cannot occur inside a line. The
            // string is named because the view below points into it.
            const std::string ended = token + "\n";
            std::string_view in = ended;
            std::string answer;
            EXPECT_TRUE(ReadEscaped(in, "\n", answer)) << token;
            question.answers.push_back(answer);
        }
        EXPECT_TRUE(line.empty()) << line;
        EXPECT_FALSE(question.answers.empty()) << question.name;
        EXPECT_TRUE(gift.empty() || gift.starts_with("\n")) << "no blank line after a question";
        questions.push_back(std::move(question));
    }
    return questions;
}

TEST(VariantOutputTest, GiftEscapesEverySpecialCharacter) {
    const std::string text = "a~b=c#d{e}f:g\\h";
    const std::string escaped = GiftEscaped(text);
    EXPECT_EQ(escaped, "a\\~b\\=c\\#d\\{e\\}f\\:g\\\\h");
    const std::string ended = escaped + "|";
    std::string_view in = ended;
    std::string back;
    ASSERT_TRUE(ReadEscaped(in, "|", back));
    EXPECT_EQ(back, text);
    // Tests the reader itself: if it let a bare special character pass, the GIFT tests that rely
    // on it would prove nothing.
    std::string_view bare = "a=b|";
    EXPECT_FALSE(ReadEscaped(bare, "|", back)) << "the reader lets a bare = through";
}

TEST(VariantOutputTest, GiftHoldsEveryTaskAcceptingTheResultAndTheExactValue) {
    const VariantSet set =
        Make({{Kind("10-2:period"), Kind("2-16"), Kind("10-2:fraction")}, 4, {}, 321});
    const std::vector<GiftQuestion> questions = ParseGift(GiftText(set));
    ASSERT_EQ(questions.size(), 12U);
    for (std::size_t v = 0; v < 4; ++v) {
        for (std::size_t t = 0; t < 3; ++t) {
            // Questions run variant by variant with three tasks each, so task t of variant v is at
            // v * 3 + t; the last is 3 * 3 + 2 = 11.
            const GiftQuestion& question = questions[v * 3 + t];
            const Task& task = set.variants[v].tasks[t];
            EXPECT_EQ(question.category,
                      "$course$/top/Radixel/Набор 321/Вариант " + std::to_string(v + 1));
            EXPECT_EQ(question.name, "Набор 321, Вариант " + std::to_string(v + 1) + ", задача " +
                                         std::to_string(t + 1));
            // Only the second kind, 2-16, starts from base 2. The blank before the number keeps it
            // from matching the tail of a longer one.
            EXPECT_NE(question.text.find(" " + task.number + (t == 1 ? "₂ " : "₁₀ ")),
                      std::string::npos)
                << question.text;
            const auto accepts = [&](const std::string& answer) {
                return std::find(question.answers.begin(), question.answers.end(), answer) !=
                       question.answers.end();
            };
            EXPECT_TRUE(accepts(task.answer)) << task.answer;
            EXPECT_TRUE(accepts(task.exact)) << task.exact;
        }
    }
    // The period's answers stand apart from the cut result.
    EXPECT_NE(questions[0].answers[0], questions[0].answers.back());
}

// ---- Sheets for paper ---------------------------------------------------------------------

TEST(VariantSheetsTest, APageForAVariantAndTheKeyAsOneTable) {
    const VariantSet set = Make({{Kind("10-2"), Kind("10-2:period")}, 3, {}, 64});
    // Variants and tasks are counted from 0 in calls and from 1 on paper, so index 1 is headed
    // "Вариант 2".
    const std::string page = sheet::RenderText(VariantSheet(set, 1));
    EXPECT_TRUE(page.starts_with("Вариант 2\n")) << page;
    EXPECT_NE(page.find("Набор 64"), std::string::npos);
    EXPECT_NE(page.find("Фамилия, имя"), std::string::npos);
    EXPECT_NE(page.find("Класс"), std::string::npos);
    for (std::size_t t = 0; t < 2; ++t) {
        const Task& task = set.variants[1].tasks[t];
        EXPECT_NE(page.find(std::to_string(t + 1) + ". " + task.number + "₁₀ = "),
                  std::string::npos)
            << page;
        EXPECT_EQ(page.find(task.exact), std::string::npos) << "the answer is on the task's page";
    }

    const sheet::Sheet key = KeySheet(set);
    ASSERT_EQ(key.blocks.size(), 1U);
    const sheet::Block& table = key.blocks.front();
    // Three variants and one row more, two tasks and one column more.
    EXPECT_EQ(table.rows, 4);
    EXPECT_EQ(table.columns, 3);
    const std::string text = sheet::RenderText(key);
    for (const Variant& variant : set.variants) {
        for (const Task& task : variant.tasks) {
            // The expected text is made with the same AnswerRuns and RunsText, so this checks that
            // each answer is present in the key, not how it is written.
            EXPECT_NE(text.find(sheet::RunsText(AnswerRuns(task))), std::string::npos)
                << task.exact << " in\n"
                << text;
        }
    }

    const std::string solution = sheet::RenderText(SolutionSheet(set, 2, 1));
    EXPECT_TRUE(solution.starts_with("Вариант 3, задача 2\n")) << solution;
    EXPECT_NE(solution.find(set.variants[2].tasks[1].exact), std::string::npos) << solution;
}

} // namespace
} // namespace radixel::variants
