#include "formats/notations.h"

#include "conversion/hex.h"
#include "conversion/pc_code.h"
#include "conversion/sirc_frame.h"
#include "conversion/sirc_value.h"
#include "formats/flipper.h"
#include "formats/irdb_csv.h"
#include "formats/lirc_frame.h"
#include "formats/one_line_name.h"
#include "formats/writer_notes.h"

namespace formats::notations {

namespace {

std::string HexNumber(std::uint64_t value)
{
    std::string text = "0x";
    conversion::AppendHex(value, 1, text);
    return text;
}

} // namespace

Lines Notations(const conversion::SircKey &key)
{
    using conversion::FrameDevice;
    Lines lines;

    std::string &sony = lines[Sony];
    sony = irdb_csv::ProtocolName(key.bits);
    sony += ' ' + std::to_string(FrameDevice(key));
    if (conversion::sirc::HasSubdevice(key.bits))
        sony += '/' + std::to_string(key.second);
    sony += '/' + std::to_string(key.function);

    lines[Window] = conversion::KeyName(key);
    if (conversion::sirc::DeviceWidth(key.bits) > conversion::sirc::kCodeDeviceWidth)
        lines[WholeDevice] = std::to_string(FrameDevice(key));

    const flipper::ParsedSignal parsed = flipper::ParsedSignalOf(key);
    // The address is the frame's bits after the function, the Flipper's
    // SIRC20 address among them.
    if (conversion::sirc::HasSubdevice(key.bits))
        lines[Address] = HexNumber(parsed.address);
    lines[FlipperProtocol] = parsed.protocol;
    flipper::AppendFourBytes(parsed.address, lines[FlipperAddress]);
    flipper::AppendFourBytes(parsed.command, lines[FlipperCommand]);

    lines[MsbFirst]
        = HexNumber(conversion::MsbFirstValue(key)) + ", " + std::to_string(key.bits) + " bits";
    lines[Lirc] = lirc::Hex(lirc::CodeOf(key));
    lines[Linux]
        = "sony" + std::to_string(key.bits) + ":" + HexNumber(conversion::LinuxScancode(key));

    for (std::size_t model = 0; model < conversion::kRemoteModels.size(); ++model)
        conversion::AppendCodeLine(key, conversion::kRemoteModels[model].suffix,
                                   lines[Nx7000Code + model]);
    return lines;
}

std::string Header()
{
    std::string header = "name";
    for (std::size_t line = 0; line < kCaptions.size(); ++line) {
        header += '\t';
        header += line == Window ? kTableCaptionOfWindow : kCaptions[line];
    }
    return header + '\n';
}

void WriteRow(const NamedKey &key, WriteResult &out)
{
    // A tab left in the name would shift every column after it, so OneLineName is asked for first.
    const std::optional<std::string> name = WrittenName(
        key, OneLineName, "a name here is one line, with no blanks around it", out.changes);
    if (!name)
        return;
    out.text += *name;
    // An empty notation still gets its tab, so the columns after it stay in place.
    for (const std::string &line : Notations(key.key)) {
        out.text += '\t';
        out.text += line;
    }
    out.text += '\n';
}

} // namespace formats::notations
