// radixel-convert: the Convert command of the window on the command line.

#include "cli/answerlines.h"
#include "cli/checkedoutput.h"
#include "cli/commandline.h"
#include "cli/linereader.h"
#include "cli/rejectiontext.h"
#include "cli/standardstreams.h"
#include "engine/convertcommand.h"
#include "engine/decimal.h"
#include "engine/text.h"
#include "solution/explain.h"
#include "solution/variants/variantoutput.h"
#include "solution/variants/variantset.h"

#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <gmp.h>
#include <new>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <variant>
#include <vector>

namespace {

using radixel::Text;
using radixel::TextView;
using radixel::cli::CheckedOutput;
using radixel::cli::OutputMode;

constexpr int kExitOk = 0;
constexpr int kExitRejected = 1;
constexpr int kExitUsage = 2;
constexpr int kExitInputOutput = 3;

using radixel::cli::NumberSource;

// What an editor or a shell puts around a value: blanks around a base, spaces and tabs around
// a number. Inside a value they stay, and are wrong there.
constexpr std::string_view kBlanks = " \t\n\r\v\f";
constexpr std::string_view kSpaces = " \t";
// The same around a line, whose carriage return is a Windows line's end.
constexpr std::string_view kLineSpaces = " \t\r";

// find_first_not_of would look each byte up in the blanks with memchr, a call per byte of every
// line; the blanks are few, so they are compared in place.
std::string_view Trimmed(std::string_view text, std::string_view blanks) {
    const auto blank = [&](char c) {
        for (const char b : blanks) {
            if (c == b) {
                return true;
            }
        }
        return false;
    };
    std::size_t first = 0;
    while (first < text.size() && blank(text[first])) {
        ++first;
    }
    std::size_t end = text.size();
    while (end > first && blank(text[end - 1])) {
        --end;
    }
    return text.substr(first, end - first);
}

std::span<char> Trimmed(std::span<char> line, std::string_view blanks) {
    const std::string_view kept = Trimmed(std::string_view(line.data(), line.size()), blanks);
    return kept.empty()
               ? line.first(0)
               : line.subspan(static_cast<std::size_t>(kept.data() - line.data()), kept.size());
}

// Notepad and other editors start a UTF-8 file with a byte-order mark.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::span<char> WithoutByteOrderMark(std::span<char> line) {
    return std::string_view(line.data(), line.size()).starts_with(kByteOrderMark)
               ? line.subspan(kByteOrderMark.size())
               : line;
}

// Takes an argument or a line as if typed into its field: "." arrives as ",". In UTF-8 a "." byte
// is always the character itself, so the bytes can be changed where they lie.
void TypeDotsAsCommas(std::span<char> bytes) {
    // Most lines have no ".": the search runs at memchr's speed, a short line's without a call.
    const std::string_view view(bytes.data(), bytes.size());
    for (std::size_t dot = radixel::FindByte(view, '.'); dot != std::string_view::npos;
         dot = radixel::FindByte(view, '.', dot)) {
        bytes[dot] = ',';
    }
}

std::string TypedBytes(std::string_view argument) {
    std::string typed(argument);
    TypeDotsAsCommas(typed);
    return typed;
}

Text AsTyped(std::string_view argument) {
    return radixel::FromUtf8(TypedBytes(argument));
}

char16_t LocaleDecimalSeparator() {
    return radixel::DecimalSeparatorOf(radixel::FromUtf8(std::localeconv()->decimal_point));
}

// GMP aborts the program when it cannot allocate; throwing lets the command report the one
// number it could not convert and go on. What GMP held for that number in its own scratch
// space is lost, the rest of the program's memory is not.
void* GmpAllocate(std::size_t size) {
    void* block = std::malloc(size);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    return block;
}

void* GmpReallocate(void* block, std::size_t /*oldSize*/, std::size_t newSize) {
    void* moved = std::realloc(block, newSize);
    if (moved == nullptr) {
        throw std::bad_alloc();
    }
    return moved;
}

void GmpFree(void* block, std::size_t /*size*/) {
    std::free(block);
}

// The worked solution printed after the result with --steps, without its last line break. The
// sheet's text is UTF-8 already, every line of it ended by a line break: it is put after the
// result as it is, not read into UTF-16 and written out again with a result of millions of
// digits, and the whole output takes one allocation.
std::string WithSteps(TextView shown, const radixel::Explanation& explanation) {
    const std::string sheet = radixel::sheet::RenderText(radixel::sheet::BuildSheet(explanation));
    std::string text;
    text.reserve(shown.size() + sheet.size());
    radixel::AppendUtf8(text, shown);
    if (!sheet.empty()) {
        text += '\n';
        text.append(sheet, 0, sheet.size() - 1);
    }
    return text;
}

