#include "platform/singleinstance.h"

// Nothing to listen to: the window receives WM_RESTOREAPP in its own nativeEvent.
namespace radixel::platform {

struct RestoreListener::Impl {};

RestoreListener::RestoreListener(InstanceMarker& marker, OnRestore onRestore, QObject* parent)
    : QObject(parent), impl_(std::make_unique<Impl>()) {
    Q_UNUSED(marker)
    Q_UNUSED(onRestore)
}

RestoreListener::~RestoreListener() = default;

bool RestoreListener::IsListening() const {
    return false;
}

} // namespace radixel::platform
