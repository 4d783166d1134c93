#pragma once

// What the connection and synchronisation dialogs ask of the device link.
class IEdSyncHost
{
public:
    virtual ~IEdSyncHost() = default;
    virtual bool SendSyncRequest() = 0;
    // Ready, and every block of the dump arrived with nothing lost on the way: only then is
    // the synchronisation "Complete".
    virtual bool IsSynchronised() const = 0;
    virtual int GetSyncState() const = 0;
    // False once the instrument went away: the synchronisation has failed.
    virtual bool IsConnected() const = 0;
    virtual void ResetSyncState() = 0;
};

class IEdConnectHost
{
public:
    virtual ~IEdConnectHost() = default;
    virtual void EnterDemoMode() = 0;
};
