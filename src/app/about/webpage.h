#pragma once

class QUrl;
class QWidget;

namespace radixel {

// Opens a web page in the user's default browser, owned by the given window where the
// platform lets the shell know about it. Whether a browser started is not reported.
void OpenWebPage(QWidget* owner, const QUrl& url);

} // namespace radixel
