// Home Assistant's stored Broadlink codes: the file its broadlink
// integration keeps the codes it learned in (.storage/broadlink_remote_
// <mac>_codes), one JSON document, the devices and their commands inside
// the store's own wrapper,
//
//   {"version": 1, "minor_version": 1, "key": "broadlink_remote_…_codes",
//    "data": {"television": {"power": "JgBQAAAB…", "volume_up": ["JgB…", "JgB…"]}}}
//
// or the bare {device: {command: packet}} object as users paste it. Each
// command is a key named by the command, its device the origin; its value
// a base64 Broadlink packet (formats/broadlink.h), or a list of them, the
// codes the integration sends in turn: each is read as a key of its own,
// named "volume_up (1 of 2)", so that the list is seen as one.
#pragma once

#include "formats/listed_key.h"

#include <memory>
#include <span>
#include <string_view>

namespace formats::home_assistant {

inline constexpr std::string_view kName = "Home Assistant Broadlink codes";
// The device the writer puts a key in when its list named no remote.
inline constexpr std::string_view kDefaultDevice = "television";

// How sure the first lines are of being such a file: 100 for the store's
// key naming a Broadlink remote's codes, 90 for an object whose first
// string is an infrared packet of the unit's, 0 otherwise.
[[nodiscard]] int Bid(std::span<const std::string_view> firstLines);

// The lines are kept, and read as one document at the end of the file.
[[nodiscard]] std::unique_ptr<FormatReader> MakeReader();

// The store's file: version 1, the keys under their remotes (kDefaultDevice
// for none) in the order each remote first comes, each a packet as
// broadlink::Packet writes it, in base64. A command's name is the key's;
// one with none is named "key N" by its place, and a name a device already
// has is made unique with a number after it. Each key changed or left out
// is said once in changes.
[[nodiscard]] std::unique_ptr<KeyWriter> MakeWriter();

} // namespace formats::home_assistant
