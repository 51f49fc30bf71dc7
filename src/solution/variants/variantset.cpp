/*
 * Builds a set of variants from a request: checks the counts, lays out the kinds by position,
 * draws distinct numbers for each kind and computes their answers. MakeVariantSet drives it,
 * passing one random stream and one set of used task keys through a Drawer for each distinct kind.
 * A Drawer either shuffles the whole pool or samples it, and both ways filter candidates through
 * Take. MakeTask then runs the conversion for each number drawn. The order of the random draws is
 * part of the result: reordering them changes which tasks a set number stands for.
 */
#include "solution/variants/variantset.h"

#include "engine/exact.h"
#include "engine/radix.h"
#include "solution/explanation/explaintext.h"
#include "solution/explanation/explanation.h"
#include "solution/variants/setrandom.h"

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <set>
#include <utility>

namespace radixel::variants {

namespace {

// A pool of at most this many numbers is listed and shuffled; a larger one is drawn from and
// its numbers tried one at a time.
constexpr std::uint64_t kListLimit = 1U << 18U;
// Draws per number wanted before a large pool is given up on.
constexpr std::uint64_t kTriesPerNumber = 2000;

std::string BaseText(Base base) {
    return std::to_string(static_cast<unsigned>(base));
}

// The number in its base: the integer part's digits, then "," and the numerator's digits,
// zeros in front, as many as the pool's fraction has.
std::string NumberText(const NumberPool& pool, const mpz_class& integer,
                       const mpz_class& numerator) {
    // With four fraction digits in base 2, numerator 3 is written "11" and padded to "0011". The
    // numerator must have no more digits than fractionDigits, or the count of zeros would go below
    // nothing.
    std::string text;
    AppendIntegerDigits(text, integer, pool.kind.from);
    if (!pool.HasFraction()) {
        return text;
    }
    std::string fraction;
    AppendIntegerDigits(fraction, numerator, pool.kind.from);
    fraction.insert(0, pool.fractionDigits - fraction.size(), '0');
    return text + "," + fraction;
}

// Climbs from 1 until it reaches or passes the value: 8 in base 2 is met exactly, 6 is passed at
// 8. 1 counts as a power, and the base must be at least 2 or the product would stop growing.
bool IsPowerOf(const mpz_class& value, Base base) {
    if (value < 1) {
        return false;
    }
    mpz_class power = 1;
    while (power < value) {
        power *= base;
    }
    return power == value;
}

// The comma is dropped first, so "11,1" counts as "111". A single digit does not count, and the
// size test also keeps front() from being called on an empty string.
bool SameDigits(std::string_view text) {
    std::string digits(text);
    std::erase(digits, ',');
    return digits.size() > 1 && digits.find_first_not_of(digits.front()) == std::string::npos;
}

// 0, 1, a power of either base (a fraction 1/base^n too), a number whose digits are all one
// digit in either base: tasks that need no working.
bool Trivial(const NumberPool& pool, const std::string& text) {
    const Base from = pool.kind.from;
    const Base to = pool.kind.to;
    // The value is held as an exact fraction, so the tests below compare without rounding.
    const mpq_class value = ConvertToDec(text, from);
    if (value == 0 || value == 1) {
        return true;
    }
    // From base 10 to 2, 64 goes out as 2^6 and 0,125 as 1/2^3. A denominator of 1 means an
    // integer and a numerator of 1 a unit fraction; something like 3/8 passes both tests.
    for (const Base base : {from, to}) {
        if ((value.get_den() == 1 && IsPowerOf(value.get_num(), base)) ||
            (value.get_num() == 1 && IsPowerOf(value.get_den(), base))) {
            return true;
        }
    }
    // Both spellings are checked: 7 looks ordinary in base 10 but is "111" in base 2.
    return SameDigits(text) || SameDigits(ConvertDigits(text, from, to));
}

// 201 from base 10 to 2 gives "10-2:201". The bases are part of the key, so the same digits may
// come up again in another direction, while two kinds with the same bases cannot share a number.
std::string TaskKey(Base from, Base to, const std::string& number) {
    return BaseText(from) + "-" + BaseText(to) + ":" + number;
}

// "1 разное число", "2 разных числа", "5 разных чисел".
std::string DistinctNumbers(std::size_t count) {
    // 11 to 14 take the plural in spite of their last digit: 21 is "21 разное число" but 11 is "11
    // разных чисел".
    const std::size_t lastTwo = count % 100;
    const std::size_t last = count % 10;
    const bool teen = lastTwo >= 11 && lastTwo <= 14;
    const char* words = !teen && last == 1                ? " разное число"
                        : !teen && last >= 2 && last <= 4 ? " разных числа"
                                                          : " разных чисел";
    return std::to_string(count) + words;
}

// Finding nothing gets its own message, because asking for fewer tasks would not help there;
// otherwise the message gives both counts and suggests that.
VariantError TooFew(const NumberPool& pool, std::size_t found, std::size_t wanted) {
    if (found == 0) {
        return {"вид задач «" + KindName(pool.kind) +
                "» не даёт ни одного числа, кроме 0, 1, степеней основания и чисел из одинаковых "
                "цифр"};
    }
    return {"вид задач «" + KindName(pool.kind) + "» даёт только " + DistinctNumbers(found) +
            ", а нужно " + std::to_string(wanted) +
            ": уменьшите число вариантов или задач этого вида"};
}

// Draws `wanted` numbers of the pool that are not trivial and not yet in the set.
class Drawer {
public:
    // Keeps references, so the pool, the stream and the used keys must outlive the Drawer. The
    // stream and the keys are advanced in place and carry over to the next kind.
    Drawer(const NumberPool& pool, SetRandom& random, std::set<std::string>& used)
        : pool_(pool), random_(random), used_(used) {}

