#pragma once

#include "EdInstrumentInfo.h"

#include <QString>

class CEdUpdateState;

// What the about dialog asks of the main frame: the update results and the start-up check
// setting are the frame's; what it shows of the instrument, and the firmware row's update, come
// from the instrument's connection.
class IEdAboutHost
{
public:
    virtual ~IEdAboutHost() = default;

    //! The update results and checks, which outlive the dialog.
    virtual CEdUpdateState& UpdateState() = 0;
    virtual bool GetCheckUpdate() const = 0;
    virtual void SetCheckUpdate(bool check) = 0;
    virtual IEdInstrumentInfo& Instrument() = 0;
};
