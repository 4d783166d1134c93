/*
 * Runs TovinMain, passing the simulator starter only in a TOVIN_SIMULATOR build.
 */
#include "TovinApp.h"

#ifdef TOVIN_SIMULATOR
#include "TovinSimulator.h"
#endif

int main(int argc, char** argv)
{
#ifdef TOVIN_SIMULATOR
    return TovinMain(argc, argv, TovinStartSimulatedInstrument);
#else
    return TovinMain(argc, argv, {});
#endif
}