// The output of one conversion, or the message of its failure on one line, kept from line to
// line so that its memory is.
struct Converted {
    bool ok = false;
    std::string text;
    // Out of memory, the message is a constant: reporting needs no memory.
    bool outOfMemory = false;

    std::string_view Shown() const {
        return outOfMemory ? radixel::cli::kOutOfMemoryText : std::string_view(text);
    }
};

struct Converter {
    Text oldBase;
    Text newBase;
    char16_t separator;
    OutputMode mode;
    // The plain results, for every line with the bases read once.
    radixel::Utf8Command command{oldBase, newBase, separator};
    // Checked before the converter is made.
    radixel::Base from = static_cast<radixel::Base>(radixel::StrToInt(oldBase).value_or(0));

    // A number that cannot be converted in the memory there is gets its own message.
    void Convert(std::string_view number, NumberSource source, Converted& converted) const {
        converted.outOfMemory = false;
        try {
            ConvertOrThrow(number, source, converted);
        } catch (const std::bad_alloc&) {
            converted.ok = false;
            converted.outOfMemory = true;
        }
    }

private:
    void ConvertOrThrow(std::string_view number, NumberSource source, Converted& converted) const {
        if (!mode.exact && !mode.steps) {
            const auto rejection = command.Convert(number, converted.text);
            converted.ok = !rejection;
            if (rejection) {
                converted = Failed(*rejection, number, source);
            }
            return;
        }
        const Text text = radixel::FromUtf8(number);
        const radixel::ConvertRequest request{oldBase, newBase, text, separator};
        auto outcome = radixel::RunConvert(request);
        if (auto* done = std::get_if<radixel::Conversion>(&outcome)) {
            converted = {true, Output(request, std::move(*done))};
            return;
        }
        converted = Failed(std::get<radixel::Rejection>(outcome), number, source);
    }

    Converted Failed(const radixel::Rejection& rejection, std::string_view number,
                     NumberSource source) const {
        return {false, radixel::cli::NumberRejectionText(rejection, number, from, source)};
    }

    std::string Output(const radixel::ConvertRequest& request, radixel::Conversion done) const {
        const radixel::Explanation explanation =
            radixel::ExplainConversion(request, std::move(done));
        const Text exact = mode.exact ? radixel::ExactText(explanation) : Text();
        const TextView shown = mode.exact ? TextView(exact) : TextView(explanation.result);
        return mode.steps ? WithSteps(shown, explanation) : radixel::ToUtf8(shown);
    }
};

// Standard output and standard error, and what becomes of the exit status when either fails.
struct Streams {
    CheckedOutput out{STDOUT_FILENO};
    CheckedOutput err{STDERR_FILENO};

    void Flush() {
        out.Flush();
        err.Flush();
    }

    // Closes both; a failure of standard output is reported on standard error, a failure of
    // standard error has nowhere to go but the status.
    int Finish(int status) {
        out.Close();
        if (out.Error() != 0) {
            ReportSystemError("ошибка записи в стандартный вывод", out.Error());
        }
        err.Close();
        return out.Error() != 0 || err.Error() != 0 ? kExitInputOutput : status;
    }

    // One line of its own: the program's name, then the message.
    void Report(std::string_view message) {
        err.Write(radixel::cli::kProgram);
        err.Write(": ");
        err.Write(message);
        err.Write("\n");
    }

    void ReportSystemError(std::string_view what, int error) {
        Report(std::string(what) + ": " + std::strerror(error) + ".");
    }
};

int ConvertOne(Streams& streams, const Converter& converter, std::string_view number) {
    Converted converted;
    converter.Convert(TypedBytes(Trimmed(number, kSpaces)), NumberSource::Argument, converted);
    if (!converted.ok) {
        streams.Report(converted.Shown());
        return streams.Finish(kExitRejected);
    }
    streams.out.Write(converted.Shown());
    streams.out.Write("\n");
    return streams.Finish(kExitOk);
}

bool IsRegularFile(int descriptor) {
    struct stat status {};
    return fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
}

