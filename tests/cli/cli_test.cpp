// Runs the real radixel-convert binary and checks its exit status and both output streams.

#include <algorithm>
#include <array>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;
#endif

namespace {

struct CliRun {
    int status;
    std::string out;
    std::string err;
};

enum class Locale { Russian, C };

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

unsigned long ProcessId() {
#ifdef _WIN32
    return GetCurrentProcessId();
#else
    return static_cast<unsigned long>(getpid());
#endif
}

// Whether radixel-convert can be run in this locale here. On Linux the test hands it to the
// program. A Windows process takes the locale of the user (under wine, the one wine was started
// in), not one given to it, so each locale has a run of the tests of its own and the cases of
// the other locale are skipped.
bool CanRunIn(Locale locale) {
#ifdef _WIN32
    std::setlocale(LC_ALL, "");
    const bool russian = std::string(std::localeconv()->decimal_point) == ",";
    return russian == (locale == Locale::Russian);
#else
    static_cast<void>(locale);
    return true;
#endif
}

#ifndef _WIN32
// What each standard stream of the program is: a file opened for it, its own output file
// (read back into CliRun), or closed.
struct Stdio {
    enum class Kind { Open, OutputFile, Closed };
    Kind kind;
    std::string path;
    int flags = O_RDONLY;

    static Stdio Opened(std::string path, int flags = O_RDONLY) {
        return {Kind::Open, std::move(path), flags};
    }
    static Stdio ToFile() { return {Kind::OutputFile, {}}; }
    static Stdio Closed() { return {Kind::Closed, {}}; }
};
#endif

class CliTest : public testing::Test {
protected:
    virtual Locale TestLocale() const { return Locale::Russian; }

