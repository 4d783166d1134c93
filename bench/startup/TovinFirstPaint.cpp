// The editor's own start, as main.cpp does it, ending at the main window's first paint.
#include "EdMainFrame.h"
#include "FirstPaintProbe.h"
#include "TovinApp.h"
#include "TovinSimulator.h"

int main(int argc, char** argv)
{
    return TovinMain(argc, argv, TovinStartSimulatedInstrument, [] {
        InstallFirstPaintProbe([](QObject* watched) { return qobject_cast<CEdMainFrame*>(watched) != nullptr; });
    });
}
