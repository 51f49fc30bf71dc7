#include "solution/variants/taskkind.h"

#include "engine/exact.h"
#include "solution/explanation/period.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <numeric>
#include <utility>

namespace radixel::variants {

namespace {

// A kind offers at least this many numbers when its range is its own to choose, so that a class
// of 30 or 40 gets distinct tasks of it.
constexpr unsigned long kPoolFloor = 100;
// Digits an example may have, both parts together: more than a school task has, few enough that
// tasks like it are drawn and worked at once.
constexpr std::size_t kMaxExampleDigits = 40;
// Fewest fractions of one form an ending or periodic kind settles for.
constexpr std::size_t kEndingForms = 8;
constexpr std::size_t kPeriodicForms = 4;
// Fractions are listed while from^digits stays below this; beyond it they are drawn and tried.
const mpz_class kFractionListLimit = 1'000'000;

constexpr std::string_view kFractionWord = "fraction";
constexpr std::string_view kPeriodWord = "period";

std::string BaseText(Base base) {
    return std::to_string(static_cast<unsigned>(base));
}

std::optional<Base> ReadBase(std::string_view text) {
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty() ||
        value < kMinBase || value > kMaxBase) {
        return std::nullopt;
    }
    return static_cast<Base>(value);
}

VariantError UnknownKind(std::string_view name) {
    return {"неизвестный вид задач «" + std::string(name) +
            "»: виды пишутся как 10-2, 2-10, 10-2:fraction, 10-2:period, 2-16, 7-3 или "
            "10-2:25,375 (такие же, как 25,375)"};
}

// The example's digits with "." read as ",", its integer part's leading zeros and its
// fraction's trailing zeros dropped, as they change neither the value nor the task's steps.
std::optional<std::string> ReadExample(std::string_view text, Base base) {
    std::string digits;
    bool separator = false;
    for (const char c : text) {
        if (c == ',' || c == '.') {
            if (separator) {
                return std::nullopt;
            }
            separator = true;
            digits += ',';
            continue;
        }
        const int value = DigitValue(CodeUnit(c));
        if (value < 0 || value >= base) {
            return std::nullopt;
        }
        digits += static_cast<char>(AsciiUpper(CodeUnit(c)));
    }
    std::size_t integerEnd = digits.find(',');
    if (integerEnd == std::string::npos) {
        integerEnd = digits.size();
    }
    std::string integer = digits.substr(0, integerEnd);
    std::string fraction = integerEnd < digits.size() ? digits.substr(integerEnd + 1) : "";
    integer.erase(0, std::min(integer.find_first_not_of('0'), integer.size()));
    fraction.erase(std::min(fraction.find_last_not_of('0') + 1, fraction.size()));
    if (integer.empty()) {
        integer = "0";
    }
    if (digits.find_first_not_of(',') == std::string::npos) {
        return std::nullopt;
    }
    return fraction.empty() ? integer : integer + "," + fraction;
}

// The count of digits of a positive integer in a base: GMP's count, which may be one too many
// for a base that is no power of two.
unsigned DigitCount(const mpz_class& value, Base base) {
    auto count = static_cast<unsigned>(mpz_sizeinbase(value.get_mpz_t(), base));
    if (count > 1 && Power(base, count - 1) > value) {
        --count;
    }
    return count;
}

struct Range {
    mpz_class low;
    mpz_class high;
};

// The integers with the given count of digits in the base: from base^(digits-1), but from 1 for
// one digit, up to base^digits - 1.
Range DigitRange(Base base, unsigned digits) {
    return {digits == 1 ? mpz_class(1) : Power(base, digits - 1), Power(base, digits) - 1};
}

void Narrow(Range& range, const Range& by) {
    range.low = std::max(range.low, by.low);
    range.high = std::min(range.high, by.high);
}

// The bases whose digit counts the worked solution shows: the two of the task, and 10 when the
// way goes through it.
std::vector<Base> WrittenBases(Base from, Base to) {
    std::vector<Base> bases{from, to};
    if (ThroughTen(from, to)) {
        bases.push_back(kDecimalBase);
    }
    return bases;
}

// The ranges whose numbers have the same digit counts in every written base, the fewest source
// digits first, then the fewest in the other bases; the first holding at least `floor` numbers.
std::optional<Range> ChooseIntegerRange(Base from, Base to, const mpz_class& floor) {
    const std::vector<Base> bases = WrittenBases(from, to);
    for (unsigned digits = 1; digits <= 64; ++digits) {
        std::vector<Range> ranges{DigitRange(from, digits)};
        for (std::size_t b = 1; b < bases.size(); ++b) {
            std::vector<Range> narrowed;
            for (const Range& range : ranges) {
                for (unsigned other = 1; Power(bases[b], other - 1) <= range.high; ++other) {
                    Range piece = range;
                    Narrow(piece, DigitRange(bases[b], other));
                    if (piece.low <= piece.high) {
                        narrowed.push_back(piece);
                    }
                }
            }
            ranges = std::move(narrowed);
        }
        for (const Range& range : ranges) {
            if (range.high - range.low + 1 >= floor) {
                return range;
            }
        }
    }
    return std::nullopt;
}

// The range of integers with the example's digit counts in every written base.
Range ExampleRange(const mpz_class& integer, Base from, Base to) {
    if (integer == 0) {
        return {0, 0};
    }
    Range range = DigitRange(from, DigitCount(integer, from));
    for (const Base base : WrittenBases(from, to)) {
        Narrow(range, DigitRange(base, DigitCount(integer, base)));
    }
    return range;
}

struct Form {
    std::uint64_t prePeriod = 0;
    std::uint64_t period = 0;
    bool operator==(const Form&) const = default;
};

// The form in the new base of numerator / from^digits; nothing for a period too long to measure.
std::optional<Form> FractionForm(const mpz_class& numerator, const mpz_class& scale, Base to) {
    mpz_class common;
    mpz_gcd(common.get_mpz_t(), numerator.get_mpz_t(), scale.get_mpz_t());
    const mpz_class denominator = scale / common;
    const std::optional<mpz_class> period = PeriodLength(denominator, to);
    if (!period || !period->fits_ulong_p()) {
        return std::nullopt;
    }
    return Form{PrePeriodLength(denominator, to), period->get_ui()};
}

bool Wanted(Shape shape, const Form& form) {
    return shape == Shape::Ending
               ? form.period == 0 &&
                     form.prePeriod <= static_cast<std::uint64_t>(kMaxFractionDigits)
               : form.period != 0;
}

// Every numerator over from^digits whose last digit is not 0, by its form in the new base.
std::vector<std::pair<Form, std::vector<mpz_class>>> FormsOf(Base from, Base to, unsigned digits) {
    std::vector<std::pair<Form, std::vector<mpz_class>>> forms;
    const mpz_class scale = Power(from, digits);
    for (mpz_class numerator = 1; numerator < scale; ++numerator) {
        if (numerator % from == 0) {
            continue;
        }
        const std::optional<Form> form = FractionForm(numerator, scale, to);
        if (!form) {
            continue;
        }
        auto found = std::find_if(forms.begin(), forms.end(),
                                  [&](const auto& entry) { return entry.first == *form; });
        if (found == forms.end()) {
            forms.push_back({*form, {}});
            found = std::prev(forms.end());
        }
        found->second.push_back(numerator);
    }
    return forms;
}

VariantError EndlessError(const std::string& pair) {
    return {"при переводе " + pair + " дробь не может конечной остаться в обеих системах"};
}

VariantError PeriodlessError(const std::string& pair) {
    return {"при переводе " + pair + " дробь не может стать периодической"};
}

bool EveryPrimeDivides(Base of, Base into) {
    for (unsigned p = 2; p <= of; ++p) {
        if (of % p == 0 && into % p != 0) {
            return false;
        }
    }
    return true;
}

std::variant<NumberPool, VariantError> WithIntegerRange(NumberPool pool, const mpz_class& floor) {
    const std::optional<Range> range = ChooseIntegerRange(pool.kind.from, pool.kind.to, floor);
    if (!range) {
        return VariantError{"для вида задач «" + KindName(pool.kind) +
                            "» не найти чисел одинаковой длины"};
    }
    pool.integerLow = range->low;
    pool.integerHigh = range->high;
    return pool;
}

// The fewest fraction digits that give enough fractions of one form the kind asks for, and the
// form most of them share.
std::variant<NumberPool, VariantError> ResolveFractionKind(const KindRequest& kind) {
    const std::string pair = BaseText(kind.from) + " → " + BaseText(kind.to);
    // A fraction of base `from` ends in base `to` only over the primes the two share, and has a
    // period there only over a prime of `from` that `to` lacks.
    if (kind.shape == Shape::Ending && std::gcd(kind.from, kind.to) == 1) {
        return EndlessError(pair);
    }
    if (kind.shape == Shape::Periodic && EveryPrimeDivides(kind.from, kind.to)) {
        return PeriodlessError(pair);
    }
    const std::size_t enough = kind.shape == Shape::Ending ? kEndingForms : kPeriodicForms;
    for (unsigned digits = 1; Power(kind.from, digits) <= kFractionListLimit; ++digits) {
        auto forms = FormsOf(kind.from, kind.to, digits);
        std::erase_if(forms, [&](const auto& entry) { return !Wanted(kind.shape, entry.first); });
        const auto most =
            std::max_element(forms.begin(), forms.end(), [](const auto& a, const auto& b) {
                return a.second.size() < b.second.size();
            });
        if (most == forms.end() || most->second.size() < enough) {
            continue;
        }
        NumberPool pool{
            kind, 0, 0, digits, most->first.prePeriod, most->first.period, std::move(most->second)};
        const auto count = static_cast<unsigned long>(pool.numerators.size());
        return WithIntegerRange(std::move(pool), (kPoolFloor + count - 1) / count);
    }
    return kind.shape == Shape::Ending ? EndlessError(pair) : PeriodlessError(pair);
}

std::variant<NumberPool, VariantError> ResolveLikeKind(const KindRequest& kind) {
    const std::optional<std::string> example = ReadExample(kind.example, kind.from);
    if (!example) {
        return VariantError{"«" + kind.example + "» — не число в системе с основанием " +
                            BaseText(kind.from)};
    }
    const std::size_t comma = example->find(',');
    const std::size_t digits = example->size() - (comma == std::string::npos ? 0 : 1);
    if (digits > kMaxExampleDigits) {
        return VariantError{"в задачах не бывает чисел длиннее " +
                            std::to_string(kMaxExampleDigits) + " цифр, а в этом их " +
                            std::to_string(digits)};
    }
    const std::string integerDigits = example->substr(0, comma);
    const std::string fractionDigits =
        comma == std::string::npos ? std::string() : example->substr(comma + 1);
    const mpz_class integer(integerDigits, kind.from);
    const Range range = ExampleRange(integer, kind.from, kind.to);
    NumberPool pool{kind, range.low, range.high, static_cast<unsigned>(fractionDigits.size()),
                    0,    0,         {}};
    if (fractionDigits.empty()) {
        return pool;
    }
    const mpz_class scale = Power(kind.from, pool.fractionDigits);
    const std::optional<Form> form =
        FractionForm(mpz_class(fractionDigits, kind.from), scale, kind.to);
    if (!form) {
        return VariantError{"период дроби «" + kind.example + "» слишком длинный для задач"};
    }
    pool.prePeriod = form->prePeriod;
    pool.period = form->period;
    if (scale <= kFractionListLimit) {
        for (auto& [found, numerators] : FormsOf(kind.from, kind.to, pool.fractionDigits)) {
            if (found == *form) {
                pool.numerators = std::move(numerators);
            }
        }
    }
    return pool;
}

} // namespace

