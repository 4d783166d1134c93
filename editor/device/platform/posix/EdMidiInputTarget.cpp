/*
 * Keeps a copy of the post record and hands its address, with the two device ids, to
 * tsrInitialize, returning that call's result.
 */
#include "EdMidiInputTarget.h"

struct CEdMidiInputTarget::Impl
{
    tagTESSARINETARGET record;
};

CEdMidiInputTarget::CEdMidiInputTarget(const tagTESSARINETARGET& post) : m_impl(std::make_unique<Impl>(Impl{post})) {}

CEdMidiInputTarget::~CEdMidiInputTarget() = default;

std::int32_t CEdMidiInputTarget::Initialize(std::int32_t inputDeviceId, std::int32_t outputDeviceId) const
{
    return tsrInitialize(&m_impl->record, inputDeviceId, outputDeviceId);
}
