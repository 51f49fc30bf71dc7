// The command line's UTF-8 entry against the Convert command. Input: the decimal separator (see
// fuzzsupport.h), the old base, the new base, then one number (UTF-8) per line.
//
// Property: for every number, Utf8Command gives what RunConvert gives for the same texts in
// UTF-16: the same result text, or the same rejection (kind, field and message), both made
// afresh for the one number, as for a number given as an argument, and as in batch mode, where
// one Utf8Command serves every number of its bases, here across inputs too, and writes into one
// result buffer that is never cleared in between, so a longer result left there by an earlier
// number must not show through.

#include "engine/convertcommand.h"
#include "fuzzsupport.h"

#include <optional>
#include <tuple>

namespace radixel::fuzz {
namespace {

struct CommandKey {
    std::string oldBase;
    std::string newBase;
    char16_t separator;

    bool operator==(const CommandKey&) const = default;
};

// The command of the last input's bases, rebuilt only when they change.
const Utf8Command& CommandFor(const CommandKey& key) {
    static std::optional<CommandKey> builtFor;
    static std::optional<Utf8Command> command;
    if (builtFor != key) {
        command.emplace(FromUtf8(key.oldBase), FromUtf8(key.newBase), key.separator);
        builtFor = key;
    }
    return *command;
}

std::string Show(const Rejection& rejection) {
    return "rejection kind " + std::to_string(static_cast<int>(rejection.kind)) + " field " +
           (rejection.field ? std::to_string(static_cast<int>(*rejection.field)) : "none") +
           " message " + fuzz::Show(rejection.message);
}

bool Same(const Rejection& a, const Rejection& b) {
    return std::tie(a.kind, a.field, a.message) == std::tie(b.kind, b.field, b.message);
}

std::string ShowResult(const std::string& result) {
    return "result " + fuzz::Show(FromUtf8(result));
}

void CheckAgainstRunConvert(const CommandKey& key, std::string_view number, std::string& buffer) {
    const Text oldBase = FromUtf8(key.oldBase);
    const Text newBase = FromUtf8(key.newBase);
    const Text text = FromUtf8(number);
    const ConvertOutcome expected = RunConvert({oldBase, newBase, text, key.separator});
    const std::optional<Rejection> reused = CommandFor(key).Convert(number, buffer);
    const Utf8Outcome single = Utf8Command(oldBase, newBase, key.separator).Convert(number);

    const std::string source =
        "fields " + fuzz::Show(oldBase) + " " + fuzz::Show(newBase) + " " + fuzz::Show(text);
    if (const auto* done = std::get_if<Conversion>(&expected)) {
        const std::string result = ToUtf8(done->result);
        Check(!reused && buffer == result,
              "Utf8Command into a reused buffer writes RunConvert's result",
              {source, "expected " + fuzz::Show(done->result),
               reused ? Show(*reused) : ShowResult(buffer)});
        const auto* text8 = std::get_if<std::string>(&single);
        Check(text8 && *text8 == result, "a fresh Utf8Command writes RunConvert's result",
              {source, "expected " + fuzz::Show(done->result),
               text8 ? ShowResult(*text8) : Show(std::get<Rejection>(single))});
        return;
    }
    const Rejection& rejection = std::get<Rejection>(expected);
    Check(reused && Same(*reused, rejection),
          "Utf8Command rejects what RunConvert rejects, in the same words",
          {source, "expected " + Show(rejection), reused ? Show(*reused) : ShowResult(buffer)});
    const auto* rejected = std::get_if<Rejection>(&single);
    Check(rejected && Same(*rejected, rejection),
          "a fresh Utf8Command rejects what RunConvert rejects, in the same words",
          {source, "expected " + Show(rejection),
           rejected ? Show(*rejected) : ShowResult(std::get<std::string>(single))});
}

} // namespace
} // namespace radixel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace radixel::fuzz;
    // Kept from input to input, as the command line keeps it from line to line.
    static std::string buffer;
    const auto lines = SplitLines(AsChars(data, size), 4);
    const CommandKey key{std::string(lines[1]), std::string(lines[2]), SeparatorFrom(lines[0])};
    std::string_view numbers = lines[3];
    while (true) {
        const std::size_t end = numbers.find('\n');
        CheckAgainstRunConvert(key, numbers.substr(0, end), buffer);
        if (end == std::string_view::npos) {
            break;
        }
        numbers.remove_prefix(end + 1);
    }
    return 0;
}