// Hands each line of standard input to handle(number, line, dropped), a byte-order mark before
// the first taken off, and ends with the status of the whole: rejected when any line was,
// an input error when reading failed. Output goes out in blocks; when the input is not a
// regular file it is also flushed before every read that may wait, so a pipe of a million
// lines stays fast and an interactive user still sees each answer at once.
template <typename Handle> int ForEachInputLine(Streams& streams, Handle handle) {
    radixel::cli::LineReader reader(STDIN_FILENO);
    const bool mayWait = !IsRegularFile(STDIN_FILENO);
    const std::function<void()> beforeWaiting = [&] {
        if (mayWait) {
            streams.Flush();
        }
    };
    int status = kExitOk;
    for (unsigned long long lineNumber = 1; streams.out.Error() == 0; ++lineNumber) {
        const std::optional<std::span<char>> read = reader.Next(beforeWaiting);
        if (!read) {
            break;
        }
        const std::span<char> line = lineNumber == 1 ? WithoutByteOrderMark(*read) : *read;
        if (!handle(lineNumber, line, reader.Dropped())) {
            status = kExitRejected;
        }
    }
    if (reader.Error() != 0) {
        streams.ReportSystemError("ошибка чтения стандартного ввода", reader.Error());
        status = kExitInputOutput;
    }
    return streams.Finish(status);
}

// The commonest line's result, written straight into the output block: true when the line
// was of that kind. Such a line is digits and at most one ",", so trimming it and typing its
// dots would leave it as it is.
bool ConvertInPlace(Streams& streams, const Converter& converter, std::span<char> line) {
    constexpr std::size_t kRoom = radixel::Utf8Command::kInPlaceRoom;
    char* const out = streams.out.Room(kRoom + 1);
    const std::size_t length =
        converter.command.ConvertInPlace(std::string_view(line.data(), line.size()), out);
    if (length == 0) {
        return false;
    }
    out[length] = '\n';
    streams.out.Commit(length + 1);
    return true;
}

// One result line per input line; with the steps, one block per input line, each ended by an
// empty line (a rejected line leaves an empty block).
int ConvertStream(Streams& streams, const Converter& converter) {
    Converted converted;
    const bool plain = !converter.mode.exact && !converter.mode.steps;
    return ForEachInputLine(streams,
                            [&](unsigned long long lineNumber, std::span<char> line, bool dropped) {
                                if (plain && !dropped && ConvertInPlace(streams, converter, line)) {
                                    return true;
                                }
                                line = Trimmed(line, kLineSpaces);
                                TypeDotsAsCommas(line);
                                if (dropped) {
                                    converted.ok = false;
                                    converted.outOfMemory = true;
                                } else {
                                    converter.Convert(std::string_view(line.data(), line.size()),
                                                      NumberSource::Line, converted);
                                }
                                if (converted.ok) {
                                    streams.out.Write(converted.Shown());
                                    streams.out.Write(converter.mode.steps ? "\n\n" : "\n");
                                    return true;
                                }
                                // In pieces: the block holds them without a string of their own.
                                streams.out.Write("\n");
                                streams.err.Write(radixel::cli::kProgram);
                                streams.err.Write(": строка ");
                                streams.err.Write(std::to_string(lineNumber));
                                streams.err.Write(": ");
                                streams.err.Write(converted.Shown());
                                streams.err.Write("\n");
                                return false;
                            });
}

int CheckStatus(radixel::cli::CheckOutcome::Status status) {
    return status == radixel::cli::CheckOutcome::Status::Right ? kExitOk : kExitRejected;
}

// One answer from the arguments: the verdict on standard output, its status the exit status; a
// request with nothing to check (the number rejected, no answer) is a usage error.
int CheckOne(Streams& streams, const radixel::cli::CheckRequest& request, std::string_view number,
             std::string_view answer) {
    const radixel::cli::CheckOutcome outcome =
        radixel::cli::CheckOneAnswer(request, number, answer);
    if (outcome.status == radixel::cli::CheckOutcome::Status::Unchecked) {
        streams.Report(outcome.text);
        return streams.Finish(kExitUsage);
    }
    streams.out.Write(outcome.text);
    streams.out.Write("\n");
    return streams.Finish(CheckStatus(outcome.status));
}

// A class's answers, a line «NUMBER ANSWER» each: one verdict line per input line, its number
// first, bad lines too; with the steps each verdict's sheet follows it and an empty line ends
// it. The status is 0 only when every answer is right.
int CheckStream(Streams& streams, const radixel::cli::CheckRequest& request) {
    return ForEachInputLine(
        streams, [&](unsigned long long lineNumber, std::span<char> line, bool dropped) {
            const radixel::cli::CheckOutcome outcome =
                dropped ? radixel::cli::CheckOutcome{radixel::cli::CheckOutcome::Status::Unchecked,
                                                     std::string(radixel::cli::kOutOfMemoryText)}
                        : radixel::cli::CheckAnswerLine(request,
                                                        std::string_view(line.data(), line.size()));
            streams.out.Write("строка " + std::to_string(lineNumber) + ": ");
            if (outcome.status == radixel::cli::CheckOutcome::Status::Unchecked) {
                streams.out.Write("не проверено: ");
            }
            streams.out.Write(outcome.text);
            streams.out.Write(request.steps ? "\n\n" : "\n");
            return outcome.status == radixel::cli::CheckOutcome::Status::Right;
        });
}