    void SetUp() override {
        if (!CanRunIn(TestLocale())) {
            GTEST_SKIP() << "this locale runs in the other run of the tests";
        }
        dir_ = std::filesystem::temp_directory_path() /
               ("radixel-cli-" + std::to_string(ProcessId()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    CliRun Convert(const std::vector<std::string>& args, const std::string& input = {},
                   Locale locale = Locale::Russian) const {
        const auto in = dir_ / "in";
        std::ofstream(in, std::ios::binary) << input;
#ifdef _WIN32
        static_cast<void>(locale); // the process takes wine's locale (see CanRunIn)
        std::vector<std::string> argv = {RADIXEL_CONVERT_PATH};
        argv.insert(argv.end(), args.begin(), args.end());
        const auto out = dir_ / "out", err = dir_ / "err";
        const int status = RunWindows(argv, in, out, err);
        return {status, ReadFile(out), ReadFile(err)};
#else
        return Run(args, {Stdio::Opened(in.string()), Stdio::ToFile(), Stdio::ToFile()}, locale);
#endif
    }

#ifndef _WIN32
    // Runs the program, or, with a prefix, the prefix's program with the program's path among
    // its arguments (prlimit).
    CliRun Run(const std::vector<std::string>& args, const std::array<Stdio, 3>& stdio,
               Locale locale = Locale::Russian, const std::vector<std::string>& prefix = {}) const {
        const std::filesystem::path files[] = {dir_ / "in", dir_ / "out", dir_ / "err"};
        std::vector<std::string> env = {"LOCPATH=" RADIXEL_TEST_LOCALES,
                                        "LC_ALL=" + LocaleName(locale)};
        std::vector<std::string> argv = prefix;
        argv.push_back(RADIXEL_CONVERT_PATH);
        argv.insert(argv.end(), args.begin(), args.end());

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        for (int fd = 0; fd < 3; ++fd) {
            const Stdio& stream = stdio[static_cast<std::size_t>(fd)];
            switch (stream.kind) {
            case Stdio::Kind::Open:
                posix_spawn_file_actions_addopen(&actions, fd, stream.path.c_str(), stream.flags,
                                                 0);
                break;
            case Stdio::Kind::OutputFile:
                posix_spawn_file_actions_addopen(&actions, fd, files[fd].c_str(),
                                                 O_WRONLY | O_CREAT | O_TRUNC, 0600);
                break;
            case Stdio::Kind::Closed:
                posix_spawn_file_actions_addclose(&actions, fd);
                break;
            }
        }
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, argv[0].c_str(), &actions, nullptr,
                                        Pointers(argv).data(), Pointers(env).data());
        posix_spawn_file_actions_destroy(&actions);
        EXPECT_EQ(spawned, 0);
        int wait = 0;
        waitpid(pid, &wait, 0);
        EXPECT_TRUE(WIFEXITED(wait));
        const auto output = [&](int fd) {
            return stdio[static_cast<std::size_t>(fd)].kind == Stdio::Kind::OutputFile
                       ? ReadFile(files[fd])
                       : std::string();
        };
        return {WEXITSTATUS(wait), output(1), output(2)};
    }

    const std::filesystem::path& Dir() const {
        return dir_;
    }
#endif

private:
    static std::string LocaleName(Locale locale) {
        return locale == Locale::Russian ? "ru_RU.UTF-8" : "C";
    }

#ifdef _WIN32
    static std::wstring Wide(const std::string& text) {
        const int size =
            MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
        std::wstring wide(static_cast<std::size_t>(size), L'\0');
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                            size);
        return wide;
    }

    // Quotes an argument the way the C runtime splits the command line again.
    static std::wstring Quoted(const std::wstring& arg) {
        std::wstring quoted = L"\"";
        std::size_t backslashes = 0;
        for (const wchar_t c : arg) {
            if (c == L'\\') {
                ++backslashes;
                continue;
            }
            quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
            backslashes = 0;
            quoted += c;
        }
        quoted.append(2 * backslashes, L'\\');
        return quoted + L"\"";
    }

    static HANDLE Inheritable(const std::filesystem::path& path, bool write) {
        SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        return CreateFileW(path.c_str(), write ? GENERIC_WRITE : GENERIC_READ,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherit,
                           write ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    }

    // The program inherits the environment and the locale (see CanRunIn).
    static int RunWindows(const std::vector<std::string>& argv, const std::filesystem::path& in,
                          const std::filesystem::path& out, const std::filesystem::path& err) {
        std::wstring commandLine;
        for (const std::string& arg : argv) {
            commandLine += (commandLine.empty() ? L"" : L" ") + Quoted(Wide(arg));
        }
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = Inheritable(in, false);
        startup.hStdOutput = Inheritable(out, true);
        startup.hStdError = Inheritable(err, true);
        PROCESS_INFORMATION process{};
        const BOOL created = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE,
                                            DETACHED_PROCESS, nullptr, nullptr, &startup, &process);
        EXPECT_TRUE(created) << "CreateProcessW failed: " << GetLastError();
        DWORD status = 255;
        if (created) {
            WaitForSingleObject(process.hProcess, INFINITE);
            GetExitCodeProcess(process.hProcess, &status);
            CloseHandle(process.hThread);
            CloseHandle(process.hProcess);
        }
        for (const HANDLE handle : {startup.hStdInput, startup.hStdOutput, startup.hStdError}) {
            CloseHandle(handle);
        }
        return static_cast<int>(status);
    }
#else
    static std::vector<char*> Pointers(std::vector<std::string>& strings) {
        std::vector<char*> pointers;
        for (auto& s : strings) {
            pointers.push_back(s.data());
        }
        pointers.push_back(nullptr);
        return pointers;
    }
#endif

    std::filesystem::path dir_;
};

struct OneCase {
    const char* name;
    std::vector<std::string> args;
    Locale locale;
    int status;
    const char* out;
    const char* err;
};

void PrintTo(const OneCase& c, std::ostream* os) {
    *os << c.name;
}

class CliOneNumberTest : public CliTest, public testing::WithParamInterface<OneCase> {
protected:
    Locale TestLocale() const override { return GetParam().locale; }
};

TEST_P(CliOneNumberTest, PrintsTheResultOrTheMessage) {
    const OneCase& c = GetParam();
    const CliRun run = Convert(c.args, {}, c.locale);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, c.err);
}

constexpr const char* kBaseError =
    "Ошибка ввода системы счисления\nОснование должно быть между 2 и 16\n";
constexpr const char* kNumberError = "Ошибка ввода числа. Цифры в записи числа должны\n"
                                     "быть меньше основания системы счисления числа\n";

INSTANTIATE_TEST_SUITE_P(
    Arguments, CliOneNumberTest,
    testing::Values(
        OneCase{"hex_to_binary", {"16", "2", "ff"}, Locale::Russian, 0, "11111111\n", ""},
        OneCase{"dot_typed_as_comma", {"10", "8", "12.75"}, Locale::Russian, 0, "14,6\n", ""},
        OneCase{"russian_decimal_output",
                {"3", "10", "1,2"},
                Locale::Russian,
                0,
                "1,66666666666667\n",
                ""},
        OneCase{"c_locale_decimal_output", {"16", "10", "A,8"}, Locale::C, 0, "10.5\n", ""},
        OneCase{"c_locale_reads_comma", {"10", "2", "1,5"}, Locale::C, 0, "1,1\n", ""},
        OneCase{"missing_number",
                {"16", "2", ""},
                Locale::Russian,
                1,
                "",
                "Введены не все параметры\n"},
        OneCase{"source_base_not_integer",
                {"x", "2", "1"},
                Locale::Russian,
                1,
                "",
                "''x'' is not a valid integer value.\n"},
        OneCase{"source_base_with_dot",
                {"1.5", "2", "1"},
                Locale::Russian,
                1,
                "",
                "''1,5'' is not a valid integer value.\n"},
        OneCase{"source_base_out_of_range", {"17", "2", "1"}, Locale::Russian, 1, "", kBaseError},
        OneCase{"target_base_out_of_range", {"2", "1", "1"}, Locale::Russian, 1, "", kBaseError},
        OneCase{"digit_above_base", {"2", "10", "12"}, Locale::Russian, 1, "", kNumberError},
        OneCase{"negative_number", {"10", "2", "-5"}, Locale::Russian, 1, "", kNumberError},
        OneCase{"two_commas_decimal",
                {"10", "2", "1,2,3"},
                Locale::Russian,
                1,
                "",
                "'1,2,3' is not a valid floating point value.\n"},
        OneCase{"two_commas_binary",
                {"2", "10", "1,0,1"},
                Locale::Russian,
                1,
                "",
                "'1,0,1' is not a valid floating point value.\n"},
        OneCase{"version",
                {"--version"},
                Locale::Russian,
                0,
                "radixel-convert " RADIXEL_VERSION "\n",
                ""},
        OneCase{"exact_repeating_binary",
                {"--exact", "10", "2", "0,1"},
                Locale::Russian,
                0,
                "0,0(0011)\n",
                ""},
        OneCase{"exact_after_the_arguments",
                {"16", "2", "A,8", "--exact"},
                Locale::Russian,
                0,
                "1010,1\n",
                ""},
        OneCase{"exact_decimal_in_c_locale",
                {"3", "10", "1,2", "--exact"},
                Locale::C,
                0,
                "1.(6)\n",
                ""},
        OneCase{"exact_rejected_number",
                {"--exact", "2", "10", "12"},
                Locale::Russian,
                1,
                "",
                kNumberError}),
    [](const testing::TestParamInfo<OneCase>& row) { return std::string(row.param.name); });

TEST_F(CliTest, HelpGoesToStandardOutputAndWrongUsageToStandardError) {
    const CliRun help = Convert({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("Использование: radixel-convert"), std::string::npos);
    EXPECT_NE(help.out.find("  --steps "), std::string::npos);
    EXPECT_NE(help.out.find("  --exact "), std::string::npos);
    EXPECT_EQ(help.err, "");

    for (const auto& args : {std::vector<std::string>{}, {"16"}, {"16", "2", "1", "2"}}) {
        const CliRun wrong = Convert(args);
        EXPECT_EQ(wrong.status, 2);
        EXPECT_EQ(wrong.out, "");
        EXPECT_EQ(wrong.err, help.out);
    }
}

TEST_F(CliTest, BatchWritesALinePerInputAndReportsBadLines) {
    const std::string input = std::string("ff\n12\r\n\n1,2,3\nA,8\nx\xff\n") + '\0' + "1\nc,c";
    for (const auto& args : {std::vector<std::string>{"16", "2"}, {"16", "2", "-"}}) {
        const CliRun run = Convert(args, input);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "11111111\n10010\n\n\n1010,1\n\n\n1100,11\n");
        EXPECT_EQ(run.err, "строка 3: Введены не все параметры\n"
                           "строка 4: '1,2,3' is not a valid floating point value.\n"
                           "строка 6: " +
                               std::string(kNumberError) + "строка 7: " + kNumberError);
    }
}

TEST_F(CliTest, BatchOfGoodLinesExitsWithZero) {
    const CliRun run = Convert({"10", "16"}, "255\n16\n5.3\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "FF\n10\n5,4CCCCC\n");
    EXPECT_EQ(run.err, "");
}

TEST_F(CliTest, BatchWithABadBaseReportsEveryLine) {
    const CliRun run = Convert({"17", "2"}, "1\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "\n");
    EXPECT_EQ(run.err, std::string("строка 1: ") + kBaseError);
}

// Splits output at the empty lines that end the blocks of --steps in batch mode; a rejected
// input line makes a block of no lines.
std::vector<std::string> Blocks(const std::string& out) {
    std::vector<std::string> blocks(1);
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty()) {
            blocks.emplace_back();
        } else {
            blocks.back() += line + "\n";
        }
    }
    EXPECT_EQ(blocks.back(), "") << "output does not end with an empty line";
    blocks.pop_back();
    return blocks;
}

TEST_F(CliTest, StepsFollowTheResult) {
    const CliRun run = Convert({"--steps", "10", "2", "0,1"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(run.out.starts_with("0,000110\nПеревод числа 0,1 из системы счисления с "
                                    "основанием 10 в систему с основанием 2.\n"))
        << run.out;
    EXPECT_NE(run.out.find("\n   0,6 · 2 = 1,2 → цифра 1\n"), std::string::npos);
    EXPECT_NE(run.out.find("\nТочная запись: 0,0(0011)\n"), std::string::npos);
    EXPECT_TRUE(run.out.ends_with("2^-6 = 0,015625.\n")) << run.out;
    EXPECT_EQ(run.out.find("\n\n"), std::string::npos);

    const CliRun exact = Convert({"10", "2", "0,1", "--steps", "--exact"});
    EXPECT_TRUE(exact.out.starts_with("0,0(0011)\nПеревод числа 0,1 ")) << exact.out;
}

TEST_F(CliTest, BatchStepsEndEachBlockWithAnEmptyLine) {
    const CliRun run = Convert({"--steps", "16", "2"}, "ff\nx\n\nA,8\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              "строка 2: " + std::string(kNumberError) + "строка 3: Введены не все параметры\n");
    const std::vector<std::string> blocks = Blocks(run.out);
    ASSERT_EQ(blocks.size(), 4U) << run.out;
    EXPECT_TRUE(blocks[0].starts_with("11111111\nПеревод числа FF ")) << blocks[0];
    EXPECT_TRUE(blocks[0].ends_with("\nРезультат точный.\n")) << blocks[0];
    EXPECT_EQ(blocks[1], "");
    EXPECT_EQ(blocks[2], "");
    EXPECT_TRUE(blocks[3].starts_with("1010,1\nПеревод числа A,8 ")) << blocks[3];
}

TEST_F(CliTest, BatchExactWritesALinePerInput) {
    const CliRun run = Convert({"10", "2", "--exact"}, "0,1\n0,5\n0,3\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "0,0(0011)\n0,1\n0,0(1001)\n");
}

TEST_F(CliTest, HugeNumbersConvert) {
    const CliRun run = Convert({"2", "16", "1" + std::string(4000, '0')});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "1" + std::string(1000, '0') + "\n");
}

#ifndef _WIN32
// Figures that only a Linux system gives: /dev/full, prlimit. Elsewhere those cases skip.
bool OnLinux() {
#ifdef __linux__
    return true;
#else
    return false;
#endif
}

constexpr const char* kWriteError = "radixel-convert: ошибка записи в стандартный вывод: ";
constexpr const char* kReadError = "radixel-convert: ошибка чтения стандартного ввода: ";
constexpr int kExitInputOutput = 3;

// A full disk or a closed standard output loses every result; the program must say so and fail,
// for one number, for a batch and for the help alike.
TEST_F(CliTest, WriteErrorsAreReportedAndFail) {
    if (!OnLinux() || !std::filesystem::exists("/dev/full")) {
        GTEST_SKIP() << "needs /dev/full";
    }
    std::ofstream(Dir() / "in") << "ff\n1\n";
    const Stdio in = Stdio::Opened((Dir() / "in").string());
    const Stdio full = Stdio::Opened("/dev/full", O_WRONLY);
    const struct {
        const char* name;
        std::vector<std::string> args;
        Stdio out;
    } rows[] = {
        {"one number, full", {"16", "2", "ff"}, full},
        {"batch, full", {"16", "2"}, full},
        {"help, full", {"--help"}, full},
        {"version, full", {"--version"}, full},
        {"one number, closed", {"16", "2", "ff"}, Stdio::Closed()},
        {"batch, closed", {"16", "2"}, Stdio::Closed()},
        {"help, closed", {"--help"}, Stdio::Closed()},
    };
    for (const auto& row : rows) {
        const CliRun run = Run(row.args, {in, row.out, Stdio::ToFile()});
        EXPECT_EQ(run.status, kExitInputOutput) << row.name;
        EXPECT_TRUE(run.err.starts_with(kWriteError)) << row.name << ": " << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1)
            << row.name << ": " << run.err;
    }
}

TEST_F(CliTest, NothingWrittenToAClosedOutputIsNoError) {
    const CliRun run =
        Run({"16", "2"}, {Stdio::Opened("/dev/null"), Stdio::Closed(), Stdio::ToFile()});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
}

// A failed read is no end of input: a directory, a closed standard input.
TEST_F(CliTest, ReadErrorsAreReportedAndFail) {
    if (!OnLinux()) {
        GTEST_SKIP() << "reading a directory is a Linux case";
    }
    for (const Stdio& in : {Stdio::Opened("/", O_RDONLY | O_DIRECTORY), Stdio::Closed()}) {
        const CliRun run = Run({"16", "2"}, {in, Stdio::ToFile(), Stdio::ToFile()});
        EXPECT_EQ(run.status, kExitInputOutput) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(run.err.starts_with(kReadError)) << run.err;
    }
    // One number on the command line does not read the input at all.
    const CliRun one = Run({"16", "2", "ff"}, {Stdio::Closed(), Stdio::ToFile(), Stdio::ToFile()});
    EXPECT_EQ(one.status, 0);
    EXPECT_EQ(one.out, "11111111\n");
}

// Under a limit of address space no 20 MB line converts to its 80 MB of binary digits: that
// line gets its report, the lines around it their answers, in order.
TEST_F(CliTest, ALineWithoutMemoryIsReportedAndTheOthersAnswered) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer cannot run under an address-space limit";
#endif
    if (!OnLinux() || !std::filesystem::exists("/usr/bin/prlimit")) {
        GTEST_SKIP() << "needs /usr/bin/prlimit";
    }
    std::ofstream(Dir() / "in", std::ios::binary) << "ff\n"
                                                  << std::string(20'000'000, 'F') << "\nA,8\n";
    const CliRun run =
        Run({"16", "2"}, {Stdio::Opened((Dir() / "in").string()), Stdio::ToFile(), Stdio::ToFile()},
            Locale::Russian, {"/usr/bin/prlimit", "--as=100000000"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "11111111\n\n1010,1\n");
    EXPECT_EQ(run.err, "строка 2: недостаточно памяти, чтобы перевести это число\n");

    // Without the limit the same line converts.
    const CliRun free = Convert({"16", "2"}, "F" + std::string(1'000'000, 'F') + "\n");
    EXPECT_EQ(free.status, 0);
    EXPECT_EQ(free.out, std::string(4'000'004, '1') + "\n");
}

// Reads what the program writes to the pipe until a whole line has come, for at most a minute.
std::string ReadLine(int fd) {
    std::string got;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (got.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd ready{fd, POLLIN, 0};
        if (poll(&ready, 1, 1000) <= 0) {
            continue;
        }
        char chunk[256];
        const auto n = read(fd, chunk, sizeof chunk);
        if (n <= 0) {
            break;
        }
        got.append(chunk, static_cast<std::size_t>(n));
    }
    return got;
}

// An answer for each complete line as soon as it is read, though the next line has only begun.
TEST_F(CliTest, EachLineFromAPipeIsAnsweredAtOnce) {
    int input[2];
    int output[2];
    ASSERT_EQ(pipe(input), 0);
    ASSERT_EQ(pipe(output), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], 0);
    posix_spawn_file_actions_adddup2(&actions, output[1], 1);
    for (const int fd : {input[0], input[1], output[0], output[1]}) {
        posix_spawn_file_actions_addclose(&actions, fd);
    }
    std::string path = RADIXEL_CONVERT_PATH;
    std::string from = "16", to = "2";
    char* argv[] = {path.data(), from.data(), to.data(), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(input[0]);
    close(output[1]);

    ASSERT_EQ(write(input[1], "a\nf", 3), 3);
    EXPECT_EQ(ReadLine(output[0]), "1010\n");
    ASSERT_EQ(write(input[1], "f\n", 2), 2);
    EXPECT_EQ(ReadLine(output[0]), "11111111\n");
    close(input[1]);
    EXPECT_EQ(ReadLine(output[0]), "");
    close(output[0]);
    int wait = 0;
    waitpid(pid, &wait, 0);
    EXPECT_TRUE(WIFEXITED(wait) && WEXITSTATUS(wait) == 0);
}
#endif

} // namespace
