// radixel-convert: the Convert command of the window on the command line.

#include "engine/convertcommand.h"
#include "engine/converterror.h"
#include "engine/decimal.h"
#include "engine/explain.h"
#include "engine/text.h"
#include "standardstreams.h"

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <gmp.h>
#include <new>
#include <optional>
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

constexpr int kExitOk = 0;
constexpr int kExitRejected = 1;
constexpr int kExitUsage = 2;
constexpr int kExitInputOutput = 3;

constexpr std::string_view kProgram = "radixel-convert";
constexpr std::string_view kOutOfMemory = "недостаточно памяти, чтобы перевести это число";

constexpr std::string_view kUsage =
    "Использование: radixel-convert ОСНОВАНИЕ НОВОЕ_ОСНОВАНИЕ [ЧИСЛО | -]\n"
    "Переводит ЧИСЛО из системы счисления с основанием ОСНОВАНИЕ в систему\n"
    "с основанием НОВОЕ_ОСНОВАНИЕ (от 2 до 16). Дробная часть отделяется \",\".\n"
    "Без ЧИСЛА или с \"-\" числа читаются со стандартного ввода, по одному в строке.\n"
    "\n"
    "  --steps    после результата показать решение по шагам; в пакетном режиме\n"
    "             каждый результат с решением кончается пустой строкой\n"
    "  --exact    вместо результата показать точную запись числа с периодом\n"
    "             в скобках: 0,1 из 10 в 2 даёт 0,0(0011)\n"
    "  --help     показать эту справку\n"
    "  --version  показать версию\n";

std::string MessageLine(TextView message) {
    return radixel::ToUtf8(radixel::WithNewlines(message));
}

