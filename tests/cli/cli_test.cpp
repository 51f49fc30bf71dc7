// Runs the real radixel-convert binary and checks its exit status and both output streams.

#include <algorithm>
#include <array>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// CliTest gives each test a folder of its own, starts the program as a child with chosen arguments
// and standard streams, waits for it to end and reads its output files back into a CliRun. A Stdio
// value describes one stream, and Run() turns three of them into inheritable handles on Windows or
// spawn actions on POSIX. PipedProgram instead keeps its pipes open, so that a test can talk to a
// program that is still running. Most checks compare whole texts, so a change of the program's
// wording has to be made in the tables here too. POSIX leaves the declaration of environ to the
// program that uses it.
extern char** environ;
#endif

namespace {

// What one run left behind. On POSIX the status is -1 when the program could not be started or was
// killed by a signal; on Windows a program that did not start gives 255. The two texts are empty
// for a stream that did not go to its output file.
struct CliRun {
    int status;
    std::string out;
    std::string err;
};

// The two differ in the decimal separator: a comma in the Russian locale, a point in C.
enum class Locale { Russian, C };

// Reads the bytes as they are: without the binary mode Windows would turn "\r\n" into "\n" and
// hide a wrong line end. A file that cannot be opened gives an empty text.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Goes into the folder's name, so that test processes running side by side do not share one.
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
    // Takes over the user's locale for the test process, then judges it by its decimal separator
    // alone, which is the part the results depend on.
    std::setlocale(LC_ALL, "");
    const bool russian = std::string(std::localeconv()->decimal_point) == ",";
    // True when both sides agree. With a "." as separator, Locale::C gives false == false and
    // runs, while Locale::Russian gives false == true and is skipped.
    return russian == (locale == Locale::Russian);
#else
    static_cast<void>(locale);
    return true;
#endif
}

// What each standard stream of the program is: a file opened for it, its own output file (read
// back into CliRun), none at all, the writing end of a pipe whose reader has gone, or (POSIX) the
// reading end of a non-blocking pipe that holds some bytes and stays open, so that the read after
// them fails with EAGAIN. A stream
// that is not there is a closed descriptor on POSIX and INVALID_HANDLE_VALUE on Windows, where
// a null handle is another way of having none.
struct Stdio {
    // Each kind belongs to both systems except two: NullHandle is for Windows and StalledPipe for
    // POSIX. Run() fails the test when it meets one on the other system.
    enum class Kind { Open, OutputFile, Closed, NullHandle, PipeWithoutReader, StalledPipe };
    Kind kind;
    // Used by Open alone; an OutputFile gets its path from Run().
    std::string path;
    // For Open: whether the program writes to the file or reads it.
    bool write = false;
    // What a StalledPipe holds when the program starts.
    std::string bytes = {};

    static Stdio Reading(std::string path) { return {Kind::Open, std::move(path), false}; }
    static Stdio Writing(std::string path) { return {Kind::Open, std::move(path), true}; }
    static Stdio ToFile() { return {Kind::OutputFile, {}}; }
    static Stdio Closed() { return {Kind::Closed, {}}; }
    static Stdio NullHandle() { return {Kind::NullHandle, {}}; }
    static Stdio PipeWithoutReader() { return {Kind::PipeWithoutReader, {}}; }
    // The bytes must fit the pipe's buffer: Run() writes them before the program exists, so nobody
    // could empty a full pipe and the write would block.
    static Stdio StalledPipe(std::string bytes) {
        return {Kind::StalledPipe, {}, false, std::move(bytes)};
    }
};

// The program's command line: a prefix's program with the program's path among its arguments
// (prlimit), or the program itself.
std::vector<std::string> CommandLine(const std::vector<std::string>& args,
                                     const std::vector<std::string>& prefix = {}) {
    // The first element is the program that gets started. With the prefix {"/usr/bin/prlimit",
    // "--as=100000000"} that is prlimit, and the converter's path with its own arguments follows
    // as prlimit's operands.
    std::vector<std::string> argv = prefix;
    argv.push_back(RADIXEL_CONVERT_PATH);
    argv.insert(argv.end(), args.begin(), args.end());
    return argv;
}

#ifdef _WIN32
std::wstring Wide(const std::string& text) {
    // The first call only asks for the size. As the length is given, no closing zero is counted,
    // and an empty text gives size 0 and an empty result.
    const int size =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
    return wide;
}

