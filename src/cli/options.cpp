/*
 * Sorts a command line into given options and operands against the caller's table, or stops at the
 * first mistake with a one-sentence message. A single pass walks the arguments by an index that
 * the option handlers share: an option whose value stands in the next argument moves the index
 * past it. An option that ends the options raises a flag that stops both the pass and a group of
 * short letters. The text functions at the end measure UTF-8 characters and make arguments
 * printable, so that malformed bytes in an argument cannot spoil the message that quotes it.
 */
#include "cli/options.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace radixel::cli {

namespace {

std::string LongName(const OptionName& option) {
    return "--" + std::string(option.name);
}

std::string ShortName(char letter) {
    return std::string("-") + letter;
}

std::string Unknown(std::string_view argument) {
    return "неизвестный параметр " + Quoted(argument) + ".";
}

// "--exact или --extra", "--a, --b или --c".
std::string Alternatives(std::span<const OptionName> options,
                         const std::vector<std::size_t>& matches) {
    std::string listed;
    for (std::size_t i = 0; i < matches.size(); ++i) {
        if (i > 0) {
            listed += i + 1 == matches.size() ? " или " : ", ";
        }
        listed += LongName(options[matches[i]]);
    }
    return listed;
}

// The character that starts at position: a letter that is no option is named whole, not by
// its first byte.
std::string_view CharacterAt(std::string_view text, std::size_t position) {
    const std::string_view rest = text.substr(position);
    // A malformed byte has length 0; raising that to 1 keeps the name from being empty, and Quoted
    // then shows the byte as "?".
    return rest.substr(0, std::max<std::size_t>(CharacterLength(rest), 1));
}

// Good for one use: Split moves the collected result out, hence its && qualifier. The table and
// the arguments are only borrowed and must outlive the object.
class Splitter {
public:
    Splitter(std::span<const OptionName> options, std::span<const std::string> arguments)
        : options_(options), arguments_(arguments) {}

    std::variant<SplitCommandLine, UsageError> Split() && {
        bool optionsEnded = false;
        while (next_ < arguments_.size() && !ended_) {
            // The index moves on before the argument is handled, so AddWithNextArgument finds the
            // following argument at next_.
            const std::string& argument = arguments_[next_++];
            std::optional<UsageError> error;
            // The order of the tests matters: "-" and "--" also begin with a dash and must be
            // caught before the prefix tests. An empty argument is an operand, and so is "-5"
            // after "--"; before it, "-5" is read as a short letter.
            if (optionsEnded || argument == "-" || !argument.starts_with('-')) {
                split_.operands.push_back(argument);
            } else if (argument == "--") {
                optionsEnded = true;
            } else if (argument.starts_with("--")) {
                error = Long(argument);
            } else {
                error = Short(argument);
            }
            if (error) {
                return std::move(*error);
            }
        }
        return std::move(split_);
    }

private:
    // The option named exactly, or else the one option whose name begins so.
    std::variant<std::size_t, UsageError> FindLong(std::string_view argument,
                                                   std::string_view name) const {
        std::vector<std::size_t> matches;
        // Every name starts with an empty string, so an empty one, as in "--=x", skips the search
        // and is reported as unknown. An exact name wins at once, even after longer names have
        // matched: with "extract" and "ex" in the table, "ex" gives the second.
        for (std::size_t i = 0; i < options_.size() && !name.empty(); ++i) {
            if (options_[i].name == name) {
                return i;
            }
            if (options_[i].name.starts_with(name)) {
                matches.push_back(i);
            }
        }
        if (matches.empty()) {
            return UsageError{Unknown(argument)};
        }
        if (matches.size() > 1) {
            return UsageError{"параметр " + Quoted("--" + std::string(name)) +
                              " неоднозначен: это может быть " + Alternatives(options_, matches) +
                              "."};
        }
        return matches.front();
    }

    std::optional<UsageError> Long(std::string_view argument) {
        const std::string_view body = argument.substr(2);
        // Only the first "=" separates, so "--name=a=b" gives the value "a=b". Without one, equals
        // is npos and substr takes the whole body as the name.
        const std::size_t equals = body.find('=');
        const auto found = FindLong(argument, body.substr(0, equals));
        if (const auto* error = std::get_if<UsageError>(&found)) {
            return *error;
        }
        const std::size_t index = std::get<std::size_t>(found);
        const OptionName& option = options_[index];
        if (option.value.empty()) {
            // The presence of "=" decides, not the text after it: "--name=" is refused here too.
            if (equals != std::string_view::npos) {
                return UsageError{"параметр " + Quoted(LongName(option)) +
                                  " не принимает значения."};
            }
            return Add(index, {});
        }
        // "--name=" gives an empty value and leaves the next argument alone.
        if (equals != std::string_view::npos) {
            return Add(index, std::string(body.substr(equals + 1)));
        }
        return AddWithNextArgument(index, LongName(option));
    }