int UsageError(Streams& streams, std::string_view what) {
    streams.err.Write(radixel::cli::UsageMessage(what));
    return streams.Finish(kExitUsage);
}

// A number for a set asked for without one; it is printed with the set, which it gives again.
std::uint64_t RandomSetNumber() {
    std::random_device device;
    return 1 + (static_cast<std::uint64_t>(device()) << 32U | device()) %
                   radixel::variants::kMaxSetNumber;
}

// The set and its key, or its question bank, made whole before a byte of it is written.
int WriteVariants(Streams& streams, const radixel::cli::VariantsChoice& choice) {
    radixel::variants::SetRequest request{
        {}, choice.variants, choice.tasks, choice.set.value_or(0)};
    for (const std::string& name : choice.kinds) {
        auto kind = radixel::variants::ParseKind(name);
        if (const auto* error = std::get_if<radixel::variants::VariantError>(&kind)) {
            return UsageError(streams, radixel::cli::OneLine(error->message) + ".");
        }
        request.kinds.push_back(std::get<radixel::variants::KindRequest>(kind));
    }
    if (!choice.set) {
        request.number = RandomSetNumber();
    }
    const auto made = radixel::variants::MakeVariantSet(request);
    if (const auto* error = std::get_if<radixel::variants::VariantError>(&made)) {
        return UsageError(streams, radixel::cli::OneLine(error->message) + ".");
    }
    const auto& set = std::get<radixel::variants::VariantSet>(made);
    streams.out.Write(choice.format == radixel::cli::VariantsChoice::Format::Gift
                          ? radixel::variants::GiftText(set)
                          : radixel::variants::SetText(set));
    return streams.Finish(kExitOk);
}

int Run(Streams& streams, const radixel::cli::Invocation& invocation) {
    switch (invocation.action) {
    case radixel::cli::Invocation::Action::Help:
        streams.out.Write(radixel::cli::HelpText());
        return streams.Finish(kExitOk);
    case radixel::cli::Invocation::Action::Version:
        streams.out.Write(radixel::cli::VersionText());
        return streams.Finish(kExitOk);
    case radixel::cli::Invocation::Action::Variants:
        return WriteVariants(streams, invocation.variants);
    case radixel::cli::Invocation::Action::Convert:
        break;
    }
    const std::string_view oldBaseGiven = Trimmed(invocation.oldBase, kBlanks);
    const std::string_view newBaseGiven = Trimmed(invocation.newBase, kBlanks);
    const Text oldBase = AsTyped(oldBaseGiven);
    const Text newBase = AsTyped(newBaseGiven);
    // The bases hold for the whole run: checked once, before any number is read.
    if (const auto rejection = radixel::CheckBases(oldBase, newBase)) {
        return UsageError(streams,
                          radixel::cli::BasesRejectionText(*rejection, oldBaseGiven, newBaseGiven));
    }
    if (invocation.mode.check) {
        const radixel::cli::CheckRequest request{oldBase, newBase, LocaleDecimalSeparator(),
                                                 invocation.mode.steps, !invocation.number};
        if (invocation.number) {
            return CheckOne(streams, request, *invocation.number, invocation.answer.value_or(""));
        }
        return CheckStream(streams, request);
    }
    const Converter converter{oldBase, newBase, LocaleDecimalSeparator(), invocation.mode};
    if (invocation.number) {
        return ConvertOne(streams, converter, *invocation.number);
    }
    return ConvertStream(streams, converter);
}

} // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    radixel::cli::SetUpStandardStreams();
    mp_set_memory_functions(GmpAllocate, GmpReallocate, GmpFree);
    Streams streams;
    const std::vector<std::string> arguments = radixel::cli::Utf8Arguments(argc, argv);
    const auto parsed = radixel::cli::ParseArguments(arguments);
    if (const auto* wrong = std::get_if<radixel::cli::UsageError>(&parsed)) {
        return UsageError(streams, wrong->what);
    }
    return Run(streams, std::get<radixel::cli::Invocation>(parsed));
}