// Quotes an argument the way the C runtime splits the command line again.
std::wstring Quoted(const std::wstring& arg) {
    // Quotes are put around each argument, needed or not, so that an empty one or one with blanks
    // stays a single argument.
    std::wstring quoted = L"\"";
    // Backslashes are counted and not written at once, since how many to write depends on the
    // character after them: the C runtime gives them a special meaning only before a quote.
    std::size_t backslashes = 0;
    for (const wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Before a quote each backslash is doubled and one more added for the quote itself: a\"b
        // has one backslash there and gets 2 · 1 + 1 = 3. Before any other character the count
        // stays as it was.
        quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(2 * backslashes, L'\\');
    return quoted + L"\"";
}

// unique_ptr does not call its deleter for a null pointer, but INVALID_HANDLE_VALUE is not null.
// It has to be passed over here, because Run() stores it in a Handle to stand for a closed stream.
struct HandleCloser {
    void operator()(HANDLE handle) const {
        if (handle != INVALID_HANDLE_VALUE) {
            CloseHandle(handle);
        }
    }
};
using Handle = std::unique_ptr<void, HandleCloser>;

// TRUE makes the handle inheritable; the null descriptor asks for the default security.
SECURITY_ATTRIBUTES Inherited() {
    return {sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
}

Handle Inheritable(const std::filesystem::path& path, bool write) {
    SECURITY_ATTRIBUTES inherit = Inherited();
    // A directory opens only with backup semantics.
    const DWORD flags =
        std::filesystem::is_directory(path) ? FILE_FLAG_BACKUP_SEMANTICS : FILE_ATTRIBUTE_NORMAL;
    // CREATE_ALWAYS empties a file left by an earlier run in the same test, while reading needs a
    // file that is there. The sharing flags let others read, write or delete it while this handle
    // is open.
    Handle handle(CreateFileW(path.c_str(), write ? GENERIC_WRITE : GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherit,
                              write ? CREATE_ALWAYS : OPEN_EXISTING, flags, nullptr));
    EXPECT_NE(handle.get(), INVALID_HANDLE_VALUE) << path << ": " << GetLastError();
    return handle;
}

// Both ends inheritable; the caller keeps the one the program must not get to itself.
std::pair<Handle, Handle> Pipe() {
    // Both ends start out inheritable, because the program needs one of them and this function
    // cannot tell which.
    SECURITY_ATTRIBUTES inherit = Inherited();
    HANDLE read = nullptr;
    HANDLE write = nullptr;
    EXPECT_TRUE(CreatePipe(&read, &write, &inherit, 0)) << GetLastError();
    return {Handle(read), Handle(write)};
}

// If the program inherited the writing end of its own input, that pipe would never come to its end
// and the program would wait for ever after the test closed its copy.
void KeepFromChildren(const Handle& handle) {
    SetHandleInformation(handle.get(), HANDLE_FLAG_INHERIT, 0);
}

// A started program; Wait() gives its exit status.
class Process {
public:
    // The program inherits the environment and the locale (see CanRunIn), and these handles
    // as its standard streams.
    Process(const std::vector<std::string>& argv, HANDLE in, HANDLE out, HANDLE err) {
        std::wstring commandLine;
        for (const std::string& arg : argv) {
            // Arguments are joined by one blank, with none before the first; Quoted() keeps the
            // blanks inside an argument apart from these.
            commandLine += (commandLine.empty() ? L"" : L" ") + Quoted(Wide(arg));
        }
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        // Without this flag the three handles set below would be ignored.
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = in;
        startup.hStdOutput = out;
        startup.hStdError = err;
        PROCESS_INFORMATION process{};
        // CreateProcessW may write into its command line, so it gets the string's own buffer and
        // not a constant. The TRUE lets the program inherit handles, without which its standard
        // streams would mean nothing to it.
        const BOOL created = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE,
                                            DETACHED_PROCESS, nullptr, nullptr, &startup, &process);
        EXPECT_TRUE(created) << "CreateProcessW failed: " << GetLastError();
        if (created) {
            process_.reset(process.hProcess);
            // Only the process is waited for, so the handle of its first thread is given back at
            // once.
            CloseHandle(process.hThread);
        }
    }

    // Waits without a limit and then drops the handle. With no process to wait for, because it did
    // not start or was waited for before, the result is 255.
    int Wait() {
        DWORD status = 255;
        if (process_) {
            WaitForSingleObject(process_.get(), INFINITE);
            GetExitCodeProcess(process_.get(), &status);
            process_.reset();
        }
        return static_cast<int>(status);
    }

private:
    // Null until the program has started and again after Wait().
    Handle process_;
};
#else
std::string LocaleName(Locale locale) {
    // The name has to match a locale found under the LOCPATH that Run() sets.
    return locale == Locale::Russian ? "ru_RU.UTF-8" : "C";
}

// The pointers lead into the given strings, which therefore must outlive the call that uses them
// and must not change meanwhile. The null at the end is how posix_spawn finds the end of a list.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (auto& s : strings) {
        pointers.push_back(s.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// The exit status of a program waited for; a program killed by a signal fails the test.
int ExitStatus(pid_t pid) {
    // waitpid also frees the child's entry in the process table, so each pid is passed here once.
    int wait = 0;
    waitpid(pid, &wait, 0);
    EXPECT_TRUE(WIFEXITED(wait)) << "ended by signal " << (WIFSIGNALED(wait) ? WTERMSIG(wait) : 0);
    return WIFEXITED(wait) ? WEXITSTATUS(wait) : -1;
}

// SIGPIPE ignored while it lives, so that a program started meanwhile inherits it ignored, as a
// parent can hand it on: a write to a pipe without a reader then fails with EPIPE instead of
// killing the writer.
class IgnoredSigpipe {
public:
    IgnoredSigpipe() {
        // An ignored signal stays ignored in a program started by exec, whereas a handler would be
        // reset to the default. Setting it in the test process for the time of the start is
        // therefore enough.
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGPIPE, &ignore, &previous_);
    }
    // Puts back what was there before, so that later runs start their programs under the old
    // setting.
    ~IgnoredSigpipe() { sigaction(SIGPIPE, &previous_, nullptr); }
    IgnoredSigpipe(const IgnoredSigpipe&) = delete;
    IgnoredSigpipe& operator=(const IgnoredSigpipe&) = delete;

private:
    struct sigaction previous_ {};
};
#endif

// The running test's name as one path element: a parameterised test's name has a "/" before its
// case, which would make the folder a subfolder and leave its parent behind.
std::string FlatTestName() {
    // Valid only while a test runs, since there is no current test otherwise.
    // "PrintsTheResultOrTheMessage/hex_to_binary" becomes
    // "PrintsTheResultOrTheMessage-hex_to_binary".
    std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
    std::ranges::replace(name, '/', '-');
    return name;
}

// Base of all the tests here. Convert() covers the usual run, with input from a text and both
// outputs caught; Run() is for tests that need other streams or a prefix.
class CliTest : public testing::Test {
protected:
    // Asked by SetUp() before the test body. A test whose cases name their own locale overrides
    // it, so that only the fitting cases run on Windows.
    virtual Locale TestLocale() const { return Locale::Russian; }

    void SetUp() override {
        // The skip returns from SetUp(), so neither the folder is made nor the test body run.
        if (!CanRunIn(TestLocale())) {
            GTEST_SKIP() << "this locale runs in the other run of the tests";
        }
        // The process id and the test's name together keep this folder apart from those of other
        // tests and of other test processes.
        dir_ = std::filesystem::temp_directory_path() /
               ("radixel-cli-" + std::to_string(ProcessId()) + "-" + FlatTestName());
        std::filesystem::create_directory(dir_);
    }
    // Also called after a skip, when dir_ is still empty and there is nothing to remove.
    void TearDown() override { std::filesystem::remove_all(dir_); }

    CliRun Convert(const std::vector<std::string>& args, const std::string& input = {},
                   Locale locale = Locale::Russian) const {
        const auto in = dir_ / "in";
        // The stream is a temporary, closed at the end of this statement, so the bytes are in the
        // file before the program starts. A second call in the same test overwrites the file.
        std::ofstream(in, std::ios::binary) << input;
        return Run(args, {Stdio::Reading(in.string()), Stdio::ToFile(), Stdio::ToFile()}, locale);
    }

    // Runs the program with these standard streams, or, with a prefix, the prefix's program
    // with the program's path among its arguments. On Windows the program takes the locale the
    // tests run in (see CanRunIn).
    CliRun Run(const std::vector<std::string>& args, const std::array<Stdio, 3>& stdio,
               Locale locale = Locale::Russian, const std::vector<std::string>& prefix = {}) const {
        // Indexed by descriptor: 0 is the input, 1 the output, 2 the error stream. The two output
        // files are emptied by each run that uses them, so a result has to be read before the next
        // run.
        const std::filesystem::path files[] = {dir_ / "in", dir_ / "out", dir_ / "err"};
        std::vector<std::string> argv = CommandLine(args, prefix);
#ifdef _WIN32
        static_cast<void>(locale);
        // Holds the handles open until the program has ended; the array beside it has the same
        // handles in the bare form that Process takes.
        std::array<Handle, 3> owned;
        std::array<HANDLE, 3> handles{};
        for (std::size_t fd = 0; fd < 3; ++fd) {
            const Stdio& stream = stdio[fd];
            switch (stream.kind) {
            case Stdio::Kind::Open:
                owned[fd] = Inheritable(stream.path, stream.write);
                break;
            case Stdio::Kind::OutputFile:
                owned[fd] = Inheritable(files[fd], true);
                break;
            case Stdio::Kind::Closed:
                // The deleter passes over this value, so it can be kept in a Handle like a real
                // one.
                owned[fd] = Handle(INVALID_HANDLE_VALUE);
                break;
            // Nothing to do: a Handle starts out null, and that null is what the program is given.
            case Stdio::Kind::NullHandle:
                break;
            case Stdio::Kind::PipeWithoutReader:
                owned[fd] = Pipe().second; // the reading end closes here
                break;
            case Stdio::Kind::StalledPipe:
                ADD_FAILURE() << "a non-blocking pipe is a POSIX case";
                break;
            }
            handles[fd] = owned[fd].get();
        }
        // Waits for the end at once, so that both files are complete when they are read below.
        const int status = Process(argv, handles[0], handles[1], handles[2]).Wait();
#else
        // The program gets these two variables and nothing else, so the settings of whoever runs
        // the tests cannot change its output. LC_ALL overrides the other locale variables.
        std::vector<std::string> env = {"LOCPATH=" RADIXEL_TEST_LOCALES,
                                        "LC_ALL=" + LocaleName(locale)};
        // Filled only when a stream has lost its reader. It then lasts to the end of this function
        // and so covers the start of the program.
        std::optional<IgnoredSigpipe> ignoredSigpipe;
        // The test's own copies of pipe ends, which have to stay open until the program has
        // started and are closed right after.
        std::vector<int> pipeEnds;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The actions are only recorded here; the child carries them out in this order after the
        // start. A file that cannot be opened therefore shows as a failed start or exit, not at
        // this point.
        for (int fd = 0; fd < 3; ++fd) {
            const Stdio& stream = stdio[static_cast<std::size_t>(fd)];
            switch (stream.kind) {
            case Stdio::Kind::Open:
                posix_spawn_file_actions_addopen(&actions, fd, stream.path.c_str(),
                                                 stream.write ? O_WRONLY : O_RDONLY, 0);
                break;
            case Stdio::Kind::OutputFile:
                // Emptied if an earlier run in the same test left it, so that old output cannot be
                // taken for new.
                posix_spawn_file_actions_addopen(&actions, fd, files[fd].c_str(),
                                                 O_WRONLY | O_CREAT | O_TRUNC, 0600);
                break;
            case Stdio::Kind::Closed:
                posix_spawn_file_actions_addclose(&actions, fd);
                break;
            case Stdio::Kind::NullHandle:
                ADD_FAILURE() << "a null handle is a Windows case";
                break;
            case Stdio::Kind::PipeWithoutReader: {
                int ends[2];
                EXPECT_EQ(pipe(ends), 0);
                // Closed before the start, so that no process has the reading end when the program
                // writes.
                close(ends[0]);
                pipeEnds.push_back(ends[1]);
                // The pipe's end is put in the place of the standard stream, and the copy under
                // its old number is then closed, so the program holds it once.
                posix_spawn_file_actions_adddup2(&actions, ends[1], fd);
                posix_spawn_file_actions_addclose(&actions, ends[1]);
                // Without this the program's first write would kill it by SIGPIPE, and
                // ExitStatus() would report a signal where a test wants to see a status.
                ignoredSigpipe.emplace();
                break;
            }
            case Stdio::Kind::StalledPipe: {
                int ends[2];
                EXPECT_EQ(pipe(ends), 0);
                // Written before the start, so that the program finds the bytes there and its next
                // read fails at once.
                EXPECT_EQ(write(ends[1], stream.bytes.data(), stream.bytes.size()),
                          static_cast<ssize_t>(stream.bytes.size()));
                // The flag belongs to the open pipe, so the program's reads share it. The program
                // inherits the writing end as well: the pipe never reaches its end.
                EXPECT_EQ(fcntl(ends[0], F_SETFL, fcntl(ends[0], F_GETFL) | O_NONBLOCK), 0);
                // Both ends are kept here until the start. The reading end becomes the program's
                // stream, and the writing end reaches it as an inherited descriptor.
                pipeEnds.push_back(ends[0]);
                pipeEnds.push_back(ends[1]);
                posix_spawn_file_actions_adddup2(&actions, ends[0], fd);
                posix_spawn_file_actions_addclose(&actions, ends[0]);
                break;
            }
            }
        }
        pid_t pid = 0;
        // Takes argv[0] as a path and does not search PATH. The lists of pointers are temporaries
        // that last to the end of this statement, and the strings they lead to are the locals
        // above.
        const int spawned = posix_spawn(&pid, argv[0].c_str(), &actions, nullptr,
                                        Pointers(argv).data(), Pointers(env).data());
        posix_spawn_file_actions_destroy(&actions);
        // The child has its own copies by now; the test's would only leak from run to run.
        for (const int end : pipeEnds) {
            close(end);
        }
        EXPECT_EQ(spawned, 0);
        // Waits for the program to end before the files are read. A pid is valid only after a
        // successful start, so otherwise the status is -1.
        const int status = spawned == 0 ? ExitStatus(pid) : -1;
#endif
        // Read only for a stream that went to its file in this run. For the others the file may
        // hold the output of an earlier run, so they give an empty text.
        const auto output = [&](std::size_t fd) {
            return stdio[fd].kind == Stdio::Kind::OutputFile ? ReadFile(files[fd]) : std::string();
        };
        return {status, output(1), output(2)};
    }

    const std::filesystem::path& Dir() const {
        return dir_;
    }

private:
    std::filesystem::path dir_;
};

// One run with the number on the command line. out is compared after Spaced(), so it is written
// with plain spaces; err is compared byte for byte.
struct OneCase {
    const char* name;
    std::vector<std::string> args;
    Locale locale;
    int status;
    const char* out;
    std::string err;
};

// GoogleTest finds this by the type of its argument and prints the case's name in place of the
// bytes of the struct.
void PrintTo(const OneCase& c, std::ostream* os) {
    *os << c.name;
}

class CliOneNumberTest : public CliTest, public testing::WithParamInterface<OneCase> {
protected:
    // On Windows this skips the rows of the locale the tests do not run in.
    Locale TestLocale() const override { return GetParam().locale; }
};

// The no-break spaces the worked solution keeps before its dashes and signs, read as spaces.
std::string Spaced(std::string text) {
    // A no-break space takes two bytes in UTF-8, so two are replaced by one. The search goes on
    // from the place just replaced, which now holds a plain space and cannot match again.
    for (std::size_t at = text.find("\u00A0"); at != std::string::npos;
         at = text.find("\u00A0", at)) {
        text.replace(at, 2, " ");
    }
    return text;
}

TEST_P(CliOneNumberTest, PrintsTheResultOrTheMessage) {
    const OneCase& c = GetParam();
    // The input is empty: in these cases the number, or its fault, stands among the arguments.
    const CliRun run = Convert(c.args, {}, c.locale);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(Spaced(run.out), c.out);
    EXPECT_EQ(run.err, c.err);
}

// The command line's sentence for a source base of 17.
constexpr const char* kBaseError = "основание «17» должно быть от 2 до 16.";
// One number's failure: the message on one line after the program's name.
std::string OneFailed(std::string_view message) {
    return "radixel-convert: " + std::string(message) + "\n";
}

// The rows can be checked by hand. 12.75 in base 8 is 14,6, as 12 = 8 + 4 and 0,75 · 8 = 6; 1,2 in
// base 3 is 1 + 2/3, rounded to 1,66666666666667. The separator of a decimal result follows the
// locale, while other bases keep the comma. The row's name becomes part of the test's name, so it
// must be unique and hold only letters, digits and underscores.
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
                OneFailed("не указано ЧИСЛО: аргумент пуст.")},
        OneCase{"digit_above_base",
                {"2", "10", "12"},
                Locale::Russian,
                1,
                "",
                OneFailed("в числе «12» цифра «2» не меньше основания 2.")},
        OneCase{"letter_above_base",
                {"11", "10", "1,BA"},
                Locale::Russian,
                1,
                "",
                OneFailed("в числе «1,BA» цифра «B» не меньше основания 11.")},
        // A long number is named by its beginning, and the wrong digit by its place.
        OneCase{"digit_in_a_long_number",
                {"2", "10", std::string(100, '1') + "2"},
                Locale::Russian,
                1,
                "",
                OneFailed("в числе «" + std::string(30, '1') +
                          "…» цифра «2» (знак 101) не меньше основания 2.")},
        // Editors and shells put blanks around a value; inside a number a blank is wrong.
        OneCase{"blanks_around_the_arguments",
                {" 16\t", "\t2 ", " ff\t"},
                Locale::Russian,
                0,
                "11111111\n",
                ""},
        OneCase{"blank_inside_the_number",
                {"16", "2", "f f"},
                Locale::Russian,
                1,
                "",
                OneFailed("в числе «f f» знак « » — не цифра.")},
        // Only the window's paste reads a Cyrillic look-alike as its Latin letter.
        OneCase{"cyrillic_look_alike_digit",
                {"16", "2", "1\u0410"},
                Locale::Russian,
                1,
                "",
                OneFailed("в числе «1А» знак «А» — не цифра.")},
        OneCase{"two_commas_decimal",
                {"10", "2", "1,2,3"},
                Locale::Russian,
                1,
                "",
                OneFailed("в числе «1,2,3» две запятые.")},
        OneCase{"two_commas_binary",
                {"2", "10", "1,0,1"},
                Locale::Russian,
                1,
                "",
                OneFailed("в числе «1,0,1» две запятые.")},
        OneCase{"five_commas_dots_typed_as_commas",
                {"8", "2", "1.2.3,4.5.6"},
                Locale::Russian,
                1,
                "",
                OneFailed("в числе «1,2,3,4,5,6» 5 запятых.")},
        // After "--" a number may begin with "-"; it is then the number's digits that are wrong.
        OneCase{"negative_number_after_double_dash",
                {"--", "10", "2", "-5"},
                Locale::Russian,
                1,
                "",
                OneFailed("в числе «-5» знак «-» — не цифра.")},
        OneCase{"double_dash_between_the_operands",
                {"10", "2", "--", "-5"},
                Locale::Russian,
                1,
                "",
                OneFailed("в числе «-5» знак «-» — не цифра.")},
        OneCase{"options_before_double_dash",
                {"--exact", "--", "10", "2", "0,1"},
                Locale::Russian,
                0,
                "0,0(0011)\n",
                ""},
        OneCase{"abbreviated_option",
                {"--ex", "10", "2", "0,1"},
                Locale::Russian,
                0,
                "0,0(0011)\n",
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
                OneFailed("в числе «12» цифра «2» не меньше основания 2.")},
        // The result, then the worked solution as the classroom writes it, one of each form.
        OneCase{"steps_ladder_19_to_2",
                {"--steps", "10", "2", "19"},
                Locale::Russian,
                0,
                R"(10011
Задача
  Перевести число 19 из десятичной системы счисления в двоичную.
  План: целую часть делим на 2 уголком; в конце ответ проверяем.
1. Целая часть: деление на 2 уголком
   19│2
     ├──
  −18│ 9│2
  ───┘  ├──
┌──→1 −8│ 4│2
│     ──┘  ├──
│      1 −4│ 2│2
│        ──┘  ├─
│         0 −2│1 ─┐
│           ──┘   │
│            0    │
└─────────────────┘
  Делим 19 на 2: частное пишем под чертой, и оно становится следующим делимым — на столбец правее и на строку ниже. Делим, пока частное не станет меньше 2.
  Остатки и последнее частное — цифры числа; читаем их от последнего частного к первому остатку: 19₁₀ = 10011₂.
2. Ответ
  19₁₀ = 10011₂
  Точная запись: 10011₂.
  Ответ точный.
3. Проверка
  Переводим ответ обратно в десятичную систему развёрнутой записью:
  10011₂ = 1·2⁴ + 0·2³ + 0·2² + 1·2¹ + 1·2⁰ =
  = 16 + 0 + 0 + 2 + 1 = 19₁₀
  Получили исходное число: ответ верен.
)",
                ""},
        OneCase{"steps_column_with_a_period",
                {"10", "2", "0,1", "--steps"},
                Locale::Russian,
                0,
                R"(0,000110
Задача
  Перевести число 0,1 из десятичной системы счисления в двоичную.
  План: целую часть делим на 2 уголком, дробную часть умножаем на 2 столбиком; в конце ответ проверяем.
1. Целая часть: деление на 2 уголком
  Целая часть равна 0, в системе с основанием 2 она тоже 0.
2. Дробная часть: умножение на 2 столбиком
  0,│1
    │× 2
    ├───
┌──0│2 ←──┐
│   │× 2  │
│   ├───  │
│  0│4    │
│   │× 2  │
│   ├───  │
│  0│8    │
│   │× 2  │
│   ├───  │
│  1│6    │
│   │× 2  │
│   ├───  │
│  1│2 ───┘
│   │× 2
│   ├───
└─→0│4
  Умножаем на 2 только дробную часть, справа от черты. Целая часть произведения, слева от черты, — очередная цифра; дробную часть умножаем дальше.
  Записано 6 цифр: дальше не пишем — цифры отбрасываем, а не округляем.
  После 5-го умножения дробная часть снова 0,2, как после 1-го умножения: дальше цифры повторяются, период 0011.
  Значит, точно: 0,1₁₀ = 0,0(0011)₂.
  Читаем цифры слева от черты сверху вниз: 0,000110₂.
3. Ответ
  0,1₁₀ = 0,000110₂
  Точная запись: 0,0(0011)₂.
  Ответ обрезан: после запятой 6 цифр, остальные отброшены без округления. Погрешность меньше 2⁻⁶ = 0,015625.
4. Проверка
  Переводим ответ обратно в десятичную систему развёрнутой записью:
  0,000110₂ = 0·2⁰ + 0·2⁻¹ + 0·2⁻² + 0·2⁻³ + 1·2⁻⁴ + 1·2⁻⁵ + 0·2⁻⁶ =
  = 0 + 0 + 0 + 0 + 0,0625 + 0,03125 + 0 = 0,09375₁₀
  Ответ отличается от исходного числа на 0,1 − 0,09375 = 0,00625₁₀: это погрешность, и она меньше 2⁻⁶ = 0,015625, как сказано в ответе.
)",
                ""},
        OneCase{"steps_expanded_form",
                {"--steps", "16", "10", "1A,8"},
                Locale::Russian,
                0,
                R"(26,5
Задача
  Перевести число 1A,8 из шестнадцатеричной системы счисления в десятичную.
  План: переводим число в десятичную систему развёрнутой записью и записываем его так, как его пишет ответ; в конце ответ проверяем.
1. Перевод в десятичную систему: развёрнутая запись
  1 0   −1
  1 A , 8
  Над каждой цифрой — номер её разряда: 0 у последней цифры целой части, −1, −2 и так далее после запятой. Каждую цифру умножаем на 16 в степени номера разряда и всё складываем:
  1A,8₁₆ = 1·16¹ + 10·16⁰ + 8·16⁻¹ = 16 + 10 + 0,5 = 26,5₁₀
2. Ответ
  1A,8₁₆ = 26,5₁₀
  Точная запись: 26,5₁₀.
  Ответ точный.
3. Проверка
  Ответ совпадает с точным значением исходного числа из шага 1: ответ верен.
)",
                ""},
        OneCase{"steps_bit_groups_through_binary",
                {"--steps", "16", "8", "D7"},
                Locale::Russian,
                0,
                R"(327
Задача
  Перевести число D7 из шестнадцатеричной системы счисления в восьмеричную.
  План: оба основания — степени двойки (16 = 2⁴, 8 = 2³), поэтому переводим через двоичную систему без деления: каждую цифру заменяем тетрадой (четырьмя двоичными цифрами), затем двоичные цифры делим на группы и каждую группу заменяем цифрой; в конце ответ проверяем.
1. Из 16 в 2: каждая цифра — 4 двоичные цифры (тетрада)
   D    7
  ─────────
  1101 0111
  Основание 16 = 2⁴, поэтому каждую цифру заменяем её двоичной записью из 4 цифр, с нулями впереди. Нули в начале целой части и в конце дробной отбрасываем:
  D7₁₆ = 11010111₂
2. Из 2 в 8: группы по 3 двоичные цифры (триады)
  011 010 111
  ───────────
   3   2   7
  Делим двоичную запись на группы по 3 цифры от запятой влево и вправо, крайние группы дополняем нулями и каждую группу заменяем цифрой:
  11010111₂ = 327₈
3. Ответ
  D7₁₆ = 327₈
  Точная запись: 327₈.
  Ответ точный.
4. Проверка
  Переводим ответ обратно в десятичную систему развёрнутой записью:
  327₈ = 3·8² + 2·8¹ + 7·8⁰ = 192 + 16 + 7 = 215₁₀
  Исходное число тоже переводим в десятичную систему:
  D7₁₆ = 13·16¹ + 7·16⁰ = 208 + 7 = 215₁₀
  Получили точное значение исходного числа, 215₁₀: ответ верен.
)",
                ""},
        OneCase{"steps_with_the_locale_point",
                {"--steps", "10", "2", "12.75"},
                Locale::C,
                0,
                R"(1100,11
Задача
  Перевести число 12,75 из десятичной системы счисления в двоичную.
  План: целую часть делим на 2 уголком, дробную часть умножаем на 2 столбиком; в конце ответ проверяем.
1. Целая часть: деление на 2 уголком
   12│2
     ├──
  −12│ 6│2
  ───┘  ├──
┌──→0 −6│ 3│2
│     ──┘  ├─
│      0 −2│1 ─┐
│        ──┘   │
│         1    │
└──────────────┘
  Делим 12 на 2: частное пишем под чертой, и оно становится следующим делимым — на столбец правее и на строку ниже. Делим, пока частное не станет меньше 2.
  Остатки и последнее частное — цифры числа; читаем их от последнего частного к первому остатку: 12₁₀ = 1100₂.
2. Дробная часть: умножение на 2 столбиком
  0,│75
    │× 2
    ├───
┌──1│5
│   │× 2
│   ├───
└─→1│0
  Умножаем на 2 только дробную часть, справа от черты. Целая часть произведения, слева от черты, — очередная цифра; дробную часть умножаем дальше.
  Дробная часть стала равна 0: дробь конечная, перевод закончен.
  Читаем цифры слева от черты сверху вниз: 0,11₂.
3. Ответ
  12,75₁₀ = 1100,11₂
  Точная запись: 1100,11₂.
  Ответ точный.
4. Проверка
  Переводим ответ обратно в десятичную систему развёрнутой записью:
  1100,11₂ = 1·2³ + 1·2² + 0·2¹ + 0·2⁰ + 1·2⁻¹ + 1·2⁻² =
  = 8 + 4 + 0 + 0 + 0,5 + 0,25 = 12,75₁₀
  Получили исходное число: ответ верен.
)",
                ""}),
    [](const testing::TestParamInfo<OneCase>& row) { return std::string(row.param.name); });