    std::optional<UsageError> Short(std::string_view argument) {
        for (std::size_t position = 1; position < argument.size() && !ended_; ++position) {
            const char letter = argument[position];
            const auto option =
                std::find_if(options_.begin(), options_.end(), [&](const OptionName& candidate) {
                    return candidate.letter == letter;
                });
            if (option == options_.end()) {
                return UsageError{Unknown("-" + std::string(CharacterAt(argument, position)))};
            }
            const auto index = static_cast<std::size_t>(option - options_.begin());
            if (option->value.empty()) {
                Add(index, {});
                continue;
            }
            // The rest of the group is the value, or else the next argument is.
            if (position + 1 < argument.size()) {
                // "=" has no special meaning after a short letter: "-n=5" gives "=5".
                return Add(index, std::string(argument.substr(position + 1)));
            }
            return AddWithNextArgument(index, ShortName(letter));
        }
        return std::nullopt;
    }

    // The next argument is taken whatever it looks like, so a "--" here becomes the value and does
    // not end the options.
    std::optional<UsageError> AddWithNextArgument(std::size_t index, const std::string& shown) {
        if (next_ == arguments_.size()) {
            return UsageError{"параметру " + Quoted(shown) + " нужно значение."};
        }
        return Add(index, arguments_[next_++]);
    }

    // Every option is recorded here, which keeps ended_ in step with the last one. The result is
    // always empty, so callers can return it as their own success.
    std::optional<UsageError> Add(std::size_t index, std::string value) {
        split_.options.push_back({index, std::move(value)});
        ended_ = options_[index].endsTheOptions;
        return std::nullopt;
    }

    std::span<const OptionName> options_;
    std::span<const std::string> arguments_;
    std::size_t next_ = 0;
    bool ended_ = false;
    SplitCommandLine split_;
};

} // namespace

std::variant<SplitCommandLine, UsageError> SplitArguments(std::span<const OptionName> options,
                                                          std::span<const std::string> arguments) {
    return Splitter(options, arguments).Split();
}

std::string Quoted(std::string_view argument) {
    return "«" + OneLine(std::string(argument)) + "»";
}

std::size_t CharacterLength(std::string_view text) {
    if (text.empty()) {
        return 0;
    }
    const auto lead = static_cast<unsigned char>(text.front());
    // Bytes 0x80 to 0xC1 either continue a character or could only begin an overlong form. "ж" is
    // D0 B6: 0xD0 lies below 0xE0, so its length is 2.
    const std::size_t length = lead < 0x80U   ? 1
                               : lead < 0xC2U ? 0
                               : lead < 0xE0U ? 2
                               : lead < 0xF0U ? 3
                               : lead < 0xF5U ? 4
                                              : 0;
    if (length == 0 || length > text.size()) {
        return 0;
    }
    // The second byte's range that leaves out overlong forms, surrogates and what lies beyond
    // U+10FFFF.
    const auto second = static_cast<unsigned char>(text.size() > 1 ? text[1] : 0);
    // Each test binds one lead byte and passes for the others. E0 80 80 fails because 0x80 is
    // below 0xA0; ED A0 80, a surrogate, fails because 0xA0 is above 0x9F.
    const bool secondInRange =
        (lead != 0xE0U || second >= 0xA0U) && (lead != 0xEDU || second <= 0x9FU) &&
        (lead != 0xF0U || second >= 0x90U) && (lead != 0xF4U || second <= 0x8FU);
    if (!secondInRange) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0U) != 0x80U) {
            return 0;
        }
    }
    return length;
}

std::string OneLine(std::string message) {
    std::string line;
    // Each step writes no more bytes than it removes, so this room is enough.
    line.reserve(message.size());
    for (std::string_view rest = message; !rest.empty();) {
        const std::size_t length = CharacterLength(rest);
        if (length == 0) {
            // A byte that is no character of UTF-8 could only come from an argument or a line.
            line += '?';
            rest.remove_prefix(1);
            continue;
        }
        const char first = rest.front();
        if (first == '\r') {
            line += ' ';
        } else if (length == 1 && (static_cast<unsigned char>(first) < 0x20U || first == '\x7f')) {
            line += '?';
        } else {
            line += rest.substr(0, length);
        }
        rest.remove_prefix(length);
    }
    return line;
}

} // namespace radixel::cli
