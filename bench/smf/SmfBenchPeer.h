#pragma once

#include "SmfBenchFile.h"

// One SMF reader under measurement. load() reads the file from memory into the reader's own
// event structures and returns them; release() frees them.
struct SmfBenchPeer
{
    const char* name;
    void* (*load)(const SmfBenchFile& file);
    void (*release)(void* loaded);
};

// Each peer's executable links exactly one definition.
SmfBenchPeer smfBenchPeer();
