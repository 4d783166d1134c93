#pragma once

#include <cstddef>
#include <cstdint>

// The bytes of the wire format as the instrument names them. The editor has names of its own
// for the same bytes; the two are kept apart on purpose, so that each side is an independent
// reading of the protocol and a slip in one shows up against the other.
namespace qjx1 {

// F0 40 7F function 06 01 command ... F7
inline constexpr std::uint8_t kSysExStart = 0xF0;
inline constexpr std::uint8_t kSysExEnd = 0xF7;
inline constexpr std::uint8_t kManufacturer = 0x40;
inline constexpr std::uint8_t kHeaderFixed2 = 0x7F;
inline constexpr std::uint8_t kHeaderFixed4 = 0x06;
inline constexpr std::uint8_t kHeaderFixed5 = 0x01;

inline constexpr std::size_t kFunctionPosition = 3;
inline constexpr std::size_t kCommandPosition = 6;

namespace function {
inline constexpr std::uint8_t kRequest = 0x00;    // editor asks
inline constexpr std::uint8_t kParameter = 0x10;  // both ways: one setting
inline constexpr std::uint8_t kCurveWrite = 0x22; // editor writes a whole curve
inline constexpr std::uint8_t kDump = 0x23;       // instrument dumps its memories
inline constexpr std::uint8_t kExit = 0x31;       // editor leaves
inline constexpr std::uint8_t kFirmware = 0x70;   // a firmware update stream (update files only)
} // namespace function

namespace request {
inline constexpr std::uint8_t kReportAll = 0x00;
inline constexpr std::uint8_t kIdentify = 0x01;
} // namespace request

namespace leave {
inline constexpr std::uint8_t kEditorLeaves = 0x03;
} // namespace leave

namespace parameter {
inline constexpr std::uint8_t kMemory = 0x30;
inline constexpr std::uint8_t kKeyOffset = 0x31;
inline constexpr std::uint8_t kChannel = 0x32;
inline constexpr std::uint8_t kPedalCC = 0x33;
inline constexpr std::uint8_t kRouting = 0x34;
inline constexpr std::uint8_t kFirmwareVersion = 0x35;
inline constexpr std::uint8_t kCheckSum = 0x36;
inline constexpr std::uint8_t kAutoPowerOff = 0x37;
inline constexpr std::uint8_t kCurvePoint = 0x38;
inline constexpr std::uint8_t kCurveReset = 0x39;
inline constexpr std::uint8_t kCurveName = 0x3A;
} // namespace parameter

// Commands of the curve write and of the dump.
namespace bulk {
inline constexpr std::uint8_t kStart = 0x01;
inline constexpr std::uint8_t kData = 0x02;
inline constexpr std::uint8_t kEnd = 0x7B;
inline constexpr std::uint8_t kFirmwareUpdated = 0x7D;
// The byte after the command in the instrument's dump messages.
inline constexpr std::uint8_t kFromInstrument = 0x00;
} // namespace bulk

// Commands of a firmware update stream:
//   70/01 major minor count-high count-low       the image's version and its number of blocks
//   70/02 index-high index-low data... check     one block; the bytes after the command and the
//                                                check byte add up to 0 modulo 128
//   70/7B                                        end of the image
namespace firmware {
inline constexpr std::uint8_t kBegin = 0x01;
inline constexpr std::uint8_t kBlock = 0x02;
inline constexpr std::uint8_t kEnd = 0x7B;
inline constexpr std::size_t kBlockDataLength = 32;
} // namespace firmware

// The pedal a 10/33 message and the dump's pedal bytes name.
namespace pedal {
inline constexpr std::uint8_t kRight = 0x40;
inline constexpr std::uint8_t kCenter = 0x42;
inline constexpr std::uint8_t kLeft = 0x43;
} // namespace pedal

// A curve point's flag byte: no point at this IN velocity.
inline constexpr std::uint8_t kNoPointFlag = 0x01;

} // namespace qjx1
