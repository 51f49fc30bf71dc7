// The main block: one running copy; a second start hands over to it and ends. Started with
// --export, it writes a sheet to a file and ends, without a window and whatever copy runs.
#include "app/application.h"
#include "app/common/appconstants.h"
#include "app/common/dialogstate.h"
#include "app/common/fonts.h"
#include "app/mainform.h"
#include "app/msgbox.h"
#include "app/sheetexport.h"
#include "platform/keyboardlayout.h"
#include "platform/singleinstance.h"
#include "platform/windowdecoration.h"

#include <cstdlib>
#include <variant>

int main(int argc, char* argv[]) {
    using namespace radixel;

    if (IsExportCommand(argc, argv)) {
        return RunExport(argc, argv);
    }
    platform::InstanceLookup lookup =
        platform::FindRunningInstance(AppTitle.toString(), InstanceMapName.toString());
    if (const auto* running = std::get_if<std::unique_ptr<platform::RunningWindow>>(&lookup)) {
        (*running)->PostRestoreApp();
        (*running)->SetForeground();
        return EXIT_SUCCESS;
    }

    platform::UseOwnWindowFrame();
    RadixelApplication app(argc, argv);
    // Outlives every window, so every file dialog's state with it.
    const RunOnlyDialogState dialogState;
    LoadRussianTranslation(app);
    if (const auto* failure = std::get_if<platform::MarkerFailure>(&lookup)) {
        ShowMessage(failure->message);
        return EXIT_FAILURE;
    }
    RegisterFontSubstitutes();

    TMainForm mainForm(
        platform::CreateKeyboardLayout(QGuiApplication::platformName().toStdString()));
    const platform::RestoreListener listener(
        std::get<platform::InstanceMarker>(lookup),
        [&mainForm](const platform::ActivationTokens& tokens) { mainForm.WMRestoreApp(tokens); });
    mainForm.show();
    return app.exec();
}
