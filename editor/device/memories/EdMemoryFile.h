#pragma once

#include "EdMemorySection.h"

#include <QString>

#include <cstdint>
#include <span>
#include <vector>

// A backup of user memories as a standard .syx file: nothing but the instrument's own messages
// that write each memory, one section per memory, so that any SysEx tool can send it too.
// Reading is strict: a single message that is not exactly what the editor writes refuses the
// whole file, before anything reaches the instrument.

inline constexpr const char* kEdMemoryFileSuffix = "syx";
// Far above five memories' worth; a larger file is not read at all.
inline constexpr std::size_t kEdMemoryFileMaxBytes = 64 * 1024;

struct CEdMemoryFile
{
    // In file order, each memory at most once.
    std::vector<CEdMemorySection> sections;
    // Empty when the file was read; else one line for the user.
    QString error;

    bool IsValid() const { return error.isEmpty(); }
};

std::vector<std::uint8_t> EdWriteMemoryFile(const std::vector<CEdMemorySection>& sections);
CEdMemoryFile EdReadMemoryFile(std::span<const std::uint8_t> bytes);

// Around the two above: only a regular file is read; a file is replaced atomically. Empty when
// saved, else the reason.
CEdMemoryFile EdLoadMemoryFile(const QString& path);
QString EdSaveMemoryFile(const QString& path, const std::vector<CEdMemorySection>& sections);
