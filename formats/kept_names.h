// Names kept by a writer that must see every key before it writes one (to
// make names unique, to put keys in their remotes): each copied once into
// blocks that never move, so that a view of it stays good as long as the
// writer lives, at no allocation of its own.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace formats {

class KeptNames
{
public:
    // A copy of text that lives as long as this.
    [[nodiscard]] std::string_view Keep(std::string_view text)
    {
        if (text.empty())
            return {};
        if (text.size() > left_) {
            // A long name gets a block of its own, and the block being
            // filled goes on being filled.
            const std::size_t size = std::max(kBlockBytes, text.size());
            blocks_.push_back(std::make_unique<char[]>(size));
            if (size > kBlockBytes)
                return Copy(text, blocks_.back().get());
            next_ = blocks_.back().get();
            left_ = size;
        }
        const std::string_view kept = Copy(text, next_);
        next_ += text.size();
        left_ -= text.size();
        return kept;
    }

private:
    static constexpr std::size_t kBlockBytes = 64 * 1024;

    static std::string_view Copy(std::string_view text, char *to)
    {
        std::copy(text.begin(), text.end(), to);
        return {to, text.size()};
    }

    std::vector<std::unique_ptr<char[]>> blocks_;
    char *next_ = nullptr;
    std::size_t left_ = 0;
};

} // namespace formats
