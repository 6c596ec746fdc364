#include "formats/lirc.h"

#include "formats/testing/read_keys.h"
#include "formats/testing/writer_fixtures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace formats::lirc {
namespace {

using testing::Describe;

// The keys, described, and each warning in its place as "1 warning: why".
std::vector<std::string> Read(std::string_view conf)
{
    // A new Reader for each config, as what a line means depends on the lines before it: a code
    // needs the remote and the block it stands in.
    Reader reader;
    testing::CollectKeys sink;
    std::size_t number = 0;
    // Lines are cut at the line feed alone, so the carriage return of a CR LF file reaches the
    // reader. Blank lines are passed on and counted too, which keeps the numbers those of the
    // file.
    while (!conf.empty()) {
        const std::size_t end = conf.find('\n');
        reader.Line(conf.substr(0, end), ++number, sink);
        // With no line feed left, end is npos and end + 1 wraps round to 0: nothing would be
        // removed and the loop would not end. Taking the whole size instead finishes a last line
        // that has no line feed.
        conf.remove_prefix(end == std::string_view::npos ? conf.size() : end + 1);
    }
    // Some things are known only at the end of the text, such as a remote still open or a file
    // with no remote at all, and they are reported here.
    reader.Finish(sink);
    std::vector<std::string> read = Describe(sink.keys);
    // beforeKey counts the keys that come before a warning, so the insertions go from the last
    // warning to the first. With warnings before keys 0 and 2, putting in the first one first
    // would shift key 2 to place 3, and the second warning would land one place early. Going
    // backwards also keeps two warnings of the same place in their order.
    for (auto said = sink.warnings.rbegin(); said != sink.warnings.rend(); ++said)
        read.insert(read.begin() + std::ptrdiff_t(said->beforeKey), said->text);
    return read;
}

// A remote of SIRC's timings with the parameters and codes given.
std::string SircRemote(std::string_view name, std::string_view parameters, std::string_view codes)
{
    return "begin remote\n  name " + std::string(name) + "\n" + std::string(parameters)
        + "  header 2400 600\n  one 1200 600\n  zero 600 600\n  gap 45000\n"
          "  begin codes\n"
        + std::string(codes) + "  end codes\nend remote\n";
}

// One config and the entries expected from it. A decoded key reads "line name [remote] bits
// device.subdevice function", a raw one has its frequency in Hz and its durations after the
// remote, and a refused one has the reason.
struct Case
{
    const char *what;
    std::string conf;
    std::vector<std::string> keys;
};

TEST(LircReader, ReadsEveryWayASonyRemoteIsWritten)
{
    // How some inputs come to 0xA90: octal 012 and 0220 are 0xA and 0x90. The 11-bit 0x548 with a
    // ptrail of 600 gets a 0 appended, 0x548 * 2; a ptrail of 1210 appends a 1 and gives 0xA91,
    // whose device bits 10001 are 17. REVERSE turns 0x095 round within 12 bits. The inverted 0x56F
    // is 0xFFF - 0xA90; 0x2B7 inverts to 0x548 over 11 bits, and only then is the ptrail's 0
    // added. Raw durations get the gap only where they end in a pulse: five do, two do not.
    const std::vector<Case> cases {
        // The three bit counts, as LIRC sends them, most significant bit first.
        {"11 bits",
         SircRemote("TV", "  bits 12\n", "    KEY_POWER 0xA90\n"),
         {"9 KEY_POWER [TV] 12 1.0 21"}},
        {"14 bits: function 21, device 48",
         SircRemote("VCR", "  bits 15\n", "    PLAY 0x540C\n"),
         {"9 PLAY [VCR] 15 16.1 21"}},
        {"19 bits: function 21, device 26, subdevice 73",
         SircRemote("DVD", "  bits 20\n", "    EJECT 0xA8B92\n"),
         {"9 EJECT [DVD] 20 26.73 21"}},
        {"decimal codes and upper-case hexadecimal digits",
         SircRemote("TV", "  bits 12\n", "    A 2704\n    B 0XA90\n"),
         {"9 A [TV] 12 1.0 21", "10 B [TV] 12 1.0 21"}},
        {"a leading 0 is octal, as LIRC reads numbers",
         SircRemote("TV", "  bits 8\n  pre_data_bits 4\n  pre_data 012\n",
                    "    A 0220\n    B 09\n"),
         {"11 A [TV] 12 1.0 21",
          "12 B [TV] refused: the code \u201C09\u201D of \u201CB\u201D is not a number"}},
        {"a digit as large as its base, and 64 bits and more",
         SircRemote("TV", "  bits 12\n",
                    "    A 08\n    B 2704a\n    C 0x\n    D 0xA9G\n    E 0xFFFFFFFFFFFFFFFF\n"
                    "    F 0x10000000000000000\n    G 18446744073709551616\n    H 0\n"),
         {"9 A [TV] refused: the code \u201C08\u201D of \u201CA\u201D is not a number",
          "10 B [TV] refused: the code \u201C2704a\u201D of \u201CB\u201D is not a number",
          "11 C [TV] refused: the code \u201C0x\u201D of \u201CC\u201D is not a number",
          "12 D [TV] refused: the code \u201C0xA9G\u201D of \u201CD\u201D is not a number",
          "13 E [TV] refused: the code 0xFFFFFFFFFFFFFFFF of \u201CE\u201D has more than the 12 "
          "bits of its remote",
          "14 F [TV] refused: the code \u201C0x10000000000000000\u201D of \u201CF\u201D is not "
          "a number",
          "15 G [TV] refused: the code \u201C18446744073709551616\u201D of \u201CG\u201D is "
          "not a number",
          "16 H [TV] 12 0.0 0"}},
        // Timings as far from SIRC's as a capture may stray: 30 % of each,
        // and at least 100 µs.
        {"timings at the edge of what is SIRC",
         "begin remote\n name TV\n bits 12\n header 3120 420\n one 1560 780\n"
         " zero 780 420\n begin codes\n  P 0xA90\n end codes\nend remote\n"
         "begin remote\n name TV2\n bits 12\n header 1680 780\n one 840 420\n"
         " zero 420 780\n begin codes\n  P 0xA90\n end codes\nend remote\n",
         {"8 P [TV] 12 1.0 21", "18 P [TV2] 12 1.0 21"}},

        // The same frames split between pre_data, the code and post_data.
        {"pre_data of 4 bits",
         SircRemote("TV", "  bits 8\n  pre_data_bits 4\n  pre_data 0xA\n", "    KEY_POWER 0x90\n"),
         {"11 KEY_POWER [TV] 12 1.0 21"}},
        {"bits 7 and 13 post_data_bits: a 20-bit device in post_data",
         SircRemote("DVD", "  bits 7\n  post_data_bits 13\n  post_data 0xB92\n",
                    "    EJECT 0x54\n"),
         {"11 EJECT [DVD] 20 26.73 21"}},

        // The last bit (a 0 of 600 µs, or a 1 of 1200) as the ptrail pulse.
        {"10 bits and ptrail 600",
         SircRemote("TV", "  bits 11\n  ptrail 600\n", "    P 0x548\n"),
         {"10 P [TV] 12 1.0 21"}},
        {"10 bits and ptrail 1200: the last bit a 1",
         SircRemote("TV", "  bits 11\n  ptrail 1210\n", "    P 0x548\n"),
         {"10 P [TV] 12 17.0 21"}},
        {"13 bits and ptrail",
         SircRemote("VCR", "  bits 14\n  ptrail 590\n", "    P 0x2A06\n"),
         {"10 P [VCR] 15 16.1 21"}},
        {"18 bits and ptrail",
         SircRemote("DVD", "  bits 19\n  ptrail 620\n", "    P 0x545C9\n"),
         {"10 P [DVD] 20 26.73 21"}},

        // REVERSE: each field least significant bit first, within its width.
        {"REVERSE",
         SircRemote("TV", "  bits 12\n  flags SPACE_ENC|REVERSE\n", "    P 0x095\n"),
         {"10 P [TV] 12 1.0 21"}},
        {"REVERSE of function and post_data each",
         SircRemote("TV",
                    "  bits 7\n  flags REVERSE | CONST_LENGTH\n  post_data_bits 5\n"
                    "  post_data 0x1\n",
                    "    P 0x15\n"),
         {"12 P [TV] 12 1.0 21"}},

        // A capture whose one is shorter than its zero: its bits inverted.
        {"inverted capture",
         "begin remote\n name TV\n bits 12\n header 2450 550\n one 620 580\n zero 1230 580\n"
         " begin codes\n  P 0x56F\n end codes\nend remote\n",
         {"8 P [TV] 12 1.0 21"}},
        {"inverted capture, 11 bits and ptrail: the trail is a pulse, not inverted",
         "begin remote\n name TV\n bits 11\n ptrail 600\n header 2400 600\n one 600 600\n"
         " zero 1200 600\n begin codes\n  P 0x2B7\n end codes\nend remote\n",
         {"9 P [TV] 12 1.0 21"}},

        // A code of several values sends them one after the other.
        {"the same value three times is one key",
         SircRemote("TV", "  bits 12\n", "    P 0xA90 0xA90 0xA90\n"),
         {"9 P [TV] 12 1.0 21"}},
        {"different values are a key each",
         SircRemote("TV", "  bits 12\n", "    P 0xA90 0x010\n"),
         {"9 P (1 of 2) [TV] 12 1.0 21", "9 P (2 of 2) [TV] 12 1.0 0"}},

        // Captured durations go on to the timing decoder as they are.
        {"raw codes, the gap added after the last pulse",
         "begin remote\n name Learned\n flags RAW_CODES\n frequency 40000\n gap 25000\n"
         " begin raw_codes\n  name KEY_1\n   2400 600 1200\n   600 600\n"
         "  name KEY_2\n   2400 600\n end raw_codes\nend remote\n",
         {"7 KEY_1 [Learned] 40000 Hz 2400 600 1200 600 600 25000",
          "10 KEY_2 [Learned] 40000 Hz 2400 600"}},
        {"raw codes with no frequency",
         "begin remote\n name Learned\n flags RAW_CODES\n begin raw_codes\n name K\n"
         " 2400 600 600\n end raw_codes\nend remote\n",
         {"5 K [Learned] 0 Hz 2400 600 600"}},
    };
    // EXPECT rather than ASSERT lets the remaining cases run after a failure, and the message
    // names the case and prints its config.
    for (const Case &c : cases)
        EXPECT_EQ(Read(c.conf), c.keys) << c.what << "\n" << c.conf;
}

// Keywords match in any case, but names are kept as written: Key_Mute stays Key_Mute. A comment
// may follow a value after a tab or a space, and the carriage return must not become part of the
// last word of a line.
TEST(LircReader, TakesKeywordsInAnyCaseCommentsAndCrLf)
{
    const std::string conf = "#\r\n"
                             "# this config file was automatically generated\r\n"
                             "\r\n"
                             "BEGIN REMOTE\r\n"
                             "  Name  Sony_RM\t# the remote's model\r\n"
                             "  BITS  12\r\n"
                             "  Flags space_enc|const_length\r\n"
                             "  HEADER 2400 600\r\n"
                             "  One 1200 600\r\n"
                             "  ZERO 600 600\r\n"
                             "    # a comment that does not start the line\r\n"
                             "  Begin Codes\r\n"
                             "    KEY_POWER 0xA90 # power\r\n"
                             "    Key_Mute  0x290\r\n"
                             "  END CODES\r\n"
                             "End Remote\r\n";
    EXPECT_EQ(Read(conf),
              (std::vector<std::string> {"13 KEY_POWER [Sony_RM] 12 1.0 21",
                                         "14 Key_Mute [Sony_RM] 12 1.0 20"}));
}

// Names and timings are set against each other: a remote with a Sony name has NEC's lead-in and is
// refused, while AnyName has SIRC's timings and is read.
TEST(LircReader, DecidesEachRemoteFromItsOwnTimingsNotItsName)
{
    const std::string conf = SircRemote("TV", "  bits 12\n", "    KEY_POWER 0xA90\n")
        + "begin remote\n  name Sony_RM-Y180\n  bits 16\n  flags SPACE_ENC|CONST_LENGTH\n"
          "  header 9000 4500\n  one 560 1690\n  zero 560 560\n  ptrail 560\n"
          "  pre_data_bits 16\n  pre_data 0x20DF\n"
          "  begin codes\n    KEY_POWER 0x10EF\n    KEY_MUTE 0x906F\n  end codes\nend remote\n"
        + "begin remote\n  name Philips\n  bits 13\n  flags RC5|CONST_LENGTH\n"
          "  one 889 889\n  zero 889 889\n"
          "  begin codes\n    KEY_POWER 0x100C\n  end codes\nend remote\n"
        + "begin remote\n  name Odd\n  bits 12\n  header 3000 1000\n  one 1200 600\n"
          "  zero 600 600\n  begin codes\n    KEY 0xA90\n  end codes\nend remote\n"
        + "begin remote\n  name PulseDistance\n  bits 12\n  header 2400 600\n  one 600 1200\n"
          "  zero 600 600\n  begin codes\n    KEY 0xA90\n  end codes\nend remote\n"
        + "begin remote\n  name NoHeader\n  bits 12\n  one 1200 600\n  zero 600 600\n"
          "  begin codes\n    KEY 0xA90\n  end codes\nend remote\n"
        + SircRemote("AnyName", "  bits 20\n", "    EJECT 0xA8B92\n");
    // A remote that is not SIRC gives one entry at its "begin remote" line, however many codes it
    // has: the NEC one has two. The reason is the first check of FrameOf that fails. Philips has
    // no header either, but its flags are looked at first; the NEC remote's 32 bits go unmentioned
    // because its header fails before bits are counted. Odd's 3000 is within 30 % of 2400, but its
    // 1000 is above the 780 allowed for 600.
    EXPECT_EQ(Read(conf),
              (std::vector<std::string> {
                  "9 KEY_POWER [TV] 12 1.0 21",
                  "12 Sony_RM-Y180 [Sony_RM-Y180] refused: the remote \u201CSony_RM-Y180\u201D is "
                  "not SIRC: header 9000 4500 is NEC's lead-in, not SIRC's 2400 600",
                  "27 Philips [Philips] refused: the remote \u201CPhilips\u201D is not SIRC: its "
                  "flags say RC5, a code other than SIRC's pulse widths",
                  "37 Odd [Odd] refused: the remote \u201COdd\u201D is not SIRC: header 3000 1000 "
                  "is not SIRC's 2400 600",
                  "47 PulseDistance [PulseDistance] refused: the remote \u201CPulseDistance\u201D "
                  "is not SIRC: one 600 1200 and zero 600 600 are not SIRC's 1200 600 and 600 "
                  "600",
                  "57 NoHeader [NoHeader] refused: the remote \u201CNoHeader\u201D is not SIRC: "
                  "it has no header, and a SIRC frame starts with a 2400 600 lead-in",
                  "74 EJECT [AnyName] 20 26.73 21",
              }));
}

TEST(LircReader, RefusesFramesOfOtherLengths)
{
    // Each config breaks one rule and keeps the others, so that the check meant is the one
    // reached. The pre_data case has 4 + 8 bits, a valid 12, and fails only because 0x1A is above
    // 15, the largest value of 4 bits. The timings are 1 µs outside the accepted ranges: 3121
    // after 3120, 1561 after 1560 and 419 below 420. A ptrail of 300 is below 420, so it is
    // neither bit.
    const std::vector<Case> cases {
        {"13 bits",
         SircRemote("R", "  bits 13\n", "    K 0x1\n"),
         {"1 R [R] refused: the remote \u201CR\u201D is not SIRC: its codes have 13 bits, and a "
          "SIRC frame has 12, 15 or 20"}},
        {"12 bits and a ptrail pulse",
         SircRemote("R", "  bits 12\n  ptrail 600\n", "    K 0x1\n"),
         {"1 R [R] refused: the remote \u201CR\u201D is not SIRC: its codes have 12 bits and a "
          "ptrail pulse, 13 in all, and a SIRC frame has 12, 15 or 20"}},
        {"a ptrail that is no bit",
         SircRemote("R", "  bits 11\n  ptrail 300\n", "    K 0x1\n"),
         {"1 R [R] refused: the remote \u201CR\u201D is not SIRC: its ptrail 300 is not a SIRC "
          "bit's pulse (600 or 1200)"}},
        {"pre_data wider than its bits",
         SircRemote("R", "  bits 8\n  pre_data_bits 4\n  pre_data 0x1A\n", "    K 0x1\n"),
         {"1 R [R] refused: the remote \u201CR\u201D is not SIRC: its pre_data 0x1A is wider than "
          "its 4 pre_data_bits"}},
        {"a header just past the edge of SIRC's",
         "begin remote\n name R\n bits 12\n header 3121 600\n one 1200 600\n"
         " zero 600 600\n begin codes\n  K 0x1\n end codes\nend remote\n",
         {"1 R [R] refused: the remote \u201CR\u201D is not SIRC: header 3121 600 is not SIRC's "
          "2400 600"}},
        {"a one just past the edge of SIRC's",
         "begin remote\n name R\n bits 12\n header 2400 600\n one 1561 600\n"
         " zero 600 600\n begin codes\n  K 0x1\n end codes\nend remote\n",
         {"1 R [R] refused: the remote \u201CR\u201D is not SIRC: one 1561 600 and zero 600 600 "
          "are not SIRC's 1200 600 and 600 600"}},
        {"a zero's off time just short of SIRC's",
         "begin remote\n name R\n bits 12\n header 2400 600\n one 1200 600\n"
         " zero 600 419\n begin codes\n  K 0x1\n end codes\nend remote\n",
         {"1 R [R] refused: the remote \u201CR\u201D is not SIRC: one 1200 600 and zero 600 419 "
          "are not SIRC's 1200 600 and 600 600"}},
        {"no bits",
         SircRemote("R", "", "    K 0x1\n"),
         {"1 R [R] refused: the remote \u201CR\u201D is not SIRC: it gives no bits"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Read(c.conf), c.keys) << c.what;
}

// A bad line costs no more than its key or its remote, and reading goes on with the next. The
// numbers at the ends of the lines are those the expected entries use, so they have to move with
// any line added or removed.
TEST(LircReader, GoesOnPastWhatItCannotRead)
{
    const std::string conf = "stray words\n" // 1
                             "begin remote\n" // 2
                             "  bits twelve\n" // 3
                             "  header 2400 600\n"
                             "  one 1200\n" // 5
                             "  begin codes\n"
                             "    K 0xA90\n"
                             "  end codes\n"
                             "end remote\n"
                             "begin remote\n" // 10
                             "  name TV\n"
                             "  bits 12\n"
                             "  header 2400 600\n"
                             "  one 1200 600\n"
                             "  zero 600 600\n" // 15
                             "  begin codes\n"
                             "    BAD 0xZZ\n"
                             "    WIDE 0x1A90\n"
                             "    EMPTY\n"
                             "    begin codes\n" // 20
                             "    GOOD 0xA90\n"
                             "end remote\n" // no end codes
                             "begin remote\n"
                             "  name Learned\n"
                             "  begin raw_codes\n" // 25
                             "    600 600\n"
                             "    name K1\n"
                             "    2400 x\n"
                             "    name K2\n"
                             "    2400 600 600\n" // 30
                             "  end raw_codes\n"
                             "begin remote\n" // no end remote
                             "  name Last\n"
                             "  bits 12\n"
                             "  header 2400 600\n" // 35
                             "  one 1200 600\n"
                             "  zero 600 600\n"
                             "  begin codes\n"
                             "    K 0xA90\n";
    EXPECT_EQ(
        Read(conf),
        (std::vector<std::string> {
            "1 warning: \u201Cstray words\u201D stands outside every \u201Cbegin remote\u201D "
            "\u2026 \u201Cend remote\u201D block, and is passed over",
            "2  refused: the remote of line 2 is not read: on line 3, its bits "
            "\u201Ctwelve\u201D is not a number",
            "17 BAD [TV] refused: the code \u201C0xZZ\u201D of \u201CBAD\u201D is not a "
            "number",
            "18 WIDE [TV] refused: the code 0x1A90 of \u201CWIDE\u201D has more than the 12 "
            "bits of its remote",
            "19 EMPTY [TV] refused: the key \u201CEMPTY\u201D has no code",
            "20  [TV] refused: \u201Cbegin codes\u201D does not belong here",
            "21 GOOD [TV] 12 1.0 21",
            "22  [TV] refused: the codes of \u201CTV\u201D have no \u201Cend codes\u201D "
            "before \u201Cend remote\u201D",
            "26  [Learned] refused: durations with no \u201Cname\u201D line before them",
            "27 K1 [Learned] refused: the duration \u201Cx\u201D of \u201CK1\u201D is not a "
            "number of \u00B5s",
            "29 K2 [Learned] 0 Hz 2400 600 600",
            "23 Learned [Learned] refused: the remote \u201CLearned\u201D has no \u201Cend "
            "remote\u201D before the next \u201Cbegin remote\u201D, on line 32",
            "39 K [Last] 12 1.0 21",
            "32 Last [Last] refused: the remote \u201CLast\u201D has no \u201Cend "
            "remote\u201D: the file ends inside it",
        }));
    // An include is said, and read past; stray text and no remote is no list.
    EXPECT_EQ(Read("include \"common.conf\"\n" + SircRemote("TV", "  bits 12\n", "K 0xA90\n")),
              (std::vector<std::string> {
                  "1 warning: \u201Cinclude \"common.conf\"\u201D names another file, which is "
                  "not read with this one: read that file too",
                  "10 K [TV] 12 1.0 21"}));
    // One line gives two entries: the warning about the line itself, and a refusal for the whole
    // text, which holds no remote.
    EXPECT_EQ(Read("Sony RM-Y168\n"),
              (std::vector<std::string> {
                  "1 warning: \u201CSony RM-Y168\u201D stands outside every \u201Cbegin "
                  "remote\u201D \u2026 \u201Cend remote\u201D block, and is passed over",
                  "1  refused: the file has no \u201Cbegin remote\u201D block: it holds no remote "
                  "to read"}));
}

// The limit counts durations over all the lines of a key: 5000 lines of two are 10000, well past
// 4096. The key gives one refusal, not one for each further line, and the next key is read as
// usual.
TEST(LircReader, HoldsNoMoreThanABoundedRawCode)
{
    std::string conf = "begin remote\n name R\n begin raw_codes\n name LONG\n";
    for (int i = 0; i < 5000; ++i)
        conf += " 600 600\n";
    conf += " name SHORT\n 2400 600 600\n end raw_codes\nend remote\n";
    const auto keys = Read(conf);
    // ASSERT stops the test here on a wrong count, as the checks below index the list.
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0],
              "4 LONG [R] refused: the key \u201CLONG\u201D has more than 4096 durations, "
              "which no SIRC key needs");
    EXPECT_EQ(keys[1], "5005 SHORT [R] 0 Hz 2400 600 600");
}

// The same limit when all the values stand on one line, for durations and for the codes of a key.
// In both, the key after the long one must still be read.
TEST(LircReader, HoldsNoMoreThanABoundedLineOfDurationsOrCodes)
{
    std::string values;
    for (int i = 0; i < 5000; ++i)
        values += " 600";
    std::string conf = "begin remote\n name R\n begin raw_codes\n name LONG\n" + values
        + "\n name SHORT\n 2400 600 600\n end raw_codes\nend remote\n";
    EXPECT_EQ(Read(conf),
              (std::vector<std::string> {
                  "4 LONG [R] refused: the key \u201CLONG\u201D has more than 4096 "
                  "durations, which no SIRC key needs",
                  "6 SHORT [R] 0 Hz 2400 600 600"}));
    // 600 is a valid code of 12 bits, being below 4096, so the number of codes is the only reason
    // left to refuse KEY_MANY.
    EXPECT_EQ(Read(SircRemote("R", "  bits 12\n", "KEY_MANY" + values + "\nKEY_POWER 0xA90\n")),
              (std::vector<std::string> {"9 KEY_MANY [R] refused: the key \u201CKEY_MANY\u201D "
                                         "has more than 4097 codes, which no key sends",
                                         "10 KEY_POWER [R] 12 1.0 21"}));
}

// A "begin remote" among the lines gives 100, even after comments, stray text or an include, and
// in any case or spacing. The generated-file comments of LIRC alone give 50, and other comments,
// or a "begin codes" with no remote, give 0.
TEST(LircBid, KnowsALircdConfByItsFirstLines)
{
    using Lines = std::vector<std::string_view>;
    // The literal with the byte order mark is split in two because a hexadecimal escape takes
    // every hexadecimal digit after it: joined up, the b and e of "begin" would become part of
    // \xBF.
    const struct
    {
        Lines lines;
        int bid;
    } cases[] = {
        {{"begin remote", "  name TV"}, 100},
        {{"#", "# comments first", "", "  Begin  Remote  "}, 100},
        // lirc-remotes' Sony RM-Y168 starts with a line of text, then comments.
        {{"Sony RM-Y168", "#", "# brand: Sony", "", "begin remote"}, 100},
        {{"include \"common.lircd.conf\"", "", "begin remote", "  name TV"}, 100},
        {{"\xEF\xBB\xBF"
          "begin remote"},
         100},
        {{"# this config file was automatically generated", "# using lirc-0.9.0"}, 50},
        {{"# a comment", "# and another"}, 0},
        {{"Filetype: IR signals file", "Version: 1"}, 0},
        {{"01010000001500000003"}, 0},
        {{"begin codes"}, 0},
        {{}, 0},
    };
    // back() on an empty vector is undefined, and the last case has no lines, so the message tests
    // for that first.
    for (const auto &c : cases)
        EXPECT_EQ(Bid(c.lines), c.bid) << (c.lines.empty() ? "" : c.lines.back());
}

TEST(LircWriter, WritesEachCodeAsLircSendsIt)
{
    // The fields of a key are bits, device, subdevice, function. Here the frame is 21 + 1 * 128 =
    // 0x095, and turned round within 12 bits it is 0xA90, the same pair of numbers as in the
    // reader's REVERSE case.
    EXPECT_EQ(CodeOf({12, 1, 0, 21}), 0xA90u);
    // KeyFromFrame takes the 15-bit frame's device whole, as 48, and not as the 16 and 1 a key
    // holds.
    EXPECT_EQ(CodeOf(conversion::KeyFromFrame(15, 48, 0, 21)), 0x540Cu);
    EXPECT_EQ(CodeOf({20, 26, 73, 21}), 0xA8B92u);
}

TEST(LircWriter, WritesTheGoldenFile)
{
    std::vector<NamedKey> keys {
        {"KEY_POWER", {12, 1, 0, 21}},
        {"Vol Up", {12, 1, 0, 18}},
        {"Play", conversion::KeyFromFrame(15, 48, 0, 21)},
        {"key_power", {12, 1, 0, 47}},
        {"Eject", {20, 26, 73, 21}},
        {"end", {20, 0, 255, 127}},
        {"Too wide", {12, 32, 0, 1}},
        {"", {15, 0, 0, 0}},
    };
    // Each change of a key comes with the place the key was given with; the
    // device's name has none.
    for (std::size_t i = 0; i < keys.size(); ++i)
        keys[i].place = 10 * (i + 1);
    const WriteResult written = Write(keys, {"Sony TV"});
    EXPECT_EQ(written.places, (std::vector<std::uint64_t> {0, 70, 20, 40, 80, 60}));
    const std::string golden = testing::ReadFile(FORMATS_TESTDATA "/sony.lircd.conf");
    EXPECT_EQ(written.text, golden);
    Reader reader;
    EXPECT_EQ(Describe(testing::ReadKeys(reader, golden)),
              (std::vector<std::string> {
                  "17 KEY_POWER [Sony_TV_12] 12 1.0 21", "18 Vol_Up [Sony_TV_12] 12 1.0 18",
                  "19 key_power_2 [Sony_TV_12] 12 1.0 47", "40 Play [Sony_TV_15] 15 16.1 21",
                  "41 KEY [Sony_TV_15] 15 0.0 0", "62 Eject [Sony_TV_20] 20 26.73 21",
                  "63 end_ [Sony_TV_20] 20 0.255 127"}));
    EXPECT_EQ(written.changes,
              (std::vector<std::string> {
                  "The device name \u201CSony TV\u201D is written \u201CSony_TV\u201D: a LIRC name "
                  "is one word of printable characters.",
                  "The key \u201CToo wide\u201D is left out: its fields do not fit a SIRC frame "
                  "of 12 bits.",
                  "The key \u201CVol Up\u201D of Sony_TV_12 is written \u201CVol_Up\u201D: a LIRC "
                  "name is one word of printable characters, not \u201Cbegin\u201D or "
                  "\u201Cend\u201D.",
                  "The key \u201Ckey_power\u201D of Sony_TV_12 is written \u201Ckey_power_2\u201D: "
                  "the names of a LIRC remote are unique.",
                  "The key \u201C\u201D of Sony_TV_15 is written \u201CKEY\u201D: a LIRC name is "
                  "one word of printable characters, not \u201Cbegin\u201D or \u201Cend\u201D.",
                  "The key \u201Cend\u201D of Sony_TV_20 is written \u201Cend_\u201D: a LIRC name "
                  "is one word of printable characters, not \u201Cbegin\u201D or \u201Cend\u201D.",
              }));
}

// The remotes of the list are kept: a lircd.conf of AMP, TV and VCR is
// written as those three, each key in its own, read back so.
TEST(LircWriter, KeepsTheRemotesOfTheList)
{
    // Names have to be unique only within one remote, so both Power keys keep theirs. Mute comes
    // after TV's key in the list but has to be written in AMP's remote.
    const std::vector<NamedKey> keys {
        {"Power", {12, 1, 0, 21}, "AMP"},
        {"Power", {12, 1, 0, 21}, "TV"},
        {"Mute", {12, 1, 0, 20}, "AMP"},
        {"Menu", {15, 16, 1, 21}, "AMP"}, // a second bit count: a second remote
        {"Eject", {20, 26, 73, 21}, "VCR deck"},
        {"Guide", {12, 1, 0, 96}}, // a key of no remote
    };
    const WriteResult written = Write(keys);
    Reader reader;
    // Remotes follow the order in which the list first names them. AMP has keys of 12 and 15 bits
    // and becomes AMP_12 and AMP_15, while TV has one bit count and keeps its bare name. The key
    // of no remote goes under Sony_12.
    EXPECT_EQ(Describe(testing::ReadKeys(reader, written.text)),
              (std::vector<std::string> {
                  "17 Power [AMP_12] 12 1.0 21", "18 Mute [AMP_12] 12 1.0 20",
                  "39 Menu [AMP_15] 15 16.1 21", "60 Power [TV] 12 1.0 21",
                  "81 Eject [VCR_deck] 20 26.73 21", "102 Guide [Sony_12] 12 1.0 96"}));
    // Splitting AMP in two and naming the remote of Guide are not reported as changes; only the
    // respelled name is.
    EXPECT_EQ(written.changes,
              (std::vector<std::string> {
                  "The remote \u201CVCR deck\u201D is written \u201CVCR_deck\u201D: a LIRC "
                  "name is one word of printable characters."}));
}

// Each code starts in the same column, whatever script its key's name is
// in: the name's columns are counted, not its bytes.
TEST(LircWriter, LinesUpTheCodesAfterNamesOfEveryScript)
{
    const struct
    {
        const char *name;
        std::size_t columns;
    } cases[] = {
        {"Power", 5},      {"Caf\u00E9", 4},    {"Lautst\u00E4rke_\u00FCber", 15},
        {"Cafe\u0301", 4}, {"\u97F3\u91CF", 4}, {"A_name_of_thirty_columns_long", 29},
    };
    std::vector<NamedKey> keys;
    for (const auto &c : cases)
        keys.push_back({c.name, {12, 1, 0, 21}});
    const std::string text = Write(keys, {""}).text;
    for (const auto &c : cases) {
        const std::string name = c.name;
        const std::string line
            = "    " + name + std::string(c.columns < 24 ? 24 - c.columns : 1, ' ') + "0xA90\n";
        EXPECT_NE(text.find(line), std::string::npos) << name << " in\n" << text;
    }
}

// The fixture's keys need names and fields the writer can use unchanged, as the test expects no
// changes and compares names exactly.
TEST(LircWriter, WritesWhatItsReaderReadsBackTheSame)
{
    const std::vector<NamedKey> keys = testing::RoundTripKeys();
    const WriteResult written = Write(keys, {""});
    EXPECT_TRUE(written.changes.empty());

    Reader reader;
    const auto read = testing::ReadKeys(reader, written.text);
    // The writer groups the keys by their bit count.
    std::vector<NamedKey> expected;
    // Puts the keys in the order the writer gives them: by bit count, and within a count as they
    // were listed. Without this the comparison by index would fail on a list that mixes counts.
    for (int bits : {12, 15, 20})
        for (const NamedKey &key : keys)
            if (key.key.bits == bits)
                expected.push_back(key);
    ASSERT_EQ(read.size(), expected.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        // ASSERT, because the key compared below means something only in an entry that was decoded
        // to numbers; for a refused or raw entry the test stops here and prints it.
        ASSERT_EQ(read[i].kind, ListedKey::Kind::Numbers) << Describe(read[i]);
        EXPECT_EQ(read[i].name, expected[i].name);
        EXPECT_EQ(read[i].origin, "Sony_" + std::to_string(expected[i].key.bits));
        EXPECT_EQ(read[i].key, expected[i].key) << Describe(read[i]);
        // Compares the code line made from each key as well as the key. The second argument is the
        // same on both sides, so a difference can come only from the keys.
        EXPECT_EQ(conversion::CodeLine(read[i].key, "00000003"),
                  conversion::CodeLine(expected[i].key, "00000003"));
    }
}

} // namespace
} // namespace formats::lirc
