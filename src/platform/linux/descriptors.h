#pragma once

#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#include <utility>

// Holders for what the single instance keeps of the file system: a descriptor that closes
// itself, and which file a name or a descriptor stands for.
namespace radixel::platform {

class UniqueFd {
public:
    explicit UniqueFd(int fd = -1) noexcept : fd_(fd) {}
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    ~UniqueFd() { reset(); }
    int get() const noexcept { return fd_; }
    int release() noexcept { return std::exchange(fd_, -1); }
    void reset() noexcept {
        if (fd_ >= 0) {
            ::close(std::exchange(fd_, -1));
        }
    }

private:
    int fd_;
};

// Which file a path or a descriptor stands for, to see that a name still leads to it.
struct FileId {
    dev_t device = 0;
    ino_t inode = 0;
    bool valid = false;
    bool operator==(const FileId&) const = default;
};

inline FileId IdOf(const struct stat& info) {
    return {info.st_dev, info.st_ino, true};
}

inline FileId IdOfPath(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? IdOf(info) : FileId{};
}

inline FileId IdOfFd(int fd) {
    struct stat info {};
    return fd >= 0 && ::fstat(fd, &info) == 0 ? IdOf(info) : FileId{};
}

} // namespace radixel::platform
