#pragma once

#include "EdMemorySection.h"
#include "EdSysExMessage.h"

#include <QString>

#include <vector>

// What a restore needs of the connection: the send path, a way to learn that the instrument
// still answers, a full synchronisation, and the editor's memories (which that synchronisation
// fills with what the instrument reports).
class IEdMemoryRestoreHost : public IEdSysExSender
{
public:
    // Demo mode: the editor's memories change and nothing is sent.
    virtual bool IsDemoMode() const = 0;
    // Asks the instrument something it must answer; true when the answer came in time.
    virtual bool ConfirmAlive() = 0;
    // A full synchronisation; true when every memory arrived and nothing was lost.
    virtual bool Resynchronise() = 0;
    virtual CEdUserMemory* GetUserMemory(int memory) = 0;
};

struct CEdRestoreResult
{
    enum class Status { Restored, Refused, NoAnswer, SyncFailed, Differs };

    Status status = Status::Restored;
    // The memory (0-4) the instrument stopped at, or the first that differs; -1 otherwise.
    int memory = -1;
    // The memories (0-4) written: all of them, or those before the one it stopped at.
    std::vector<int> memories;
    // What differs, for Differs.
    QString detail;
    // Demo mode: the editor's memories took the file, the instrument heard nothing.
    bool inEditorOnly = false;
    // One line for the user, in the default texts (EdRestoreResultText.h words it in others).
    QString message;

    bool IsRestored() const { return status == Status::Restored; }
};

// Writes each section into its memory (select, then its messages), checks after each memory
// that the instrument still answers, selects `currentMemory` again, synchronises and compares
// every restored memory with its section. Ends on `currentMemory` whatever happened, when the
// port still takes messages.
CEdRestoreResult EdRestoreMemories(IEdMemoryRestoreHost& host, const std::vector<CEdMemorySection>& sections,
                                   int currentMemory);

// Memory `from` of the editor onto memory `to` of the instrument, the same way.
CEdRestoreResult EdCopyMemory(IEdMemoryRestoreHost& host, int from, int to, int currentMemory);

// The one section of `file` into memory `target` (a file of one memory, taken from any memory).
CEdRestoreResult EdLoadMemoryInto(IEdMemoryRestoreHost& host, const CEdMemorySection& section, int target,
                                  int currentMemory);
