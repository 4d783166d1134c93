#include "TovinApp.h"

#ifdef TOVIN_SIMULATOR
#include "TovinSimulator.h"
#endif

int main(int argc, char** argv)
{
#ifdef TOVIN_SIMULATOR
    CTovinApp app(argc, argv, TovinStartSimulatedInstrument);
#else
    CTovinApp app(argc, argv);
#endif
    if (const auto code = app.CommandLineExitCode())
        return *code;
    if (!app.InitInstance())
        return app.NotStartedExitCode();
    const int result = CTovinApp::exec();
    app.ExitInstance();
    return result;
}
