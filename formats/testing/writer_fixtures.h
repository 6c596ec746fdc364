// For the writers' tests: keys for their round trips, every bit count at
// the edges of its fields, then a seeded random sample, each named "KEY_n"
// (a name every format holds as it is) or with another prefix where a test
// needs names of another form; and the bytes of a golden file.
#pragma once

#include "formats/listed_key.h"

#include <array>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace formats::testing {

inline std::vector<NamedKey> RoundTripKeys(const std::string &prefix = "KEY_")
{
    std::vector<NamedKey> keys;
    const auto add
        = [&keys, &prefix](int bits, unsigned device, unsigned subdevice, unsigned function) {
              keys.push_back({prefix + std::to_string(keys.size()),
                              conversion::KeyFromFrame(bits, device, subdevice, function)});
          };
    for (unsigned function : {0u, 1u, 64u, 126u, 127u}) {
        for (unsigned device : {0u, 1u, 16u, 30u, 31u})
            add(12, device, 0, function);
        for (unsigned device : {0u, 1u, 31u, 32u, 128u, 224u, 255u})
            add(15, device, 0, function);
        for (unsigned device : {0u, 1u, 31u})
            for (unsigned subdevice : {0u, 1u, 128u, 254u, 255u})
                add(20, device, subdevice, function);
    }
    // The engine's raw output, rather than a distribution, gives the same
    // keys with every standard library.
    std::mt19937 random(18);
    for (int i = 0; i < 300; ++i) {
        const int bits = std::array {12, 15, 20}[random() % 3];
        add(bits, random() % (bits == 15 ? 256 : 32), random() % 256, random() % 128);
    }
    return keys;
}

// Keys of all three bit counts at the ends of every field, the 15-bit ones
// with the device's high bits in second, and a seeded random sample between
// them, named "Key 1", "Key 2" ...
inline std::vector<NamedKey> FieldEdgeKeys()
{
    using conversion::SircKey;
    std::vector<SircKey> sirc;
    for (unsigned function : {0u, 1u, 64u, 126u, 127u})
        for (unsigned device : {0u, 1u, 16u, 30u, 31u}) {
            sirc.push_back({12, device, 0, function});
            for (unsigned second : {0u, 1u, 4u, 7u})
                sirc.push_back({15, device, second, function});
            for (unsigned second : {0u, 1u, 128u, 254u, 255u})
                sirc.push_back({20, device, second, function});
        }
    std::mt19937 random(20261222);
    for (int i = 0; i < 600; ++i) {
        const int bits = std::array {12, 15, 20}[i % 3];
        const unsigned second = bits == 12 ? 0 : random() % (bits == 15 ? 8 : 256);
        sirc.push_back({bits, unsigned(random() % 32), second, unsigned(random() % 128)});
    }
    std::vector<NamedKey> keys;
    for (const SircKey &key : sirc)
        keys.push_back({"Key " + std::to_string(keys.size() + 1), key});
    return keys;
}

// A golden file's bytes, as they are.
inline std::string ReadFile(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace formats::testing