// Kept apart from status 1, which the program gives when the command line is fine but a number is
// not.
constexpr int kExitUsage = 2;
// The second line of a usage error.
constexpr const char* kHelpPointer =
    "\nПо команде «radixel-convert --help» можно получить дополнительную информацию.\n";

// A command line the program cannot follow: the program's name and what is wrong on one line,
// the pointer to --help on another, status 2, nothing on standard output and nothing read.
struct UsageCase {
    // The field what holds only the part that differs; the test adds the program's name before it
    // and the pointer to the help after it.
    const char* name;
    std::vector<std::string> args;
    std::string what;
};

void PrintTo(const UsageCase& c, std::ostream* os) {
    *os << c.name;
}

class CliUsageTest : public CliTest, public testing::WithParamInterface<UsageCase> {};

TEST_P(CliUsageTest, NamesWhatIsWrongOnOneLine) {
    const UsageCase& c = GetParam();
    // The input holds a number that base 16 would accept. Had the program gone on to read it in
    // spite of the fault, a result would stand in the output, which must be empty.
    const CliRun run = Convert(c.args, "ff\n");
    EXPECT_EQ(run.status, kExitUsage);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "radixel-convert: " + c.what + kHelpPointer);
}

// The rows also fix which fault is named first: a bad base comes before a missing number, and an
// unknown option before a later --help. A line break inside an argument is shown as "?", which
// keeps the message on one line. For the numbers of a kind, 40 variants of 10 tasks need 400
// different ones, more than the 125 that 10-2 has.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, CliUsageTest,
    testing::Values(
        UsageCase{"no_arguments", {}, "не указаны ОСНОВАНИЕ и НОВОЕ_ОСНОВАНИЕ."},
        UsageCase{"one_base", {"16"}, "не указано НОВОЕ_ОСНОВАНИЕ после «16»."},
        UsageCase{"extra_operand", {"10", "2", "5", "6"}, "лишний аргумент «6»."},
        UsageCase{
            "unknown_long_option", {"--bogus", "10", "2", "5"}, "неизвестный параметр «--bogus»."},
        UsageCase{"unknown_short_option", {"-q"}, "неизвестный параметр «-q»."},
        UsageCase{"unknown_option_after_the_operands",
                  {"10", "2", "5", "-x"},
                  "неизвестный параметр «-x»."},
        UsageCase{
            "unknown_option_before_help", {"--bogus", "--help"}, "неизвестный параметр «--bogus»."},
        UsageCase{
            "negative_number_without_double_dash", {"10", "2", "-5"}, "неизвестный параметр «-5»."},
        UsageCase{"option_with_a_value",
                  {"--exact=1", "10", "2", "5"},
                  "параметр «--exact» не принимает значения."},
        UsageCase{"option_after_double_dash_is_an_operand",
                  {"10", "2", "--", "--steps", "1"},
                  "лишний аргумент «1»."},
        UsageCase{"second_double_dash_is_an_operand",
                  {"--", "--", "2", "1"},
                  "основание «--» — не целое число."},
        // The bases hold for the whole run: checked before the number, and once.
        UsageCase{"source_base_out_of_range", {"17", "2", "1"}, kBaseError},
        UsageCase{"target_base_out_of_range",
                  {"2", "1", "1"},
                  "новое основание «1» должно быть от 2 до 16."},
        UsageCase{"base_before_missing_number", {"17", "2", ""}, kBaseError},
        UsageCase{"bad_base_in_batch_mode", {"17", "2"}, kBaseError},
        UsageCase{"bad_base_from_standard_input",
                  {"16", "0", "-"},
                  "новое основание «0» должно быть от 2 до 16."},
        UsageCase{"base_beyond_the_integers",
                  {"99999999999", "2", "1"},
                  "основание «99999999999» должно быть от 2 до 16."},
        UsageCase{
            "negative_base", {"--", "-2", "2", "1"}, "основание «-2» должно быть от 2 до 16."},
        UsageCase{"empty_base", {"", "2", "1"}, "не указано ОСНОВАНИЕ: аргумент пуст."},
        UsageCase{"blank_base", {"17", " ", "1"}, "не указано НОВОЕ_ОСНОВАНИЕ: аргумент пуст."},
        UsageCase{"source_base_not_integer", {"x", "2", "1"}, "основание «x» — не целое число."},
        UsageCase{
            "target_base_not_integer", {"2", "x", "1"}, "новое основание «x» — не целое число."},
        UsageCase{"source_base_with_dot", {"1.5", "2", "1"}, "основание «1.5» — не целое число."},
        UsageCase{"blank_inside_a_base", {" 1 0 ", "2", "1"}, "основание «1 0» — не целое число."},
        UsageCase{"base_with_a_line_break", {"1\n2", "2"}, "основание «1?2» — не целое число."},
        UsageCase{"abbreviated_option_with_a_value",
                  {"--ste=1", "10", "2", "5"},
                  "параметр «--steps» не принимает значения."},
        UsageCase{"option_with_a_line_break", {"--a\nb", "2"}, "неизвестный параметр «--a?b»."},
        UsageCase{"check_without_the_answer",
                  {"--check", "10", "2", "25"},
                  "не указан ОТВЕТ после «25»."},
        UsageCase{"check_with_an_extra_operand",
                  {"--check", "10", "2", "25", "11001", "1"},
                  "лишний аргумент «1»."},
        UsageCase{"check_with_the_exact_value",
                  {"--check", "--exact", "10", "2", "25", "11001"},
                  "параметры «--check» и «--exact» вместе не работают."},
        UsageCase{"check_with_a_bad_base",
                  {"--check", "10", "17", "25", "1"},
                  "новое основание «17» должно быть от 2 до 16."},
        // A set of variants that cannot be made writes nothing.
        UsageCase{"no_variants",
                  {"--variants=0", "--kind=10-2"},
                  "число вариантов должно быть от 1 до 40, а не 0."},
        UsageCase{"too_many_variants",
                  {"--variants=41", "--kind=10-2"},
                  "число вариантов должно быть от 1 до 40, а не 41."},
        UsageCase{"too_many_tasks",
                  {"--variants=2", "--kind=10-2", "--tasks=11"},
                  "число задач в варианте должно быть от 1 до 10, а не 11."},
        UsageCase{"variants_beyond_any_count",
                  {"--variants=99999999999999999999", "--kind=10-2"},
                  "после --variants нужно целое неотрицательное число, а не "
                  "«99999999999999999999»."},
        UsageCase{"too_few_numbers_of_a_kind",
                  {"--variants=40", "--tasks=10", "--kind=10-2"},
                  "вид задач «10-2» даёт только 125 разных чисел, а нужно 400: уменьшите число "
                  "вариантов или задач этого вида."},
        UsageCase{"unknown_kind",
                  {"--variants=2", "--kind=10-2:bogus"},
                  "неизвестный вид задач «10-2:bogus»: виды пишутся как 10-2, 2-10, "
                  "10-2:fraction, 10-2:period, 2-16, 7-3 или 10-2:25,375 (такие же, как 25,375)."},
        UsageCase{"no_kind", {"--variants=2"}, "с --variants нужен хотя бы один --kind."},
        UsageCase{"kind_without_variants",
                  {"--kind=10-2", "10", "2", "5"},
                  "--kind действует только вместе с --variants."},
        UsageCase{"variants_with_bases",
                  {"--variants=2", "--kind=10-2", "10", "2"},
                  "с --variants не нужны основания и число, а дан аргумент «10»."},
        UsageCase{"variants_with_steps",
                  {"--variants=2", "--kind=10-2", "--steps"},
                  "--steps не сочетается с --variants."},
        UsageCase{"unknown_format",
                  {"--variants=2", "--kind=10-2", "--format=pdf"},
                  "формат «pdf» неизвестен: есть text и gift."}),
    [](const testing::TestParamInfo<UsageCase>& row) { return std::string(row.param.name); });

