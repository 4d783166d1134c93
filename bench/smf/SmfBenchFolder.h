#pragma once

#include "SmfBenchFile.h"

#include <string>
#include <vector>

// The Standard MIDI Files of a folder (names ending in .mid or .midi, in name order), each as an
// SmfBenchFile without parts, with its events counted as the generated files count theirs.
std::vector<SmfBenchFile> readSmfBenchFolder(const std::string& folder);

// Events of an SMF: channel, SysEx and meta events, end-of-track events not counted. A track
// that runs past its chunk ends there.
std::size_t countSmfEvents(const std::vector<std::uint8_t>& file);
