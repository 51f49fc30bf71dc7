#pragma once

#include <cstdint>
#include <gmpxx.h>

namespace radixel::variants {

// The numbers of a set drawn from its number. The generator (splitmix64) and every choice made
// from it are written out here in integers, so that one set number gives one set with any
// standard library: std::uniform_int_distribution and its kin are free to differ between them.
class SetRandom {
public:
    explicit SetRandom(std::uint64_t seed) : state_(seed) {}

    std::uint64_t Next();
    // Uniform in [0, bound), bound > 0: the words above the last whole multiple of the bound are
    // drawn again.
    std::uint64_t Below(std::uint64_t bound);
    // Uniform in [0, bound) for a bound of any size, bound > 0: 64 bits more than the bound has,
    // reduced modulo it, which leaves a bias below 2^-64.
    mpz_class Below(const mpz_class& bound);

private:
    std::uint64_t state_;
};

} // namespace radixel::variants