bool ByGroups(Base from, Base to) {
    const auto powerOfTwo = [](Base base) { return (base & (base - 1)) == 0; };
    return from != to && powerOfTwo(from) && powerOfTwo(to);
}

bool ThroughTen(Base from, Base to) {
    return from != kDecimalBase && to != kDecimalBase && !ByGroups(from, to);
}

std::variant<KindRequest, VariantError> ParseKind(std::string_view name) {
    const std::size_t dash = name.find('-');
    if (dash == std::string_view::npos) {
        return UnknownKind(name);
    }
    const std::size_t colon = name.find(':', dash);
    const std::optional<Base> from = ReadBase(name.substr(0, dash));
    const std::optional<Base> to =
        ReadBase(name.substr(dash + 1, colon == std::string_view::npos ? colon : colon - dash - 1));
    if (!from || !to) {
        return UnknownKind(name);
    }
    if (*from == *to) {
        return VariantError{"в виде задач «" + std::string(name) +
                            "» основания должны быть разными"};
    }
    KindRequest kind{*from, *to, Shape::Integer, {}};
    if (colon == std::string_view::npos) {
        return kind;
    }
    const std::string_view shape = name.substr(colon + 1);
    if (shape == kFractionWord) {
        kind.shape = Shape::Ending;
    } else if (shape == kPeriodWord) {
        kind.shape = Shape::Periodic;
    } else if (!shape.empty() && ReadExample(shape, *from)) {
        kind.shape = Shape::Like;
        kind.example = *ReadExample(shape, *from);
    } else if (!shape.empty() && shape.find_first_of("0123456789,.") == 0) {
        return VariantError{"«" + std::string(shape) + "» — не число в системе с основанием " +
                            BaseText(*from)};
    } else {
        return UnknownKind(name);
    }
    return kind;
}

