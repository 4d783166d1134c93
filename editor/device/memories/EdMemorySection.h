#pragma once

#include "EdSysExMessage.h"
#include "EdUserMemory.h"

#include <QString>

#include <memory>
#include <vector>

// One user memory as a backup holds it: the memory it restores, the messages that write it into
// the instrument (the select first), and what the memory holds once they are applied.
struct CEdMemorySection
{
    int memory = 0;
    std::vector<CEdSysExMessage> messages;
    std::unique_ptr<CEdUserMemory> content;
};

inline constexpr int kEdUserMemoryCount = 5;
// Name characters the instrument's dump can carry back (116 bytes, three per character); the
// name message carries up to 40.
inline constexpr int kEdReportedNameCharacters = 38;

// The messages that make memory `target` of the instrument hold `source`: select, name, the
// whole curve as one transfer, the 88 key offsets, channel, the three pedals, routing.
CEdMemorySection EdMakeMemorySection(int target, CEdUserMemory& source);

// Name, reserved value, points, offsets and settings; the undo histories are left alone.
void EdCopyUserMemory(CEdUserMemory& from, CEdUserMemory& to);

// Empty when the instrument's report `reported` holds what `expected` holds, as far as the dump
// can tell (the name's first 38 characters, switches on or off); else what differs first.
QString EdDescribeMemoryDifference(CEdUserMemory& expected, CEdUserMemory& reported);
