// StrToInt. Input: the text (UTF-8).
//
// Properties: exactly the texts of an optional sign and decimal digits whose value lies in the
// 32-bit signed range are read, to that value; every other text is refused; IntToStr of the
// value reads back to it.

#include "engine/decimal.h"
#include "fuzzsupport.h"

#include <algorithm>
#include <optional>

namespace radixel::fuzz {
namespace {

// The value the text spells, when it is a signed decimal integer of the 32-bit range.
std::optional<std::int32_t> Spelled(TextView text) {
    const bool negative = !text.empty() && text.front() == u'-';
    if (!text.empty() && (text.front() == u'-' || text.front() == u'+')) {
        text.remove_prefix(1);
    }
    if (text.empty() ||
        !std::all_of(text.begin(), text.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; })) {
        return std::nullopt;
    }
    const mpz_class magnitude(ToUtf8(text), 10);
    const mpz_class value = negative ? mpz_class(-magnitude) : magnitude;
    if (value < INT32_MIN || value > INT32_MAX) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value.get_si());
}

} // namespace
} // namespace radixel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace radixel;
    using namespace radixel::fuzz;
    const Text text = FromUtf8(AsChars(data, size));
    const std::optional<std::int32_t> expected = Spelled(text);
    const std::optional<std::int32_t> value = StrToInt(text);
    if (!value) {
        Check(!expected, "StrToInt refuses only texts that are no 32-bit integer", {Show(text)});
        return 0;
    }
    Check(expected == value, "StrToInt reads the value the text spells",
          {Show(text), "read " + std::to_string(*value)});
    Check(StrToInt(IntToStr(*value)) == value, "IntToStr reads back", {Show(text)});
    return 0;
}
