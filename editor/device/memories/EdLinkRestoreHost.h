#pragma once

#include "EdMemoryRestore.h"

class CEdDeviceLink;
class CEdDocument;

// A restore over the device link: its send path, an identity request as the sign of life, and
// its synchronisation (the synchronisation dialog in the editor, the headless one on the command
// line). Waits run a local event loop that leaves user input alone.
class CEdLinkRestoreHost : public IEdMemoryRestoreHost
{
public:
    static constexpr int kAnswerTimeoutMs = 3000;

    CEdLinkRestoreHost(CEdDeviceLink& link, CEdDocument& document, int answerTimeoutMs = kAnswerTimeoutMs);

    bool SendSysEx(const std::uint8_t* data, int length, bool reconnectOnError) override;
    bool IsDemoMode() const override;
    bool ConfirmAlive() override;
    bool Resynchronise() override;
    CEdUserMemory* GetUserMemory(int memory) override;

private:
    CEdDeviceLink& m_link;
    CEdDocument& m_document;
    int m_answerTimeoutMs;
};
