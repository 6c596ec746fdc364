// SmartIR code files: one JSON document a device, which says the controller
// that sends its codes and how they are written,
//
//   {"manufacturer": "Sony", "supportedModels": ["KDL-40W4500"],
//    "supportedController": "Broadlink", "commandsEncoding": "Base64",
//    "commands": {"off": "JgBQAAAB…", "sources": {"HDMI 1": "JgB…"}}}
//
// Each command is a key named by it; a climate file's nested objects
// ("cool" → "auto" → "24") are one key named by the path, "cool/auto/24".
// The codes read: Broadlink packets in base64 or hex (formats/broadlink.h),
// Pronto texts, ESPHome's raw codes (a list of signed µs, + on, − off, or
// as real files hold it the list's JSON text in a string, "[2400, -600,
// ...]", which SmartIR parses), and for an MQTT controller Tasmota's IRsend
// payloads ({"Protocol": "SONY", "Bits": 12, "Data": "0xA90"}, the
// MSB-first value), or the console's command that sends one, "irsend
// {...}", which SmartIR publishes as it is. A list of codes is a
// sequence sent in turn: each is a key of its own, named by its place
// ("input (1 of 2)").
#pragma once

#include "formats/listed_key.h"

#include <memory>
#include <span>
#include <string_view>

namespace formats::smartir {

inline constexpr std::string_view kName = "SmartIR code files";

// 100 when the first lines name a SmartIR file's controller or encoding, 90
// when they name only its supported models, 0 otherwise.
[[nodiscard]] int Bid(std::span<const std::string_view> firstLines);

// The lines are kept, and read as one document at the end of the file.
[[nodiscard]] std::unique_ptr<FormatReader> MakeReader();

// A media player's code file for a Broadlink controller, Base64: every key
// a command under its own name (made unique as home_assistant's writer
// does), a name "sources/HDMI 1" the member "HDMI 1" of the object
// "sources", and the remotes the keys came from as its supported models.
[[nodiscard]] std::unique_ptr<KeyWriter> MakeWriter();

} // namespace formats::smartir
