#pragma once

// A reading built the way the desktop app builds one, from the registered defaults and what the
// command line sets, on virtual time: what the reports describe.

#include <memory>
#include <optional>
#include <string_view>

#include "engine/Player.hpp"
#include "engine/TextMeasurer.hpp"
#include "engine/VirtualScheduler.hpp"
#include "platform/TransientDefaults.hpp"
#include "tools/quillmark-read/ReadOptions.hpp"

namespace quillmark {

/// The player of `text` (well-formed UTF-8, which must outlive this, with the blocks of
/// `structure` when its markup gave them) under `options`, with
/// everything it needs held beside it.
class OptionsReading {
  public:
    OptionsReading(std::string_view text, const ReadOptions& options,
                   const std::optional<TextStructure>& structure = std::nullopt);
    OptionsReading(const OptionsReading&) = delete;
    OptionsReading& operator=(const OptionsReading&) = delete;

    Player& player() { return *player_; }

  private:
    TransientDefaults settings_;
    VirtualScheduler scheduler_;
    FixedWidthTextMeasurer measurer_{7.0};  // the reports have no context line to measure
    std::unique_ptr<Player> player_;
};

}  // namespace quillmark
