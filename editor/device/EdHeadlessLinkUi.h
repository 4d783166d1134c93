#pragma once

#include "EdDeviceLink.h"

// The device link's window layer for a run without windows (the command line): the
// synchronisation runs on the synchronisation dialog's clock in a local event loop, the connect
// dialog asks nobody, and the memory the instrument names as current is kept.
class CEdHeadlessLinkUi : public IEdLinkDialogs
{
public:
    void SetLink(CEdDeviceLink* link);

    // Nobody to ask: the operation's own result tells that the instrument was lost.
    void ShowConnectDialog() override {}
    void RunInitDialog() override;

    // The instrument's current memory as it last reported it (0 until it does).
    int CurrentMemory() const { return m_currentMemory; }

private:
    CEdDeviceLink* m_link = nullptr;
    QMetaObject::Connection m_memoryReports;
    int m_currentMemory = 0;
};