// Every task of a set, as the set's text writes it ("  2. 101₂ = …₁₀"), and its answers in the key.
struct PrintedTask {
    // The bases and the number as plain text, ready to be passed back to the program as arguments.
    std::string from;
    std::string to;
    std::string number;
};

// Turns "101₂" into "1012". After that the border between a number and its base is lost, so
// PrintedTasks() cuts the two apart first.
std::string Unsubscripted(std::string_view text) {
    static constexpr std::array<std::string_view, 10> kSub = {"₀", "₁", "₂", "₃", "₄",
                                                              "₅", "₆", "₇", "₈", "₉"};
    std::string plain;
    // The step depends on what is found: a subscript digit takes several bytes in UTF-8 and is
    // skipped whole, while any other text is copied byte by byte and so stays intact.
    for (std::size_t i = 0; i < text.size();) {
        bool found = false;
        for (std::size_t d = 0; d < kSub.size(); ++d) {
            if (text.substr(i, kSub[d].size()) == kSub[d]) {
                plain += static_cast<char>('0' + d);
                i += kSub[d].size();
                found = true;
                break;
            }
        }
        if (!found) {
            plain += text[i++];
        }
    }
    return plain;
}

// "  1. 218₁₀ = …₂" read back: the number, its base and the new base.
std::vector<PrintedTask> PrintedTasks(const std::string& text) {
    std::vector<PrintedTask> tasks;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        // A task line is known by three marks: two blanks at its start, the ". " after its number
        // and the " = …" before the base asked for. Headings and the lines of the key lack one of
        // them and are passed over.
        const std::size_t dot = line.find(". ");
        const std::size_t equals = line.find(" = …");
        if (!line.starts_with("  ") || dot == std::string::npos || equals == std::string::npos) {
            continue;
        }
        // For "  1. 218₁₀ = …₂" the left part is "218₁₀" and the right part "2".
        const std::string left = line.substr(dot + 2, equals - dot - 2);
        const std::string right = Unsubscripted(line.substr(equals + std::string(" = …").size()));
        // The first two bytes shared by the subscript digits in UTF-8. The number before them is
        // plain ASCII, so their first place is where the base begins: "218₁₀" gives the number 218
        // and the base 10.
        const std::size_t sub = left.find("\xE2\x82");
        tasks.push_back({Unsubscripted(left.substr(sub)), right, left.substr(0, sub)});
    }
    return tasks;
}

