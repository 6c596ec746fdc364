// The names a format goes by on the command line (--from, --to), written
// once for the formats that are both read and written, so that a file
// written as one is read back under the same name.
#pragma once

#include <string_view>

namespace formats::format_names {

inline constexpr std::string_view kPronto = "pronto";
inline constexpr std::string_view kCsv = "csv";
inline constexpr std::string_view kFlipper = "flipper";
inline constexpr std::string_view kLirc = "lirc";
inline constexpr std::string_view kSendir = "sendir";
inline constexpr std::string_view kBroadlink = "broadlink";
inline constexpr std::string_view kHomeAssistant = "home-assistant";
inline constexpr std::string_view kSmartir = "smartir";
inline constexpr std::string_view kCodes = "codes";
inline constexpr std::string_view kTable = "table";
inline constexpr std::string_view kIrCtl = "ir-ctl";
inline constexpr std::string_view kKeymap = "keymap";
inline constexpr std::string_view kMode2 = "mode2";
inline constexpr std::string_view kTasmota = "tasmota";
inline constexpr std::string_view kEsphome = "esphome";

// The titles a format has both as an input (a file dialog's file types
// when opening) and as an output (when saving).
inline constexpr std::string_view kCsvTitle = "IR database CSV";
inline constexpr std::string_view kLircTitle = "LIRC remote definitions";
inline constexpr std::string_view kSendirTitle = "Global Cach\xC3\xA9 sendir lines";
inline constexpr std::string_view kHomeAssistantTitle = "Home Assistant Broadlink codes";

} // namespace formats::format_names
