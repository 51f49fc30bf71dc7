// The plugin Qt's Wayland platform loads the frame from, under the key "radixel".
#include "platform/wayland/framedecoration.h"

#include <QtWaylandClient/private/qwaylanddecorationplugin_p.h>

namespace radixel::platform {

class FrameDecorationPlugin final : public QtWaylandClient::QWaylandDecorationPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QWaylandDecorationFactoryInterface_iid FILE "decorationplugin.json")
public:
    // The window that asks for it deletes it.
    QtWaylandClient::QWaylandAbstractDecoration* create(const QString& /*key*/,
                                                        const QStringList& /*params*/) override {
        return new FrameDecoration;
    }
};

} // namespace radixel::platform

#include "decorationplugin.moc"