// Three things hold together here: the same set number gives the same text, the key agrees with
// single conversions, and a set drawn without a number can be made again from the number it
// prints.
TEST_F(CliTest, VariantsAreWrittenWithTheirKeyAndComeBackFromTheirNumber) {
    const std::vector<std::string> args{"--variants=3", "--kind=10-2", "--kind=2-16",
                                        "--kind=10-2:period"};
    std::vector<std::string> numbered = args;
    numbered.push_back("--set=77");
    const CliRun run = Convert(numbered);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find("Набор 77: 3 варианта по 3 задачи\n"), std::string::npos) << run.out;
    // The very same command again: the text may depend only on the arguments.
    EXPECT_EQ(Convert(numbered).out, run.out);

    // Each task's answers in the key are what the Convert command gives for it.
    const std::vector<PrintedTask> tasks = PrintedTasks(run.out);
    // 3 variants with one task for each of the 3 kinds make 9 tasks.
    ASSERT_EQ(tasks.size(), 9U) << run.out;
    // Only the part after the heading is searched, so that an answer cannot be matched by the text
    // of a task.
    const std::string key = run.out.substr(run.out.find("\nОтветы\n"));
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        const PrintedTask& task = tasks[i];
        const std::string result = Convert({task.from, task.to, task.number}).out;
        const std::string exact = Convert({"--exact", task.from, task.to, task.number}).out;
        ASSERT_FALSE(result.empty()) << task.number;
        // The last character of the program's output is its line break, cut off before the base is
        // added. The base is written in plain digits because the key is compared without
        // subscripts: 0,1 gives ") 0,0(0011)2".
        std::string answer = ") " + exact.substr(0, exact.size() - 1) + task.to;
        // Only an answer that was cut or rounded has a second form in the key. For 0,1 the
        // expected text goes on with " ≈ 0,0001102", the six digits and the base; an exact answer
        // such as 11001 stands alone.
        if (result != exact) {
            answer += " ≈ " + result.substr(0, result.size() - 1) + task.to;
        }
        EXPECT_NE(Unsubscripted(key).find(answer), std::string::npos) << answer << " in " << key;
    }

    // Without a number the set draws one and says which.
    const CliRun drawn = Convert(args);
    ASSERT_EQ(drawn.status, 0) << drawn.err;
    const std::size_t at = drawn.out.find("Набор ");
    ASSERT_NE(at, std::string::npos);
    // Cuts out the set's number, which stands between the word and the next colon, without
    // assuming how many digits it has.
    const std::string number =
        drawn.out.substr(at + std::string("Набор ").size(),
                         drawn.out.find(':', at) - at - std::string("Набор ").size());
    std::vector<std::string> again = args;
    again.push_back("--set=" + number);
    // Compares the whole text, so the tasks, their order and the key must all follow from the
    // number.
    EXPECT_EQ(Convert(again).out, drawn.out);
}

