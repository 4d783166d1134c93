#include "TovinSimulator.h"

#include "Qjx1VirtualInstrument.h"

#include <Tessarine.h>

std::shared_ptr<void> TovinStartSimulatedInstrument()
{
    // The editor then finds the simulated ports as it finds the hardware's.
    tsrSetPortLayer(TESSARINE_PORTS_VIRTUAL);
    return std::make_shared<Qjx1VirtualInstrument>();
}