    std::variant<std::vector<std::string>, VariantError> Draw(std::size_t wanted) {
        const mpz_class fractions = pool_.HasFraction() ? CountAsMpz(pool_.numerators.size()) : 1;
        const mpz_class total = pool_.IntegerCount() * fractions;
        // A fractional pool may leave its numerators unlisted. Its total then comes out as 0,
        // which would pass for a small pool, so this test sends it to sampling.
        const bool listed = !pool_.HasFraction() || !pool_.numerators.empty();
        if (listed && total <= CountAsMpz(kListLimit)) {
            // The total is at most 2^18 here, so get_ui loses nothing and the indices fit the
            // 32-bit order below.
            return Shuffled(wanted, static_cast<std::uint64_t>(total.get_ui()));
        }
        return Sampled(wanted);
    }

private:
    // Takes the pool's numbers in an order shuffled by the set's numbers (Fisher–Yates, one
    // swap per number taken), so that a small pool is used up before it is found too small.
    std::variant<std::vector<std::string>, VariantError> Shuffled(std::size_t wanted,
                                                                  std::uint64_t total) {
        std::vector<std::uint32_t> order(total);
        std::iota(order.begin(), order.end(), 0U);
        std::vector<std::string> drawn;
        for (std::uint64_t i = 0; i < total && drawn.size() < wanted; ++i) {
            // Position i swaps with one from i to the end, so numbers already tried are not met
            // again. The bound total - i is at least 1 inside the loop.
            std::swap(order[i], order[i + random_.Below(total - i)]);
            Take(At(order[i]), drawn);
        }
        if (drawn.size() < wanted) {
            return TooFew(pool_, drawn.size(), wanted);
        }
        return drawn;
    }

    std::variant<std::vector<std::string>, VariantError> Sampled(std::size_t wanted) {
        std::vector<std::string> drawn;
        // The limit keeps the loop finite when few candidates pass. For the largest request, 40
        // variants of 10 tasks of one kind, it is 2000 * 400 = 800000 tries.
        const std::uint64_t tries = kTriesPerNumber * wanted;
        for (std::uint64_t i = 0; i < tries && drawn.size() < wanted; ++i) {
            // The integer part is drawn before the numerator; swapping the two would give other
            // tasks for the same set number.
            const mpz_class integer = pool_.integerLow + random_.Below(pool_.IntegerCount());
            if (!pool_.HasFraction()) {
                Take(NumberText(pool_, integer, 0), drawn);
                continue;
            }
            const mpz_class numerator =
                pool_.numerators.empty() ? DrawNumerator() : PickNumerator();
            // 0 marks a numerator that did not fit. The try is spent and the loop goes on to a
            // fresh integer part as well.
            if (numerator != 0) {
                Take(NumberText(pool_, integer, numerator), drawn);
            }
        }
        if (drawn.size() < wanted) {
            return TooFew(pool_, drawn.size(), wanted);
        }
        return drawn;
    }

    // Splits one index into an integer part and a numerator: with 3 numerators, index 7 is
    // integerLow + 2 and numerators[1]. Indices below the total from Draw thus reach each pair
    // once.
    std::string At(std::uint32_t index) const {
        if (!pool_.HasFraction()) {
            return NumberText(pool_, pool_.integerLow + index, 0);
        }
        const auto count = static_cast<std::uint32_t>(pool_.numerators.size());
        return NumberText(pool_, pool_.integerLow + index / count, pool_.numerators[index % count]);
    }

    mpz_class PickNumerator() { return pool_.numerators[random_.Below(pool_.numerators.size())]; }

    // A numerator of the pool's form, or 0 when the one drawn is not.
    mpz_class DrawNumerator() {
        // Draws among the fractions of that many digits and rejects what does not fit, for pools
        // that do not list their numerators.
        const mpz_class numerator = random_.Below(Power(pool_.kind.from, pool_.fractionDigits));
        return numerator != 0 && FractionFits(pool_, numerator) ? numerator : mpz_class(0);
    }

    // Adds the number unless it is trivial or its key is already used. The trivial test comes
    // first, so such numbers leave no key behind, and the key is built before the number is moved
    // away.
    void Take(std::string number, std::vector<std::string>& drawn) {
        if (Trivial(pool_, number) ||
            !used_.insert(TaskKey(pool_.kind.from, pool_.kind.to, number)).second) {
            return;
        }
        drawn.push_back(std::move(number));
    }