TEST_F(CliTest, VariantsAsAGiftQuestionBank) {
    // Two variants of two tasks, so the second task of the second variant is the last one. Finding
    // it shows that neither count stops short.
    const CliRun run =
        Convert({"--variants=2", "--kind=10-2:period", "--tasks=2", "--set=5", "--format=gift"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.out.starts_with("// ")) << run.out;
    // Each variant is a category of its own, and the empty line after it ends the entry as the
    // GIFT format asks.
    EXPECT_NE(run.out.find("$CATEGORY: $course$/top/Radixel/Набор 5/Вариант 2\n\n"),
              std::string::npos);
    EXPECT_NE(run.out.find("::Набор 5, Вариант 2, задача 2::Переведите число "), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find(") ="), std::string::npos) << "the period's answer is accepted";
}

// A bad base is one message, whatever the input holds, and the input is not read at all: one
// that fails each read changes nothing.
TEST_F(CliTest, ABadBaseIsReportedOnceAndNothingIsRead) {
    const std::string expected = std::string("radixel-convert: ") + kBaseError + kHelpPointer;
    // Four lines, two of which would be rejected in any base. A program that checked the base line
    // by line would repeat its message.
    const CliRun lines = Convert({"17", "2"}, "1\n10\nx\n\n");
    EXPECT_EQ(lines.status, kExitUsage);
    EXPECT_EQ(lines.out, "");
    EXPECT_EQ(lines.err, expected);

    // With no standard input a read would fail and end in the status for read errors. Status 2
    // shows that the base was judged before any read.
    const CliRun unreadable = Run({"17", "2"}, {Stdio::Closed(), Stdio::ToFile(), Stdio::ToFile()});
    EXPECT_EQ(unreadable.status, kExitUsage);
    EXPECT_EQ(unreadable.err, expected);
}

TEST_F(CliTest, HelpListsTheOptionsOnStandardOutput) {
    const CliRun help = Convert({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.starts_with("Использование: radixel-convert")) << help.out;
    EXPECT_NE(help.out.find("  --steps "), std::string::npos);
    EXPECT_NE(help.out.find("  --exact "), std::string::npos);
    EXPECT_NE(help.out.find("\"--\""), std::string::npos);
    EXPECT_EQ(help.err, "");
    // Every line fits a terminal of 80 columns, counted in characters.
    std::istringstream lines(help.out);
    for (std::string line; std::getline(lines, line);) {
        // Counts the bytes that are not UTF-8 continuation bytes, which have the bits 10 at the
        // top. A Cyrillic letter takes two bytes and counts once, so the limit is in characters as
        // a terminal shows them.
        const auto characters = std::count_if(line.begin(), line.end(), [](char byte) {
            return (static_cast<unsigned char>(byte) & 0xC0U) != 0x80U;
        });
        EXPECT_LE(characters, 80) << line;
    }
    EXPECT_TRUE(help.out.ends_with("\nДомашняя страница Radixel: <" RADIXEL_SITE_URL ">\n"
                                   "Об ошибках сообщайте по адресу <" RADIXEL_CONTACT_EMAIL ">.\n"))
        << help.out;
    // --help decides where it stands: nothing after it is looked at.
    EXPECT_EQ(Convert({"--steps", "--help", "--bogus", "1"}).out, help.out);
    // A long option may be shortened as far as it stays clear, and what follows the help option is
    // ignored here as well.
    std::vector<std::vector<std::string>> alsoHelp = {{"-h"}, {"--hel"}, {"--h", "--bogus"}};
#ifdef _WIN32
    alsoHelp.push_back({"10", "/?"});
#endif
    for (const auto& args : alsoHelp) {
        const CliRun run = Convert(args);
        EXPECT_EQ(run.status, 0) << args.front();
        EXPECT_EQ(run.out, help.out) << args.front();
    }
}

// Only Windows' programs read "/?" as a question; elsewhere it is a base.
TEST_F(CliTest, SlashQuestionMarkIsAnOperandBeyondWindows) {
#ifdef _WIN32
    GTEST_SKIP() << "on Windows \"/?\" shows the help";
#else
    // Elsewhere the argument is taken as the first base, so the complaint is about the second one,
    // which is not given.
    const CliRun run = Convert({"/?"});
    EXPECT_EQ(run.status, kExitUsage);
    EXPECT_EQ(run.err, std::string("radixel-convert: не указано НОВОЕ_ОСНОВАНИЕ после «/?».") +
                           kHelpPointer);
#endif
}

TEST_F(CliTest, VersionHasNameCopyrightAndLicence) {
    // The short form and a shortened long form must give the same text; the full form is then
    // compared with the exact wording.
    EXPECT_EQ(Convert({"-V"}).out, Convert({"--vers"}).out);
    // The unknown option after --version must not matter, as with --help.
    const CliRun run = Convert({"--version", "--bogus"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "radixel-convert (Radixel) " RADIXEL_VERSION "\n"
                       "Copyright (C) " RADIXEL_COPYRIGHT "\n"
                       "Лицензия MIT <https://opensource.org/licenses/MIT>.\n"
                       "Это свободное ПО: вы можете изменять и распространять его.\n"
                       "Нет НИКАКИХ ГАРАНТИЙ в пределах, допускаемых законом.\n");
}

// Each failed line is one line of standard error, its number first; "-" and "--" change
// nothing of that.
TEST_F(CliTest, BatchWritesALinePerInputAndReportsBadLines) {
    const std::string input = std::string("ff\n12\r\n\n1,2,3\nA,8\nx\xff\n") + '\0' + "1\nc,c";
    // Four ways to ask for the same batch run. All must give the same output, so "-" and "--" are
    // told apart from operands wherever they stand.
    for (const auto& args : {std::vector<std::string>{"16", "2"},
                             {"16", "2", "-"},
                             {"--", "16", "2", "-"},
                             {"16", "--", "2"}}) {
        const CliRun run = Convert(args, input);
        EXPECT_EQ(run.status, 1);
        // A bad line leaves an empty line in its place, so the n-th line of output still answers
        // the n-th line of input. The last line needs no line break: c,c gives 1100,11.
        EXPECT_EQ(run.out, "11111111\n10010\n\n\n1010,1\n\n\n1100,11\n");
        // Bytes that make no printable character, here \xff and the zero byte, are shown as "?".
        EXPECT_EQ(run.err, "radixel-convert: строка 3: в строке нет числа.\n"
                           "radixel-convert: строка 4: в числе «1,2,3» две запятые.\n"
                           "radixel-convert: строка 6: в числе «x?» знак «x» — не цифра.\n"
                           "radixel-convert: строка 7: в числе «?1» знак «?» — не цифра.\n");
    }
}

// A byte-order mark at the start, as Notepad writes it, and blanks around a line's number are
// none of the numbers; a blank inside a number, or a mark on a later line, is wrong.
TEST_F(CliTest, BatchAsEditorsWriteIt) {
    // The literals are split after the mark because a hex escape takes in every hex digit that
    // follows: "\xBF" joined to "ff" or to "1" would be read as one number.
    const CliRun run = Convert({"16", "2"}, "\xEF\xBB\xBF"
                                            "ff\r\n 1 \n\t10\t\r\n1 1\n \n\xEF\xBB\xBF"
                                            "1\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "11111111\n1\n10000\n\n\n\n");
    EXPECT_EQ(run.err, "radixel-convert: строка 4: в числе «1 1» знак « » — не цифра.\n"
                       "radixel-convert: строка 5: в строке нет числа.\n"
                       "radixel-convert: строка 6: в числе «\uFEFF1» знак «\uFEFF» — не цифра.\n");
}

TEST_F(CliTest, BatchOfGoodLinesExitsWithZero) {
    // 0,3 · 16 = 4,8 gives 4, and from then on 0,8 · 16 = 12,8 gives C each time. The result is
    // cut after six places, not rounded, so it ends in C and not D.
    const CliRun run = Convert({"10", "16"}, "255\n16\n5.3\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "FF\n10\n5,4CCCCC\n");
    EXPECT_EQ(run.err, "");
}

// Splits output at the empty lines that end the blocks of --steps in batch mode; a rejected
// input line makes a block of no lines.
std::vector<std::string> Blocks(const std::string& out) {
    // Starts with one open block, and each empty line closes it and opens the next. Output that
    // ends properly therefore leaves an empty block at the end, which is checked and taken off.
    std::vector<std::string> blocks(1);
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty()) {
            blocks.emplace_back();
        } else {
            // Each line gets back the line break that getline took, so a block can be compared
            // with text as the program wrote it.
            blocks.back() += line + "\n";
        }
    }
    EXPECT_EQ(blocks.back(), "") << "output does not end with an empty line";
    blocks.pop_back();
    return blocks;
}

TEST_F(CliTest, StepsWithTheExactValueInPlaceOfTheResult) {
    // --exact changes the result line, where 0,0(0011) stands in place of 0,000110; the solution
    // follows as before.
    const CliRun exact = Convert({"10", "2", "0,1", "--steps", "--exact"});
    EXPECT_EQ(exact.status, 0);
    EXPECT_TRUE(Spaced(exact.out).starts_with("0,0(0011)\nЗадача\n  Перевести число 0,1 из "
                                              "десятичной системы счисления в двоичную.\n"))
        << exact.out;
    // An empty line marks the end of a block in batch mode. A single number has no use for it, so
    // none may appear.
    EXPECT_EQ(exact.out.find("\n\n"), std::string::npos);
}

TEST_F(CliTest, BatchStepsEndEachBlockWithAnEmptyLine) {
    // Four lines, of which the second and third are bad. Each of these still ends a block, so the
    // blocks can be matched with the input by counting.
    const CliRun run = Convert({"--steps", "16", "2"}, "ff\nx\n\nA,8\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "radixel-convert: строка 2: в числе «x» знак «x» — не цифра.\n"
                       "radixel-convert: строка 3: в строке нет числа.\n");
    const std::vector<std::string> blocks = Blocks(run.out);
    // Must stop the test here, because the checks below index the blocks.
    ASSERT_EQ(blocks.size(), 4U) << run.out;
    EXPECT_TRUE(Spaced(blocks[0]).starts_with("11111111\nЗадача\n")) << blocks[0];
    EXPECT_TRUE(Spaced(blocks[0]).ends_with("\n  Получили точное значение исходного числа, 255₁₀: "
                                            "ответ верен.\n"))
        << blocks[0];
    EXPECT_EQ(blocks[1], "");
    EXPECT_EQ(blocks[2], "");
    EXPECT_TRUE(Spaced(blocks[3]).starts_with("1010,1\nЗадача\n")) << blocks[3];
    EXPECT_NE(Spaced(blocks[3]).find("\n  A,8₁₆ = 1010,1₂\n"), std::string::npos) << blocks[3];
}

TEST_F(CliTest, BatchExactWritesALinePerInput) {
    // For 0,3 the doubling gives 0, then 1, 0, 0, 1, after which the fraction 0,2 returns to an
    // earlier state: the first 0 stays outside the period. 0,5 is finite and has no brackets.
    const CliRun run = Convert({"10", "2", "--exact"}, "0,1\n0,5\n0,3\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "0,0(0011)\n0,1\n0,0(1001)\n");
}

TEST_F(CliTest, HugeNumbersConvert) {
    // The number is 2 to the power 4000, the same as 16 to the power 1000, so 4000 zeros become
    // 1000. No built-in number type would hold it.
    const CliRun run = Convert({"2", "16", "1" + std::string(4000, '0')});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "1" + std::string(1000, '0') + "\n");
}

// Only the beginning of the message is fixed here. The reason after it comes from the system and
// differs with the cause, so tests compare with starts_with.
constexpr const char* kWriteError = "radixel-convert: ошибка записи в стандартный вывод: ";
constexpr const char* kReadError = "radixel-convert: ошибка чтения стандартного ввода: ";
// A failed stream has a status of its own, apart from a rejected number (1) and a wrong command
// line (2).
constexpr int kExitInputOutput = 3;

// Figures that only a Linux system gives: /dev/full, prlimit.
bool OnLinux() {
#ifdef __linux__
    return true;
#else
    return false;
#endif
}

// The name goes into the messages of a failed check, since one test runs through several streams.
struct NamedStream {
    const char* name;
    Stdio stdio;
};

// Standard streams that are not there, on every system.
std::vector<NamedStream> MissingStreams() {
    std::vector<NamedStream> streams = {{"closed", Stdio::Closed()}};
#ifdef _WIN32
    streams.push_back({"null handle", Stdio::NullHandle()});
#endif
    return streams;
}

// A full disk, a standard output that is not there or whose reader has gone loses every
// result; the program must say so and fail, for one number, for a batch and for the help alike.
TEST_F(CliTest, WriteErrorsAreReportedAndFail) {
    // Written by the test itself because Run(), unlike Convert(), does not fill the input file.
    // The same file serves all the runs below.
    std::ofstream(Dir() / "in") << "ff\n1\n";
    const Stdio in = Stdio::Reading((Dir() / "in").string());
    std::vector<NamedStream> outputs = MissingStreams();
    outputs.push_back({"no reader", Stdio::PipeWithoutReader()});
    // Every write to /dev/full fails as on a full disk. It is looked for first, since a container
    // may lack it.
    if (OnLinux() && std::filesystem::exists("/dev/full")) {
        outputs.push_back({"full", Stdio::Writing("/dev/full")});
    }
    // One command for each way of producing output: a single result, a batch, the help and the
    // version.
    const std::vector<std::string> commands[] = {
        {"16", "2", "ff"}, {"16", "2"}, {"--help"}, {"--version"}};
    for (const NamedStream& out : outputs) {
        for (const std::vector<std::string>& args : commands) {
            std::string name = out.name;
            for (const std::string& arg : args) {
                name += " " + arg;
            }
            const CliRun run = Run(args, {in, out.stdio, Stdio::ToFile()});
            EXPECT_EQ(run.status, kExitInputOutput) << name;
            EXPECT_TRUE(run.err.starts_with(kWriteError)) << name << ": " << run.err;
            // Exactly one line break means one message: the batch must not repeat it for its
            // second line.
            EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1)
                << name << ": " << run.err;
        }
    }
}

TEST_F(CliTest, NothingWrittenToAMissingOutputIsNoError) {
    // Opening the stream creates an empty input file, so the batch has no line to answer and
    // nothing to write.
    std::ofstream(Dir() / "in").flush();
    std::vector<NamedStream> outputs = MissingStreams();
    outputs.push_back({"no reader", Stdio::PipeWithoutReader()});
    for (const NamedStream& out : outputs) {
        const CliRun run =
            Run({"16", "2"}, {Stdio::Reading((Dir() / "in").string()), out.stdio, Stdio::ToFile()});
        // The counterpart of the test above: a lost output matters only once there is something to
        // write to it.
        EXPECT_EQ(run.status, 0) << out.name;
        EXPECT_EQ(run.err, "") << out.name;
    }
}

// A failed read is no end of input: a standard input that is not there, a directory (which
// Linux and Windows refuse to read; other systems may hand out its bytes).
TEST_F(CliTest, ReadErrorsAreReportedAndFail) {
    std::vector<NamedStream> inputs = MissingStreams();
#if defined(__linux__) || defined(_WIN32)
    inputs.push_back({"directory", Stdio::Reading(Dir().string())});
#endif
    for (const NamedStream& in : inputs) {
        const CliRun run = Run({"16", "2"}, {in.stdio, Stdio::ToFile(), Stdio::ToFile()});
        // The status must differ from that of an empty input, which ends with 0; otherwise lost
        // input would pass for none.
        EXPECT_EQ(run.status, kExitInputOutput) << in.name << ": " << run.err;
        EXPECT_EQ(run.out, "") << in.name;
        EXPECT_TRUE(run.err.starts_with(kReadError)) << in.name << ": " << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1)
            << in.name << ": " << run.err;

        // One number on the command line does not read the input at all.
        const CliRun one = Run({"16", "2", "ff"}, {in.stdio, Stdio::ToFile(), Stdio::ToFile()});
        EXPECT_EQ(one.status, 0) << in.name << ": " << one.err;
        EXPECT_EQ(one.out, "11111111\n") << in.name;
    }
}

#ifndef _WIN32
// A read that fails in the middle of a line leaves a number cut short ("12" of what may be
// "123"): the complete lines before it are answered, that one is not.
TEST_F(CliTest, ALineCutShortByAFailedReadIsNotConverted) {
    // The program reads "ff", a line break and "12", and its next read fails with EAGAIN where a
    // finished input would give an end of file.
    const CliRun run =
        Run({"16", "2"}, {Stdio::StalledPipe("ff\n12"), Stdio::ToFile(), Stdio::ToFile()});
    EXPECT_EQ(run.status, kExitInputOutput);
    // Only the answer for ff. At a true end of input the last line counts without its line break,
    // so the failed read is what keeps 12 from being converted.
    EXPECT_EQ(run.out, "11111111\n");
    EXPECT_TRUE(run.err.starts_with(kReadError)) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
}

// Under a limit of address space no 20 MB line converts to its 80 MB of binary digits: that
// line gets its report, the lines around it their answers, in order.
TEST_F(CliTest, ALineWithoutMemoryIsReportedAndTheOthersAnswered) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer cannot run under an address-space limit";
#endif
    // Skipped and not failed, because the limit is set by an outside tool that a system may not
    // have.
    if (!OnLinux() || !std::filesystem::exists("/usr/bin/prlimit")) {
        GTEST_SKIP() << "needs /usr/bin/prlimit";
    }
    // Each F becomes four binary digits, so 20,000,000 of them need 80,000,000 characters. The
    // short lines around it show that the program recovers and goes on.
    std::ofstream(Dir() / "in", std::ios::binary) << "ff\n"
                                                  << std::string(20'000'000, 'F') << "\nA,8\n";
    // The limit is 100,000,000 bytes of address space for the whole program: the line of 20 MB can
    // be read, but there is no room for its result beside it.
    const CliRun run = Run(
        {"16", "2"}, {Stdio::Reading((Dir() / "in").string()), Stdio::ToFile(), Stdio::ToFile()},
        Locale::Russian, {"/usr/bin/prlimit", "--as=100000000"});
    EXPECT_EQ(run.status, 1);
    // The line without an answer leaves an empty line, like any other bad line, and the status is
    // 1 and not that of a failed stream.
    EXPECT_EQ(run.out, "11111111\n\n1010,1\n");
    EXPECT_EQ(run.err,
              "radixel-convert: строка 2: недостаточно памяти, чтобы перевести это число.\n");

    // Without the limit the same line converts.
    const CliRun free = Convert({"16", "2"}, "F" + std::string(1'000'000, 'F') + "\n");
    EXPECT_EQ(free.status, 0);
    EXPECT_EQ(free.out, std::string(4'000'004, '1') + "\n");
}
#endif