std::string KindName(const KindRequest& kind) {
    std::string name = BaseText(kind.from) + "-" + BaseText(kind.to);
    switch (kind.shape) {
    case Shape::Integer:
        return name;
    case Shape::Ending:
        return name + ":" + std::string(kFractionWord);
    case Shape::Periodic:
        return name + ":" + std::string(kPeriodWord);
    case Shape::Like:
        return name + ":" + kind.example;
    }
    return name;
}

std::string KindTitle(const KindRequest& kind) {
    const std::string pair = BaseText(kind.from) + " → " + BaseText(kind.to);
    switch (kind.shape) {
    case Shape::Integer:
        if (ByGroups(kind.from, kind.to)) {
            return pair + ", целое число группами разрядов";
        }
        return ThroughTen(kind.from, kind.to) ? pair + ", целое число через 10"
                                              : pair + ", целое число";
    case Shape::Ending:
        return pair + ", конечная дробь";
    case Shape::Periodic:
        return pair + ", периодическая дробь";
    case Shape::Like:
        return pair + ", такие же, как " + kind.example;
    }
    return pair;
}

std::vector<KindRequest> StandardKinds() {
    return {
        {10, 2, Shape::Integer, {}},  {10, 8, Shape::Integer, {}}, {10, 16, Shape::Integer, {}},
        {2, 10, Shape::Integer, {}},  {8, 10, Shape::Integer, {}}, {16, 10, Shape::Integer, {}},
        {10, 2, Shape::Ending, {}},   {10, 8, Shape::Ending, {}},  {10, 16, Shape::Ending, {}},
        {10, 2, Shape::Periodic, {}}, {2, 8, Shape::Integer, {}},  {2, 16, Shape::Integer, {}},
        {8, 2, Shape::Integer, {}},   {16, 2, Shape::Integer, {}}, {8, 16, Shape::Integer, {}},
        {16, 8, Shape::Integer, {}},  {7, 3, Shape::Integer, {}},
    };
}

std::variant<NumberPool, VariantError> ResolveKind(const KindRequest& kind) {
    if (kind.from < kMinBase || kind.from > kMaxBase || kind.to < kMinBase || kind.to > kMaxBase ||
        kind.from == kind.to) {
        return UnknownKind(KindName(kind));
    }
    switch (kind.shape) {
    case Shape::Integer:
        return WithIntegerRange(NumberPool{kind, 0, 0, 0, 0, 0, {}}, kPoolFloor);
    case Shape::Ending:
    case Shape::Periodic:
        return ResolveFractionKind(kind);
    case Shape::Like:
        return ResolveLikeKind(kind);
    }
    return UnknownKind(KindName(kind));
}

bool FractionFits(const NumberPool& pool, const mpz_class& numerator) {
    if (numerator % pool.kind.from == 0) {
        return false;
    }
    const std::optional<Form> form =
        FractionForm(numerator, Power(pool.kind.from, pool.fractionDigits), pool.kind.to);
    return form && *form == Form{pool.prePeriod, pool.period};
}

} // namespace radixel::variants