// Takes an argument or a line as if typed into its field: "." arrives as ",". In UTF-8 a "." byte
// is always the character itself, so the bytes can be changed where they lie.
void TypeDotsAsCommas(std::span<char> bytes) {
    // Most lines have no ".": the search runs at memchr's speed.
    const std::string_view view(bytes.data(), bytes.size());
    for (std::size_t dot = view.find('.'); dot != std::string_view::npos;
         dot = view.find('.', dot)) {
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

// A stream written through its descriptor, every write checked as coreutils check theirs. Text
// is gathered in a block of fixed size; a text longer than that goes out from where it lies, so
// a long result is never copied and the block never needs more memory once it exists.
class CheckedOutput {
public:
    explicit CheckedOutput(int descriptor) : descriptor_(descriptor) { block_.reserve(kBlock); }

    void Write(std::string_view text) {
        if (block_.size() + text.size() > kBlock) {
            Flush();
        }
        if (text.size() > kBlock) {
            WriteAll(text);
        } else {
            block_.append(text);
        }
    }

    void Flush() {
        WriteAll(block_);
        block_.clear();
    }

    // Flushes and closes the descriptor. A stream that was closed from the start and never
    // written to is no error.
    void Close() {
        Flush();
        if (close(descriptor_) != 0 && (errno != EBADF || wrote_) && error_ == 0) {
            error_ = errno;
        }
    }

    // The errno of the first failure, 0 while there has been none. After a failure nothing more
    // is written.
    int Error() const { return error_; }

private:
    static constexpr std::size_t kBlock = 64 * 1024;

    void WriteAll(std::string_view text) {
        while (!text.empty() && error_ == 0) {
            wrote_ = true;
            const auto written = radixel::cli::WriteSome(descriptor_, text);
            if (written < 0 && errno == EINTR) {
                continue;
            }
            if (written <= 0) {
                error_ = written < 0 ? errno : EIO;
                return;
            }
            text.remove_prefix(static_cast<std::size_t>(written));
        }
    }

    int descriptor_;
    std::string block_;
    int error_ = 0;
    bool wrote_ = false;
};

// Standard input line by line, read through its descriptor so that a failed read is seen as a
// failure and not as the end of the input, and so that each complete line is handed on as soon
// as it has arrived, whatever follows it.
class LineReader {
public:
    explicit LineReader(int descriptor) : descriptor_(descriptor), buffer_(kChunk, '\0') {}

    // The next line without its "\n", changeable in place; nothing at the end of the input or
    // after a read error. beforeWaiting runs before every read that may wait for input.
    template <typename BeforeWaiting>
    std::optional<std::span<char>> Next(BeforeWaiting beforeWaiting) {
        dropped_ = false;
        while (true) {
            const std::size_t newline = std::string_view(buffer_.data(), end_).find('\n', scanned_);
            if (newline != std::string_view::npos) {
                return TakeLine(newline - begin_, 1);
            }
            scanned_ = end_;
            // A line a failed read cut short is not the number that was sent.
            if (error_ != 0) {
                return std::nullopt;
            }
            if (atEnd_) {
                // The last line may lack its "\n".
                return end_ > begin_ || dropping_ ? TakeLine(end_ - begin_, 0) : std::nullopt;
            }
            MakeRoom();
            beforeWaiting();
            Fill();
        }
    }

    // True when the line just returned did not fit in memory; its bytes are gone.
    bool Dropped() const { return dropped_; }
    int Error() const { return error_; }

private:
    static constexpr std::size_t kChunk = 64 * 1024;

    std::optional<std::span<char>> TakeLine(std::size_t length, std::size_t ending) {
        const std::span<char> line(buffer_.data() + begin_, length);
        begin_ += length + ending;
        scanned_ = begin_;
        dropped_ = dropping_;
        dropping_ = false;
        return line;
    }

    // Moves the line begun to the front and, when it fills the buffer, doubles the buffer. When
    // memory runs out for that, the line's bytes read so far are dropped, and so is the rest of
    // it as it arrives.
    void MakeRoom() {
        std::copy(buffer_.begin() + static_cast<std::ptrdiff_t>(begin_),
                  buffer_.begin() + static_cast<std::ptrdiff_t>(end_), buffer_.begin());
        end_ -= begin_;
        scanned_ -= begin_;
        begin_ = 0;
        if (end_ < buffer_.size()) {
            return;
        }
        try {
            buffer_.resize(buffer_.size() * 2);
        } catch (const std::bad_alloc&) {
            dropping_ = true;
            end_ = scanned_ = 0;
        }
    }

    void Fill() {
        while (true) {
            // Windows' read() takes an unsigned int count; a gigabyte at a time is plenty.
            const auto room =
                static_cast<unsigned>(std::min<std::size_t>(buffer_.size() - end_, 1U << 30));
            const auto got = read(descriptor_, buffer_.data() + end_, room);
            if (got > 0) {
                end_ += static_cast<std::size_t>(got);
                return;
            }
            if (got == 0) {
                atEnd_ = true;
                return;
            }
            if (errno != EINTR) {
                error_ = errno;
                return;
            }
        }
    }

    int descriptor_;
    std::string buffer_;
    std::size_t begin_ = 0;   // where the next line starts
    std::size_t scanned_ = 0; // no "\n" between begin_ and here
    std::size_t end_ = 0;     // what has been read
    bool atEnd_ = false;
    bool dropping_ = false;
    bool dropped_ = false;
    int error_ = 0;
};

// What is printed for a conversion: its result or its exact value, and the steps after it.
struct OutputMode {
    bool exact = false;
    bool steps = false;
};

// The output of one conversion, or the message of its failure, kept from line to line so that
// its memory is.
struct Converted {
    bool ok = false;
    std::string text;
    // Out of memory, the message is the constant kOutOfMemory: reporting needs no memory.
    bool outOfMemory = false;

    std::string_view Shown() const { return outOfMemory ? kOutOfMemory : text; }
};

struct Converter {
    Text oldBase;
    Text newBase;
    char16_t separator;
    OutputMode mode;
    // The plain results, for every line with the bases read once.
    radixel::Utf8Command command{oldBase, newBase, separator};

    // A number that cannot be converted in the memory there is gets its own message.
    void Convert(std::string_view number, Converted& converted) const {
        converted.outOfMemory = false;
        try {
            ConvertOrThrow(number, converted);
        } catch (const std::bad_alloc&) {
            converted.ok = false;
            converted.outOfMemory = true;
        }
    }

private:
    void ConvertOrThrow(std::string_view number, Converted& converted) const {
        if (!mode.exact && !mode.steps) {
            const auto rejection = command.Convert(number, converted.text);
            converted.ok = !rejection;
            if (rejection) {
                converted = Failed(*rejection);
            }
            return;
        }
        const Text text = radixel::FromUtf8(number);
        const radixel::ConvertRequest request{oldBase, newBase, text, separator};
        const auto outcome = radixel::RunConvert(request);
        if (const auto* done = std::get_if<radixel::Conversion>(&outcome)) {
            converted = {true, radixel::ToUtf8(Output(request, *done))};
            return;
        }
        converted = Failed(std::get<radixel::Rejection>(outcome));
    }

    static Converted Failed(const radixel::Rejection& rejection) {
        return {false, MessageLine(radixel::ShownMessage(rejection))};
    }

    Text Output(const radixel::ConvertRequest& request, const radixel::Conversion& done) const {
        const radixel::Explanation explanation = radixel::ExplainConversion(request, done);
        Text text = mode.exact ? radixel::ExactText(explanation) : done.result;
        if (mode.steps) {
            text += u'\n';
            text += radixel::FromUtf8(
                radixel::sheet::RenderText(radixel::sheet::BuildSheet(explanation)));
            text.pop_back();
        }
        return text;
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

    void ReportSystemError(std::string_view what, int error) {
        err.Write(kProgram);
        err.Write(": ");
        err.Write(what);
        err.Write(": ");
        err.Write(std::strerror(error));
        err.Write("\n");
    }
};

int ConvertOne(Streams& streams, const Converter& converter, std::string_view number) {
    Converted converted;
    converter.Convert(TypedBytes(number), converted);
    CheckedOutput& stream = converted.ok ? streams.out : streams.err;
    stream.Write(converted.Shown());
    stream.Write("\n");
    return streams.Finish(converted.ok ? kExitOk : kExitRejected);
}

bool IsRegularFile(int descriptor) {
    struct stat status {};
    return fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
}

// One result line per input line; with the steps, one block per input line, each ended by an
// empty line (a rejected line leaves an empty block). Output goes out in blocks; when the input
// is not a regular file it is also flushed before every read that may wait, so a pipe of a
// million lines stays fast and an interactive user still sees each answer at once.
int ConvertStream(Streams& streams, const Converter& converter) {
    LineReader reader(STDIN_FILENO);
    const bool mayWait = !IsRegularFile(STDIN_FILENO);
    const auto beforeWaiting = [&] {
        if (mayWait) {
            streams.Flush();
        }
    };
    int status = kExitOk;
    Converted converted;
    for (unsigned long long lineNumber = 1; streams.out.Error() == 0; ++lineNumber) {
        const std::optional<std::span<char>> read = reader.Next(beforeWaiting);
        if (!read) {
            break;
        }
        std::span<char> line = *read;
        if (!line.empty() && line.back() == '\r') {
            line = line.first(line.size() - 1);
        }
        TypeDotsAsCommas(line);
        if (reader.Dropped()) {
            converted.ok = false;
            converted.outOfMemory = true;
        } else {
            converter.Convert(std::string_view(line.data(), line.size()), converted);
        }
        if (converted.ok) {
            streams.out.Write(converted.Shown());
            streams.out.Write(converter.mode.steps ? "\n\n" : "\n");
        } else {
            // In pieces: the block holds them without a string of their own.
            streams.out.Write("\n");
            streams.err.Write("строка ");
            streams.err.Write(std::to_string(lineNumber));
            streams.err.Write(": ");
            streams.err.Write(converted.Shown());
            streams.err.Write("\n");
            status = kExitRejected;
        }
    }
    if (reader.Error() != 0) {
        streams.ReportSystemError("ошибка чтения стандартного ввода", reader.Error());
        status = kExitInputOutput;
    }
    return streams.Finish(status);
}

} // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    radixel::cli::SetUpStandardStreams();
    mp_set_memory_functions(GmpAllocate, GmpReallocate, GmpFree);
    Streams streams;

    const std::vector<std::string> arguments = radixel::cli::Utf8Arguments(argc, argv);
    std::vector<std::string_view> args(arguments.begin(), arguments.end());
    OutputMode mode;
    // The output options may stand anywhere; what is left are the bases and the number.
    std::erase_if(args, [&](std::string_view arg) {
        if (arg == "--steps") {
            mode.steps = true;
            return true;
        }
        if (arg == "--exact") {
            mode.exact = true;
            return true;
        }
        return false;
    });
    for (const std::string_view arg : args) {
        if (arg == "--help") {
            streams.out.Write(kUsage);
            return streams.Finish(kExitOk);
        }
        if (arg == "--version") {
            streams.out.Write(std::string(kProgram) + " " + RADIXEL_VERSION + "\n");
            return streams.Finish(kExitOk);
        }
    }
    if (args.size() < 2 || args.size() > 3) {
        streams.err.Write(kUsage);
        return streams.Finish(kExitUsage);
    }

    const Converter converter{AsTyped(args[0]), AsTyped(args[1]), LocaleDecimalSeparator(), mode};
    if (args.size() == 3 && args[2] != "-") {
        return ConvertOne(streams, converter, args[2]);
    }
    return ConvertStream(streams, converter);
}
