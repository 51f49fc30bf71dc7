#include "platform/singleinstance.h"

#include <initializer_list>
#include <utility>

// The marker's body, the same on every platform; only closing what the system gave differs.
namespace radixel::platform {

InstanceMarker::InstanceMarker(Handle handle, bool owner, QString listenName, Handle listenSocket)
    : handle_(handle), owner_(owner), listenName_(std::move(listenName)),
      listenSocket_(listenSocket) {}

InstanceMarker::InstanceMarker(InstanceMarker&& other) noexcept
    : handle_(std::exchange(other.handle_, kNoHandle)), owner_(std::exchange(other.owner_, false)),
      listenName_(std::move(other.listenName_)),
      listenSocket_(std::exchange(other.listenSocket_, kNoHandle)) {}

InstanceMarker& InstanceMarker::operator=(InstanceMarker&& other) noexcept {
    if (this != &other) {
        Release();
        handle_ = std::exchange(other.handle_, kNoHandle);
        owner_ = std::exchange(other.owner_, false);
        listenName_ = std::move(other.listenName_);
        listenSocket_ = std::exchange(other.listenSocket_, kNoHandle);
    }
    return *this;
}

InstanceMarker::~InstanceMarker() {
    Release();
}

InstanceMarker::Handle InstanceMarker::TakeListenSocket() noexcept {
    return std::exchange(listenSocket_, kNoHandle);
}

// The system drops the marker when the process ends as well; this only ends it sooner.
void InstanceMarker::Release() noexcept {
    for (Handle* held : {&handle_, &listenSocket_}) {
        if (*held != kNoHandle) {
            CloseSystemHandle(std::exchange(*held, kNoHandle));
        }
    }
}

} // namespace radixel::platform
