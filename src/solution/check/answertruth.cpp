/*
 * Works out the exact value's digits in the target base with big-integer arithmetic, and finds
 * where an answer leaves them. TruthOf fills a Truth from the explanation, with as many fraction
 * digits as the caller asks for; FirstDifference then compares digit runs.
 */
#include "solution/check/answertruth.h"

#include "engine/exact.h"
#include "solution/check/answertext.h"

#include <algorithm>

namespace radixel::check::detail {

namespace {

// The first digits of a fraction 0 <= f < 1 written in the base, exactly: floor(f * base^n).
std::string FractionDigits(const mpq_class& fraction, Base base, std::size_t count) {
    if (count == 0) {
        return {};
    }
    // The floor cuts digits off without rounding. get_str drops leading zeros, so they are put
    // back: 1/16 in base 2 with count 5 gives 32 / 16 = 2, written 10 and padded to 00010. A
    // fraction of 1 or more could outgrow count and wrap the padding length.
    mpz_class scaled = fraction.get_num() * Power(base, static_cast<unsigned long>(count));
    mpz_fdiv_q(scaled.get_mpz_t(), scaled.get_mpz_t(), fraction.get_den_mpz_t());
    std::string digits = scaled == 0 ? std::string() : Upper(scaled.get_str(base));
    digits.insert(0, count - digits.size(), '0');
    return digits;
}

} // namespace

Truth TruthOf(const Explanation& e, std::size_t fractionDigits) {
    Truth truth;
    truth.negative = sgn(e.value) < 0;
    truth.integer = e.integerPart == 0 ? std::string() : Upper(e.integerPart.get_str(e.newBase));
    truth.fraction = FractionDigits(e.fractionPart, e.newBase, fractionDigits);
    if (e.newBase != kDecimalBase) {
        const std::string result = ToUtf8(e.result);
        const std::size_t separator = result.find(',');
        if (separator != std::string::npos) {
            truth.cut = result.substr(separator + 1);
        }
    } else {
        // The decimal result is rounded to significant digits; as many exact digits stand for it.
        const std::string result = ToUtf8(e.result);
        const std::size_t separator = result.find_first_of(",.");
        // A result in E notation leaves cut empty, since its digits do not stand at their own
        // places.
        if (separator != std::string::npos && result.find('E') == std::string::npos) {
            const std::size_t length = result.size() - separator - 1;
            // For 2/3 shown as 0,67 this takes 66, provided at least two digits were asked for.
            truth.cut = truth.fraction.substr(0, std::min(length, truth.fraction.size()));
        }
    }
    return truth;
}

// Equal runs return their common length, and so does a run that is a prefix of the other, so the
// caller has to look at the sizes to tell these apart.
std::size_t FirstDifference(std::string_view answer, std::string_view truth) {
    std::size_t i = 0;
    while (i < answer.size() && i < truth.size() && answer[i] == truth[i]) {
        ++i;
    }
    return i;
}

} // namespace radixel::check::detail