    const NumberPool& pool_;
    SetRandom& random_;
    std::set<std::string>& used_;
};

Task MakeTask(const KindRequest& kind, std::string number) {
    // The two answers start empty and are filled in below; TextsOf reads just the bases and the
    // number, so the half-built task is enough for it.
    Task task{kind, kind.from, kind.to, std::move(number), {}, {}, true};
    const TaskTexts texts = TextsOf(task);
    const ConvertRequest request = texts.Request();
    // std::get throws if the command returned an error, so the number must be one that the
    // conversion accepts.
    const Conversion conversion = std::get<Conversion>(RunConvert(request));
    const Explanation explanation = ExplainConversion(request, conversion);
    task.answer = ToUtf8(conversion.result);
    task.exact = ToUtf8(ExactText(explanation));
    task.answerExact = explanation.accuracy == Accuracy::Exact;
    return task;
}

// Returns the first rule broken, or nullopt. The order matters: the empty list is caught before
// its size stands in for a missing task count, and the range check comes before the cast to an
// unsigned type.
std::optional<VariantError> CheckCounts(const SetRequest& request) {
    if (request.variants < 1 || request.variants > kMaxVariants) {
        return VariantError{"число вариантов должно быть от 1 до " + std::to_string(kMaxVariants) +
                            ", а не " + std::to_string(request.variants)};
    }
    if (request.kinds.empty()) {
        return VariantError{"не выбран ни один вид задач"};
    }
    const std::int64_t tasks =
        request.tasks.value_or(static_cast<std::int64_t>(request.kinds.size()));
    if (tasks < 1 || tasks > kMaxTasks) {
        return VariantError{"число задач в варианте должно быть от 1 до " +
                            std::to_string(kMaxTasks) + ", а не " + std::to_string(tasks)};
    }
    // With fewer tasks than kinds, the last kinds would get no position in MakeVariantSet and be
    // dropped silently.
    if (static_cast<std::size_t>(tasks) < request.kinds.size()) {
        return VariantError{"видов задач выбрано " + std::to_string(request.kinds.size()) +
                            ", а задач в варианте только " + std::to_string(tasks)};
    }
    if (request.number > kMaxSetNumber) {
        return VariantError{"номер набора должен быть от 0 до " + std::to_string(kMaxSetNumber)};
    }
    return std::nullopt;
}

} // namespace

TaskTexts TextsOf(const Task& task) {
    return {FromAscii(BaseText(task.from)), FromAscii(BaseText(task.to)), FromUtf8(task.number)};
}

std::variant<VariantSet, VariantError> MakeVariantSet(const SetRequest& request) {
    if (auto error = CheckCounts(request)) {
        return *error;
    }
    VariantSet set{request.number, {}, {}};
    const std::size_t tasks =
        request.tasks ? static_cast<std::size_t>(*request.tasks) : request.kinds.size();
    for (std::size_t i = 0; i < tasks; ++i) {
        // Kinds A and B with 5 tasks give A, B, A, B, A. The remainder relies on CheckCounts
        // having refused an empty list.
        set.positions.push_back(request.kinds[i % request.kinds.size()]);
    }
    const auto variants = static_cast<std::size_t>(request.variants);
    // Tasks are made at full size up front because they are filled kind by kind, not from left to
    // right.
    set.variants.resize(variants, Variant{std::vector<Task>(tasks)});

    // Each kind draws in the order it first appears, one stream for the whole set, so that the
    // set depends on its number and its request alone.
    SetRandom random(request.number);
    std::set<std::string> used;
    std::vector<KindRequest> done;
    for (const KindRequest& kind : set.positions) {
        // A kind that comes up again was already drawn for all its positions at once, so it is
        // skipped.
        if (std::find(done.begin(), done.end(), kind) != done.end()) {
            continue;
        }
        done.push_back(kind);
        auto resolved = ResolveKind(kind);
        if (auto* error = std::get_if<VariantError>(&resolved)) {
            return *error;
        }
        const NumberPool& pool = std::get<NumberPool>(resolved);
        std::vector<std::size_t> positions;
        for (std::size_t i = 0; i < tasks; ++i) {
            if (set.positions[i] == kind) {
                positions.push_back(i);
            }
        }
        // One draw covers the kind across the whole set: 2 positions in 30 variants ask for 60
        // numbers.
        auto drawn = Drawer(pool, random, used).Draw(positions.size() * variants);
        if (auto* error = std::get_if<VariantError>(&drawn)) {
            return *error;
        }
        auto& numbers = std::get<std::vector<std::string>>(drawn);
        for (std::size_t v = 0; v < variants; ++v) {
            for (std::size_t p = 0; p < positions.size(); ++p) {
                // The numbers are dealt variant by variant: with 2 positions, v = 2 and p = 1 take
                // numbers[5]. Each index comes up once, so moving the string out is sound.
                set.variants[v].tasks[positions[p]] =
                    MakeTask(kind, std::move(numbers[v * positions.size() + p]));
            }
        }
    }
    return set;
}

} // namespace radixel::variants