// The program with a pipe for its standard input and one for its standard output, as another
// program has it that writes a line and waits for the answer before it writes the next.
class PipedProgram {
public:
    PipedProgram(const std::vector<std::string>& args, const std::filesystem::path& err) {
        std::vector<std::string> argv = CommandLine(args);
#ifdef _WIN32
        auto [inRead, inWrite] = Pipe();
        auto [outRead, outWrite] = Pipe();
        // The program must hold only its own end of each pipe. With the writing end of its input
        // inherited, it would not notice when CloseInput() closes the test's copy.
        KeepFromChildren(inWrite);
        KeepFromChildren(outRead);
        // Needed only for the start. This handle and the program's two pipe ends close when the
        // constructor returns, and the closed output end is what lets ReadLine() see that the
        // program has gone.
        const Handle errFile = Inheritable(err, true);
        process_.emplace(argv, inRead.get(), outWrite.get(), errFile.get());
        input_ = std::move(inWrite);
        output_ = std::move(outRead);
#else
        int in[2];
        int out[2];
        EXPECT_EQ(pipe(in), 0);
        EXPECT_EQ(pipe(out), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The two ends the program needs become its descriptors 0 and 1. All four original numbers
        // are closed afterwards, the test's ends included, or the program would keep its own input
        // open.
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        for (const int fd : {in[0], in[1], out[0], out[1]}) {
            posix_spawn_file_actions_addclose(&actions, fd);
        }
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        const int spawned =
            posix_spawn(&pid_, argv[0].c_str(), &actions, nullptr, Pointers(argv).data(), environ);
        EXPECT_EQ(spawned, 0);
        // After a failed start the pid has no meaning; 0 tells Wait() that there is no child.
        if (spawned != 0) {
            pid_ = 0;
        }
        posix_spawn_file_actions_destroy(&actions);
        // The ends that belong to the program are closed here once it has its copies. As long as
        // the test held the writing end of the output, reading would not come to an end.
        close(in[0]);
        close(out[1]);
        input_ = in[1];
        output_ = out[0];
#endif
    }

    // Makes sure the program is waited for even when a failed ASSERT leaves the test early. After
    // an explicit Wait() there is nothing left to do.
    ~PipedProgram() {
        Wait();
    }
    PipedProgram(const PipedProgram&) = delete;
    PipedProgram& operator=(const PipedProgram&) = delete;

    // A partial write counts as a failure. The texts sent here are a few bytes long, so they fit
    // the pipe's buffer without waiting for the reader.
    bool Write(std::string_view text) {
#ifdef _WIN32
        DWORD written = 0;
        return WriteFile(input_.get(), text.data(), static_cast<DWORD>(text.size()), &written,
                         nullptr) != FALSE &&
               written == text.size();
#else
        return write(input_, text.data(), text.size()) == static_cast<ssize_t>(text.size());
#endif
    }

    // What the program writes until a whole line has come or its output ends, waiting at most
    // a minute.
    std::string ReadLine() {
        // Gives back all that was read, so text that came after the first line break in the same
        // piece is part of the result and is not kept for the next call. When time runs out, the
        // result is what has come so far.
        std::string got;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (got.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
            char chunk[256];
#ifdef _WIN32
            DWORD available = 0;
            // A look into the pipe does not wait, whereas a plain read would block past the
            // deadline if the program stayed silent.
            if (PeekNamedPipe(output_.get(), nullptr, 0, nullptr, &available, nullptr) == FALSE) {
                break; // the program has closed its end
            }
            if (available == 0) {
                Sleep(10);
                continue;
            }
            DWORD n = 0;
            if (::ReadFile(output_.get(), chunk, std::min<DWORD>(available, sizeof chunk), &n,
                           nullptr) == FALSE) {
                break;
            }
#else
            pollfd ready{output_, POLLIN, 0};
            // Waits a second at most and then looks at the deadline again. An interrupted wait
            // also just tries again.
            if (poll(&ready, 1, 1000) <= 0) {
                continue;
            }
            const auto n = read(output_, chunk, sizeof chunk);
            // Zero means that the program has closed its output, below zero that the read failed;
            // either way no more will come.
            if (n <= 0) {
                break;
            }
#endif
            got.append(chunk, static_cast<std::size_t>(n));
        }
        return got;
    }

    // Ends the program's input. May be called again: the input is marked as closed, so that a
    // descriptor number reused since is not closed by mistake.
    void CloseInput() {
#ifdef _WIN32
        input_.reset();
#else
        if (input_ >= 0) {
            close(input_);
            input_ = -1;
        }
#endif
    }

    // Closes both pipes and gives the exit status.
    int Wait() {
        CloseInput();
#ifdef _WIN32
        output_.reset();
        // The process is taken out before the wait, so a second call, such as the destructor's,
        // finds none and gives -1.
        return process_ ? std::exchange(process_, std::nullopt)->Wait() : -1;
#else
        if (output_ >= 0) {
            close(output_);
            output_ = -1;
        }
        // The pid is set to 0 as it is used, because waiting twice for the same child would fail
        // or, once the number is reused, meet another one.
        return pid_ > 0 ? ExitStatus(std::exchange(pid_, 0)) : -1;
#endif
    }

private:
#ifdef _WIN32
    Handle input_;
    Handle output_;
    std::optional<Process> process_;
#else
    // -1 stands for a closed descriptor, as 0 is a valid one; for the pid 0 stands for no child.
    int input_ = -1;
    int output_ = -1;
    pid_t pid_ = 0;
#endif
};

// An answer for each complete line as soon as it is read, though the next line has only begun:
// a pipe is no regular file, and the answers are flushed before every read that may wait.
TEST_F(CliTest, EachLineFromAPipeIsAnsweredAtOnce) {
    // Begins with one whole line and the first digit of the next. An answer for a shows that the
    // program does not wait for more input, and the f must be kept until the rest comes.
    PipedProgram program({"16", "2"}, Dir() / "err");
    ASSERT_TRUE(program.Write("a\nf"));
    EXPECT_EQ(program.ReadLine(), "1010\n");
    // Completes the second line to ff, so the answer is eight ones and not the four of a single f.
    ASSERT_TRUE(program.Write("f\n"));
    EXPECT_EQ(program.ReadLine(), "11111111\n");
    program.CloseInput();
    // With the input closed the program ends, and its output ends without another line.
    EXPECT_EQ(program.ReadLine(), "");
    EXPECT_EQ(program.Wait(), 0);
    EXPECT_EQ(ReadFile(Dir() / "err"), "");
}

// ---- --check: a student's answer --------------------------------------------------------------

struct CheckCase {
    // Both texts are parts of the verdict: says must stand at its beginning, also anywhere in it.
    // An empty also is found in any text, so a row without it checks nothing more.
    const char* name;
    const char* oldBase;
    const char* newBase;
    const char* number;
    const char* answer;
    int status;
    const char* says;      // the verdict's first line begins so
    const char* also = ""; // and this stands in the verdict
};

void PrintTo(const CheckCase& c, std::ostream* os) {
    *os << c.name;
}

class CliCheckTest : public CliTest, public testing::WithParamInterface<CheckCase> {};

TEST_P(CliCheckTest, PrintsTheVerdictAndItsStatus) {
    const CheckCase& c = GetParam();
    // The verdict goes to standard output even when the answer is wrong, and the error stream
    // stays empty; status 1 here means a wrong answer.
    const CliRun run = Convert({"--check", c.oldBase, c.newBase, c.number, c.answer});
    EXPECT_EQ(run.status, c.status) << run.out;
    EXPECT_TRUE(run.out.starts_with(c.says)) << run.out;
    EXPECT_NE(run.out.find(c.also), std::string::npos) << run.out;
    EXPECT_EQ(run.err, "");

    // Checked against the conversion itself: what it prints is right.
    const CliRun converted = Convert({c.oldBase, c.newBase, c.number});
    // The row's number must itself convert, or there would be no right answer to compare with.
    ASSERT_EQ(converted.status, 0);
    const std::string result = converted.out.substr(0, converted.out.size() - 1);
    // The program's own result, cut or rounded as it may be, has to pass its check with the bare
    // verdict and no remark.
    const CliRun own = Convert({"--check", c.oldBase, c.newBase, c.number, result});
    EXPECT_EQ(own.status, 0);
    EXPECT_EQ(own.out, "Верно.\n");
    // A wrong answer is told the right one, and it must be the same that the plain conversion
    // prints.
    if (c.status == 1) {
        EXPECT_NE(run.out.find("Правильный ответ: " + result + "."), std::string::npos) << run.out;
    }
}

// Most wrong answers follow from one slip. 25 is 11001: read backwards it is 10011, without the
// last quotient 1001, and with a 0 added 110010, which is 50, twice as much. 0,7 cut after six
// places is 0,101100, so 0,101101 has been rounded up. In 11011 the fourth digit should be the
// remainder of 12 : 2, which is 0.
INSTANTIATE_TEST_SUITE_P(
    Answers, CliCheckTest,
    testing::Values(
        CheckCase{"right", "10", "2", "25,375", "11001,011", 0, "Верно.\n"},
        CheckCase{"right_with_a_point", "10", "2", "25.375", "11001.011", 0, "Верно.\n"},
        CheckCase{"lower_case", "10", "16", "255", "ff", 0, "Верно.\n", "заглавными"},
        CheckCase{"period", "10", "2", "0,1", "0,0(0011)", 0, "Верно.\n", "период в скобках"},
        CheckCase{"more_digits", "10", "2", "0,1", "0,00011001100", 0, "Верно.\n",
                  "11 цифр, и все верны"},
        CheckCase{"zeros", "10", "2", "25", "0011001", 0, "Верно.\n", "Нули в начале"},
        CheckCase{"decimal_rounded", "3", "10", "0,1", "0,333", 0,
                  "Верно, но округлено до 3 цифр.\n"},
        CheckCase{"third_digit_missing", "10", "2", "25,375", "11001,01", 1,
                  "Неверно: нет 3-й цифры после запятой: должна быть 1.\n", "в строке 3 столбца"},
        CheckCase{"reversed", "10", "2", "25", "10011", 1,
                  "Неверно: цифры целой части записаны в обратном порядке"},
        CheckCase{"last_quotient", "10", "2", "25", "1001", 1,
                  "Неверно: пропущено последнее частное"},
        CheckCase{"rounded_up", "10", "2", "0,7", "0,101101", 1,
                  "Неверно: последняя цифра после запятой округлена вверх"},
        CheckCase{"bottom_up", "10", "2", "25,375", "11001,11", 1,
                  "Неверно: цифры дробной части прочитаны снизу вверх"},
        CheckCase{"digit_not_in_base", "10", "8", "25", "39", 1,
                  "Неверно: цифры «9» нет в системе с основанием 8"},
        CheckCase{"comma", "10", "2", "25,375", "1100,1011", 1,
                  "Неверно: запятая не на месте: в целой части 4 цифры, а должно быть 5"},
        CheckCase{"one_place", "10", "2", "25", "110010", 1,
                  "Неверно: ответ в 2 раза больше верного"},
        CheckCase{"group", "2", "16", "101101", "2C", 1,
                  "Неверно: группа 1101 заменена цифрой C, а это цифра D"},
        CheckCase{"ladder_step", "10", "2", "25", "11011", 1,
                  "Неверно: неверна 4-я цифра целой части: 1 вместо 0.\n",
                  "остаток от деления 12 на 2"},
        CheckCase{"letter_beyond_f", "10", "16", "255", "FG", 1,
                  "Это не число: в ответе есть символ «G», это не цифра.\n"},
        CheckCase{"two_commas", "10", "2", "2,5", "10,1,0", 1,
                  "Это не число: в ответе две запятые"}),
    [](const testing::TestParamInfo<CheckCase>& row) { return std::string(row.param.name); });

// Nothing to check is a usage error: no answer, or a number the conversion rejects.
TEST_F(CliTest, CheckWithNothingToCheckIsAUsageError) {
    // The answer is given but empty, which is not the same fault as leaving it out: that one is in
    // the table of usage errors with another message.
    const CliRun empty = Convert({"--check", "10", "2", "25", ""});
    EXPECT_EQ(empty.status, kExitUsage);
    EXPECT_EQ(empty.out, "");
    EXPECT_EQ(empty.err, "radixel-convert: Ответ не введён: проверять нечего.\n");
    // The number is at fault and not the answer, so there is no verdict. The status is that of a
    // usage error, which leaves 1 to mean a wrong answer.
    const CliRun rejected = Convert({"--check", "10", "2", "1A", "1"});
    EXPECT_EQ(rejected.status, kExitUsage);
    EXPECT_EQ(rejected.err, "radixel-convert: в числе «1A» цифра «A» не меньше основания 10.\n");
}

// The sheet after the verdict, the wrong step boxed: the column's third row.
TEST_F(CliTest, CheckWithStepsMarksTheWrongStep) {
    // 0,375 doubled gives 0,75, then 1,5, then 1,0. The answer stops after two digits, so the
    // wrong step is the third row, with 1 before the line and 0 after it.
    const CliRun run = Convert({"--steps", "--check", "10", "2", "25,375", "11001,01"});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.out.starts_with("Неверно: нет 3-й цифры")) << run.out;
    EXPECT_NE(run.out.find("\n2. Дробная часть: умножение на 2 столбиком\n"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("[1]│[0]\n"), std::string::npos) << run.out;
    // The boxes belong to the working alone: from the heading of the answer on, none may appear.
    EXPECT_EQ(run.out.find("[1]", run.out.find("Ответ\n")), std::string::npos) << run.out;

    // 10011 is 25 read backwards. No single step is wrong, so the digits that were read in the
    // wrong order are all marked.
    const CliRun ladder = Convert({"--steps", "--check", "10", "2", "25", "10011"});
    // Every remainder of the ladder and its last quotient.
    std::size_t boxed = 0;
    for (std::size_t at = ladder.out.find('['); at != std::string::npos;
         at = ladder.out.find('[', at + 1)) {
        ++boxed;
    }
    // 25 gives the remainders 1, 0, 0, 1 and the last quotient 1: five digits in five boxes.
    EXPECT_EQ(boxed, 5U) << ladder.out;
}

// A class's answers: one verdict line per input line, its number first, bad lines answered too;
// the status is 0 only when every answer is right.
TEST_F(CliTest, CheckBatchGivesAVerdictPerLine) {
    // The nine lines cover a right answer, a reversed one, an empty line, an answer left out, a
    // bad number, extra blanks with "\r\n", a point with a rounded digit, a blank inside the
    // answer and a letter that is no digit.
    const CliRun run =
        Convert({"--check", "10", "2"},
                "25 11001\n25 10011\n\n25\n1A 1\n  7   111  \r\n0.7 0,101101\n3 1 1\n25 1G\n");
    EXPECT_EQ(run.status, 1);
    // In this mode the faults of single lines are verdicts as well and go to standard output,
    // unlike in a batch of conversions.
    EXPECT_EQ(run.err, "");
    std::istringstream lines(run.out);
    std::vector<std::string> verdicts;
    for (std::string line; std::getline(lines, line);) {
        verdicts.push_back(line);
    }
    // One verdict for each input line, the empty one included. The test stops here otherwise,
    // because the checks below index the list.
    ASSERT_EQ(verdicts.size(), 9U) << run.out;
    EXPECT_EQ(verdicts[0], "строка 1: Верно.");
    EXPECT_TRUE(
        verdicts[1].starts_with("строка 2: Неверно: цифры целой части записаны в обратном "))
        << verdicts[1];
    EXPECT_EQ(verdicts[2], "строка 3: не проверено: в строке нет ни числа, ни ответа.");
    EXPECT_EQ(verdicts[3], "строка 4: не проверено: в строке нет ответа после числа «25».");
    EXPECT_EQ(verdicts[4],
              "строка 5: не проверено: в числе «1A» цифра «A» не меньше основания 10.");
    EXPECT_EQ(verdicts[5], "строка 6: Верно.");
    EXPECT_TRUE(verdicts[6].starts_with("строка 7: Неверно: последняя цифра после запятой "))
        << verdicts[6];
    EXPECT_TRUE(verdicts[7].starts_with("строка 8: Это не число: в ответе пробел")) << verdicts[7];
    EXPECT_EQ(verdicts[8], "строка 9: Это не число: в ответе есть символ «G», это не цифра. "
                           "Правильный ответ: 11001.");

    // As Notepad saves the class's file: a byte-order mark before the first line.
    const CliRun right = Convert({"--check", "10", "2"}, "\xef\xbb\xbf"
                                                         "25 11001\n0,5 0,1\n");
    EXPECT_EQ(right.status, 0);
    EXPECT_EQ(right.out, "строка 1: Верно.\nстрока 2: Верно.\n");
}

// Thirty answers from a class, a verdict for each.
TEST_F(CliTest, CheckBatchOfThirtyAnswers) {
    // The expected digits are worked out here by repeated division, without the program. The
    // remainders are put in front as they come: 6 gives 0, 1, 1 and so "110". Zero would give an
    // empty text, but the numbers start at 1.
    const auto binary = [](int n) {
        std::string digits;
        for (; n > 0; n /= 2) {
            digits.insert(digits.begin(), static_cast<char>('0' + n % 2));
        }
        return digits;
    };
    std::string input;
    for (int i = 1; i <= 30; ++i) {
        // Every third student writes the remainders in the order they came.
        std::string answer = binary(i);
        // 6 is 110 and is sent as 011, which is wrong; 3 is 11 and reads the same both ways, so
        // that answer stays right.
        if (i % 3 == 0) {
            answer.assign(answer.rbegin(), answer.rend());
        }
        input += std::to_string(i) + " " + answer + "\n";
    }
    const CliRun run = Convert({"--check", "10", "2"}, input);
    // One wrong answer is enough for status 1, and 6 is the first of them.
    EXPECT_EQ(run.status, 1);
    std::istringstream lines(run.out);
    int count = 0;
    for (std::string line; std::getline(lines, line);) {
        ++count;
        // The verdicts must come in the order of the input, so the count of lines read is also the
        // number each has to name.
        const std::string prefix = "строка " + std::to_string(count) + ": ";
        ASSERT_TRUE(line.starts_with(prefix)) << line;
        const std::string digits = binary(count);
        const bool palindrome = std::equal(digits.begin(), digits.end(), digits.rbegin());
        // Checks both directions: a verdict is right exactly when the answer was not reversed or
        // its digits are a palindrome, as for 3, 9, 15, 21 and 27.
        EXPECT_EQ(line.starts_with(prefix + "Верно."), count % 3 != 0 || palindrome) << line;
        if (count % 3 == 0 && !palindrome) {
            EXPECT_NE(line.find("в обратном порядке"), std::string::npos) << line;
        }
    }
    // The loop checks only the lines that are there, so lines lost at the end would go unseen
    // without this count.
    EXPECT_EQ(count, 30);
}

} // namespace
