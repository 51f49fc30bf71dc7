/*
 * Steps a 64-bit state and scrambles it into words that both bounded draws consume, so the order
 * of calls decides later numbers.
 */
#include "solution/variants/setrandom.h"

#include "engine/exact.h"

#include <cstddef>
#include <limits>

namespace radixel::variants {

std::uint64_t SetRandom::Next() {
    state_ += 0x9E3779B97F4A7C15ULL;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30U)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27U)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31U);
}

std::uint64_t SetRandom::Below(std::uint64_t bound) {
    // For bound 10 the remainder is 5, so the six words from the limit up are redrawn.
    const std::uint64_t limit = std::numeric_limits<std::uint64_t>::max() -
                                std::numeric_limits<std::uint64_t>::max() % bound;
    for (;;) {
        const std::uint64_t word = Next();
        if (word < limit) {
            return word % bound;
        }
    }
}

mpz_class SetRandom::Below(const mpz_class& bound) {
    // One added word covers the bits the division drops, the other the spare 64: 4 bits give 2
    // words.
    const std::size_t words = mpz_sizeinbase(bound.get_mpz_t(), 2) / 64 + 2;
    mpz_class drawn = 0;
    for (std::size_t i = 0; i < words; ++i) {
        drawn <<= 64;
        drawn += CountAsMpz(Next());
    }
    return drawn % bound;
}

} // namespace radixel::variants
